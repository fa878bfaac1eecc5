// ctest-labels: pty e2e
// Designs whose values their own texts would spoil, through the built
// trovex in an 80x25 pseudo-terminal: each class refuses them with " This
// design cannot be computed." before its table and its save question, and
// writes nothing; designs just inside the rule are saved, and trovex check
// reads every file so saved.

#include "support/child_process.h"
#include "support/saved_design.h"
#include "support/trovex_e2e.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace vt;

constexpr const char* refusal = " This design cannot be computed.";

// The elliptic requirements as typed, up to the impedance; ohms as text, so
// that the largest double can be typed digit for digit.
std::vector<KeyStep> elliptic_steps(double fp, double fs, int zeros, double rejection,
                                    const std::string& ohms)
{
    std::vector<KeyStep> s = elliptic_design_script(EllipticKeys{fp, fs, zeros, rejection, 50});
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i].wait_for == " Enter impedance (Rs=Rl)") {
            s[i].keys = ohms + "\r";
            s[i].keep_screen = false;
            s.resize(i + 1);
            break;
        }
    }
    return s;
}

std::vector<KeyStep> ladder_steps(int type, double freq_mhz, double ohms)
{
    LadderKeys k;
    k.type = type;
    k.freq_mhz = freq_mhz;
    k.zsrc = k.zload = ohms;
    return ladder_requirements_script(k);
}

// A narrow band-pass: 3 Butterworth poles at 10 MHz, 1 MHz wide, 50 ohms,
// then the inductor.
std::vector<KeyStep> narrow_band_steps(const std::string& nh)
{
    std::vector<KeyStep> s = ladder_steps(4, 10, 50);
    s.push_back({"What is the value for the inductors? (in nH)", nh + "\r"});
    return s;
}

// The same inductor of 1000 nH matched to the default 50 ohms, and the Q of
// the loss estimate.
std::vector<KeyStep> matched_narrow_band_steps(const std::string& q)
{
    std::vector<KeyStep> s = narrow_band_steps("1000");
    s.push_back({"Match to a lower rs/rl? (Y/any key)", "y"});
    s.push_back({"or hit any key to match to default.", "x"});
    s.push_back({"What is the unloaded Q?", q + "\r"});
    s.push_back({"Press any key to continue..", " "});
    return s;
}

// A Bessel low-pass of 5 poles at 10 MHz from the task menu.
std::vector<KeyStep> bessel_steps(const std::string& ohms)
{
    return {
        {"Filter Design", "\r"},
        {"Butterworth/Chebychev Ladder Filters", std::string(vt_key_down) + vt_key_down + "\r"},
        {"LowPass     HighPass    BandPass", "\r"},
        {"Cutoff Freq(MHz):", "10\r5\r" + ohms + "\r"},
        {" OK? (y/n)", "y"},
    };
}

struct Design {
    const char* name;
    std::vector<KeyStep> steps;           // up to the table, or the refusal
    bool at_the_save_question = false;    // refused once the table is shown: by the Q the file states
    std::vector<KeyStep> after_save = {}; // what the design screen asks once the file is written
};

void PrintTo(const Design& d, std::ostream* os)
{
    *os << d.name;
}

class Unwritable : public TrovexE2e, public ::testing::WithParamInterface<Design> {};

// The refusal shows before any table and any save question; a key and "no"
// at the exit question end the program with nothing in its directory.
TEST_P(Unwritable, RefusedAndNothingWritten)
{
    ASSERT_TRUE(start());
    for (const KeyStep& st : GetParam().steps) {
        if (!st.wait_for.empty()) {
            ASSERT_TRUE(shows(st.wait_for));
        }
        ASSERT_TRUE(send(st.keys));
    }
    ASSERT_TRUE(shows(refusal));
    ASSERT_TRUE(settled());
    const std::string screen = vt_screen_text(s);
    EXPECT_EQ(screen.find("(S)ave to file"), std::string::npos) << screen;
    if (!GetParam().at_the_save_question) {
        EXPECT_EQ(screen.find(" pF"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("*** Lowpass filter ***"), std::string::npos) << screen;
    }
    ASSERT_TRUE(send(" "));
    ASSERT_NO_FATAL_FAILURE(leave());
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{});
}

