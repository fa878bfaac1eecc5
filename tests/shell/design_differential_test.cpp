// The design screens and "trovex design" on the same generated
// requirements: the dialogue typed through the scripted terminal, the
// command run in process.  Each case ends in the same saved bytes, or in a
// refusal of the command that the table below pairs with what the screen
// does in its place.
#include "butterworth_chebychev/ladder_design.h"
#include "elliptic/elliptic_design.h"
#include "report/netlist_text.h"
#include "report/written_values.h"
#include "shell/design_args.h"
#include "shell/design_command.h"
#include "support/scripted.h"
#include "support/temp_dir.h"
#include "time_domain/time_domain_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tvx;

namespace {

// What a screen does where the command refuses, or designs.
enum class Screen {
    Saves,         // the design is saved, the same bytes as the command's netlist
    CannotCompute, // " This design cannot be computed." and nothing saved
    BeepAgain,     // a beep, the field blanked, the entry asked again
    SilentAgain,   // the entry asked again without a beep
    Says,          // a line of explanation (the row's text), and nothing saved
};

struct Row {
    const char* what;  // the kind of refusal or difference
    int status;        // of trovex design
    const char* line;  // the start of its line on standard error ("" for status 0)
    const char* entry; // the screen entry where the screen shows it
    Screen screen;     // what the screen does there
    const char* says;  // Says: the screen's line
    const char* paths; // what each path does now, and where they part
    // Where the screen designs what the command refuses: the command line
    // that designs what the screen does.
    std::vector<std::string> (*instead)(std::vector<std::string> args) = nullptr;
};

// The arguments without an option and its value.
std::vector<std::string> without(std::vector<std::string> args, const std::string& option)
{
    const auto at = std::find(args.begin(), args.end(), option);
    if (at != args.end() && at + 1 != args.end())
        args.erase(at, at + 2);
    return args;
}

std::vector<std::string> without_zload(std::vector<std::string> args)
{
    return without(args, "--zload");
}

std::vector<std::string> as_butterworth(std::vector<std::string> args)
{
    args[0] = "butterworth";
    return without(without(args, "--ripple"), "--edge");
}

// Every kind of refusal of the screens with the command's status and line,
// and the entries one path takes and the other refuses.
const Row rows[] = {
    {"designed", 0, "", "", Screen::Saves, "", "the same"},
    {"values past the texts or past any number", 3, "trovex design: This design cannot be computed.", "",
     Screen::CannotCompute, "", "the same"},
    {"poles outside the class's range", 2, "trovex design: --poles takes", "poles", Screen::BeepAgain, "",
     "the same"},
    {"a Chebychev of 0 dB ripple: the screen designs a Butterworth", 2,
     "trovex design: --ripple takes a ripple above 0 and up to 3 dB, not \"0\"", "", Screen::Saves, "",
     "the screen takes 0 in the ripple field and designs a Butterworth ladder; the command names that "
     "ladder butterworth and refuses a chebychev without ripple",
     as_butterworth},
    {"ripple outside 0 to 3 dB (requirements screen)", 2, "trovex design: --ripple takes", "ripple",
     Screen::BeepAgain, "", "the same"},
    {"ripple outside 0 to 3 dB (order calculation)", 2, "trovex design: --ripple takes", "order ripple",
     Screen::SilentAgain, "", "the same"},
    {"impedance below 1 ohm", 2, "trovex design: --z takes", "z", Screen::SilentAgain, "", "the same"},
    {"load below 1 ohm", 2, "trovex design: --zload takes", "zload", Screen::SilentAgain, "", "the same"},
    {"frequency 0 or below", 2, "trovex design: --freq takes", "freq", Screen::BeepAgain, "",
     "the same; the time-domain screen could take -1 and below as its frequency, both refuse them (no design "
     "has a "
     "frequency of 0 or below), and the ladder screen and command take -1 as the normalised design"},
    {"bandwidth 0 or below", 2, "trovex design: --bandwidth takes", "bandwidth", Screen::BeepAgain, "",
     "the same"},
    {"rejection 0 or below", 2, "trovex design: --rejection takes", "rejection", Screen::BeepAgain, "",
     "the same"},
    {"inductance with no finite design", 2, "trovex design: --inductor takes", "inductor", Screen::BeepAgain,
     "", "the same"},
    {"matching to a source impedance not below the filter's", 2, "trovex design: --match takes", "match",
     Screen::Says, "The default is not below the filter's impedance.", "the same"},
    {"matching Rs the design cannot take", 2, "trovex design: --rs takes", "rs", Screen::BeepAgain, "",
     "the same"},
    {"matching Rl the design cannot take", 2, "trovex design: --rl takes", "rl", Screen::BeepAgain, "",
     "the same"},
    {"unloaded Q with no finite loss", 2, "trovex design: --q takes", "q", Screen::BeepAgain, "", "the same"},
    {"a load for an even order: the screen asks none and designs", 2, "trovex design: --zload: an even order",
     "", Screen::Saves, "", "the command refuses a load the screen never asks", without_zload},
    {"elliptic estimate entries with no estimate", 2,
     "trovex design: --ripple and --attenuation: no estimate", "estimate ripple", Screen::Says,
     " No estimate is possible for these entries.", "the same"},
    {"elliptic estimate asking more than 15 zeros", 2,
     "trovex design: --attenuation and --ripple: the estimate", "zeros", Screen::SilentAgain, "",
     "the same: the zeros field takes 1 to 15"},
    {"elliptic zeros outside 1 to 15", 2, "trovex design: --zeros takes", "zeros", Screen::SilentAgain, "",
     "the same"},
    {"elliptic equal edges", 2, "trovex design: --stop takes a stop-band edge other", "", Screen::Says,
     " No filter can be designed for equal edges.", "the same"},
};

struct Case;
bool has_entry(const Case& c, const std::string& entry);

// The row of the command's refusal; of two with the same line, the one
// whose entry the dialogue has.
const Row* row_of(int status, const std::string& line, const Case& c)
{
    for (const Row& r : rows)
        if (r.status == status && line.rfind(r.line, 0) == 0 && (*r.entry == 0 || has_entry(c, r.entry)))
            return &r;
    return nullptr;
}

// One entry of a dialogue: its name and its keys (\x01 is the right arrow).
struct Step {
    std::string entry;
    std::string keys;
};

struct Case {
    std::vector<std::string> args; // after "design"
    std::vector<Step> steps;
    int fclass = ButterworthChebychev;
    std::string text; // for a failure message
};

struct CommandResult {
    int status = 0;
    std::string line;
    std::string bytes;
};

bool has_entry(const Case& c, const std::string& entry)
{
    for (const Step& s : c.steps)
        if (s.entry == entry)
            return true;
    return false;
}

CommandResult run_command(const std::vector<std::string>& args)
{
    const DesignArgs a = parse_design_args(args);
    if (a.what == DesignWhat::Refused)
        return {status_design_refused, a.message, ""};
    const DesignOutcome o = design_from_args(a);
    if (o.status != 0)
        return {o.status, o.message, ""};
    return {0, "", join_crlf(o.netlist)};
}

std::string script_text(const Case& c)
{
    std::string t;
    for (const Step& st : c.steps)
        t += "[" + st.entry + ": " + st.keys + "] ";
    return t + "\n";
}

// The scripted keys, and whether the texts watched for were on the screen
// when a key was read (a window closed later takes its texts along).
struct WatchingBackend : platform::ScriptedBackend {
    std::vector<std::string> watched;
    std::vector<bool> shown;
    platform::DosKey next_key(platform::Console& con) override
    {
        const std::string screen = platform::screen_dump(con);
        for (std::size_t i = 0; i < watched.size(); ++i)
            if (screen.find(watched[i]) != std::string::npos)
                shown[i] = true;
        return ScriptedBackend::next_key(con);
    }
};

struct WatchedScreen {
    WatchingBackend keys;
    platform::Console con;
    Ui ui{con};
    DesignState ds;
    WatchedScreen() { con.backend = &keys; }
};

struct ScreenResult {
    bool returned = false;
    int beeps = 0;
    bool saved = false;
    bool shown = false; // the text watched for
    std::string bytes;
    std::string dump;
};

// The steps typed into the class's flow, up to and with the entry `stop`
// ("" for all of them).
ScreenResult run_screen(const Case& c, const std::string& stop, const std::string& watch)
{
    WatchedScreen s;
    s.keys.watched = {watch};
    s.keys.shown = {false};
    for (const Step& step : c.steps) {
        for (char ch : step.keys) {
            if (ch == '\x01')
                platform::add_key(s.keys, platform::key_right());
            else
                platform::add_keys(s.keys, std::string(1, ch));
        }
        if (!stop.empty() && step.entry == stop)
            break;
    }
    s.ds.fclass = static_cast<std::int16_t>(c.fclass);
    ScreenResult r;
    r.returned = returns_before_keys_run_out([&] {
        if (c.fclass == ButterworthChebychev)
            ladder_flow(s.ui, s.ds);
        else if (c.fclass == Elliptic)
            ellipfil(s.ui, s.ds);
        else
            time_domain_flow(s.ui, s.ds);
    });
    r.beeps = s.keys.beeps;
    r.dump = platform::screen_dump(s.con);
    r.shown = s.keys.shown[0] || r.dump.find(watch) != std::string::npos;
    r.saved = std::filesystem::exists("trovex.ckt");
    if (r.saved) {
        r.bytes = read_bytes("trovex.ckt");
        std::filesystem::remove("trovex.ckt");
    }
    return r;
}

// Decimal texts short enough for every field: n / 10^d.
std::string dec(long n, int d)
{
    std::string s = std::to_string(n < 0 ? -n : n);
    if (d > 0) {
        while (static_cast<int>(s.size()) <= d)
            s.insert(s.begin(), '0');
        s.insert(s.end() - d, '.');
    }
    return (n < 0 ? "-" : "") + s;
}

struct Gen {
    std::mt19937 rng;
    explicit Gen(unsigned seed) : rng(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    // A positive value of up to 4 digits with 0..3 decimals.
    std::string positive() { return dec(pick(1, 9999), pick(0, 3)); }
    std::string one_of(std::initializer_list<const char*> xs)
    {
        auto it = xs.begin();
        std::advance(it, pick(0, static_cast<int>(xs.size()) - 1));
        return *it;
    }
};

double value(const std::string& text)
{
    return std::stod(text);
}

// A Butterworth/Chebychev requirement of types 1..5.
Case ladder_case(Gen& g, bool narrow)
{
    Case c;
    const int ftype = narrow ? NarrowBP : g.pick(LowPass, BandReject);
    const bool band = ftype == BandPass || ftype == NarrowBP;
    const char* type_names[] = {"", "lowpass", "highpass", "bandpass", "bandreject", "narrowband"};
    const std::string freq = g.chance(8)   ? g.one_of({"-1", "0", "-2.5"})
                             : g.chance(5) ? g.one_of({"0.0001", "0.001", "99999"})
                                           : g.positive();
    const bool order_calc = g.chance(30);
    std::string poles = std::to_string(g.pick(1, 15));
    if (g.chance(6))
        poles = g.one_of({"16", "-1", "99"});
    std::string ripple = g.chance(35)   ? "0"
                         : g.chance(10) ? g.one_of({"0.001", "0.0005", "3", "3.01", "0.0011"})
                                        : dec(g.pick(1, 3000), 3);
    const bool edge = g.chance(50);
    const std::string bw = g.chance(5) ? g.one_of({"0", "-1"}) : g.positive();
    const std::string z = g.chance(5) ? g.one_of({"0.5", "0.99", "1"}) : dec(g.pick(10, 9999), g.pick(0, 2));
    const std::string zload = g.chance(5) ? g.one_of({"0.5", "1"}) : dec(g.pick(10, 9999), g.pick(0, 2));
    const bool give_zload = g.chance(70);
    const std::string rejection = g.chance(4) ? g.one_of({"0", "-3"}) : g.positive();
    const std::string atten = dec(g.pick(0, 1200), g.pick(0, 1));
    const bool odd = g.chance(50);

    // The options in the order the screen asks their entries.
    // Now and then a Chebychev of 0 dB, which the command refuses.
    const bool chebychev = value(ripple) != 0 || g.chance(5);
    c.args = {chebychev ? "chebychev" : "butterworth", type_names[ftype], "--freq", freq};
    c.text = "ftype " + std::to_string(ftype) + " freq " + freq;
    c.steps.push_back({"type", std::string(static_cast<std::size_t>(ftype - 1), '\x01') + "\r"});
    c.steps.push_back({"freq", freq + "\r"});
    auto ripple_args = [&] {
        if (chebychev)
            c.args.insert(c.args.end(), {"--ripple", ripple, "--edge", edge ? "ripple" : "3db"});
    };
    const double rv = value(ripple);
    int n = 0;
    if (!order_calc) {
        c.args.insert(c.args.end(), {"--poles", poles});
        c.steps.push_back({"poles", poles + "\r"});
        ripple_args();
        c.steps.push_back({"ripple", ripple + "\r"});
        if (rv >= 0 && rv <= 3 && asks_edge(rv))
            c.steps.push_back({"edge", edge ? "r\r" : "3\r"});
        if (band) {
            c.args.insert(c.args.end(), {"--bandwidth", bw});
            c.steps.push_back({"bandwidth", bw + "\r"});
        }
        n = std::stoi(poles);
    } else {
        c.steps.push_back({"poles", "0\r"});
        if (band) {
            c.args.insert(c.args.end(), {"--bandwidth", bw});
            c.steps.push_back({"bandwidth", bw + "\r"});
        }
        c.args.insert(c.args.end(), {"--rejection", rejection});
        c.steps.push_back({"rejection", rejection + "\r"});
        ripple_args();
        c.steps.push_back({"order ripple", ripple + "\r"});
        if (rv >= 0 && rv <= 3 && order_asks_edge(rv))
            c.steps.push_back({"edge", edge ? "R\r" : "3\r"});
        c.args.insert(c.args.end(), {"--attenuation", atten});
        c.steps.push_back({"attenuation", atten + "\r"});
        if (odd)
            c.args.push_back("--odd");
        // The order the calculation will find decides the questions after it.
        LadderRequirements req;
        req.ftype = ftype;
        req.freq_mhz = value(freq);
        req.ripple_db = rv;
        req.ripple_edge = edge;
        req.bandwidth_mhz = value(bw);
        req.zsrc = 50;
        req.rejection_mhz = value(rejection);
        req.attenuation_db = value(atten);
        const DesignResult found = design_ladder(req);
        if (found.fifteen_fall_short)
            c.steps.push_back({"fifteen", " "});
        n = found.poles;
        if (n % 2 == 0) {
            c.steps.push_back({"increase", odd ? "Y\r" : "N\r"});
            if (odd)
                ++n;
        }
    }
    c.args.insert(c.args.end(), {"--z", z});
    c.steps.push_back({"z", z + "\r"});
    if (n % 2 != 0) {
        if (give_zload)
            c.args.insert(c.args.end(), {"--zload", zload});
        c.steps.push_back({"zload", (give_zload ? zload : z) + "\r"});
    } else if (give_zload && g.chance(20)) {
        // One the field would take: the screen asks none of an even order.
        c.args.insert(c.args.end(), {"--zload", dec(g.pick(10, 9999), 1)});
    }
    c.steps.push_back({"ok", "y"});
    if (ftype == BandPass) {
        c.steps.push_back({"loss q", "0\r"});
        c.steps.push_back({"loss key", " "});
    }
    if (narrow) {
        const std::string nh = g.chance(6)   ? g.one_of({"0", "-5"})
                               : g.chance(5) ? g.one_of({"0.001", "9999"})
                                             : dec(g.pick(1, 99999), g.pick(0, 2));
        c.args.insert(c.args.end(), {"--inductor", nh});
        c.steps.push_back({"inductor", nh + "\r"});
        const int match = g.pick(0, 2);
        // Above 0: the screen asks them only of a design it can show, the
        // command refuses 0 and below before it designs.
        const std::string rs = g.chance(20) ? g.one_of({"0.01", "9999"}) : dec(g.pick(1, 4000), 1);
        const std::string rl = g.chance(20) ? g.one_of({"0.01", "9999"}) : dec(g.pick(1, 4000), 1);
        if (match == 0) {
            c.steps.push_back({"match", "n"});
        } else if (match == 1) {
            c.args.push_back("--match");
            c.steps.push_back({"match", "yx"});
        } else {
            c.args.insert(c.args.end(), {"--rs", rs, "--rl", rl});
            c.steps.push_back({"match", "yD"});
            c.steps.push_back({"rs", rs + "\r"});
            c.steps.push_back({"rl", rl + "\r"});
        }
        const std::string q =
            g.chance(20) ? g.one_of({"0", "1e-310", "1e-310", "-50"}) : dec(g.pick(1, 9999), 0);
        if (q != "0" || g.chance(50))
            c.args.insert(c.args.end(), {"--q", q});
        c.steps.push_back({"q", q + "\r"});
        c.steps.push_back({"loss key", " "});
    }
    c.steps.push_back({"save", "s\r"});
    c.steps.push_back({"after", " "});
    return c;
}

// A time-domain requirement, classes 3..7.
Case time_domain_case(Gen& g)
{
    Case c;
    c.fclass = g.pick(Bessel, Gaussian12);
    const int ftype = g.pick(LowPass, BandPass);
    const char* classes[] = {
        "", "", "", "bessel", "linear-phase-0.05", "linear-phase-0.5", "gaussian-6db", "gaussian-12db"};
    const char* type_names[] = {"", "lowpass", "highpass", "bandpass"};
    const std::string freq = g.chance(8) ? g.one_of({"-1", "0", "-3"}) : g.positive();
    const std::string poles = g.chance(10) ? g.one_of({"1", "2", "11", "0"})
                                           : std::to_string(g.pick(min_time_domain_poles(c.fclass), 10));
    const std::string bw = g.chance(5) ? g.one_of({"0", "-1"}) : g.positive();
    const std::string z = g.chance(5) ? g.one_of({"0.5", "1"}) : dec(g.pick(10, 9999), g.pick(0, 2));
    c.args = {classes[c.fclass], type_names[ftype], "--freq", freq, "--poles", poles};
    c.text = std::string(classes[c.fclass]) + " " + type_names[ftype] + " freq " + freq;
    c.steps.push_back({"type", std::string(static_cast<std::size_t>(ftype - 1), '\x01') + "\r"});
    c.steps.push_back({"freq", freq + "\r"});
    c.steps.push_back({"poles", poles + "\r"});
    if (ftype == BandPass) {
        c.args.insert(c.args.end(), {"--bandwidth", bw});
        c.steps.push_back({"bandwidth", bw + "\r"});
    }
    c.args.insert(c.args.end(), {"--z", z});
    c.steps.push_back({"z", z + "\r"});
    c.steps.push_back({"ok", "y"});
    if (ftype == BandPass) {
        c.steps.push_back({"loss q", "0\r"});
        c.steps.push_back({"loss key", " "});
    }
    c.steps.push_back({"save", "s\r"});
    c.steps.push_back({"after", " "});
    return c;
}

// An elliptic requirement, with or without the order estimate.
Case elliptic_case(Gen& g)
{
    Case c;
    c.fclass = Elliptic;
    const std::string fp = g.positive();
    std::string fs =
        g.chance(5) ? fp : dec(static_cast<long>(value(fp) * g.pick(300, 3000) / 1000 * 100 + 1), 2);
    if (fs == "0.00" || value(fs) <= 0)
        fs = "0.01";
    const bool estimate = g.chance(40);
    // Equal edges with a number of zeros the field takes: the screen ends
    // at the edges, the command reads its options first.
    const std::string zeros = g.chance(6) && fs != fp ? g.one_of({"0", "16"}) : std::to_string(g.pick(1, 15));
    const std::string rejection = dec(g.pick(1, 1500), g.pick(0, 1));
    const std::string att = g.chance(15)  ? "0"
                            : g.chance(5) ? "9999999999"
                                          : dec(g.pick(1, 1500), g.pick(0, 1));
    const std::string rip = g.chance(5) ? g.one_of({"0.0000001", "100", "4000"}) : dec(g.pick(1, 3000), 3);
    const std::string z = dec(g.pick(1, 9999), g.pick(0, 2));
    c.args = {"elliptic", "--pass", fp, "--stop", fs};
    c.text = "elliptic " + fp + " " + fs;
    c.steps.push_back({"pass", fp + "\r"});
    c.steps.push_back({"stop", fs + "\r"});
    int m = 0;
    bool ask_rejection = true;
    if (estimate) {
        c.args.insert(c.args.end(), {"--attenuation", att, "--ripple", rip});
        c.steps.push_back({"estimate", "y\r"});
        c.steps.push_back({"estimate attenuation", att + "\r"});
        c.steps.push_back({"estimate ripple", rip + "\r"});
        // The zeros typed are those the command takes.
        EllipticEntries entries{0,          value(fp),  value(fs),    std::nullopt,
                                value(att), value(rip), std::nullopt, value(z)};
        if (!rejection_from_estimate(value(att)))
            entries.rejection_db = value(rejection);
        const DesignResult r = design_elliptic(entries);
        m = r.zeros != 0 ? r.zeros : 1;
        ask_rejection = !rejection_from_estimate(value(att));
    } else {
        c.args.insert(c.args.end(), {"--zeros", zeros});
        c.steps.push_back({"estimate", "n\r"});
        m = std::stoi(zeros);
    }
    c.steps.push_back({"zeros", std::to_string(m) + "\r"});
    if (ask_rejection) {
        c.args.insert(c.args.end(), {"--rejection", rejection});
        c.steps.push_back({"rejection", rejection + "\r"});
    }
    c.args.insert(c.args.end(), {"--z", z});
    c.steps.push_back({"z", z + "\r"});
    if (m >= 4)
        c.steps.push_back({"pause", " "});
    c.steps.push_back({"save", "s\r"});
    return c;
}

class DesignDifferential : public InTempDir {
protected:
    std::map<const Row*, int> seen_;

