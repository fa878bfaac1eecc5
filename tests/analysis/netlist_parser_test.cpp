// The netlist reader on the forms trovex and its converters write, and its
// one-line messages for everything else.

#include "analysis/netlist_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "support/netlist_files.h"

namespace {

using netfiles::fixture;

using tvx::ElementKind;

TEST(NetlistReader, SavedLowPassWithItsHeaderAndSweep)
{
    const tvx::NetlistRead r = tvx::read_netlist(fixture("lowpass_bw3_10mhz.ckt"));
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    const tvx::Network& n = r.net;
    EXPECT_EQ(n.form, tvx::NetlistForm::Touchstone);
    EXPECT_EQ(n.type, "LPF");
    EXPECT_DOUBLE_EQ(n.fo_hz, 10e6);
    EXPECT_DOUBLE_EQ(n.ripple_db, 0);
    EXPECT_DOUBLE_EQ(n.sweep_from_hz, 7.5e6);
    EXPECT_DOUBLE_EQ(n.sweep_to_hz, 12.5e6);
    EXPECT_EQ(n.port1, 1);
    EXPECT_EQ(n.port2, 2);
    ASSERT_EQ(n.elements.size(), 3u);
    EXPECT_EQ(n.elements[0].kind, ElementKind::Capacitor);
    EXPECT_DOUBLE_EQ(n.elements[0].c.value, 318.310e-12);
    EXPECT_EQ(n.elements[0].line, 12);
    EXPECT_EQ(n.elements[1].kind, ElementKind::Inductor);
    EXPECT_DOUBLE_EQ(n.elements[1].l.value, 1591.549e-9);
    EXPECT_EQ(n.elements[1].node1, 1);
    EXPECT_EQ(n.elements[1].node2, 2);
}

TEST(NetlistReader, PlcqKeepsEachQWithItsFrequency)
{
    const tvx::NetlistRead r = tvx::read_netlist(fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"));
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.net.elements.size(), 7u);
    const tvx::NetElement& res = r.net.elements[1];
    EXPECT_EQ(res.keyword, "PLCQ");
    EXPECT_EQ(res.kind, ElementKind::ParallelLC);
    EXPECT_DOUBLE_EQ(res.l.value, 1000e-9);
    EXPECT_DOUBLE_EQ(res.l.q, 200);
    EXPECT_DOUBLE_EQ(res.l.q_hz, 10e6);
    EXPECT_DOUBLE_EQ(res.c.q, 5000);
    EXPECT_DOUBLE_EQ(res.c.q_hz, 10e6);
    EXPECT_EQ(r.net.port2, 5);
    EXPECT_EQ(r.net.type, "NBPF");
}

TEST(NetlistReader, ArdFilesFromTheConvertersReadAsTheSameNetwork)
{
    const tvx::NetlistRead ts = tvx::read_netlist(fixture("analysis/nbp_bw3_10mhz_matched_q200.ckt"));
    const tvx::NetlistRead ard = tvx::read_netlist(fixture("analysis/nbp_bw3_10mhz_matched_q200_ard.ckt"));
    ASSERT_TRUE(ard.ok) << ard.line << ": " << ard.message;
    EXPECT_EQ(ard.net.form, tvx::NetlistForm::Ard);
    EXPECT_EQ(ard.net.type, "NBPF");
    ASSERT_EQ(ard.net.elements.size(), ts.net.elements.size());
    for (std::size_t i = 0; i < ts.net.elements.size(); ++i) {
        const tvx::NetElement& a = ts.net.elements[i];
        const tvx::NetElement& b = ard.net.elements[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.node1, b.node1);
        EXPECT_EQ(a.node2, b.node2);
        EXPECT_DOUBLE_EQ(a.c.value, b.c.value);
        EXPECT_DOUBLE_EQ(a.l.value, b.l.value);
        EXPECT_DOUBLE_EQ(a.l.q, b.l.q);
        EXPECT_DOUBLE_EQ(a.c.q_hz, b.c.q_hz);
    }
    EXPECT_EQ(ard.net.port2, 5);

    const tvx::NetlistRead dual = tvx::read_netlist(fixture("analysis/lowpass_bw3_10mhz_lpdual50.ckt"));
    ASSERT_TRUE(dual.ok) << dual.message;
    ASSERT_EQ(dual.net.elements.size(), 3u);
    EXPECT_EQ(dual.net.elements[0].kind, ElementKind::Inductor);
    EXPECT_DOUBLE_EQ(dual.net.elements[0].l.value, 795.775e-9);
    EXPECT_DOUBLE_EQ(dual.net.elements[1].c.value, 636.620e-12);
    EXPECT_EQ(dual.net.port2, 3);
}

TEST(NetlistReader, CommentsStateLoadAndDesignImpedance)
{
    const tvx::NetlistRead nbp = tvx::read_netlist(fixture("analysis/nbp_bw3_10mhz_unmatched.ckt"));
    ASSERT_TRUE(nbp.ok) << nbp.message;
    EXPECT_DOUBLE_EQ(nbp.net.design_ohms, 628.32);
    EXPECT_DOUBLE_EQ(nbp.net.stated_load, 0);

    const std::string cheb = "!  Type: LPF  Fo:  14  Ripple: 0.500\nCKT\n   CAP  1  0  C=100.000\n"
                             "   IND  1  2  L=200.000\n   CAP  2  0  C=100.000\n!  Load r = 75.25 ohms\n"
                             "   DEF2P  1  2   FIL\n";
    const tvx::NetlistRead r = tvx::read_netlist(cheb);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_DOUBLE_EQ(r.net.stated_load, 75.25);
    EXPECT_DOUBLE_EQ(r.net.ripple_db, 0.5);
    EXPECT_DOUBLE_EQ(r.net.fo_hz, 14e6);
}

TEST(NetlistReader, ValueFormsUnitsAndLineEnds)
{
    // Joined and separated values, DIM units, units after values, a
    // trailing comment, CR-only line ends, lower-case keywords.
    const std::string text = "DIM\r  FREQ GHZ\r  IND UH\r  CAP NF\rckt\r"
                             "  cap 1 0 c= 1.5 ! a comment\r"
                             "  SLC 1 2 L=2 C= 3.3pf\r"
                             "  PLC 2 0 L= 100nh C=1e-3\r"
                             "  DEF2P 1 2\r";
    const tvx::NetlistRead r = tvx::read_netlist(text);
    ASSERT_TRUE(r.ok) << r.line << ": " << r.message;
    ASSERT_EQ(r.net.elements.size(), 3u);
    EXPECT_DOUBLE_EQ(r.net.elements[0].c.value, 1.5e-9);
    EXPECT_DOUBLE_EQ(r.net.elements[1].l.value, 2e-6);
    EXPECT_DOUBLE_EQ(r.net.elements[1].c.value, 3.3e-12);
    EXPECT_DOUBLE_EQ(r.net.elements[2].l.value, 100e-9);
    EXPECT_DOUBLE_EQ(r.net.elements[2].c.value, 1e-12);
    EXPECT_EQ(r.net.elements[2].line, 8);
}

TEST(NetlistReader, EveryFaultIsOneMessageWithItsLine)
{
    const std::string head = "! Touchstone .CKT file by Trovex\nCKT\n";
    struct Bad {
        std::string text;
        int line;
        std::string says;
    };
    const Bad cases[] = {
        {"", 1, "the file is empty"},
        {"hello world\n", 1, "not a netlist"},
        {"! only a comment\n\n", 1, "no CKT or BLK block"},
        {head + "   RES 1 0 R=50\n   DEF2P 1 2\n", 3, "unknown statement \"RES\""},
        {head + "   CAP 1 0 C=abc\n   DEF2P 1 2\n", 3, "\"abc\" is not a number"},
        {head + "   CAP 1 0 C=12.5xf\n", 3, "unknown unit \"xf\""},
        {head + "   CAP 1 x C=1\n", 3, "\"x\" is not a node number"},
        {head + "   CAP 1 0\n", 3, "has no C= value"},
        {head + "   CAP 1 0 C=\n", 3, "no value after \"C=\""},
        {head + "   CAP 1 0 L=5\n", 3, "CAP takes C="},
        {head + "   IND 1 1 L=5\n", 3, "both ends on node 1"},
        {head + "   PLC 1 0 L=0 C=5\n", 3, "short circuit"},
        {head + "   PLCQ 1 0 L=5 Q=100 C=5\n", 3, "needs the F="},
        {head + "   PLCQ 1 0 L=5 Q=-3 F=10 C=5\n", 3, "not a Q from 0.001"},
        {head + "   PLCQ 1 0 L=5 Q=30 F=1e-20 C=5\n", 3, "not a frequency from 1 Hz"},
        {head + "   CAP 1 0 C=1e-20\n", 3, "out of range"},
        {head + "   CAP 1 0 C=1\n   IND 1 2 L=1\n", 4, "no DEF2P"},
        {head + "   CAP 1 0 C=1\n   IND 1 2 L=1\n   IND 2 3 L=1\n   DEF2P 1 2\n", 5, "node 3 is open"},
        {head + "   CAP 1 0 C=1\n   CAP 2 0 C=1\n   DEF2P 1 2\n", 5, "the network is open"},
        {head + "   IND 1 2 L=1\n   CAP 5 6 C=1\n   CAP 6 5 C=1\n   DEF2P 1 2\n", 4,
         "node 5 is not connected"},
        {head + "   IND 1 2 L=1\n   DEF2P 1 7\n", 4, "port node 7 is not joined"},
        {head + "   IND 1 2 L=1\n   DEF2P 1 0\n", 4, "other than ground"},
        {head + "   IND 1 2 L=1\n   DEF2P 0 0\n", 4, "other than ground"},
        {head + "CKT\n", 3, "a second CKT block"},
        {head + "   CAP 1 0 C=1e99\n", 3, "out of range"},
    };
    for (const Bad& b : cases) {
        SCOPED_TRACE(b.text);
        const tvx::NetlistRead r = tvx::read_netlist(b.text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.line, b.line);
        EXPECT_NE(r.message.find(b.says), std::string::npos) << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos);
    }
}

