// ctest-labels: pty e2e
// Saves ladders and elliptic ladders with the built trovex in a
// pseudo-terminal and converts each saved netlist with the converters of the
// task menu, in the same run: the saved file must be the netlist worked out
// for its requirements, and the files the converters write, byte for byte,
// the conversions worked out for it apart from the program
// (fixtures/convert/make_conversions.py).

#include "support/saved_design.h"
#include "support/trovex_e2e.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace vt;

// One pass of task 2, 3 or 4 on a file in the program's directory.
struct Conversion {
    int task;
    const char* input;
    const char* output;  // "" takes the default ntrovex.ckt
    const char* z;       // the impedance typed for a dual, or nullptr
    const char* want;    // fixture of the output, or nullptr when refused
    const char* refusal; // the message of a refused type, or nullptr
};

// A text to wait for, then the keys to type.
using Step = KeyStep;

// The design class in place of a ladder's response type.
constexpr int elliptic = -1;

struct ConvertedDesign {
    const char* what;
    int rights;               // ladder response type, steps right of LowPass; or elliptic
    std::vector<Step> design; // from the requirements to the save question
    std::vector<Step> after_save;
    const char* ckt_fixture;
    std::vector<Conversion> conversions;
};

void PrintTo(const ConvertedDesign& d, std::ostream* os)
{
    *os << d.what;
}

class ConvertE2e : public TrovexE2e, public ::testing::WithParamInterface<ConvertedDesign> {
protected:
    void open_elliptic()
    {
        ASSERT_TRUE(shows("Filter Design"));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Elliptic LP/HP Synthesis"));
        ASSERT_TRUE(vt_press_down(s));
        ASSERT_TRUE(send(vt_key_enter));
    }

    void convert(const Conversion& c)
    {
        ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
        ASSERT_TRUE(send("y"));
        ASSERT_TRUE(shows("Filter Design"));
        for (int i = 1; i < c.task; ++i)
            ASSERT_TRUE(vt_press_down(s));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Enter the name of the file to convert? "));
        ASSERT_TRUE(send(std::string(c.input) + "\r"));
        ASSERT_TRUE(shows("What shall I call the modified file?"));
        ASSERT_TRUE(send(std::string(c.output) + "\r"));
        if (c.z != nullptr) {
            ASSERT_TRUE(shows("What is the impedance of the filter input?"));
            ASSERT_TRUE(send(std::string(c.z) + "\r"));
        }
        if (c.refusal != nullptr) {
            // The exit question comes at once; its box (from screen column
            // 20) covers the ends of the two messages at the window's foot.
            ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
            const std::size_t visible = c.task == 3 ? 16 : 14;
            EXPECT_TRUE(shows(std::string(c.refusal).substr(0, visible)));
            EXPECT_TRUE(shows(std::string("aborting conversion....").substr(0, visible)));
        }
    }
};

TEST_P(ConvertE2e, SavedNetlistConvertsToItsFixtures)
{
    const ConvertedDesign& d = GetParam();
    ASSERT_TRUE(start());
    if (d.rights == elliptic)
        ASSERT_NO_FATAL_FAILURE(open_elliptic());
    else
        ASSERT_NO_FATAL_FAILURE(open_requirements(d.rights));
    std::vector<Step> steps = d.design;
    steps.push_back({"(S)ave to file (P)rint or (C)ont?", "S"});
    steps.push_back({" <CR> for default", "design.ckt\r"});
    steps.insert(steps.end(), d.after_save.begin(), d.after_save.end());
    for (const Step& st : steps) {
        ASSERT_TRUE(shows(st.wait_for));
        ASSERT_TRUE(send(st.keys));
    }
    for (const Conversion& c : d.conversions)
        ASSERT_NO_FATAL_FAILURE(convert(c));
    ASSERT_NO_FATAL_FAILURE(leave());

    const std::string fixtures = FIXTURE_DIR;
    const std::string saved = read_bytes(dir + "/design.ckt");
    ASSERT_EQ(show_lines(saved), show_lines(read_bytes(fixtures + "/" + d.ckt_fixture)));
    for (const Conversion& c : d.conversions) {
        SCOPED_TRACE(c.task);
        const std::string out = dir + "/" + (*c.output != 0 ? c.output : "ntrovex.ckt");
        const std::string want = c.want != nullptr ? read_bytes(fixtures + "/convert/" + c.want)
                                                   : "* TVX Touchstone LPF file converted its dual form.\r\n";
        ASSERT_FALSE(want.empty());
        const std::string got = read_bytes(out);
        EXPECT_EQ(show_lines(got), show_lines(want)) << out;
        EXPECT_EQ(got, want);
    }
    // The converters never change their input.
    EXPECT_EQ(read_bytes(dir + "/design.ckt"), saved);
}