    void check(const Case& c, unsigned seed, int index)
    {
        CommandResult cmd = run_command(c.args);
        std::string args;
        for (const std::string& a : c.args)
            args += " " + a;
        const std::string where = "seed " + std::to_string(seed) + ", case " + std::to_string(index) +
                                  ": trovex design" + args + " (" + c.text + ")";
        const Row* row = row_of(cmd.status, cmd.line, c);
        ASSERT_NE(row, nullptr) << where << "\n  a refusal the table lacks: " << cmd.status << " "
                                << cmd.line;
        ++seen_[row];
        // The screen designs what the command refuses: it does what the
        // command does with the arguments that name that design.
        std::vector<std::string> instead = c.args;
        for (int turn = 0; row->instead != nullptr; ++turn) {
            ASSERT_LT(turn, 3) << where;
            instead = row->instead(instead);
            cmd = run_command(instead);
            row = row_of(cmd.status, cmd.line, c);
            ASSERT_NE(row, nullptr) << where << ": " << cmd.line;
        }
        const ScreenResult scr =
            run_screen(c, row->entry, row->screen == Screen::CannotCompute ? cannot_compute_text : row->says);
        switch (row->screen) {
        case Screen::Saves:
            ASSERT_TRUE(scr.saved) << where << "\n" << script_text(c) << scr.dump;
            if (row->status == 0) {
                EXPECT_EQ(scr.bytes, cmd.bytes) << where;
            }
            break;
        case Screen::CannotCompute:
            EXPECT_FALSE(scr.saved) << where;
            EXPECT_TRUE(scr.shown) << where << "\n" << script_text(c) << scr.dump;
            break;
        case Screen::BeepAgain:
        case Screen::SilentAgain:
            EXPECT_FALSE(scr.saved) << where;
            EXPECT_FALSE(scr.returned) << where << ": the screen did not ask again\n" << scr.dump;
            EXPECT_EQ(scr.beeps > 0, row->screen == Screen::BeepAgain) << where << "\n" << scr.dump;
            break;
        case Screen::Says:
            EXPECT_FALSE(scr.saved) << where;
            EXPECT_TRUE(scr.shown) << where << "\n" << script_text(c) << scr.dump;
            break;
        }
    }

