// ctest-labels: pty e2e
// "trovex design" as a user runs it: the built binary with no terminal.
// Every class and type designed from arguments gives the very file the
// dialogue saves for the same entries in an 80x25 pseudo-terminal (and the
// fixtures computed on their own where they exist); --table is the
// printout; refusals are one line, status 2 and nothing written.

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/saved_design.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace vt;

ProgramRun design(const std::vector<std::string>& args, const std::string& dir = "")
{
    std::vector<std::string> all{"design"};
    all.insert(all.end(), args.begin(), args.end());
    return run_without_terminal(TROVEX_BIN, all, dir);
}

std::string fixture(const std::string& name)
{
    return read_bytes(std::string(FIXTURE_DIR) + "/" + name);
}

std::string visible(const std::string& bytes)
{
    std::string out;
    for (char c : bytes)
        out += c == '\r' ? std::string("\\r") : std::string(1, c);
    return out;
}

std::vector<std::string> dir_entries(const std::string& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    return out;
}

class TempDir : public ::testing::Test {
protected:
    std::string dir = vt_make_temp_dir();
    void TearDown() override
    {
        if (!dir.empty())
            vt_remove_temp_dir(dir);
    }
};

// One design: the command's arguments and the keys that type the same
// entries into the dialogue.
struct DesignCase {
    std::string name;
    std::vector<std::string> args;
    std::vector<KeyStep> script;
    std::vector<KeyStep> after; // what the screen asks after the file is written
    std::string fixture;        // the netlist computed on its own, "" for none
    std::string note;           // what the command tells on standard error, "" for nothing
};

std::ostream& operator<<(std::ostream& os, const DesignCase& c)
{
    return os << c.name;
}

LadderKeys ladder(int type, double freq, int poles, double ripple, bool edge, double bw, double zsrc,
                  double zload)
{
    LadderKeys k;
    k.type = type;
    k.freq_mhz = freq;
    k.poles = poles;
    k.ripple_db = ripple;
    k.ripple_edge = edge;
    k.bw_mhz = bw;
    k.zsrc = zsrc;
    k.zload = zload;
    return k;
}

LadderKeys order_calc(LadderKeys k, double rejection, double attenuation, int found, bool increase)
{
    k.poles = 0;
    k.rejection_mhz = rejection;
    k.attenuation_db = attenuation;
    k.found_poles = found;
    k.increase_order = increase;
    return k;
}

NarrowKeys narrow(LadderKeys k, double nh, NarrowKeys::Match match, double rs, double rl, double q)
{
    NarrowKeys n;
    n.ladder = k;
    n.inductor_nh = nh;
    n.match = match;
    n.rs = rs;
    n.rl = rl;
    n.q = q;
    return n;
}

TimeDomainKeys timed(int downs, int type, double freq, int poles, double bw, double z)
{
    return TimeDomainKeys{downs, type, freq, poles, bw, z};
}

EllipticKeys elliptic(double fp, double fs, int zeros, double rejection, double ohms)
{
    EllipticKeys k;
    k.fp_mhz = fp;
    k.fs_mhz = fs;
    k.zeros = zeros;
    k.rejection_db = rejection;
    k.ohms = ohms;
    return k;
}

EllipticKeys estimated(EllipticKeys k, double attenuation, double ripple, int suggests = 0)
{
    k.estimate = true;
    k.estimate_attenuation_db = attenuation;
    k.estimate_ripple_db = ripple;
    k.estimate_suggests = suggests;
    return k;
}