// The requirements typed from the frequency field on, and the answer to
// " OK? (y/n)".
std::vector<Step> requirements(const char* keys)
{
    return {{"Freq(MHz):", keys}, {" OK? (y/n)", "y"}};
}

std::vector<Step> with(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The band-pass loss estimate with its default Q.
const std::vector<Step> default_loss = {{"What is the unloaded Q?", "0\r"},
                                        {"Press any key to continue..", " "}};
// The narrow band-pass design on 1000 nH, matched to the default or not.
const std::vector<Step> matched = {{"What is the value for the inductors? (in nH)", "1000\r"},
                                   {"Match to a lower rs/rl? (Y/any key)", "y"},
                                   {"or hit any key to match to default.", "x"}};
const std::vector<Step> unmatched = {{"What is the value for the inductors? (in nH)", "1000\r"},
                                     {"Match to a lower rs/rl? (Y/any key)", "n"}};
const std::vector<Step> narrow_band_closes = {{"press any key to continue...", " "}};

// An elliptic design at 50 ohms, from the pass-band edge to the save question.
std::vector<Step> elliptic_at_50(double fp_mhz, double fs_mhz, int zeros, double rejection_db)
{
    return elliptic_requirements_script({fp_mhz, fs_mhz, zeros, rejection_db, 50});
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ConvertE2e,
    ::testing::Values(
        ConvertedDesign{"ButterworthLowPass",
                        0,
                        requirements("10\r3\r0\r50\r50\r"),
                        {},
                        "lowpass_bw3_10mhz.ckt",
                        {{2, "design.ckt", "lp.ard", nullptr, "lowpass_bw3_10mhz.ard", nullptr},
                         {3, "design.ckt", "", "50", "lowpass_bw3_10mhz.lpdual", nullptr},
                         {4, "design.ckt", "lp.hpd", "50", nullptr, "Not a High Pass Filter!"}}},
        ConvertedDesign{
            "ChebychevLowPassIntoAnotherLoad",
            0,
            requirements("30\r3\r0.1\rr\r50\r75\r"),
            {},
            "convert/lowpass_cheb01_ripple_n3_30mhz_50to75.ckt",
            {{2, "design.ckt", "lp.ard", nullptr, "lowpass_cheb01_ripple_n3_30mhz_50to75.ard", nullptr},
             {3, "design.ckt", "lp.dual", "50", "lowpass_cheb01_ripple_n3_30mhz_50to75.lpdual", nullptr}}},
        ConvertedDesign{"EvenChebychevHighPass",
                        1,
                        requirements("10\r4\r0.5\r3\r50\r"),
                        {},
                        "convert/highpass_cheb05_3db_n4_10mhz.ckt",
                        {{2, "design.ckt", "hp.ard", nullptr, "highpass_cheb05_3db_n4_10mhz.ard", nullptr},
                         {4, "design.ckt", "hp.dual", "50", "highpass_cheb05_3db_n4_10mhz.hpdual", nullptr}}},
        ConvertedDesign{"ButterworthBandPass",
                        2,
                        with(requirements("100\r3\r0\r10\r50\r50\r"), default_loss),
                        {},
                        "convert/bandpass_bw3_100mhz_bw10.ckt",
                        {{2, "design.ckt", "bp.ard", nullptr, "bandpass_bw3_100mhz_bw10.ard", nullptr}}},
        ConvertedDesign{
            "ChebychevBandReject",
            3,
            requirements("14.2\r5\r0.5\r3\r50\r75\r"),
            {},
            "convert/bandreject_cheb05_3db_n5_14m2_50to75.ckt",
            {{2, "design.ckt", "br.ard", nullptr, "bandreject_cheb05_3db_n5_14m2_50to75.ard", nullptr},
             {3, "design.ckt", "br.dual", "50", nullptr, "Not a Low Pass Filter!"}}},
        ConvertedDesign{
            "MatchedNarrowBandPass",
            4,
            with(with(requirements("10\r3\r0\r1\r50\r50\r"), matched), default_loss),
            narrow_band_closes,
            "narrowbp_bw3_10mhz_1000nh_matched50.ckt",
            {{2, "design.ckt", "nbp.ard", nullptr, "narrowbp_bw3_10mhz_1000nh_matched50.ard", nullptr},
             {4, "design.ckt", "nbp.dual", "50", nullptr, "Not a High Pass Filter!"}}},
        ConvertedDesign{"UnmatchedNarrowBandPass",
                        4,
                        with(with(requirements("10\r3\r0\r1\r50\r50\r"), unmatched), default_loss),
                        narrow_band_closes,
                        "convert/nbp_unmatched_bw3_10mhz.ckt",
                        {{2, "design.ckt", "nbp.ard", nullptr, "nbp_unmatched_bw3_10mhz.ard", nullptr}}},
        ConvertedDesign{"EllipticLowPassTwoZeros",
                        elliptic,
                        elliptic_at_50(10, 15, 2, 40),
                        {},
                        "convert/elliptic_lp_2zeros.ckt",
                        {{2, "design.ckt", "ell.ard", nullptr, "elliptic_lp_2zeros.ard", nullptr},
                         {3, "design.ckt", "ell.dual", "50", "elliptic_lp_2zeros.lpdual", nullptr},
                         {4, "design.ckt", "ell.hpd", "50", nullptr, "Not a High Pass Filter!"}}},
        ConvertedDesign{"EllipticHighPassTwoZeros",
                        elliptic,
                        elliptic_at_50(15, 10, 2, 40),
                        {},
                        "convert/elliptic_hp_2zeros.ckt",
                        {{2, "design.ckt", "ell.ard", nullptr, "elliptic_hp_2zeros.ard", nullptr},
                         {4, "design.ckt", "", "50", "elliptic_hp_2zeros.hpdual", nullptr},
                         {3, "design.ckt", "ell.lpd", "50", nullptr, "Not a Low Pass Filter!"}}},
        ConvertedDesign{"EllipticLowPassThreeZeros",
                        elliptic,
                        elliptic_at_50(10, 13, 3, 60),
                        {},
                        "convert/elliptic_lp_3zeros.ckt",
                        {{2, "design.ckt", "ell.ard", nullptr, "elliptic_lp_3zeros.ard", nullptr},
                         {3, "design.ckt", "ell.dual", "50", "elliptic_lp_3zeros.lpdual", nullptr}}},
        ConvertedDesign{"EllipticHighPassThreeZeros",
                        elliptic,
                        elliptic_at_50(13, 10, 3, 60),
                        {},
                        "convert/elliptic_hp_3zeros.ckt",
                        {{2, "design.ckt", "ell.ard", nullptr, "elliptic_hp_3zeros.ard", nullptr},
                         {4, "design.ckt", "ell.dual", "50", "elliptic_hp_3zeros.hpdual", nullptr}}},
        // Four zeros: the pause, and the second half of the ladder.
        ConvertedDesign{
            "EllipticLowPassFourZeros",
            elliptic,
            elliptic_at_50(10, 12, 4, 70),
            {},
            "elliptic_lp_4z_10_12mhz_70db.ckt",
            {{2, "design.ckt", "ell.ard", nullptr, "elliptic_lp_4z_10_12mhz_70db.ard", nullptr},
             {3, "design.ckt", "ell.dual", "50", "elliptic_lp_4z_10_12mhz_70db.lpdual", nullptr}}},
        // Trap inductors of 7.70 nH ("L= 7.70") and 12.04 nH ("L=12.04").
        ConvertedDesign{"EllipticHighPassFourZerosAt800MHz",
                        elliptic,
                        elliptic_at_50(800, 720, 4, 60),
                        {},
                        "convert/elliptic_hp_4zeros.ckt",
                        {{2, "design.ckt", "ell.ard", nullptr, "elliptic_hp_4zeros.ard", nullptr},
                         {4, "design.ckt", "ell.dual", "50", "elliptic_hp_4zeros.hpdual", nullptr}}}),
    [](const ::testing::TestParamInfo<ConvertedDesign>& p) { return std::string(p.param.what); });

// A conversion whose output cannot be made ends through the error report
// with the failure code, never as a success.
using ConvertOutputE2e = TrovexE2e;

TEST_F(ConvertOutputE2e, ConversionThatCannotWriteEndsThroughTheErrorReport)
{
    ASSERT_FALSE(dir.empty());
    std::string output = dir + "/ro/x.ard";
    if (::geteuid() == 0) {
        if (!std::filesystem::is_directory("/sys/kernel"))
            GTEST_SKIP() << "running as root and no sysfs";
        output = "/sys/x.ard"; // sysfs takes no new files, even from root
    } else {
        ASSERT_EQ(::mkdir((dir + "/ro").c_str(), 0555), 0);
    }
    write_bytes(dir + "/trovex.ckt", read_bytes(std::string(FIXTURE_DIR) + "/lowpass_bw3_10mhz.ckt"));
    ASSERT_TRUE(start());
    ASSERT_TRUE(shows("Filter Design"));
    ASSERT_TRUE(vt_press_down(s));
    ASSERT_TRUE(send(vt_key_enter));
    ASSERT_TRUE(shows("Enter the name of the file to convert? "));
    ASSERT_TRUE(send("\r" + output + "\r"));
    ASSERT_TRUE(shows("SYSTEM ERROR TRAP"));
    ASSERT_TRUE(shows("You will have to start the program over."));
    ASSERT_TRUE(settled());
    EXPECT_NE(vt_screen_text(s).find("Exit code = 5 "), std::string::npos) << vt_screen_text(s);
    ASSERT_TRUE(send("x"));
    int status = -1;
    ASSERT_TRUE(vt_wait_exit(s, wait_ms, status)) << vt_screen_text(s);
    EXPECT_EQ(status, 5);
    EXPECT_FALSE(std::filesystem::exists(output));
}

// Ctrl-C or a signal that ends the program, sent while a large netlist is
// being converted, ends the program during the conversion as at a prompt:
// the file it was to replace keeps its old contents.
class LongConversionE2e : public TrovexE2e {
protected:
    void end_during_conversion(const char* key, int sig, int want_status)
    {
        std::string big = "!  Type: LPF  Fo:  10  Ripple: 0.000\r\nCKT\r\n";
        for (int i = 0; i < 500000; ++i)
            big += "   CAP  1  0  C=318.310\r\n   IND  1  2  L=1591.549\r\n";
        big += "   DEF2P  1  2   FIL\r\n";
        ASSERT_FALSE(dir.empty());
        write_bytes(dir + "/trovex.ckt", big);
        write_bytes(dir + "/old.ard", "old\r\n");
        ASSERT_TRUE(start());
        ASSERT_TRUE(shows("Filter Design"));
        ASSERT_TRUE(vt_press_down(s));
        ASSERT_TRUE(vt_press_down(s));
        ASSERT_TRUE(send(vt_key_enter));
        ASSERT_TRUE(shows("Enter the name of the file to convert? "));
        ASSERT_TRUE(send("\rold.ard\r"));
        ASSERT_TRUE(shows("File exists!  Overwrite (Y/N)?"));
        ASSERT_TRUE(send("y"));
        ASSERT_TRUE(shows("What is the impedance of the filter input?"));
        ASSERT_TRUE(send("50\r"));
        // The answer is taken and the conversion under way: nothing moves
        // on the screen until it ends.  The key or signal comes once the
        // temporary file of the second pass exists.
        ASSERT_TRUE(settled());
        bool temporary = false;
        for (int i = 0; i < 12000 && !temporary; ++i) { // a minute at most (the sanitizer build is slow)
            temporary = temporaries_in(dir) > 0;
            if (!temporary)
                ::usleep(5000);
        }
        EXPECT_TRUE(temporary) << "no temporary file appeared";
        if (key != nullptr)
            ASSERT_TRUE(send(key));
        else
            ASSERT_EQ(::kill(s.pid, sig), 0);
        int status = -1;
        ASSERT_TRUE(vt_wait_exit(s, wait_ms, status)) << vt_screen_text(s);
        EXPECT_EQ(status, want_status);
        EXPECT_FALSE(vt_alt_screen(s));
        const std::string kept = read_bytes(dir + "/old.ard");
        EXPECT_TRUE(kept == "old\r\n") << "old.ard now holds " << kept.size() << " bytes";
        EXPECT_EQ(temporaries_in(dir), 0) << "a temporary file was left";
    }

    static int temporaries_in(const std::string& where)
    {
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(where))
            n += e.path().filename().string().find(".tmp-") != std::string::npos;
        return n;
    }
};