    template <class Make>
    void run_group(unsigned seed, int count, Make make)
    {
        Gen g(seed);
        for (int i = 0; i < count && !HasFatalFailure(); ++i)
            check(make(g), seed, i);
    }
};

constexpr int cases_per_group = 500;

unsigned seed_of(unsigned fixed)
{
    // TROVEX_SEED runs the groups with another seed.
    if (const char* s = std::getenv("TROVEX_SEED"))
        return static_cast<unsigned>(std::stoul(s));
    return fixed;
}

} // namespace

// Each group of classes over its own seeded table; every row of the table
// occurs among the cases.
TEST_F(DesignDifferential, ScreensAndCommandAgreeOnEveryClass)
{
    const unsigned seed = seed_of(2027);
    run_group(seed, cases_per_group, [](Gen& g) { return ladder_case(g, false); });
    run_group(seed + 1, cases_per_group, [](Gen& g) { return ladder_case(g, true); });
    run_group(seed + 2, cases_per_group, [](Gen& g) { return time_domain_case(g); });
    run_group(seed + 3, cases_per_group, [](Gen& g) { return elliptic_case(g); });
    if (HasFatalFailure())
        return;
    for (const Row& r : rows) {
        EXPECT_GT(seen_[&r], 0) << "seed " << seed << ": no generated case of \"" << r.what << "\"";
    }
}