// Capacitors from 1e-6 pF to 10 F and coils from 1e-6 nH to 1e10 H: the
// normalised design from 1 ohm (its capacitors) to 1e9 ohms (its coils).
TEST(NetlistReader, ValuesAtTheirLimits)
{
    const struct {
        const char* element;
        bool ok;
    } cases[] = {
        {"CAP 1 0 C=10", true},        {"CAP 1 0 C=10.001", false},   {"CAP 1 0 C=1e-18", true},
        {"CAP 1 0 C=0.99e-18", false}, {"IND 1 0 L=1e10", true},      {"IND 1 0 L=1.001e10", false},
        {"IND 1 0 L=1e-15", true},     {"IND 1 0 L=0.99e-15", false}, {"CAP 1 0 C=-10", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const tvx::NetlistRead r = tvx::read_netlist("DIM\n  IND H\n  CAP F\nCKT\n  IND 1 2 L=1\n  " +
                                                     std::string(c.element) + "\n  DEF2P 1 2\n");
        EXPECT_EQ(r.ok, c.ok) << r.message;
        if (!c.ok) {
            EXPECT_EQ(r.message.substr(r.message.find(" has")),
                      " has a value out of range (1e-6 nH to 1e10 H, 1e-6 pF to 10 F)");
        }
    }
}

TEST(NetlistReader, RefusesMoreNodesThanAnalysisTakes)
{
    std::string text = "CKT\n";
    for (int i = 1; i <= 201; ++i)
        text += "  IND " + std::to_string(i) + " " + std::to_string(i + 1) + " L=1\n";
    text += "  DEF2P 1 202\n";
    const tvx::NetlistRead r = tvx::read_netlist(text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "more than 200 nodes");
    EXPECT_EQ(r.line, 203);
}

TEST(NetlistReader, MessagesShowOnlyPrintableText)
{
    const std::string texts[] = {
        std::string("CKT\n   C\x01\xff\x7f") + std::string(100, 'A') + " 1 0 C=1\n",
        "CKT\n  IND 1 2 L=1\n  F\x01\xfe:2POR 1\n",
    };
    for (const std::string& text : texts) {
        const tvx::NetlistRead r = tvx::read_netlist(text);
        ASSERT_FALSE(r.ok);
        for (char ch : r.message)
            EXPECT_TRUE(ch >= 32 && ch < 127) << static_cast<int>(static_cast<unsigned char>(ch));
        EXPECT_LT(r.message.size(), 80u);
    }
}

} // namespace