TEST_F(LongConversionE2e, CtrlCEndsIt)
{
    end_during_conversion("\x03", 0, 130);
}

TEST_F(LongConversionE2e, SigtermEndsIt)
{
    end_during_conversion(nullptr, SIGTERM, 143);
}

TEST_F(LongConversionE2e, SighupEndsIt)
{
    end_during_conversion(nullptr, SIGHUP, 129);
}

} // namespace

namespace {

using NamesInTheCLocaleE2e = vt::TrovexE2e;

// Outside a UTF-8 locale the screen shows "é" as "e": at the netlist's save
// prompt and at the converters' prompts the character is refused with a
// beep as it is typed, and the names are those shown.
TEST_F(NamesInTheCLocaleE2e, CharacterTheScreenCannotShowIsRefusedAsItIsTyped)
{
    using namespace vt;
    const std::string e_acute = "\xc3\xa9";
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(start_trovex(s, 80, 25, dir, {}, {"LANG=C", "LC_ALL=C"})) << s.error;
    open_requirements(0);
    for (const KeyStep& st : std::vector<KeyStep>{{"Freq(MHz):", "10\r3\r0\r50\r50\r"},
                                                  {" OK? (y/n)", "y"},
                                                  {"(S)ave to file (P)rint or (C)ont?", "S"}}) {
        ASSERT_TRUE(shows(st.wait_for));
        ASSERT_TRUE(send(st.keys));
    }
    ASSERT_TRUE(shows(" <CR> for default"));
    ASSERT_TRUE(settled());
    int bells = s.bell_count;
    ASSERT_TRUE(send("d" + e_acute + "x"));
    ASSERT_TRUE(shows("dx"));
    EXPECT_EQ(s.bell_count, bells + 1);
    EXPECT_EQ(vt_screen_text(s).find("dex"), std::string::npos) << vt_screen_text(s);
    ASSERT_TRUE(send(".ckt\r"));

    ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
    ASSERT_TRUE(send("y"));
    ASSERT_TRUE(shows("Filter Design"));
    ASSERT_TRUE(vt_press_down(s));
    ASSERT_TRUE(send(vt_key_enter));
    ASSERT_TRUE(shows("Enter the name of the file to convert? "));
    ASSERT_TRUE(settled());
    bells = s.bell_count;
    ASSERT_TRUE(send("d" + e_acute + "x.ckt\r"));
    ASSERT_TRUE(shows("What shall I call the modified file?"));
    ASSERT_TRUE(send("o" + e_acute + "ut.ard\r"));
    ASSERT_TRUE(shows("Do you want to continue? (Y/any key)"));
    EXPECT_EQ(s.bell_count, bells + 2);
    EXPECT_EQ(vt_screen_text(s).find("Invalid path"), std::string::npos) << vt_screen_text(s);
    EXPECT_EQ(vt_screen_text(s).find("doesn't exist"), std::string::npos) << vt_screen_text(s);
    leave();
    expect_file_is_fixture("dx.ckt", "lowpass_bw3_10mhz.ckt");
    expect_file_is_fixture("out.ard", "convert/lowpass_bw3_10mhz.ard");
}

} // namespace
