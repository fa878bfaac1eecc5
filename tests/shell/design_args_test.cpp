// The arguments of "trovex design": the names users guess for classes and
// types, the two ways of giving a value, the outputs, and the help.
#include "design/design_state.h"
#include "shell/design_args.h"
#include "shell/design_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tvx;

namespace {

// Taking the vector by value lets a test pass a braced list, or a local vector that it goes on
// changing after the call.
DesignArgs parse(std::vector<std::string> args)
{
    return parse_design_args(args);
}

} // namespace

// Each row is completed with the options its class needs, so that the parse ends in Run and a
// failure points at the names. The same words are then parsed again with --help put in.
TEST(DesignArgs, ClassAndTypeNamesUsersGuess)
{
    // The class_name field is the spelling the parser settles on, whatever the user typed. It
    // tells apart rows that share fclass: butterworth, chebychev and narrowband all carry
    // ButterworthChebychev. An ftype of 0 is what the parser must leave when no type word is
    // given, as in the cauer row.
    struct Case {
        std::vector<std::string> words;
        int fclass;
        int ftype;
        const char* class_name;
    };
    const Case cases[] = {
        {{"butterworth", "lowpass"}, ButterworthChebychev, LowPass, "butterworth"},
        {{"Butterworth", "LP"}, ButterworthChebychev, LowPass, "butterworth"},
        {{"chebyshev", "high-pass"}, ButterworthChebychev, HighPass, "chebychev"},
        {{"Chebychev", "band_pass"}, ButterworthChebychev, BandPass, "chebychev"},
        {{"chebychev", "notch"}, ButterworthChebychev, BandReject, "chebychev"},
        {{"butterworth", "bandstop"}, ButterworthChebychev, BandReject, "butterworth"},
        {{"butterworth", "nbp"}, ButterworthChebychev, NarrowBP, "butterworth"},
        {{"narrow-band"}, ButterworthChebychev, NarrowBP, "narrowband"},
        {{"Bessel", "hp"}, Bessel, HighPass, "bessel"},
        {{"linear-phase-0.05", "bp"}, LinearPhase005, BandPass, "linear-phase-0.05"},
        {{"linphase005", "lp"}, LinearPhase005, LowPass, "linear-phase-0.05"},
        {{"Linear-Phase-0.5-degree", "lp"}, LinearPhase05, LowPass, "linear-phase-0.5"},
        {{"gaussian-6dB", "lp"}, Gaussian6, LowPass, "gaussian-6db"},
        {{"transitional-gaussian-12", "highpass"}, Gaussian12, HighPass, "gaussian-12db"},
        {{"cauer"}, Elliptic, 0, "elliptic"},
        {{"elliptic", "highpass"}, Elliptic, HighPass, "elliptic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        std::vector<std::string> args = c.words;
        // The elliptic class is described by two band edges instead of a frequency and a pole
        // count. With the pass edge at 10, a high-pass needs its stop edge below, here 5, and the
        // other rows take 15, above it.
        if (c.fclass == Elliptic) {
            args.insert(args.end(), {"--pass", "10", "--stop", c.ftype == HighPass ? "5" : "15", "--zeros",
                                     "2", "--rejection", "40", "--z", "50"});
        } else {
            args.insert(args.end(), {"--freq", "10", "--poles", "3", "--z", "50"});
            // Only the two band-pass types get a bandwidth here; the BandReject rows must reach
            // Run without one.
            if (c.ftype == BandPass || c.ftype == NarrowBP)
                args.insert(args.end(), {"--bandwidth", "1"});
            if (c.ftype == NarrowBP)
                args.insert(args.end(), {"--inductor", "1000"});
            // The std::string makes this a comparison of characters; two const char pointers would
            // be compared by address.
            if (std::string(c.class_name) == "chebychev")
                args.insert(args.end(), {"--ripple", "0.5"});
        }
        const DesignArgs a = parse(args);
        // A refused row ends the whole test here, since the fields read below mean little without
        // Run; the streamed message says why it was refused.
        ASSERT_EQ(a.what, DesignWhat::Run) << a.message;
        EXPECT_EQ(a.fclass, c.fclass);
        EXPECT_EQ(a.ftype, c.ftype);
        EXPECT_EQ(a.class_name, c.class_name);
        // The help of the class, wherever --help stands after its name.
        args.insert(args.begin() + 1, "--help");
        // The option now follows the first word. In two-word rows it stands before the type, and
        // in narrow-band and cauer before the first option, so help must win over whatever follows
        // it.
        const DesignArgs h = parse(args);
        EXPECT_EQ(h.what, DesignWhat::ClassHelp);
        EXPECT_EQ(h.fclass, c.fclass);
    }
}

TEST(DesignArgs, ValuesWithOrWithoutEqualsAndTheTableByDefault)
{
    const DesignArgs a = parse(
        {"chebychev", "lp", "--freq=14.2", "--poles", "5", "--ripple=0.5", "--edge", "ripple", "--z", "+50"});
    ASSERT_EQ(a.what, DesignWhat::Run) << a.message;
    // The comparison is exact, so the text must convert to the same double as the literal 14.2.
    EXPECT_EQ(*a.freq_mhz, 14.2);
    EXPECT_EQ(*a.poles, 5);
    EXPECT_EQ(*a.ripple_db, 0.5);
    EXPECT_TRUE(a.ripple_edge);
    EXPECT_EQ(*a.zsrc, 50);
    // No output option was given, so the table goes to standard output and neither file is wanted.
    EXPECT_TRUE(a.table.to_stdout());
    EXPECT_FALSE(a.netlist.wanted);
    EXPECT_FALSE(a.json.wanted);

    // The short option takes its path as the next word and --json takes it after the equals sign.
    // --table comes last with no path, and must still mean standard output although two files are
    // also asked for.
    const DesignArgs b = parse({"bessel", "lp", "--freq", "10", "--poles", "3", "--z", "50", "-o", "f.ckt",
                                "--json=f.json", "--table"});
    ASSERT_EQ(b.what, DesignWhat::Run) << b.message;
    EXPECT_EQ(b.netlist.path, "f.ckt");
    EXPECT_EQ(b.json.path, "f.json");
    EXPECT_TRUE(b.table.to_stdout());
}

TEST(DesignArgs, AMessageShowsOnlyPrintableCharacters)
{
    // The seven bytes are 1, escape, [, 2, J, newline and 0. Escape and newline each become one
    // question mark and the printable bytes stay, which gives 1?[2J?0 in the message.
    const DesignArgs a =
        parse({"bessel", "lp", "--freq", std::string("1\x1b[2J\n0", 7), "--poles", "3", "--z", "50"});
    ASSERT_EQ(a.what, DesignWhat::Refused);
    // Both bounds are needed: a byte above 127 is negative where char is signed and fails the
    // first, and fails the second where char is unsigned.
    for (char ch : a.message)
        EXPECT_TRUE(ch >= 32 && ch < 127) << a.message;
    EXPECT_NE(a.message.find("not \"1?[2J?0\""), std::string::npos) << a.message;
}

// The order calculation of the command is the dialogue's: the band-pass
// types take the ratio to the pass bandwidth, and an even order is raised
// only when asked.
TEST(DesignFromArgs, OrderCalculationAsTheDialogueComputesIt)
{
    // The ratio is 30 / 10 = 3, and a Butterworth response needs log(9999) / (2 log 3), about 4.19
    // poles, for 40 dB, so 5. Taken against the 100 MHz centre, the ratio would be 0.3 and give no
    // usable order.
    const DesignOutcome bp =
        design_from_args(parse({"butterworth", "bp", "--freq", "100", "--bandwidth", "10", "--rejection",
                                "30", "--attenuation", "40", "--z", "50"}));
    ASSERT_EQ(bp.status, 0) << bp.message;
    EXPECT_NE(bp.json.find("\"poles\": 5"), std::string::npos) << bp.json;

    // With a ratio of 20 / 10 = 2 and 0.1 dB of ripple, 40 dB takes about 5.45 poles, which rounds
    // up to 6.
    const DesignOutcome even =
        design_from_args(parse({"chebychev", "lp", "--freq", "10", "--rejection", "20", "--ripple", "0.1",
                                "--edge", "r", "--attenuation", "40", "--z", "50"}));
    // Matching from the results heading ties the count to the computed section. It also fixes the
    // line break and indentation of the JSON, so a change of layout fails here too.
    EXPECT_NE(even.json.find("\"results\": {\n    \"poles\": 6"), std::string::npos) << even.json;
    // The same requirement with --odd moves the even 6 up to 7.
    const DesignOutcome odd =
        design_from_args(parse({"chebychev", "lp", "--freq", "10", "--rejection", "20", "--ripple", "0.1",
                                "--edge", "r", "--attenuation", "40", "--odd", "--z", "50"}));
    EXPECT_NE(odd.json.find("\"results\": {\n    \"poles\": 7"), std::string::npos) << odd.json;

    // Fifteen poles that fall short: designed all the same, with a note.
    const DesignOutcome short_of = design_from_args(parse(
        {"butterworth", "lp", "--freq", "10", "--rejection", "11", "--attenuation", "80", "--z", "50"}));
    // A ratio of 1.1 would need about 97 poles for 80 dB, and 15 poles reach only some 12.7 dB.
    // The shortfall is reported in the notes and not through the status.
    ASSERT_EQ(short_of.status, 0);
    // This has to stop the test on a wrong count, because the next line indexes the first note.
    ASSERT_EQ(short_of.notes.size(), 1u);
    EXPECT_NE(short_of.notes[0].find("15 poles"), std::string::npos);
    EXPECT_NE(short_of.json.find("\"poles\": 15"), std::string::npos);
}