std::vector<DesignCase> design_cases()
{
    const auto l = [](int t, double f, int n, double r, bool e, double bw, double zs, double zl) {
        return ladder_design_script(ladder(t, f, n, r, e, bw, zs, zl));
    };
    return {
        {"ButterworthLowPass3",
         {"butterworth", "lowpass", "--freq", "10", "--poles", "3", "--z", "50"},
         l(0, 10, 3, 0, false, 1, 50, 50),
         {},
         "lowpass_bw3_10mhz.ckt",
         ""},
        {"ButterworthLowPassNormalised",
         {"butterworth", "lp", "--freq", "-1", "--poles", "4", "--z", "50"},
         l(0, -1, 4, 0, false, 1, 50, 50),
         {},
         "",
         ""},
        {"ChebychevHighPassRippleEdge",
         {"chebychev", "highpass", "--freq", "14.2", "--poles", "4", "--ripple", "0.5", "--edge", "ripple",
          "--z", "50"},
         l(1, 14.2, 4, 0.5, true, 1, 50, 50),
         {},
         "",
         ""},
        {"ChebychevBandPassOddUnequalLoad",
         {"chebychev", "bandpass", "--freq", "10", "--bandwidth", "1", "--poles", "5", "--ripple", "0.1",
          "--z", "50", "--zload", "75"},
         l(2, 10, 5, 0.1, false, 1, 50, 75),
         {},
         "",
         ""},
        {"ChebychevBandReject",
         {"chebychev", "bandstop", "--freq", "14.2", "--poles", "5", "--ripple", "0.5", "--z", "50",
          "--zload", "75"},
         l(3, 14.2, 5, 0.5, false, 1, 50, 75),
         {},
         "",
         ""},
        {"ButterworthBandPassEven",
         {"butterworth", "bandpass", "--freq", "21", "--bandwidth", "3", "--poles", "4", "--z", "75"},
         l(2, 21, 4, 0, false, 3, 75, 75),
         {},
         "",
         ""},
        {"OrderCalculationLowPass",
         {"butterworth", "lowpass", "--freq", "10", "--rejection", "20", "--attenuation", "40", "--z", "50",
          "--zload", "100"},
         ladder_design_script(order_calc(ladder(0, 10, 0, 0, false, 1, 50, 100), 20, 40, 7, false)),
         {},
         "",
         ""},
        {"OrderCalculationEvenRaisedToOdd",
         {"chebychev", "lowpass", "--freq", "10", "--rejection", "20", "--ripple", "0.1", "--edge", "ripple",
          "--attenuation", "40", "--odd", "--z", "50", "--zload", "60"},
         ladder_design_script(order_calc(ladder(0, 10, 0, 0.1, true, 1, 50, 60), 20, 40, 6, true)),
         {},
         "",
         ""},
        {"OrderCalculationEvenKept",
         {"chebychev", "lowpass", "--freq", "10", "--rejection", "20", "--ripple", "0.1", "--edge", "ripple",
          "--attenuation", "40", "--z", "50"},
         ladder_design_script(order_calc(ladder(0, 10, 0, 0.1, true, 1, 50, 50), 20, 40, 6, false)),
         {},
         "",
         ""},
        {"OrderCalculationBandPass",
         {"chebychev", "bp", "--freq", "100", "--bandwidth", "10", "--rejection", "30", "--ripple", "0.1",
          "--edge", "ripple", "--attenuation", "40", "--z", "50"},
         ladder_design_script(order_calc(ladder(2, 100, 0, 0.1, true, 10, 50, 50), 30, 40, 5, false)),
         {},
         "",
         ""},
        {"OrderCalculationHighPass3dB",
         {"chebychev", "hp", "--freq", "10", "--rejection", "5", "--ripple", "0.2", "--attenuation", "30",
          "--z", "50"},
         ladder_design_script(order_calc(ladder(1, 10, 0, 0.2, false, 1, 50, 50), 5, 30, 4, false)),
         {},
         "",
         ""},
        {"NarrowBandMatchedToDefault",
         {"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--match"},
         narrow_band_design_script(
             narrow(ladder(4, 10, 3, 0, false, 1, 50, 50), 1000, NarrowKeys::to_default, 0, 0, 0)),
         narrow_band_after_output(),
         "narrowbp_bw3_10mhz_1000nh_matched50.ckt",
         ""},
        {"NarrowBandOwnMatchingAndQ",
         {"chebychev", "narrowband", "--freq", "14",  "--bandwidth", "0.5",        "--poles",
          "4",         "--ripple",   "0.1",    "--z", "50",          "--inductor", "470",
          "--rs",      "50",         "--rl",   "75",  "--q",         "180"},
         narrow_band_design_script(
             narrow(ladder(4, 14, 4, 0.1, false, 0.5, 50, 50), 470, NarrowKeys::own, 50, 75, 180)),
         narrow_band_after_output(),
         "",
         ""},
        {"NarrowBandUnmatchedOrderCalculation",
         {"butterworth", "nbp", "--freq", "10", "--bandwidth", "1", "--rejection", "4", "--attenuation", "40",
          "--z", "50", "--inductor", "680", "--q", "250"},
         narrow_band_design_script(narrow(order_calc(ladder(4, 10, 0, 0, false, 1, 50, 50), 4, 40, 4, false),
                                          680, NarrowKeys::none, 0, 0, 250)),
         narrow_band_after_output(),
         "",
         ""},
        {"BesselLowPass5",
         {"bessel", "lowpass", "--freq", "10", "--poles", "5", "--z", "50"},
         time_domain_design_script(timed(2, 0, 10, 5, 1, 50)),
         {},
         "bessel_lowpass_n5_10mhz.ckt",
         ""},
        {"LinearPhase005HighPass",
         {"linear-phase-0.05", "highpass", "--freq", "7", "--poles", "4", "--z", "75"},
         time_domain_design_script(timed(3, 1, 7, 4, 1, 75)),
         {},
         "",
         ""},
        {"LinearPhase05BandPass",
         {"Linear-Phase-0.5", "bandpass", "--freq", "30", "--bandwidth", "2", "--poles", "6", "--z", "50"},
         time_domain_design_script(timed(4, 2, 30, 6, 2, 50)),
         {},
         "",
         ""},
        {"Gaussian6BandPass",
         {"gaussian-6db", "bp", "--freq", "14", "--bandwidth", "2", "--poles", "4", "--z", "50"},
         time_domain_design_script(timed(5, 2, 14, 4, 2, 50)),
         {},
         "gaussian6_bandpass_n4_14mhz_2mhz.ckt",
         ""},
        {"Gaussian12LowPass",
         {"gaussian12", "lowpass", "--freq", "3.5", "--poles", "3", "--z", "50"},
         time_domain_design_script(timed(6, 0, 3.5, 3, 1, 50)),
         {},
         "",
         ""},
        {"Gaussian12HighPass10",
         {"gaussian-12db", "highpass", "--freq", "50", "--poles", "10", "--z", "50"},
         time_domain_design_script(timed(6, 1, 50, 10, 1, 50)),
         {},
         "",
         ""},
        {"EllipticLowPass4Zeros",
         {"elliptic", "--pass", "10", "--stop", "12", "--zeros", "4", "--rejection", "70", "--z", "50"},
         elliptic_design_script(elliptic(10, 12, 4, 70, 50)),
         {},
         "elliptic_lp_4z_10_12mhz_70db.ckt",
         ""},
        {"EllipticHighPass3Zeros",
         {"cauer", "highpass", "--pass", "15", "--stop", "10", "--zeros", "3", "--rejection", "50", "--z",
          "50"},
         elliptic_design_script(elliptic(15, 10, 3, 50, 50)),
         {},
         "",
         ""},
        {"EllipticEstimateGivesTheRejection",
         {"elliptic", "--pass", "10", "--stop", "15", "--attenuation", "60", "--ripple", "0.1", "--z", "50"},
         elliptic_design_script(estimated(elliptic(10, 15, 4, 0, 50), 60, 0.1)),
         {},
         "",
         ""},
        // The estimate suggests 3 zeros; the exact minimum, 4, is what the
        // command designs, and what the user types after the screen says so.
        {"EllipticEstimateShortOfTheExactMinimum",
         {"elliptic", "--pass", "12", "--stop", "10", "--attenuation", "60", "--ripple", "0.1", "--z", "50"},
         elliptic_design_script(estimated(elliptic(12, 10, 4, 0, 50), 60, 0.1, 3)),
         {},
         "",
         "trovex design: the estimate suggests 3 zeroes; the exact minimum for these entries is 4 zeroes, "
         "designed with 4\n"},
        // Just inside the rule that a design's texts must not spoil its values.
        {"LowPassInto1e6Ohms",
         {"butterworth", "lowpass", "--freq", "10", "--poles", "3", "--z", "1e6"},
         l(0, 10, 3, 0, false, 1, 1e6, 1e6),
         {},
         "",
         ""},
        {"EllipticLowPassInto1000Ohms",
         {"elliptic", "--pass", "10", "--stop", "12", "--zeros", "4", "--rejection", "70", "--z", "1000"},
         elliptic_design_script(elliptic(10, 12, 4, 70, 1000)),
         {},
         "",
         ""},
        {"EllipticEstimateWithoutAttenuation",
         {"elliptic", "--pass", "10", "--stop", "20", "--attenuation", "0", "--ripple", "0.5", "--rejection",
          "40", "--z", "50"},
         elliptic_design_script(estimated(elliptic(10, 20, 1, 40, 50), 0, 0.5)),
         {},
         "",
         ""},
    };
}

