// What trovex check prints: the summary, the terminations, the table, the
// rounded filter beside the exact one, and its messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/printed.h"
#include "check/check_run.h"
#include "shell/command_args.h"
#include "support/child_process.h"
#include "support/netlist_files.h"

namespace {

using netfiles::fixture;
using netfiles::ladder_file;

tvx::CommandArgs args_of(const std::vector<std::string>& words)
{
    return tvx::parse_command_args(words);
}

TEST(CheckRun, SummaryTerminationsAndPlot)
{
    tvx::CommandArgs a = args_of({"check", "--at", "30", "lp.ckt"});
    const tvx::CommandOutput out =
        tvx::run_check(a, fixture("lowpass_bw3_10mhz.ckt"), {tvx::PlotGlyphs::Ascii, 72});
    EXPECT_EQ(out.status, tvx::status_ok);
    EXPECT_TRUE(out.err.empty());
    const std::string& o = out.out;
    EXPECT_NE(o.find("lp.ckt: Touchstone netlist, LPF, Fo 10 MHz, 3 elements between ports 1 and 2"),
              std::string::npos);
    EXPECT_NE(o.find("Source  50.00 ohms (assumed"), std::string::npos);
    EXPECT_NE(o.find("Range   1.0000 to 30.000 MHz, 401 points, logarithmic"), std::string::npos);
    EXPECT_NE(o.find("-3 dB points       10.000 MHz"), std::string::npos) << o;
    EXPECT_NE(o.find("Ripple             0.000 dB"), std::string::npos);
    // A 3-pole Butterworth is 10 log10(1 + 3^6) = 28.63 dB down at 3 fc.
    EXPECT_NE(o.find("Attenuation        28.633 dB at 30.000 MHz"), std::string::npos);
    EXPECT_GT(std::count(o.begin(), o.end(), '\n'), 25);
    EXPECT_EQ(o.find("The pass band, "), std::string::npos);
    EXPECT_NE(o.find("* |S21|  o |S11|  dB against MHz"), std::string::npos);
    for (unsigned char ch : o)
        EXPECT_LT(ch, 128) << "ASCII plot";

    const tvx::CommandOutput uni =
        tvx::run_check(a, fixture("lowpass_bw3_10mhz.ckt"), {tvx::PlotGlyphs::Unicode, 100});
    EXPECT_NE(uni.out.find("\u28FF |S21|  \u259E |S11|"), std::string::npos);
}

// Five significant digits, also when rounding carries into the next decade.
TEST(CheckRun, FrequenciesPrintedWithFiveDigits)
{
    const std::pair<double, const char*> cases[] = {
        {10e6, "10.000"},        {9.9999e6, "9.9999"}, {9.99999e6, "10.000"},    {99.9999e6, "100.00"},
        {999.996e6, "1000.0"},   {1.5e6, "1.5000"},    {0.5e6, "0.5000"},        {0.999996e6, "1.0000"},
        {0.0999999e6, "0.1000"}, {0.09e6, "0.090000"}, {1e-6 * 1e6, "0.000001"}, {14.03649e6, "14.036"},
    };
    for (const auto& [hz, want] : cases)
        EXPECT_EQ(tvx::mhz_text(hz), want) << hz;
}

// Below 1 MHz in kHz, below 1 kHz in Hz, with five significant digits;
// a list in MHz carries its unit once.
TEST(CheckRun, FrequenciesBelowOneMegahertzInKilohertzOrHertz)
{
    const std::pair<double, const char*> cases[] = {
        {14.2e6, "14.200 MHz"},   {1e6, "1.0000 MHz"},  {999999.99, "1.0000 MHz"},
        {999.99e3, "999.99 kHz"}, {10e3, "10.000 kHz"}, {1e3, "1.0000 kHz"},
        {999.999, "1.0000 kHz"},  {10, "10.000 Hz"},    {1 / (2 * std::numbers::pi), "0.15915 Hz"},
        {1e-3, "0.0010000 Hz"},   {0, "0 Hz"},
    };
    for (const auto& [hz, want] : cases)
        EXPECT_EQ(tvx::frequency_text(hz), want) << hz;
    EXPECT_EQ(tvx::frequencies_text({13.709e6, 14.709e6}, ", "), "13.709, 14.709 MHz");
    EXPECT_EQ(tvx::frequencies_text({0.5e6, 2e6}, " to "), "500.00 kHz to 2.0000 MHz");
    EXPECT_EQ(tvx::frequencies_text({0.02, 0.48}, " to "), "0.020000 Hz to 0.48000 Hz");
}

// The normalised design at 1 ohm, from 1 mHz up (where |S21| is 0 dB to
// the last digit): its edge, range, attenuation and table.
TEST(CheckRun, NormalisedDesignShownInHertz)
{
    const std::string ckt = "DIM\n  FREQ  MHZ\n  IND   NH\n  CAP   PF\nCKT\n   CAP 1 0 C=1000000000000.000\n "
                            "  IND 1 2 L=2000000000.000\n"
                            "   CAP 2 0 C=1000000000000.000\n   DEF2P 1 2\n";
    const tvx::CommandOutput out = tvx::run_check(
        args_of({"check", "--source", "1", "--load", "1", "--from", "1e-9", "--at", "1e-6", "n.ckt"}), ckt,
        {tvx::PlotGlyphs::Ascii, 72});
    ASSERT_EQ(out.status, tvx::status_ok) << out.err;
    EXPECT_NE(out.out.find("-3 dB points       0.15915 Hz\n"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("Range   0.0010000 Hz to "), std::string::npos) << out.out;
    // 3 poles, 1 Hz is 2 pi times the edge: 10 log10(1 + (2 pi)^6).
    EXPECT_NE(out.out.find("Attenuation        47.891 dB at 1.0000 Hz"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("dB against Hz"), std::string::npos);

    const tvx::CommandOutput table =
        tvx::run_check(args_of({"check", "--source", "1", "--load", "1", "--from", "1e-7", "--to", "2e-7",
                                "--points", "2", "--table", "n.ckt"}),
                       ckt, {});
    EXPECT_NE(table.out.find("\n0.000000100000000,"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("\n0.000000200000000,"), std::string::npos) << table.out;
}

TEST(CheckRun, TerminationsFromTheFileAndTheOptions)
{
    const std::string nbp = fixture("analysis/nbp_bw3_10mhz_unmatched.ckt");
    const tvx::CommandOutput a = tvx::run_check(args_of({"check", "n.ckt"}), nbp, {});
    EXPECT_NE(a.out.find("Source  628.32 ohms (the file's design impedance)"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("Load    628.32 ohms (the file's design impedance)"), std::string::npos);
    // A narrow pass band is drawn once more on its own.
    EXPECT_NE(a.out.find("\nThe pass band, "), std::string::npos);
    const tvx::CommandOutput b =
        tvx::run_check(args_of({"check", "--source", "600", "--load=75", "n.ckt"}), nbp, {});
    EXPECT_NE(b.out.find("Source  600.00 ohms (given by --source)"), std::string::npos);
    EXPECT_NE(b.out.find("Load    75.00 ohms (given by --load)"), std::string::npos);

    const std::string cheb = ladder_file(tvx::LowPass, 4, 10, 0.5);
    ASSERT_NE(cheb.find("Load r = "), std::string::npos);
    const tvx::CommandOutput c = tvx::run_check(args_of({"check", "c.ckt"}), cheb, {});
    EXPECT_NE(c.out.find("(the file's \"Load r\" comment)"), std::string::npos) << c.out;
}

// A termination below 0.1 ohm keeps its digits: 0.004 is not "0.00 ohms".
TEST(CheckRun, SmallTerminationsShowTheirValue)
{
    const struct {
        const char* option;
        const char* line;
    } cases[] = {
        {"0.004", "Source  0.004 ohms (given by --source)"},
        {"0.5", "Source  0.50 ohms (given by --source)"},
        {"75", "Source  75.00 ohms (given by --source)"},
    };
    for (const auto& c : cases) {
        const tvx::CommandOutput out = tvx::run_check(args_of({"check", "--source", c.option, "lp.ckt"}),
                                                      fixture("lowpass_bw3_10mhz.ckt"), {});
        EXPECT_NE(out.out.find(std::string("\n") + c.line + "\n"), std::string::npos)
            << out.out.substr(0, 300);
    }
}

TEST(CheckRun, TableIsCsvOfTheRequestedPoints)
{
    const tvx::CommandOutput out =
        tvx::run_check(args_of({"check", "--table", "--from", "1", "--to", "100", "--points", "3", "lp.ckt"}),
                       fixture("lowpass_bw3_10mhz.ckt"), {});
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(out.out.substr(0, out.out.find('\n')), "MHz,S21 dB,S21 deg,S11 dB,GD ns");
    EXPECT_NE(out.out.find("\n10.000000,-3.0103,-135.000,-3.0103,"), std::string::npos) << out.out;
    EXPECT_EQ(std::count(out.out.begin(), out.out.end(), '\n'), 4);
}

// The pass band the figures are for: a low-pass file's Fo gives 0 to Fo, a
// high-pass file's Fo and up; --band states it for any file; band-pass,
// band-reject, narrow band-pass and ARD files get only the hint without it.
TEST(CheckRun, StatedPassBandFromTheFileOrTheOption)
{
    const std::string hint = "No stated pass band: --band F1:F2 (MHz) gives its return loss and loss.\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string bytes;
        std::string band_line; // "" for none: the hint instead
    };
    const Case cases[] = {
        {"low-pass",
         {},
         ladder_file(tvx::LowPass, 5, 10, 0.5),
         "Pass band          0 to 10.000 MHz (the file's Fo, in whole MHz; --band sets it)\n"},
        {"high-pass",
         {},
         ladder_file(tvx::HighPass, 5, 30, 0.5),
         "Pass band          30.000 to 200.00 MHz (the file's Fo, in whole MHz, and up)\n"},
        {"band-pass", {}, ladder_file(tvx::BandPass, 5, 50, 0.1, 10), ""},
        {"band-reject", {}, ladder_file(tvx::BandReject, 5, 10, 0.1, 4), ""},
        {"narrow band-pass", {}, fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), ""},
        {"ARD low-pass", {}, fixture("analysis/lowpass_bw3_10mhz_ard.ckt"), ""},
        {"band-pass with --band",
         {"--band", "45.5:54.5"},
         ladder_file(tvx::BandPass, 5, 50, 0.1, 10),
         "Pass band          45.500 to 54.500 MHz (given by --band)\n"},
        {"low-pass with --band=0:9",
         {"--band=0:9"},
         ladder_file(tvx::LowPass, 5, 10, 0.5),
         "Pass band          0 to 9.0000 MHz (given by --band)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"check"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        words.push_back("f.ckt");
        const tvx::CommandOutput out = tvx::run_check(args_of(words), c.bytes, {});
        ASSERT_EQ(out.status, 0) << out.err;
        if (c.band_line.empty()) {
            EXPECT_EQ(out.out.find("Pass band "), std::string::npos) << out.out;
            EXPECT_NE(out.out.find("Worst return loss"), std::string::npos);
            EXPECT_NE(out.out.find(hint), std::string::npos) << out.out;
        } else {
            EXPECT_NE(out.out.find(c.band_line), std::string::npos) << out.out;
            EXPECT_NE(out.out.find("\n  SWR              "), std::string::npos) << out.out;
            EXPECT_EQ(out.out.find(hint), std::string::npos);
        }
    }
    // A band of the ripple of a 0.5 dB Chebychev: its worst return loss is
    // that of 0.5 dB of ripple, and its loss the ripple itself.
    const tvx::CommandOutput lp =
        tvx::run_check(args_of({"check", "f.ckt"}), ladder_file(tvx::LowPass, 5, 10, 0.5), {});
    EXPECT_NE(lp.out.find("\n  return loss      9.63"), std::string::npos) << lp.out;
    EXPECT_NE(lp.out.find("\n  SWR              1.98\n"), std::string::npos) << lp.out;
    EXPECT_NE(lp.out.find("\n  largest loss     0.500 dB at "), std::string::npos) << lp.out;
    for (const char* bad :
         {"--band=5", "--band=9:5", "--band=-1:5", "--band=0:0", "--band=x:5", "--band=1:2e9"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(args_of({"check", bad, "f.ckt"}).command, tvx::Command::Usage);
    }
}

// The table's fast fixed-point text has printf's digits: ties of the exact
// binary value, carries, large and tiny values, and no negative zero.
TEST(CheckRun, TableDigitsAreThoseOfPrintf)
{
    for (double v : {0.0, -0.0, 0.00005, -0.00004, 0.125, 0.375, 2.5, -2.5, 9.99995, -9.99995, 1e-300,
                     -1e-300, 123456.789012345, -400.0, 1e15, 0.1 + 0.2, -179.9995, 3.0103}) {
        for (int decimals : {3, 4, 5, 6}) {
            SCOPED_TRACE(testing::Message() << v << " with " << decimals);
            const std::string fmt = "%." + std::to_string(decimals) + "f";
            EXPECT_EQ(tvx::fixed(v, decimals), tvx::printed(fmt.c_str(), v));
            EXPECT_NE(tvx::fixed(v, decimals).rfind("-0.", 0) == 0 &&
                          tvx::fixed(v, decimals).find_first_not_of("-0.") == std::string::npos,
                      true);
        }
    }
    // Many values of every size the integer path takes and beyond it, and
    // exact ties (odd multiples of half a last place that binary holds).
    std::mt19937_64 rng(25);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::uniform_int_distribution<int> decade(-14, 12);
    std::uniform_int_distribution<int> places(0, 9);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = places(rng);
        double v = unit(rng) * std::pow(10.0, decade(rng));
        if (i % 4 == 0)
            v = std::ldexp(std::round(unit(rng) * 4096) + 0.5, -(i / 4) % 12); // k + 1/2 over 2^j
        const std::string fmt = "%." + std::to_string(decimals) + "f";
        ASSERT_EQ(tvx::fixed(v, decimals), tvx::printed(fmt.c_str(), v)) << v << " with " << decimals;
    }
}

TEST(CheckRun, RoundedValuesListedAndShownBesideTheExactOnes)
{
    const tvx::CommandOutput out =
        tvx::run_check(args_of({"check", "--values", "E12", "lp.ckt"}), fixture("lowpass_bw3_10mhz.ckt"), {});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("Rounded to E12 values:"), std::string::npos);
    EXPECT_NE(out.out.find("line 12  CAP 1 0  C 318.31 pF -> 330 pF  +3.67 %"), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("line 13  IND 1 2  L 1591.55 nH -> 1500 nH  -5.75 %"), std::string::npos);
    EXPECT_NE(out.out.find("Exact values"), std::string::npos);
    EXPECT_NE(out.out.find("E12 values:"), std::string::npos);
}

// A value that already is one of the series is no change: not listed, and
// no "-0.00 %" from the last bit of its conversion to henries or farads.
TEST(CheckRun, ValuesAlreadyInTheSeriesAreNoChange)
{
    const tvx::CommandOutput nbp = tvx::run_check(args_of({"check", "--values", "E24", "n.ckt"}),
                                                  fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), {});
    ASSERT_EQ(nbp.status, 0) << nbp.err;
    EXPECT_NE(nbp.out.find("line 13  PLCQ 2 0  C 149.25 pF -> 150 pF  +0.50 %"), std::string::npos)
        << nbp.out;
    EXPECT_EQ(nbp.out.find("L 1000 nH"), std::string::npos) << nbp.out;
    EXPECT_EQ(nbp.out.find("0.00 %"), std::string::npos);

    std::string e12 = fixture("lowpass_bw3_10mhz.ckt");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"C=318.310", "C=330"}, {"L=1591.549", "L=1500"}}) {
        for (std::size_t at = e12.find(from); at != std::string::npos; at = e12.find(from))
            e12.replace(at, from.size(), to);
    }
    const tvx::CommandOutput lp = tvx::run_check(args_of({"check", "--values", "E12", "lp.ckt"}), e12, {});
    ASSERT_EQ(lp.status, 0) << lp.err;
    EXPECT_NE(lp.out.find("Rounded to E12 values: every L and C already is one.\n"), std::string::npos)
        << lp.out;
    EXPECT_EQ(lp.out.find(" -> "), std::string::npos);
}

