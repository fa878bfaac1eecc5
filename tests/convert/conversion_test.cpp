#include "convert/conversion.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvx;

namespace {

using Lines = std::vector<std::string>;

// A statement as the token writer puts it out: the tokens of its first
// slots, each with one blank after it, then two blanks for every one of the
// 20 slots left blank.
std::string slots(const Lines& tokens)
{
    std::string out;
    for (const std::string& t : tokens)
        out += t + " ";
    for (std::size_t i = tokens.size(); i < 20; ++i)
        out += "  ";
    return out;
}

std::string fixture(const std::string& name)
{
    return read_bytes(std::string(FIXTURE_DIR) + "/" + name);
}

Lines crlf_lines(const std::string& bytes)
{
    Lines lines;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos)
            end = bytes.size();
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string crlf_bytes(const Lines& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// The ladder example: a 3-pole Butterworth low-pass, 10 MHz, 50 ohms, as
// the ladder flow saves it.
const Lines butterworth_lowpass = crlf_lines(fixture("lowpass_bw3_10mhz.ckt"));

// The output after the first line for one input line.
Lines ts2ard_of(const std::string& line)
{
    Lines out = ts2ard_lines({line}).lines;
    EXPECT_EQ(out.front(), ts2ard_first_line);
    out.erase(out.begin());
    return out;
}

} // namespace

TEST(Ts2ard, ButterworthExampleGivesItsTable)
{
    const Lines want = {
        "* TVX Touchstone file converted to ARD format.",
        slots({"*", "Touchstone", ".CKT", "file", "by", "Trovex"}),
        slots({"*", "Type:", "LPF", "Fo:", "10", "Ripple:", "0.000"}),
        slots({"BLK"}),
        slots({"CAP", "1", "0", "C=318.310pf"}),
        slots({"IND", "1", "2", "L=1591.549nh"}),
        slots({"CAP", "2", "0", "C=318.310pf"}),
        slots({"Fil:2POR", "1", "2", ""}),
        "END",
        "FREQ",
        slots({"STEP", "7.5MHZ", "12.5MHZ", "0.1MHZ"}),
        "END",
    };
    const ConversionResult r = ts2ard_lines(butterworth_lowpass);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.lines, want);
}