class DesignCommand : public ::testing::TestWithParam<DesignCase> {
protected:
    std::string dir = vt_make_temp_dir();
    void TearDown() override
    {
        if (!dir.empty())
            vt_remove_temp_dir(dir);
    }
};

TEST_P(DesignCommand, WritesTheFileTheDialogueSaves)
{
    const DesignCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "out.ckt"});
    const ProgramRun r = design(args, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.note);
    EXPECT_EQ(r.out, "");
    const std::string from_command = read_bytes(dir + "/out.ckt");
    ASSERT_FALSE(from_command.empty());

    const SavedDesign saved = save_design(TROVEX_BIN, c.script, c.after);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(visible(from_command), visible(saved.netlist));
    EXPECT_EQ(from_command, saved.netlist);
    if (!c.fixture.empty()) {
        EXPECT_EQ(from_command, fixture(c.fixture));
    }

    // "-o -": the same bytes on standard output.
    args.back() = "-";
    const ProgramRun piped = design(args, dir);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, from_command);
}

INSTANTIATE_TEST_SUITE_P(EveryClass, DesignCommand, ::testing::ValuesIn(design_cases()),
                         [](const auto& p) { return p.param.name; });

// --table is the printout, byte for byte, of the dialogue's "P".
class DesignTable : public ::testing::TestWithParam<DesignCase> {};