// The designs that were saved spoiled, and their narrow band-pass, ladder
// and time-domain analogues.
INSTANTIATE_TEST_SUITE_P(
    Designs, Unwritable,
    ::testing::Values(
        Design{"EllipticEdgesOnePartInTenMillionApart", elliptic_steps(10, 10.000001, 15, 100, "50")},
        Design{"EllipticAt1e9MHz", elliptic_steps(1e9, 1.2e9, 4, 60, "50")},
        Design{"EllipticOneZeroAt0001dBIntoOneOhm", elliptic_steps(10, 500, 1, 0.001, "1")},
        Design{"EllipticIntoTheLargestDouble", elliptic_steps(10, 12, 4, 70, "1.7976931348623157e308")},
        Design{"EllipticInto1e300Ohms", elliptic_steps(10, 12, 4, 70, "1e300")},
        Design{"EllipticInto1eMinus300Ohms", elliptic_steps(10, 12, 4, 70, "1e-300")},
        Design{"LowPassInto1e300Ohms", ladder_steps(0, 10, 1e300)},
        Design{"LowPassInto1e7Ohms", ladder_steps(0, 10, 1e7)},
        Design{"HighPassAt1e9MHz", ladder_steps(1, 1e9, 50)},
        Design{"BandPassInto1e300Ohms", ladder_steps(2, 10, 1e300)},
        Design{"BandRejectAt1e9MHz", ladder_steps(3, 1e9, 50)},
        Design{"NarrowBandPassWithA1e7nHInductor", narrow_band_steps("1e7")},
        Design{"MatchedNarrowBandPassWithAQOf03", matched_narrow_band_steps("0.3"), true},
        Design{"MatchedNarrowBandPassWithANegativeQ", matched_narrow_band_steps("-5"), true},
        Design{"BesselLowPassInto1e300Ohms", bessel_steps("1e300")}),
    [](const ::testing::TestParamInfo<Design>& p) { return std::string(p.param.name); });

class JustInside : public ::testing::TestWithParam<Design> {};

// Saved under the default name, and trovex check reads the file.
TEST_P(JustInside, SavedAndReadByCheck)
{
    const SavedDesign saved = save_design(TROVEX_BIN, GetParam().steps, GetParam().after_save);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(saved.screen.find(refusal), std::string::npos);
    const std::string dir = vt_make_temp_dir();
    ASSERT_FALSE(dir.empty());
    {
        std::ofstream(dir + "/saved.ckt", std::ios::binary) << saved.netlist;
    }
    const ProgramRun r = run_without_terminal(TROVEX_BIN, {"check", "saved.ckt"}, dir);
    vt_remove_temp_dir(dir);
    EXPECT_EQ(r.status, 0) << r.err << "\n" << show_lines(saved.netlist);
    EXPECT_EQ(r.err, "");
}

std::vector<KeyStep> then_save_question(std::vector<KeyStep> s)
{
    s.push_back({"(S)ave to file (P)rint or (C)ont?", ""});
    return s;
}

const std::vector<KeyStep> narrow_band_after_save = {{"press any key to continue...", " "}};

INSTANTIATE_TEST_SUITE_P(
    Designs, JustInside,
    ::testing::Values(
        // Coils of 12694 nH and capacitors of 7.38 pF at 1000 ohms.
        Design{"EllipticHighPassInto1000Ohms", then_save_question(elliptic_steps(12, 10, 3, 60, "1000"))},
        Design{"EllipticLowPassInto1000Ohms", elliptic_design_script(EllipticKeys{10, 12, 4, 70, 1000})},
        // The shunt capacitors are 0.0159 pF, "0.016".
        Design{"LowPassInto1e6Ohms", ladder_design_script(LadderKeys{0, 10, 3, 0, false, 1, 1e6, 1e6})},
        // Resonators of 2.35 pF, couplings of 0.179 pF.
        Design{"NarrowBandPassWithA100000nHInductor",
               [] {
                   std::vector<KeyStep> s = narrow_band_steps("100000");
                   s.push_back({"Match to a lower rs/rl? (Y/any key)", "n"});
                   s.push_back({"What is the unloaded Q?", "0\r"});
                   s.push_back({"Press any key to continue..", " "});
                   return s;
               }(),
               false, narrow_band_after_save},
        Design{"MatchedNarrowBandPassWithAQOf2", then_save_question(matched_narrow_band_steps("2")), false,
               narrow_band_after_save},
        // 1e6 ohms is refused: the smallest capacitor is "0.007" pF.
        Design{"BesselLowPassInto1e5Ohms", then_save_question(bessel_steps("1e5"))}),
    [](const ::testing::TestParamInfo<Design>& p) { return std::string(p.param.name); });

} // namespace