// One row per rule and value form, and the lines that no rule takes.
TEST(Ts2ard, EachRule)
{
    struct Case {
        const char* line;
        Lines out;
    };
    const Case cases[] = {
        // Comments: only a "!" that stands alone.
        {"!  Load r = 75.00 ohms", {slots({"*", "Load", "r", "=", "75.00", "ohms"})}},
        {"!  This filter is 628.32 ohms as designed.",
         {slots({"*", "This", "filter", "is", "628.32", "ohms", "as", "designed."})}},
        {"!Type: LPF", {}},
        // Sections and DIM units are dropped; the trailer's FREQ is kept.
        {"VAR", {}},
        {"DIM", {}},
        {"  FREQ  MHZ", {}},
        {"  IND   NH", {}},
        {"  CAP   PF", {}},
        {"FREQ ", {"FREQ"}},
        {"FREQ", {"FREQ"}},
        {"CKT", {"BLK" + std::string(39, ' ')}},
        // Capacitors and inductors, joined and separated.
        {"   CAP  1  0  C=318.310", {slots({"CAP", "1", "0", "C=318.310pf"})}},
        {"   CAP   1  2  C= 4.700", {slots({"CAP", "1", "2", "C=", "4.700pf"})}},
        {"   IND  1  0   L=795.775", {slots({"IND", "1", "0", "L=795.775nh"})}},
        {"   IND  1  2  L= 5.6", {slots({"IND", "1", "2", "L=", "5.6nh"})}},
        // Series LC: both joined; inductance separated; inductance joined
        // and capacitance separated (the elliptic high-pass forms).
        {"    SLC  1  2  L=1043.886  C=2.427", {slots({"SLC", "1", "2", "L=1043.886nh", "C=2.427pf"})}},
        {"  SLC  2  0  L= 5.60  C= 3.30", {slots({"SLC", "2", "0", "L=", "5.60nh", "C=", "3.30pf"})}},
        {"  SLC  2  0  L=12.50  C= 3.30", {slots({"SLC", "2", "0", "L=12.50nh", "C=", "3.30pf"})}},
        // Parallel LC: both joined; both separated.
        {"    PLC  1  0   L=4.331  C=584.852", {slots({"PLC", "1", "0", "L=4.331nh", "C=584.852pf"})}},
        {"   PLC  1   0  L= 100.00  C= 22.50", {slots({"PLC", "1", "0", "L=", "100.00nh", "C=", "22.50pf"})}},
        // The lossy resonator, second frequency separated or joined.
        {"   PLCQ  2  0  L= 100.00 Q=  500 F=  100 mod=2  C= 149.25 Q= 5000  F= 100 Mod=2",
         {slots({"PLC", "2", "0", "L=", "100.00nh", "Q=", "500", "F=", "100MHz", "", "C=", "149.25pf",
                 "Q=", "5000", "F=", "100MHz", ""})}},
        {"   PLCQ  2  0  L= 100.00 Q=  500 F= 1000 mod=2  C= 1.25 Q= 5000  F=1000 Mod=2",
         {slots({"PLC", "2", "0", "L=", "100.00nh", "Q=", "500", "F=", "1000MHz", "", "C=", "1.25pf",
                 "Q=", "5000", "F=1000MHz", ""})}},
        // Two-port and sweep.
        {"   DEF2P  1  5   FIL", {slots({"Fil:2POR", "1", "5", ""}), "END"}},
        {"SWEEP  75.0  125.0   1.0", {slots({"STEP", "75.0MHZ", "125.0MHZ", "1.0MHZ"}), "END"}},
        // Lines no rule takes.
        {"OUT", {}},
        {"  FIL DB[S21]  GR1", {}},
        {"GRID ", {}},
        {"  RANGE   7.5  12.5   1.0", {}},
        {"", {}},
        {"    ", {}},
        {"   cap  1  0  c=318.310", {}},
        {"ckt", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ts2ard_of(c.line), c.out) << '"' << c.line << '"';
}

TEST(Ts2ard, InputsWithoutANetlist)
{
    EXPECT_EQ(ts2ard_lines({}).lines, Lines{ts2ard_first_line});
    EXPECT_EQ(ts2ard_lines({"hello world", "cap 1 0 c=1", "\x01\xff"}).lines, Lines{ts2ard_first_line});
    // A line longer than 255 characters is cut: its 21st token and what
    // lies past the cut are gone, the table's 20 slots are all written.
    std::string many = "!";
    for (int i = 2; i <= 30; ++i)
        many += " t" + std::to_string(i);
    Lines want_tokens = {"*"};
    for (int i = 2; i <= 20; ++i)
        want_tokens.push_back("t" + std::to_string(i));
    EXPECT_EQ(ts2ard_of(many), Lines{slots(want_tokens)});
    const std::string past_cut = "!" + std::string(260, ' ') + "lost";
    EXPECT_EQ(ts2ard_of(past_cut), Lines{slots({"*", ""})});
}

// A NUL byte anywhere in a line stops every conversion at that line, which
// it names; no line of the input is taken as it stands.
TEST(Conversions, LineWithANulStopsAtItsNumber)
{
    Lines input = butterworth_lowpass;
    for (const std::size_t line : {std::size_t{0}, std::size_t{12}, input.size() - 1}) {
        SCOPED_TRACE(line);
        Lines spoiled = input;
        spoiled[line] += std::string(1, '\0');
        const ConversionResult ard = ts2ard_lines(spoiled);
        EXPECT_TRUE(ard.refused);
        EXPECT_EQ(ard.nul_line, static_cast<int>(line) + 1);
        for (const DualKind kind : {DualKind::LowPass, DualKind::HighPass}) {
            const ConversionResult dual = dual_lines(spoiled, kind, 50);
            EXPECT_TRUE(dual.refused);
            EXPECT_EQ(dual.nul_line, static_cast<int>(line) + 1);
        }
    }
    EXPECT_EQ(ts2ard_lines(input).nul_line, 0);
    EXPECT_EQ(dual_lines(input, DualKind::LowPass, 50).nul_line, 0);
}

TEST(Dual, LowPassExampleAtFiftyOhms)
{
    const Lines want = {
        "* TVX Touchstone LPF file converted its dual form.",
        slots({"*", "Type:", "LPF", "Fo:", "10", "Ripple:", "0.000"}),
        slots({"BLK"}),
        slots({"IND", "1", "2", "L= 795.775NH"}),
        slots({"CAP", "2", "0", "C= 636.620PF"}),
        slots({"IND", "2", "3", "L= 795.775NH"}),
        slots({"Fil:2POR", "1", "3", ""}),
        "END",
        "FREQ",
        slots({"STEP", "7.5MHZ", "12.5MHZ", "0.1MHZ"}),
        "END",
    };
    const ConversionResult r = dual_lines(butterworth_lowpass, DualKind::LowPass, 50);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(r.lines, want);
}

TEST(Dual, HighPassElementsAtFiftyOhms)
{
    const Lines in = {"!  Type: HPF  Fo:  10  Ripple: 0.000", "   IND  1  0   L=795.775",
                      "   CAP  1  2   C=100.000", "   IND  2  0   L=795.775", "   DEF2P  1  2   FIL"};
    const Lines want = {
        dual_first_line,
        slots({"*", "Type:", "HPF", "Fo:", "10", "Ripple:", "0.000"}),
        slots({"CAP", "1", "2", "C= 318.310PF"}),
        slots({"IND", "2", "0", "L= 250.000NH"}),
        slots({"CAP", "2", "3", "C= 318.310PF"}),
        slots({"Fil:2POR", "1", "3", ""}),
        "END",
    };
    EXPECT_EQ(dual_lines(in, DualKind::HighPass, 50).lines, want);
}

// The wrong type stops the conversion at its type line; no type line, no
// check.  Comments other than the type line are left out.
TEST(Dual, TypeCheck)
{
    struct Case {
        const char* type_line;
        DualKind kind;
        bool refused;
    };
    const Case cases[] = {
        {"!  Type: HPF  Fo:  10  Ripple: 0.000", DualKind::LowPass, true},
        {"!  Type: BPF  Fo:  10  Ripple: 0.000", DualKind::LowPass, true},
        {"!  Type: LPF  Fo:  10  Ripple: 0.000", DualKind::HighPass, true},
        {"!  Type: NBPF  Fo:  10  Ripple: 0.000", DualKind::HighPass, true},
        {"!  Type: lpf  Fo:  10  Ripple: 0.000", DualKind::LowPass, true},
        {"!  Type: HPF  Fo:  10  Ripple: 0.000", DualKind::HighPass, false},
        {"! no type line here", DualKind::LowPass, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type_line);
        const Lines in = {"! Touchstone .CKT file by Trovex", c.type_line, "CKT", "   CAP  1  0  C=318.310",
                          "!  Load r = 75.00 ohms"};
        const ConversionResult r = dual_lines(in, c.kind, 50);
        EXPECT_EQ(r.refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(r.lines, Lines{dual_first_line});
        } else {
            ASSERT_GE(r.lines.size(), 3u);
            EXPECT_EQ(r.lines.back().substr(0, 4), "IND ");
            EXPECT_EQ(r.lines.size(), c.type_line[3] == 'T' ? 4u : 3u);
        }
    }
}

// An even-order ladder ends with a series element; its dual ends with a
// shunt element at that same last node, where the output port must be.
TEST(Dual, OutputPortIsTheLastNodeOfTheDual)
{
    const Lines lowpass4 = {"   CAP  1  0  C=100.000", "   IND  1  2  L=500.000", "   CAP  2  0  C=200.000",
                            "   IND  2  3  L=250.000", "   DEF2P  1  3   FIL"};
    const Lines want = {
        dual_first_line,
        slots({"IND", "1", "2", "L= 250.000NH"}),
        slots({"CAP", "2", "0", "C= 200.000PF"}),
        slots({"IND", "2", "3", "L= 500.000NH"}),
        slots({"CAP", "3", "0", "C= 100.000PF"}),
        slots({"Fil:2POR", "1", "3", ""}),
        "END",
    };
    EXPECT_EQ(dual_lines(lowpass4, DualKind::LowPass, 50).lines, want);
    // Without elements the port node is one above the old one.
    EXPECT_EQ(dual_lines({"DEF2P 1 2 FIL"}, DualKind::LowPass, 50).lines[1],
              slots({"Fil:2POR", "1", "3", ""}));
}

TEST(Dual, ValueForms)
{
    struct Case {
        const char* line;
        double z;
        std::string out;
    };
    const Case cases[] = {
        // Separated capacitor: one inductor statement.
        {"   CAP   1  0  C= 4.700", 50, slots({"IND", "1", "2", "L= 11.750NH"})},
        // (A ladder that starts with a series element at node 1 has its
        // dual start with a shunt element there.)
        {"   IND   1  2  L= 1000", 50, slots({"CAP", "1", "0", "C= 400.000PF"})},
        // Exponents keep their value; a value that does not convert is 0.
        {"   CAP  1  0  C=1.5E3", 50, slots({"IND", "1", "2", "L= 3750.000NH"})},
        {"   CAP  1  0  C=abc", 50, slots({"IND", "1", "2", "L= 0.000NH"})},
        {"   CAP  1  0", 50, slots({"IND", "1", "2", "L= 0.000NH"})},
        {"   CAP  1  0  C=-2.000", 100, slots({"IND", "1", "2", "L= -20.000NH"})},
        // A dual too large for a real counts as 0, never "inf".
        {"   CAP  1  0  C=1e300", 1e6, slots({"IND", "1", "2", "L= 0.000NH"})},
        {"   IND  1  2  L=1e300", 1e-6, slots({"CAP", "1", "0", "C= 0.000PF"})},
        // Other slots after the value stay.
        {"   CAP  1  0  C=10 extra", 10, slots({"IND", "1", "2", "L= 1.000NH", "extra"})},
    };
    for (const Case& c : cases) {
        const Lines out = dual_lines({c.line}, DualKind::LowPass, c.z).lines;
        ASSERT_EQ(out.size(), 2u) << c.line; // written once: the dual is not turned back
        EXPECT_EQ(out[1], c.out) << c.line;
    }
}

// Elliptic ladders as the elliptic writer saves them (10 and 15 MHz, 2
// zeros, 40 dB, 50 ohms): each trap becomes the dual resonator at the
// place of the single element it stands for, so the dual is a ladder too.
TEST(Dual, EllipticLadders)
{
    const Lines lowpass = {
        "!  Type: LPF  Fo:  10  Ripple: 0.177",
        "  CAP  1  0  C= 275.45",
        "  PLC  1  2  L= 963.28  C= 48.36",
        "  CAP  2  0  C= 475.72",
        "  PLC  2  3  L= 720.08   C= 145.03",
        "  CAP  3  0  C= 206.72",
        "   DEF2P  1  3   FIL",
    };
    const Lines lowpass_dual = {
        dual_first_line,
        slots({"*", "Type:", "LPF", "Fo:", "10", "Ripple:", "0.177"}),
        slots({"IND", "1", "2", "L= 688.625NH"}),
        slots({"SLC", "2", "0", "L= 120.900NH", "C= 385.312PF"}),
        slots({"IND", "2", "3", "L= 1189.300NH"}),
        slots({"SLC", "3", "0", "L= 362.575NH", "C= 288.032PF"}),
        slots({"IND", "3", "4", "L= 516.800NH"}),
        slots({"Fil:2POR", "1", "4", ""}),
        "END",
    };
    EXPECT_EQ(dual_lines(lowpass, DualKind::LowPass, 50).lines, lowpass_dual);

    // The high-pass ladder starts with a series capacitor: its dual starts
    // with a shunt inductor at the input node.
    const Lines highpass = {
        "!  Type: HPF  Fo:  15  Ripple: 0.177",
        "  CAP  1  2  C= 245.23",
        "  SLC  2  0  L=438.26  C= 1396.84",
        "  CAP  2  3  C= 141.99",
        "  SLC   3  0  L= 586.28  C= 465.76",
        "  CAP   3  4  C= 326.76",
        "   DEF2P  1  4   FIL",
    };
    const Lines highpass_dual = {
        dual_first_line,
        slots({"*", "Type:", "HPF", "Fo:", "15", "Ripple:", "0.177"}),
        slots({"IND", "1", "0", "L= 613.075NH"}),
        slots({"PLC", "1", "2", "L= 3492.100NH", "C= 175.304PF"}),
        slots({"IND", "2", "0", "L= 354.975NH"}),
        slots({"PLC", "2", "3", "L= 1164.400NH", "C= 234.512PF"}),
        slots({"IND", "3", "0", "L= 816.900NH"}),
        slots({"Fil:2POR", "1", "3", ""}),
        "END",
    };
    EXPECT_EQ(dual_lines(highpass, DualKind::HighPass, 50).lines, highpass_dual);
}

// A band-pass resonator of the lossless forms is dualised too; the lossy
// narrow band-pass resonator has no lossless dual and keeps its units only.
TEST(Dual, ResonatorFormsWithoutTypeLine)
{
    const Lines in = {"    PLC  1  0   L=4.331  C=584.852", "    SLC  1  2  L=1043.886  C=2.428",
                      "   PLCQ  2  0  L= 100.00 Q=  500 F=  100 mod=2  C= 149.25 Q= 5000  F= 100 Mod=2"};
    const Lines want = {
        dual_first_line,
        slots({"SLC", "1", "2", "L= 1462.130NH", "C= 1.732PF"}),
        slots({"PLC", "2", "0", "L= 6.070NH", "C= 417.554PF"}),
        slots({"PLC", "2", "0", "L=", "100.00nh", "Q=", "500", "F=", "100MHz", "", "C=", "149.25pf",
               "Q=", "5000", "F=", "100MHz", ""}),
    };
    EXPECT_EQ(dual_lines(in, DualKind::LowPass, 50).lines, want);
}

// Every kind of netlist the program writes, converted by each conversion
// that takes it; the expected files were worked out apart from this code.
TEST(Conversions, NetlistsOfEveryDesignMatchTheirFixtures)
{
    struct Case {
        const char* input; // under fixtures/
        const char* base;  // fixtures/convert/<base>.ard, .lpdual, .hpdual
        int dual;          // 0 none, 1 lpdual, 2 hpdual
    };
    const Case cases[] = {
        {"lowpass_bw3_10mhz.ckt", "lowpass_bw3_10mhz", 1},
        {"convert/lowpass_cheb01_ripple_n3_30mhz_50to75.ckt", "lowpass_cheb01_ripple_n3_30mhz_50to75", 1},
        {"convert/highpass_cheb05_3db_n4_10mhz.ckt", "highpass_cheb05_3db_n4_10mhz", 2},
        {"convert/bandpass_bw3_100mhz_bw10.ckt", "bandpass_bw3_100mhz_bw10", 0},
        {"convert/bandreject_cheb05_3db_n5_14m2_50to75.ckt", "bandreject_cheb05_3db_n5_14m2_50to75", 0},
        {"convert/nbp_unmatched_bw3_10mhz.ckt", "nbp_unmatched_bw3_10mhz", 0},
        {"narrowbp_bw3_10mhz_1000nh_matched50.ckt", "narrowbp_bw3_10mhz_1000nh_matched50", 0},
        {"convert/nbp_matched_bw2_1000mhz.ckt", "nbp_matched_bw2_1000mhz", 0},
        {"convert/elliptic_lp_2zeros.ckt", "elliptic_lp_2zeros", 1},
        {"convert/elliptic_lp_3zeros.ckt", "elliptic_lp_3zeros", 1},
        {"convert/elliptic_hp_2zeros.ckt", "elliptic_hp_2zeros", 2},
        {"convert/elliptic_hp_3zeros.ckt", "elliptic_hp_3zeros", 2},
        {"elliptic_lp_4z_10_12mhz_70db.ckt", "elliptic_lp_4z_10_12mhz_70db", 1},
        {"convert/elliptic_hp_4zeros.ckt", "elliptic_hp_4zeros", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string in = fixture(c.input);
        ASSERT_FALSE(in.empty());
        const std::string base = std::string("convert/") + c.base;
        EXPECT_EQ(crlf_bytes(ts2ard_lines(crlf_lines(in)).lines), fixture(base + ".ard"));
        if (c.dual != 0) {
            const DualKind kind = c.dual == 1 ? DualKind::LowPass : DualKind::HighPass;
            const ConversionResult r = dual_lines(crlf_lines(in), kind, 50);
            EXPECT_FALSE(r.refused);
            EXPECT_EQ(crlf_bytes(r.lines), fixture(base + (c.dual == 1 ? ".lpdual" : ".hpdual")));
            // The other dual refuses the file at its type line.
            const ConversionResult other =
                dual_lines(crlf_lines(in), c.dual == 1 ? DualKind::HighPass : DualKind::LowPass, 50);
            EXPECT_TRUE(other.refused);
            EXPECT_EQ(other.lines, Lines{dual_first_line});
        }
    }
}