TEST_P(DesignTable, IsThePrintout)
{
    const DesignCase& c = GetParam();
    std::vector<std::string> args = c.args;
    args.push_back("--table");
    const ProgramRun r = design(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const SavedDesign printed = print_design(TROVEX_BIN, c.script, c.after);
    ASSERT_TRUE(printed) << printed.error;
    EXPECT_EQ(visible(r.out), visible(printed.netlist));
    EXPECT_EQ(r.out, printed.netlist);
    if (!c.fixture.empty()) {
        EXPECT_EQ(r.out, fixture(c.fixture));
    }
}

std::vector<DesignCase> table_cases()
{
    return {
        {"BandRejectFixture",
         {"chebychev", "bandreject", "--freq", "14.2", "--poles", "5", "--ripple", "0.5", "--z", "50",
          "--zload", "75"},
         ladder_design_script(ladder(3, 14.2, 5, 0.5, false, 1, 50, 75)),
         {},
         "bandreject_cheb05_3db_n5_14m2_50to75.prn",
         ""},
        {"NarrowBandFixture",
         {"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "4", "--z", "50", "--inductor", "680",
          "--q", "250"},
         narrow_band_design_script(
             narrow(ladder(4, 10, 4, 0, false, 1, 50, 50), 680, NarrowKeys::none, 0, 0, 250)),
         narrow_band_after_output(),
         "narrowbp_bw4_10mhz_680nh.prn",
         ""},
        {"NarrowBandMatched",
         {"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--match"},
         narrow_band_design_script(
             narrow(ladder(4, 10, 3, 0, false, 1, 50, 50), 1000, NarrowKeys::to_default, 0, 0, 0)),
         narrow_band_after_output(),
         "",
         ""},
        {"EllipticHighPassFixture",
         {"elliptic", "--pass", "12", "--stop", "10", "--zeros", "3", "--rejection", "60", "--z", "50"},
         elliptic_design_script(elliptic(12, 10, 3, 60, 50)),
         {},
         "elliptic_hp_3z_12_10mhz_60db.prn",
         ""},
        {"HighPassChebychev",
         {"chebychev", "hp", "--freq", "14.2", "--poles", "4", "--ripple", "0.5", "--z", "50"},
         ladder_design_script(ladder(1, 14.2, 4, 0.5, false, 1, 50, 50)),
         {},
         "",
         ""},
        {"BesselBandPass",
         {"bessel", "bp", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50"},
         time_domain_design_script(timed(2, 2, 10, 3, 1, 50)),
         {},
         "",
         ""},
    };
}

INSTANTIATE_TEST_SUITE_P(Printouts, DesignTable, ::testing::ValuesIn(table_cases()),
                         [](const auto& p) { return p.param.name; });

// A refused command line: the one line on standard error, status 2,
// nothing on standard output and no file.
struct Refusal {
    std::vector<std::string> args;
    std::string line;
    bool add_output = true; // -o out.ckt added at the end
};

class DesignRefusal : public TempDir {};

TEST_F(DesignRefusal, OneLineStatusTwoNothingWritten)
{
    const std::vector<std::string> lp{"butterworth", "lowpass", "--freq", "10", "--z", "50"};
    auto with = [](std::vector<std::string> a, std::initializer_list<std::string> more) {
        a.insert(a.end(), more);
        return a;
    };
    const std::vector<Refusal> cases = {
        {{},
         "no filter class: give one of butterworth, chebychev, narrowband, bessel, linear-phase-0.05, "
         "linear-phase-0.5, gaussian-6db, gaussian-12db, elliptic (trovex design --help)",
         false},
        {{"sallen-key", "lowpass"}, "unknown filter class \"sallen-key\" (trovex design --help)"},
        {{"butterworth"},
         "no response type for butterworth: give lowpass, highpass, bandpass, bandreject or "
         "narrowband"},
        {{"bessel", "bandreject"},
         "a bessel filter is not of type \"bandreject\"; lowpass, highpass or bandpass are"},
        {with(lp, {"--poles", "16"}), "--poles takes a whole number from 1 to 15, not \"16\""},
        {with(lp, {"--poles", "0"}), "--poles takes a whole number from 1 to 15, not \"0\""},
        {with(lp, {"--poles", "3.5"}), "--poles takes a whole number from 1 to 15, not \"3.5\""},
        {{"butterworth", "lowpass", "--freq", "0", "--poles", "3", "--z", "50"},
         "--freq takes a frequency above 0 and up to 1e12 MHz, or -1 (the normalised design), not \"0\""},
        {{"butterworth", "lowpass", "--freq", "2e12", "--poles", "3", "--z", "50"},
         "--freq takes a frequency above 0 and up to 1e12 MHz, or -1 (the normalised design), not \"2e12\""},
        {{"butterworth", "lowpass", "--freq", "10", "--poles", "3", "--z", "0.5"},
         "--z takes an impedance of at least 1 ohm, not \"0.5\""},
        {with(lp, {"--poles", "3", "--zload", "0.9"}),
         "--zload takes an impedance of at least 1 ohm, not \"0.9\""},
        {with(lp, {"--poles", "4", "--zload", "75"}),
         "--zload: an even order (4 poles) has the same load as source; only odd orders take --zload"},
        {{"chebychev", "lowpass", "--freq", "10", "--poles", "3", "--ripple", "3.01", "--z", "50"},
         "--ripple takes a ripple above 0 and up to 3 dB, not \"3.01\""},
        {{"chebychev", "lowpass", "--freq", "10", "--poles", "3", "--z", "50"},
         "missing --ripple (trovex design chebychev --help)"},
        {with(lp, {"--poles", "3", "--ripple", "1"}),
         "--ripple: a Butterworth ladder has no ripple (a chebychev has)"},
        {with(lp, {"--poles", "3", "--rejection", "20", "--attenuation", "40"}),
         "--poles and the order calculation (--rejection, --attenuation, --odd) conflict: give one of them"},
        {lp, "missing --poles, or --rejection and --attenuation for the order calculation (trovex design "
             "butterworth --help)"},
        {with(lp, {"--rejection", "20"}), "missing --attenuation (trovex design butterworth --help)"},
        {with(lp, {"--rejection", "-20", "--attenuation", "40"}),
         "--rejection takes a frequency or bandwidth above 0 and up to 1e12 MHz, not \"-20\""},
        {with(lp, {"--poles", "3", "--bandwidth", "1"}), "--bandwidth: a lowpass design takes no bandwidth"},
        {{"butterworth", "bandpass", "--freq", "10", "--poles", "3", "--z", "50"},
         "missing --bandwidth (trovex design butterworth --help)"},
        {with(lp, {"--poles", "3", "--bogus", "1"}),
         "unknown option --bogus (trovex design butterworth --help)"},
        {with(lp, {"--poles", "3", "--inductor", "100"}),
         "--inductor is not an option of butterworth lowpass designs (trovex design butterworth --help)"},
        {with(lp, {"--poles", "3", "--poles", "4"}), "--poles is given twice"},
        {with(lp, {"--poles"}), "--poles needs a value", false},
        {with(lp, {"--poles", "3", "--edge", "ripple"}), "--edge: a Butterworth ladder has no ripple edge"},
        {{"chebychev", "lp", "--freq", "10", "--poles", "3", "--ripple", "1", "--edge", "sharp", "--z", "50"},
         "--edge takes ripple or 3db, not \"sharp\""},
        {with(lp, {"--poles", "3", "extra"}),
         "unexpected argument \"extra\" (trovex design butterworth --help)"},
        {with(lp, {"--poles", "3", "-o", "-", "--json"}),
         "-o - and --json: only one output can go to standard output (give the others =FILE)"},
        {with(lp, {"--poles", "3", "-o", "x.ckt", "--json=x.ckt"}), "two outputs into one file \"x.ckt\""},
        {with(lp, {"--poles", "3", "--odd"}),
         "--poles and the order calculation (--rejection, --attenuation, --odd) conflict: give one of them"},
        {{"bessel", "lowpass", "--freq", "10", "--poles", "1", "--z", "50"},
         "--poles takes a whole number from 2 to 10, not \"1\""},
        {{"bessel", "lowpass", "--freq", "10", "--poles", "11", "--z", "50"},
         "--poles takes a whole number from 2 to 10, not \"11\""},
        {{"gaussian-6db", "lowpass", "--freq", "10", "--poles", "2", "--z", "50"},
         "--poles takes a whole number from 3 to 10, not \"2\""},
        {{"gaussian-12db", "lowpass", "--freq", "10", "--poles", "2", "--z", "50"},
         "--poles takes a whole number from 3 to 10, not \"2\""},
        {{"bessel", "lowpass", "--freq", "-1", "--poles", "3", "--z", "50"},
         "--freq takes a frequency above 0 and up to 1e12 MHz, not \"-1\""},
        {{"bessel", "lowpass", "--freq", "10", "--poles", "3"}, "missing --z (trovex design bessel --help)"},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50"},
         "missing --inductor (trovex design narrowband --help)"},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "0"},
         "--inductor takes an inductance above 0 nH, not \"0\""},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--rs", "700", "--rl", "50"},
         "--rs takes an impedance above 0 and below 628.32 ohms (the filter's), not \"700\""},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--rs", "50", "--rl", "628.32"},
         "--rl takes an impedance above 0 and below 628.32 ohms (the filter's), not \"628.32\""},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "700", "--inductor",
          "1000", "--match"},
         "--match takes an impedance above 0 and below 628.32 ohms (the filter's) in --z, not \"700\""},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--rs", "50"},
         "missing --rl (trovex design narrowband --help)"},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--match", "--rs", "50", "--rl", "50"},
         "--match (to --z at both ends) and --rs/--rl conflict: give one of them"},
        {{"elliptic", "--pass", "10", "--stop", "10", "--zeros", "2", "--rejection", "40", "--z", "50"},
         "--stop takes a stop-band edge other than the pass-band edge --pass, not \"10\" (no filter has "
         "equal "
         "edges)"},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "16", "--rejection", "40", "--z", "50"},
         "--zeros takes a whole number from 1 to 15, not \"16\""},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "0", "--rejection", "40", "--z", "50"},
         "--zeros takes a whole number from 1 to 15, not \"0\""},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--rejection", "0", "--z", "50"},
         "--rejection takes a rejection above 0 dB, not \"0\""},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--rejection", "40", "--z", "0"},
         "--z takes an impedance above 0 ohms, not \"0\""},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--z", "50"},
         "missing --rejection (trovex design elliptic --help)"},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--attenuation", "60", "--ripple",
          "0.1", "--z", "50"},
         "--zeros and the order estimate (--attenuation, --ripple) conflict: give one of them"},
        {{"elliptic", "--pass", "10", "--stop", "15", "--attenuation", "60", "--ripple", "0", "--z", "50"},
         "--ripple takes an acceptable ripple above 0 dB, not \"0\""},
        {{"elliptic", "--pass", "10", "--stop", "15", "--attenuation", "-1", "--ripple", "0.1", "--z", "50"},
         "--attenuation takes an attenuation of 0 dB or more, not \"-1\""},
        {{"elliptic", "--pass", "10", "--stop", "15", "--attenuation", "60", "--ripple", "0.1", "--rejection",
          "40", "--z", "50"},
         "--rejection and the estimate's --attenuation conflict: the attenuation is the rejection"},
        {{"elliptic", "lowpass", "--pass", "15", "--stop", "10", "--zeros", "2", "--rejection", "40", "--z",
          "50"},
         "a lowpass needs the stop-band edge above the pass-band edge"},
        {{"elliptic", "--pass", "10", "--stop", "30", "--attenuation", "1000", "--ripple", "0.0001", "--z",
          "50"},
         "--attenuation and --ripple: the estimate asks 25 zeros, more than the 15 a design takes"},
    };
    for (const Refusal& c : cases) {
        std::vector<std::string> args = c.args;
        bool has_output = false;
        for (const std::string& a : args)
            has_output = has_output || a == "-o" || a.rfind("--json", 0) == 0;
        if (!has_output && c.add_output)
            args.insert(args.end(), {"-o", "out.ckt"});
        const ProgramRun r = design(args, dir);
        std::string shown;
        for (const std::string& a : c.args)
            shown += " " + a;
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.err, "trovex design: " + c.line + "\n") << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_TRUE(dir_entries(dir).empty()) << shown;
    }
}

