// ctest-labels: spice pty e2e
// trovex check and trovex spice as a user runs them: the built binary with
// no terminal (standard input from /dev/null, output into pipes), its exit
// statuses, messages and files, and a netlist saved by the interactive
// program in a pseudo-terminal and then checked.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/saved_design.h"
#include "support/spice_check.h"
#include "support/vt_session.h"
#include "version.h"

namespace {

// trovex with args in dir, no terminal anywhere.
ProgramRun run(const std::vector<std::string>& args, const std::string& dir = "",
               const std::string& program = TROVEX_BIN)
{
    return run_without_terminal(program, args, dir);
}

std::string fixture(const std::string& name)
{
    return std::string(FIXTURE_DIR) + "/" + name;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

class CheckCli : public ::testing::Test {
protected:
    std::string dir = vt::vt_make_temp_dir();
    void TearDown() override
    {
        if (!dir.empty())
            vt::vt_remove_temp_dir(dir);
    }
};

TEST_F(CheckCli, ChecksANetlistWithoutATerminal)
{
    const ProgramRun r = run({"check", "--at", "30", fixture("lowpass_bw3_10mhz.ckt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("-3 dB points       10.000 MHz"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Attenuation        28.633 dB at 30.000 MHz"), std::string::npos);
    // Not a terminal: 80 columns, and ASCII in the C locale.
    EXPECT_NE(r.out.find("* |S21|  o |S11|"), std::string::npos);
    std::size_t start = r.out.find("   0 +");
    ASSERT_NE(start, std::string::npos);
    for (std::size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u);
}

TEST_F(CheckCli, HelpListsEveryOption)
{
    const ProgramRun main_help = run({"--help"});
    EXPECT_EQ(main_help.status, 0);
    EXPECT_NE(main_help.out.find("trovex check [options] FILE"), std::string::npos);
    EXPECT_NE(main_help.out.find("trovex spice [options] FILE"), std::string::npos);
    EXPECT_NE(main_help.out.find("trovex --no-title"), std::string::npos);
    EXPECT_NE(main_help.out.find("trovex --version"), std::string::npos);
    const ProgramRun check_help = run({"check", "--help"});
    EXPECT_EQ(check_help.status, 0);
    for (const char* opt :
         {"--source R", "--load R", "--from F", "--to F", "--points N", "--at F", "--values SERIES",
          "--band F1:F2", "--svg FILE", "--s2p FILE", "--table", "--help", "Exit status"})
        EXPECT_NE(check_help.out.find(opt), std::string::npos) << opt;
}

TEST_F(CheckCli, VersionIsTheNameAndTheProjectVersion)
{
    const ProgramRun r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("trovex ") + tvx::version_text + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CheckCli, MistakesGiveOneMessageStatusTwoAndNoOutput)
{
    std::ofstream(dir + "/bad.ckt") << "CKT\n   CAP 1 0 C=1\n   CAP 1 2 C=x\n   DEF2P 1 2\n";
    std::ofstream(dir + "/text.txt") << "Dear Sir,\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
        int lines; // an unknown option adds the usage line; a refused value is one line
    };
    const Case cases[] = {
        {{"--frobnicate"}, "trovex: unknown option --frobnicate\nusage: trovex [--no-title] | ", 2},
        {{"check", "--points", "x", "bad.ckt"}, "trovex: --points takes a whole number", 1},
        {{"check", "missing.ckt"}, "trovex check: missing.ckt: No such file or directory\n", 1},
        {{"check", "--svg", "out.svg", "bad.ckt"}, "trovex check: bad.ckt:3: \"x\" is not a number\n", 1},
        {{"spice", "text.txt"}, "trovex spice: text.txt:1: not a netlist", 1},
        {{"check", "."}, "trovex check: .: it is a directory\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProgramRun r = run(c.args, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), c.lines) << r.err;
    }
    EXPECT_FALSE(exists(dir + "/out.svg"));
}

// The netlist from whatever a user names: a FIFO no program writes, a
// socket or a device is refused at once (never a wait on the open), a FIFO
// with a writer and "-" (standard input from a pipe or a file) are read to
// their end.
TEST_F(CheckCli, FifosSocketsDevicesAndStandardInput)
{
    ASSERT_EQ(::mkfifo((dir + "/idle.fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir + "/fed.fifo").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock_path = dir + "/net.sock";
    ASSERT_LT(sock_path.size(), sizeof addr.sun_path);
    std::copy(sock_path.begin(), sock_path.end(), addr.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    const std::string lp = fixture("lowpass_bw3_10mhz.ckt");
    const std::string trovex = TROVEX_BIN;
    struct Case {
        std::string name;
        std::vector<std::string> args; // to trovex, or a shell line when it starts with "sh"
        int status;
        std::string says; // the start of the message, or a line of the output
    };
    const Case cases[] = {
        {"FIFO without a writer",
         {"check", "idle.fifo"},
         2,
         "trovex check: idle.fifo: it is a FIFO with no program writing to it\n"},
        {"spice on it", {"spice", "idle.fifo"}, 2, "trovex spice: idle.fifo: it is a FIFO"},
        {"socket", {"check", "net.sock"}, 2, "trovex check: net.sock: it is a socket, not a netlist file\n"},
        {"device",
         {"spice", "/dev/zero"},
         2,
         "trovex spice: /dev/zero: it is a device, not a netlist file\n"},
        {"standard input from /dev/null",
         {"check", "-"},
         2,
         "trovex check: standard input: it is a device, not a netlist file\n"},
        {"FIFO with a writer that starts late",
         {"sh", "-c", "(sleep 0.3; cat '" + lp + "') > fed.fifo & '" + trovex + "' check fed.fifo"},
         0,
         "fed.fifo: Touchstone netlist, LPF, Fo 10 MHz, 3 elements between ports 1 and 2"},
        {"standard input from a pipe",
         {"sh", "-c", "cat '" + lp + "' | '" + trovex + "' check -"},
         0,
         "standard input: Touchstone netlist, LPF, Fo 10 MHz, 3 elements between ports 1 and 2"},
        {"standard input from a file",
         {"sh", "-c", "'" + trovex + "' spice - < '" + lp + "'"},
         0,
         "* trovex spice: standard input"},
        {"a bad netlist on standard input",
         {"sh", "-c", "echo CKT | '" + trovex + "' check -"},
         2,
         "trovex check: standard input:1: the circuit block holds no elements\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Under timeout(1), which kills a run still waiting after 5 s.
        std::vector<std::string> args = {"-s", "KILL", "5"};
        if (c.args[0] != "sh")
            args.push_back(trovex);
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramRun r = run_without_terminal("timeout", args, dir);
        ASSERT_NE(r.status, 128 + SIGKILL) << "still waiting after 5 s";
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.out.substr(0, c.says.size()), c.says) << r.out.substr(0, 300);
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.substr(0, c.says.size()), c.says);
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        }
    }
    ::close(sock);
}

TEST_F(CheckCli, SvgPictureAndUnwritableSvg)
{
    const ProgramRun r =
        run({"check", "--svg", dir + "/plot.svg", fixture("analysis/elliptic_lp_2zeros_10mhz.ckt")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string svg = read_bytes(dir + "/plot.svg");
    EXPECT_EQ(svg.substr(0, 5), "<?xml");
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 8), "</svg>\r\n");

    const ProgramRun no =
        run({"check", "--svg", dir + "/no/such/dir/plot.svg", fixture("lowpass_bw3_10mhz.ckt")});
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.out, "");
    EXPECT_NE(no.err.find("plot.svg"), std::string::npos);
}

// An SVG named like the netlist, by whatever path, would replace the design.
TEST_F(CheckCli, SvgNeverReplacesTheNetlistItself)
{
    const std::string netlist = read_bytes(fixture("lowpass_bw3_10mhz.ckt"));
    std::ofstream(dir + "/f.ckt", std::ios::binary) << netlist;
    for (const char* svg : {"f.ckt", "./f.ckt"}) {
        SCOPED_TRACE(svg);
        const ProgramRun r = run({"check", "--svg", svg, "f.ckt"}, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("trovex check: --svg ") + svg + " is the netlist f.ckt itself\n");
        EXPECT_EQ(read_bytes(dir + "/f.ckt"), netlist);
    }
}

// The S-parameter file goes through the safe replacement: never over the
// netlist, an unwritable place is status 1 with the old file kept whole.
TEST_F(CheckCli, S2pFileNeverSpoilsAFile)
{
    const std::string netlist = read_bytes(fixture("lowpass_bw3_10mhz.ckt"));
    std::ofstream(dir + "/f.ckt", std::ios::binary) << netlist;
    const ProgramRun same = run({"check", "--s2p", "./f.ckt", "f.ckt"}, dir);
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.err, "trovex check: --s2p ./f.ckt is the netlist f.ckt itself\n");
    EXPECT_EQ(read_bytes(dir + "/f.ckt"), netlist);

    const ProgramRun no = run({"check", "--s2p", dir + "/no/such/dir/f.s2p", "f.ckt"}, dir);
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.out, "");
    EXPECT_NE(no.err.find("f.s2p"), std::string::npos);

    std::ofstream(dir + "/old.s2p") << "old\n";
    ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
    const ProgramRun locked = run({"check", "--s2p", "old.s2p", "f.ckt"}, dir);
    ASSERT_EQ(::chmod(dir.c_str(), 0700), 0);
    if (::geteuid() != 0) {
        EXPECT_EQ(locked.status, 1);
        EXPECT_EQ(read_bytes(dir + "/old.s2p"), "old\n");
    }
    const ProgramRun ok = run({"check", "--points", "5", "--s2p", "old.s2p", "f.ckt"}, dir);
    EXPECT_EQ(ok.status, 0) << ok.err;
    const std::string s2p = read_bytes(dir + "/old.s2p");
    EXPECT_NE(s2p.find("\r\n# MHZ S DB R 50\r\n"), std::string::npos) << s2p;
    EXPECT_EQ(std::count(s2p.begin(), s2p.end(), '\n'), 4 + 5);
}

TEST_F(CheckCli, SpiceDeckRunsInNgspiceAsItStands)
{
    const ProgramRun deck = run({"spice", fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt")});
    ASSERT_EQ(deck.status, 0) << deck.err;
    std::ofstream(dir + "/deck.cir") << deck.out;
    const ProgramRun sim = run({"-b", dir + "/deck.cir"}, dir, "ngspice");
    EXPECT_EQ(sim.status, 0) << sim.err;
    EXPECT_NE(sim.out.find("vdb(s21)"), std::string::npos) << sim.out.substr(0, 2000);
    EXPECT_NE(sim.out.find("vdb(s11)"), std::string::npos);
    EXPECT_NE(sim.out.find("No. of Data Rows : 40"), std::string::npos);
}

// A number as printed and half a unit of its last digit.
struct Printed {
    double value = 0;
    double half_unit = 0;
};

// The numbers of the line of out that begins with key; frequencies in MHz,
// whichever unit (Hz, kHz, MHz) follows them.
std::vector<Printed> numbers_of_line(const std::string& out, const std::string& key)
{
    std::vector<Printed> nums;
    std::size_t unscaled = 0; // the numbers before it have had their unit
    auto scale = [&](double to_mhz) {
        for (; unscaled < nums.size(); ++unscaled) {
            nums[unscaled].value *= to_mhz;
            nums[unscaled].half_unit *= to_mhz;
        }
    };
    const std::size_t at = out.find("\n" + key);
    if (at == std::string::npos)
        return nums;
    const std::size_t end = out.find('\n', at + 1);
    const std::string line = out.substr(at + 1 + key.size(), end - at - 1 - key.size());
    for (std::size_t i = 0; i < line.size();) {
        const char* start = line.c_str() + i;
        char* stop = nullptr;
        const double v = std::strtod(start, &stop);
        if (stop == start || !(std::isdigit(static_cast<unsigned char>(*start)) || *start == '-')) {
            for (const auto& [unit, to_mhz] :
                 {std::pair{" Hz", 1e-6}, {" kHz", 1e-3}, {" MHz", 1.0}, {" dB", 1.0}, {" ohms", 1.0}}) {
                if (line.compare(i, std::strlen(unit), unit) == 0)
                    scale(to_mhz);
            }
            ++i;
            continue;
        }
        const std::string text(start, static_cast<const char*>(stop));
        const std::size_t dot = text.find('.');
        const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
        nums.push_back({v, 0.5 * std::pow(10.0, -decimals)});
        i += text.size();
    }
    return nums;
}

// Designs below 0.5 MHz are saved with Fo 0 (it is in whole MHz), below
// about 40 kHz with a sweep of 0 as well: check finds where they work from
// their elements.  The -3 dB points it prints are the designed ones within
// 1 % (or the printed digits) and those ngspice finds in the saved file;
// the range holds the pass band and a factor of 3 of stop band beyond each
// edge, and the largest |S21| is that of the pass band.
TEST_F(CheckCli, LowFrequencyDesignsSavedWithFoZero)
{
    struct Case {
        std::vector<std::string> design;
        std::vector<double> edges_mhz; // as designed; none: between the elliptic's edges
    };
    // The half-power points of a band-pass ladder lie geometrically about its
    // centre, the bandwidth apart.
    auto band = [](double f0, double bw) {
        const double lo = std::sqrt(bw * bw / 4 + f0 * f0) - bw / 2;
        return std::vector<double>{lo, lo + bw};
    };
    const Case cases[] = {
        {{"butterworth", "lowpass", "--freq", "0.00001", "--poles", "3"}, {1e-5}},
        {{"butterworth", "highpass", "--freq", "0.001", "--poles", "3"}, {1e-3}},
        {{"chebychev", "lowpass", "--freq", "0.002", "--ripple", "0.5", "--edge", "3db", "--poles", "5"},
         {0.002}},
        {{"butterworth", "bandpass", "--freq", "0.0001", "--bandwidth", "0.00001", "--poles", "4"},
         band(1e-4, 1e-5)},
        {{"butterworth", "lowpass", "--freq", "0.3", "--poles", "5"}, {0.3}},
        {{"butterworth", "bandpass", "--freq", "0.455", "--bandwidth", "0.01", "--poles", "3"},
         band(0.455, 0.01)},
        {{"elliptic", "--pass", "0.1", "--stop", "0.12", "--zeros", "2", "--rejection", "40"}, {}},
    };
    auto check_design = [&](const Case& c) {
        std::vector<std::string> args = {"design"};
        args.insert(args.end(), c.design.begin(), c.design.end());
        std::string name;
        for (const std::string& w : c.design)
            name += w + " ";
        SCOPED_TRACE(name);
        args.insert(args.end(), {"--z", "50", "-o", "f.ckt"});
        const ProgramRun d = run(args, dir);
        ASSERT_EQ(d.status, 0) << d.err;
        const std::string bytes = read_bytes(dir + "/f.ckt");
        ASSERT_NE(bytes.find("Fo:   0"), std::string::npos) << bytes;

        const ProgramRun r = run({"check", "f.ckt"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<Printed> range = numbers_of_line(r.out, "Range   ");
        const std::vector<Printed> peak = numbers_of_line(r.out, "Largest |S21|  ");
        const std::vector<Printed> edges = numbers_of_line(r.out, "-3 dB points  ");
        ASSERT_GE(range.size(), 2u) << r.out;
        ASSERT_FALSE(peak.empty()) << r.out;
        ASSERT_FALSE(edges.empty()) << r.out;
        EXPECT_GT(peak[0].value, -0.01) << r.out;
        EXPECT_LE(range[0].value, edges.front().value / 3 + edges.front().half_unit) << r.out;
        EXPECT_GE(range[1].value, edges.back().value * 3 - edges.back().half_unit) << r.out;
        if (c.edges_mhz.empty()) {
            ASSERT_EQ(edges.size(), 1u) << r.out;
            EXPECT_GT(edges[0].value, 0.1);
            EXPECT_LT(edges[0].value, 0.12);
        } else {
            ASSERT_EQ(edges.size(), c.edges_mhz.size()) << r.out;
            for (std::size_t i = 0; i < edges.size(); ++i)
                EXPECT_NEAR(edges[i].value, c.edges_mhz[i],
                            std::max(0.01 * c.edges_mhz[i], edges[i].half_unit))
                    << r.out;
        }

        const spice::Response sim =
            spice::simulate_netlist(bytes, spice::Terminations{50, 50},
                                    {spice::log_sweep(range[0].value * 1e6, range[1].value * 1e6, 400)});
        ASSERT_TRUE(sim) << sim.error;
        const spice::Edges se = spice::band_edges(sim, 10 * std::log10(2.0));
        std::vector<double> spice_edges;
        for (const std::optional<double>& e : {se.lower_hz, se.upper_hz}) {
            if (e)
                spice_edges.push_back(*e / 1e6);
        }
        ASSERT_EQ(spice_edges.size(), edges.size()) << r.out;
        for (std::size_t i = 0; i < edges.size(); ++i)
            EXPECT_NEAR(edges[i].value, spice_edges[i], std::max(1e-3 * spice_edges[i], edges[i].half_unit));
    };
    for (const Case& c : cases)
        check_design(c);
}

// A Butterworth low-pass designed and saved in the interactive program,
// then checked.
TEST_F(CheckCli, NetlistSavedByTheProgramIsChecked)
{
    vt::LadderKeys k;
    k.freq_mhz = 21;
    k.poles = 7;
    const vt::SavedDesign saved = vt::save_design(TROVEX_BIN, vt::ladder_design_script(k));
    ASSERT_TRUE(saved) << saved.error << "\n" << saved.screen;
    std::ofstream(dir + "/lp7.ckt", std::ios::binary) << saved.netlist;

    const ProgramRun r = run({"check", "lp7.ckt"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("lp7.ckt: Touchstone netlist, LPF, Fo 21 MHz, 7 elements between ports 1 and 4"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("-3 dB points       21.000 MHz"), std::string::npos) << r.out;
}

} // namespace