// The two summaries side by side fit 80 columns, with the notes of the
// return loss and the attenuation too.
TEST(CheckRun, RoundedSummaryBesideTheExactFitsEightyColumns)
{
    const tvx::CommandOutput out =
        tvx::run_check(args_of({"check", "--values", "E24", "--at", "9", "--at", "12", "n.ckt"}),
                       fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"), {tvx::PlotGlyphs::Ascii, 80});
    ASSERT_EQ(out.status, 0) << out.err;
    const std::size_t from = out.out.find("Exact values   ");
    const std::size_t to = out.out.find("\nExact values:\n");
    ASSERT_NE(from, std::string::npos) << out.out;
    ASSERT_NE(to, std::string::npos);
    const std::string table = out.out.substr(from, to - from);
    for (std::size_t start = 0, end; (end = table.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80u) << table.substr(start, end - start);
    EXPECT_NE(table.find("\n  below the largest  "), std::string::npos) << table;
    // The exact filter's |S11| has no peak inside its pass band.
    EXPECT_NE(table.find(" MHz *"), std::string::npos) << table;
    EXPECT_NE(table.find("\n* no reflection peak inside the pass band"), std::string::npos) << table;
}

// Every number in text that starts with a minus sign and has no digit but 0
// before its exponent.
std::vector<std::string> negative_zeros(const std::string& text)
{
    std::vector<std::string> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '-' || !std::isdigit(static_cast<unsigned char>(text[i + 1])))
            continue;
        std::size_t end = i + 1;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
            ++end;
        const std::string number = text.substr(i, end - i);
        if (number.find_first_of("123456789") == std::string::npos)
            found.push_back(number);
    }
    return found;
}