// Designs the screens refuse with " This design cannot be computed.":
// elements the synthesis cannot compute, and values their own texts would
// spoil (checked as the screens check them, the narrow band-pass as
// designed and with the Q the file states).  Status 3 with that message,
// and the file that was there is left as it was.
TEST_F(TempDir, DesignsThatCannotBeComputedAreStatusThree)
{
    const std::vector<std::vector<std::string>> cases = {
        {"elliptic", "--pass", "1", "--stop", "100000", "--zeros", "15", "--rejection", "40", "--z", "50"},
        {"elliptic", "--pass", "10", "--stop", "12", "--zeros", "4", "--rejection", "70", "--z", "1e300"},
        {"elliptic", "--pass", "10", "--stop", "12", "--zeros", "4", "--rejection", "70", "--z", "1e-300"},
        {"butterworth", "lowpass", "--freq", "10", "--poles", "3", "--z", "1e300"},
        {"butterworth", "lowpass", "--freq", "10", "--poles", "3", "--z", "1e7"},
        {"butterworth", "highpass", "--freq", "1e9", "--poles", "3", "--z", "50"},
        {"butterworth", "bandpass", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "1e300"},
        {"butterworth", "bandreject", "--freq", "1e9", "--poles", "3", "--z", "50"},
        {"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1e7"},
        {"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
         "--match", "--q", "0.3"},
        {"bessel", "lowpass", "--freq", "10", "--poles", "5", "--z", "1e300"},
    };
    write_bytes(dir + "/old.ckt", "old\r\n");
    for (std::vector<std::string> args : cases) {
        std::string shown;
        for (const std::string& a : args)
            shown += " " + a;
        args.insert(args.end(), {"-o", "old.ckt", "--json=d.json"});
        const ProgramRun r = design(args, dir);
        EXPECT_EQ(r.status, 3) << shown;
        EXPECT_EQ(r.err, "trovex design: This design cannot be computed.\n") << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(read_bytes(dir + "/old.ckt"), "old\r\n") << shown;
        EXPECT_EQ(dir_entries(dir), std::vector<std::string>{"old.ckt"}) << shown;
    }
}

// An output that cannot be written: status 1, and neither the other file
// nor standard output gets anything.
TEST_F(TempDir, OutputThatCannotBeWrittenIsStatusOneWithNothingWritten)
{
    const ProgramRun r = design({"bessel", "lowpass", "--freq", "10", "--poles", "3", "--z", "50",
                                 "--json=d.json", "--table", "-o", "missing/dir/out.ckt"},
                                dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("trovex design: missing/dir/out.ckt: "), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(dir_entries(dir).empty());
}

// Several outputs at once, one of them on standard output; the files are
// the netlist and the printout, each as the other runs write them.
TEST_F(TempDir, SeveralOutputsAtOnce)
{
    const std::vector<std::string> req{"chebychev", "lowpass", "--freq", "14.2",   "--poles", "5",
                                       "--ripple",  "0.5",     "--edge", "ripple", "--z",     "50"};
    auto run = [&](std::initializer_list<std::string> outs) {
        std::vector<std::string> a = req;
        a.insert(a.end(), outs);
        return design(a, dir);
    };
    const ProgramRun all = run({"-o", "f.ckt", "--table=f.prn", "--json"});
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(read_bytes(dir + "/f.ckt"), run({"-o", "-"}).out);
    EXPECT_EQ(read_bytes(dir + "/f.prn"), run({"--table"}).out);
    EXPECT_EQ(all.out, run({"--json"}).out);
    // With no output named, the table goes to standard output.
    EXPECT_EQ(run({}).out, run({"--table"}).out);
}

// What the command writes, trovex check reads: one design of each class,
// with the response the design asks for.
TEST_F(TempDir, EveryClassIsReadByCheck)
{
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"chebychev", "lowpass", "--freq", "14.2", "--poles", "5", "--ripple", "0.5", "--z", "50"},
         "Ripple             0.500 dB"},
        {{"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z", "50", "--inductor", "1000",
          "--match"},
         "-3 dB points       9.5307, 10.536 MHz"},
        {{"bessel", "lowpass", "--freq", "10", "--poles", "5", "--z", "50"}, "-3 dB points       10.044 MHz"},
        {{"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--rejection", "40", "--z", "50"},
         "Ripple             0.046 dB"},
    };
    for (const auto& [args, figure] : cases) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"-o", "f.ckt"});
        ASSERT_EQ(design(a, dir).status, 0) << args[0];
        const ProgramRun c = run_without_terminal(TROVEX_BIN, {"check", "f.ckt"}, dir);
        EXPECT_EQ(c.status, 0) << args[0] << ": " << c.err;
        EXPECT_EQ(c.err, "") << args[0];
        EXPECT_NE(c.out.find(figure), std::string::npos) << args[0] << "\n" << c.out;
    }
}