// A value that rounds to zero is printed as a zero of its format.
TEST(Printed, NoNegativeZero)
{
    const struct {
        const char* fmt;
        double v;
        const char* want;
    } cases[] = {
        {"%.3f", -1e-9, "0.000"},     {"%.3f", -0.0, "0.000"},    {"%.3f", -0.0006, "-0.001"},
        {"%+.2f", -0.001, "+0.00"},   {"%4.0f", -0.2, "   0"},    {"%g", -0.0, "0"},
        {"%.3g", -1e-300, "-1e-300"}, {"%.2e", -0.0, "0.00e+00"}, {"%.4f", -0.00004, "0.0000"},
        {"%.3f", -2.5, "-2.500"},     {"%f", -NAN, "-nan"},       {"%.1f", -INFINITY, "-inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tvx::printed(c.fmt, c.v), c.want) << c.fmt << " " << c.v;
}

// A series capacitor of 0 pF and a source of 1e-300 ohms both reflect all
// the power: the return loss is a tiny negative number, printed as 0.
TEST(CheckRun, NoNumberPrintedAsNegativeZero)
{
    const std::string open_series = "CKT\nCAP 1 2 C=0\nDEF2P 1 2\n";
    const std::string lowpass = fixture("lowpass_bw3_10mhz.ckt");
    const struct {
        std::vector<std::string> words;
        const std::string& netlist;
    } runs[] = {
        {{"check", "a.ckt"}, open_series},
        {{"check", "--table", "a.ckt"}, open_series},
        {{"check", "--source", "1e-300", "lp.ckt"}, lowpass},
        {{"check", "--source", "1e-300", "--table", "lp.ckt"}, lowpass},
    };
    for (const auto& r : runs) {
        const tvx::CommandOutput out = tvx::run_check(args_of(r.words), r.netlist, {});
        EXPECT_EQ(out.status, tvx::status_ok) << out.err;
        EXPECT_EQ(negative_zeros(out.out), std::vector<std::string>{}) << out.out.substr(0, 700);
    }
    const tvx::CommandOutput summary = tvx::run_check(args_of({"check", "a.ckt"}), open_series, {});
    EXPECT_NE(summary.out.find("Worst return loss  0.000 dB at "), std::string::npos) << summary.out;
}

TEST(CheckRun, BadFileGivesOneMessageAndNoOutput)
{
    const tvx::CommandOutput out = tvx::run_check(args_of({"check", "--svg", "x.svg", "bad.ckt"}),
                                                  "CKT\n  CAP 1 0 C=1\n  FOO 1 2\n", {});
    EXPECT_EQ(out.status, tvx::status_bad_input);
    EXPECT_EQ(out.err, "trovex check: bad.ckt:3: unknown statement \"FOO\"\n");
    EXPECT_TRUE(out.out.empty());
    EXPECT_TRUE(out.svg_lines.empty());
}

} // namespace

namespace {

// The table and the S2P file of a million points go out a chunk at a time:
// the run's memory stays far below what the points, their table rows or
// their S2P lines would take if held (about 120, 50 and 90 MB), and every
// row and line arrives.
TEST(CheckStreams, MillionPointTableAndS2pAreNotHeld)
{
    tvx::CheckOptions a;
    a.file = "f.ckt";
    a.points = tvx::max_points;
    a.table = true;
    a.s2p = "f.s2p";
    a.load = 75;
    // One thread: the bound on the address space would count every other
    // thread's stack, which is reserved, not used.
    a.threads = 1;
    const std::string bytes = fixture("lowpass_bw3_10mhz.ckt");
    auto run = [&](std::string& report) {
        std::size_t rows = 0;
        std::size_t lines = 0;
        std::size_t pieces = 0;
        const tvx::CheckSinks sinks{[&](std::string_view t) {
                                        rows +=
                                            static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
                                        ++pieces;
                                        return true;
                                    },
                                    [&](std::string_view t) {
                                        lines +=
                                            static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
                                        return true;
                                    }};
        const tvx::CommandOutput out = tvx::run_check(a, bytes, {tvx::PlotGlyphs::Ascii, 80}, sinks);
        report = std::to_string(out.status) + " " + std::to_string(rows) + " " + std::to_string(lines) + " " +
                 std::to_string(pieces > 10);
    };
#if defined(__SANITIZE_ADDRESS__)
    const ChildResult r = run_in_child(run, 120); // the sanitizers' allocator keeps freed memory
#else
    const ChildResult r = run_with_memory_bound(run, 40u << 20, 120);
#endif
    ASSERT_TRUE(r.exited) << r.report;
    // The head, the rows; the S2P file's 11 lines of head and its [End].
    EXPECT_EQ(r.report, "0 1000002 1000013 1");
}

// A sink that fails stops the run there: status 1, nothing more asked of it.
TEST(CheckStreams, FailingSinkStopsTheRun)
{
    tvx::CheckOptions a;
    a.file = "f.ckt";
    a.points = 200000;
    a.table = true;
    int calls = 0;
    const tvx::CheckSinks sinks{[&](std::string_view) { return ++calls < 2; }, {}};
    const tvx::CommandOutput out =
        tvx::run_check(a, fixture("lowpass_bw3_10mhz.ckt"), {tvx::PlotGlyphs::Ascii, 80}, sinks);
    EXPECT_EQ(out.status, tvx::status_output_failed);
    EXPECT_EQ(calls, 2);
}

} // namespace