// A design and its response from one line: the netlist on standard output
// into trovex check reading standard input.  A refused design sends
// nothing down the pipe and keeps its status.
TEST(DesignPipeline, IntoCheckFromStandardInput)
{
    const std::string trovex = TROVEX_BIN;
    const ProgramRun r =
        run_without_terminal("bash", {"-c", "set -o pipefail; '" + trovex +
                                                "' design chebychev lowpass --freq 14.2 --poles 5 --ripple "
                                                "0.5 --edge ripple --z 50 -o - | '" +
                                                trovex + "' check -"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(
        r.out.find("standard input: Touchstone netlist, LPF, Fo 14 MHz, 5 elements between ports 1 and 3"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Ripple             0.500 dB"), std::string::npos) << r.out;

    const ProgramRun refused =
        run_without_terminal("bash", {"-c", "set -o pipefail; '" + trovex +
                                                "' design chebychev lowpass --freq 14.2 --poles 16 --ripple "
                                                "0.5 --z 50 -o - | cat"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "trovex design: --poles takes a whole number from 1 to 15, not \"16\"\n");
}

// The value of `key` in the n-th element line of a JSON text (0-based).
double element_value(const std::string& json, int n, const std::string& key)
{
    std::size_t at = json.find("\"elements\"");
    for (int i = 0; i <= n && at != std::string::npos; ++i)
        at = json.find("{\"kind\"", at + 1);
    if (at == std::string::npos)
        return -1;
    const std::size_t end = json.find('}', at);
    const std::size_t k = json.find("\"" + key + "\": ", at);
    if (k == std::string::npos || k > end)
        return -1;
    return std::stod(json.substr(k + key.size() + 4));
}

TEST(DesignJson, ElementsInSiUnitsWithKindNodesAndQ)
{
    const ProgramRun lp =
        design({"butterworth", "lowpass", "--freq", "10", "--poles", "3", "--z", "50", "--json"});
    ASSERT_EQ(lp.status, 0) << lp.err;
    EXPECT_NE(lp.out.find("\"class\": \"butterworth\""), std::string::npos) << lp.out;
    EXPECT_NE(lp.out.find("\"type\": \"lowpass\""), std::string::npos);
    EXPECT_NE(lp.out.find("\"freq_hz\": 10000000"), std::string::npos);
    EXPECT_NE(lp.out.find("\"ports\": [1, 2]"), std::string::npos);
    EXPECT_NE(lp.out.find("{\"kind\": \"inductor\", \"role\": \"position\", \"index\": 2, \"nodes\": [1, 2]"),
              std::string::npos);
    EXPECT_NEAR(element_value(lp.out, 0, "C"), 318.310e-12, 1e-15);
    EXPECT_NEAR(element_value(lp.out, 1, "L"), 1591.549e-9, 1e-12);
    EXPECT_NEAR(element_value(lp.out, 2, "C"), 318.310e-12, 1e-15);

    // The matched narrow band-pass states the Q of its resonators.
    const ProgramRun nb = design({"narrowband", "--freq", "10", "--bandwidth", "1", "--poles", "3", "--z",
                                  "50", "--inductor", "1000", "--match", "--q", "250", "--json"});
    ASSERT_EQ(nb.status, 0) << nb.err;
    EXPECT_NEAR(element_value(nb.out, 0, "C"), 93.595e-12, 1e-15); // Cs
    EXPECT_EQ(element_value(nb.out, 1, "Q_L"), 250);
    EXPECT_EQ(element_value(nb.out, 1, "Q_C"), 5000);
    EXPECT_EQ(element_value(nb.out, 1, "Q_freq"), 10e6);
    EXPECT_NEAR(element_value(nb.out, 1, "L"), 1000e-9, 1e-15);
    EXPECT_NE(nb.out.find("\"design_ohms\": 628.3"), std::string::npos) << nb.out;

    // An elliptic trap carries its zero; the type follows from the edges.
    const ProgramRun el = design({"elliptic", "--pass", "10", "--stop", "15", "--zeros", "2", "--rejection",
                                  "40", "--z", "50", "--json"});
    ASSERT_EQ(el.status, 0) << el.err;
    EXPECT_NE(el.out.find("\"type\": \"lowpass\""), std::string::npos);
    EXPECT_NEAR(element_value(el.out, 1, "zero_freq"), 23.319e6, 1e3);
    EXPECT_NEAR(element_value(el.out, 1, "L"), 963.28e-9, 1e-11);
    EXPECT_NE(el.out.find("{\"kind\": \"parallel_lc\", \"role\": \"trap\", \"index\": 1, \"nodes\": [1, 2]"),
              std::string::npos);
}

TEST(DesignHelp, ListsTheClassesAndEachClassItsOptions)
{
    const ProgramRun all = design({"--help"});
    EXPECT_EQ(all.status, 0);
    for (const char* name :
         {"butterworth", "chebychev", "narrowband", "bessel", "linear-phase-0.05", "linear-phase-0.5",
          "gaussian-6db", "gaussian-12db", "elliptic", "--json", "--table"})
        EXPECT_NE(all.out.find(name), std::string::npos) << name;
    const std::vector<std::pair<std::string, std::vector<std::string>>> classes = {
        {"butterworth", {"--freq", "--poles", "--rejection", "--odd", "--zload", "1 to 15"}},
        {"chebychev", {"--ripple", "--edge", "up to 3"}},
        {"narrowband", {"--inductor", "--match", "--rs", "--rl", "--q"}},
        {"bessel", {"2 to 10", "--bandwidth"}},
        {"gaussian-6db", {"3 to 10"}},
        {"elliptic", {"--pass", "--stop", "--zeros", "--attenuation", "--rejection"}},
    };
    for (const auto& [name, words] : classes) {
        const ProgramRun r = design({name, "lowpass", "--help"});
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.err, "");
        for (const std::string& w : words)
            EXPECT_NE(r.out.find(w), std::string::npos) << name << ": " << w << "\n" << r.out;
    }
    // Written as the main help says.
    EXPECT_NE(run_without_terminal(TROVEX_BIN, {"--help"}).out.find("trovex design CLASS"),
              std::string::npos);
}

} // namespace

namespace {

// The summary rows of a check output, from "Largest |S21|" to the line
// before the plot.
std::string summary_rows(const std::string& out)
{
    const std::size_t a = out.find("Largest |S21|");
    const std::size_t b = out.find("\n\n", a);
    return a == std::string::npos ? std::string() : out.substr(a, b - a);
}

// --check shows the design between its own terminations, and -o - of a
// design whose terminations the file cannot state tells the check command
// that analyses the file between them: both agree with check of the file.
TEST(DesignCheck, SummaryBetweenTheDesignsOwnTerminations)
{
    const std::vector<std::string> bp = {"chebychev", "bandpass", "--freq",  "14.2",     "--bandwidth",
                                         "1",         "--poles",  "5",       "--ripple", "0.5",
                                         "--z",       "50",       "--zload", "200"};
    std::vector<std::string> with_check = bp;
    with_check.push_back("--check");
    const ProgramRun checked = design(with_check);
    ASSERT_EQ(checked.status, 0) << checked.err;
    EXPECT_EQ(checked.err, "");
    EXPECT_NE(checked.out.find("Source  50.00 ohms (the design's)\nLoad    200.00 ohms (the design's)\n"),
              std::string::npos)
        << checked.out;
    EXPECT_NE(checked.out.find("Largest |S21|      -1.919 dB"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("-3 dB points       13.711, 14.706 MHz"), std::string::npos) << checked.out;

    std::vector<std::string> to_stdout = bp;
    to_stdout.insert(to_stdout.end(), {"-o", "-"});
    const ProgramRun file = design(to_stdout);
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string hint = "analyse it with: trovex check --load 200 FILE\n";
    ASSERT_GE(file.err.size(), hint.size()) << file.err;
    EXPECT_EQ(file.err.substr(file.err.size() - hint.size()), hint);
    EXPECT_EQ(std::count(file.err.begin(), file.err.end(), '\n'), 1);

    const std::string dir = vt_make_temp_dir();
    write_bytes(dir + "/bp.ckt", file.out);
    const ProgramRun given = run_without_terminal(TROVEX_BIN, {"check", "--load", "200", dir + "/bp.ckt"});
    const ProgramRun assumed = run_without_terminal(TROVEX_BIN, {"check", dir + "/bp.ckt"});
    vt_remove_temp_dir(dir);
    EXPECT_EQ(summary_rows(given.out), summary_rows(checked.out));
    EXPECT_NE(summary_rows(assumed.out), summary_rows(checked.out));

    // Terminations the file states (a Chebychev low-pass's "Load r", equal
    // ends): no hint.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"chebychev", "lowpass", "--freq", "10", "--poles", "4", "--ripple", "0.5",
                                   "--z", "50", "-o", "-"},
          std::vector<std::string>{"butterworth", "bandpass", "--freq", "10", "--bandwidth", "2", "--poles",
                                   "3", "--z", "50", "-o", "-"}}) {
        const ProgramRun r = design(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "") << args[1];
    }
    std::vector<std::string> both = with_check;
    both.insert(both.end(), {"-o", "-"});
    const ProgramRun conflict = design(both);
    EXPECT_EQ(conflict.status, 2);
    EXPECT_EQ(conflict.out, "");
}

} // namespace
