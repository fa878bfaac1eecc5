// The ladder read from a netlist and its schematic: every network the
// program writes is a ladder and is drawn with one group per statement on
// the statement's own nodes; bridges, and meshes are not.

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "analysis/netlist_parser.h"
#include "parts/designators.h"
#include "sheet/ladder_shape.h"
#include "sheet/schematic.h"
#include "sheet/value_text.h"
#include "support/netlist_files.h"

namespace {

tvx::Network read(const std::string& bytes)
{
    const tvx::NetlistRead r = tvx::read_netlist(bytes);
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    return r.net;
}

std::string circuit(const std::string& statements, const std::string& ports = "1  2")
{
    return "CKT\n" + statements + "  DEF2P  " + ports + "   FIL\n";
}

struct Group {
    std::string ref;
    int n1 = 0;
    int n2 = 0;
    std::string text; // its labels, one after another
};

// The part groups of a picture, read back from its text alone.
std::vector<Group> groups_of(const std::vector<std::string>& lines)
{
    std::vector<Group> out;
    const std::regex head(
        "<g class=\"part\" data-ref=\"([^\"]*)\" data-n1=\"(-?[0-9]+)\" data-n2=\"(-?[0-9]+)\"");
    const std::regex label("<text class=\"label\"[^>]*>([^<]*)</text>");
    bool inside = false;
    for (const std::string& l : lines) {
        std::smatch m;
        if (std::regex_search(l, m, head)) {
            out.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), ""});
            inside = true;
        } else if (l == "</g>") {
            inside = false;
        } else if (inside && std::regex_search(l, m, label)) {
            out.back().text += std::string(m[1]) + "|";
        }
    }
    return out;
}

struct Case {
    std::string name;
    std::string bytes;
};

std::vector<Case> written_networks()
{
    std::vector<Case> cases;
    const char* types[] = {"", "lp", "hp", "bp", "br"};
    for (int ftype = tvx::LowPass; ftype <= tvx::BandReject; ++ftype)
        for (int n : {3, 4, 8, 15})
            for (double ripple : {0.0, 0.05})
                cases.push_back(
                    {std::string(types[ftype]) + std::to_string(n) + (ripple > 0 ? "cheb" : "bw"),
                     netfiles::ladder_file(ftype, n, 14, ripple, 2, ripple > 0 && n % 2 ? 75 : 50)});
    for (int zeros : {1, 2, 7, 15}) {
        cases.push_back({"elliptic_lp" + std::to_string(zeros), netfiles::elliptic_file(10, 12, zeros, 60)});
        cases.push_back({"elliptic_hp" + std::to_string(zeros), netfiles::elliptic_file(12, 10, zeros, 60)});
    }
    for (const char* f :
         {"narrowbp_bw3_10mhz_1000nh_matched50.ckt", "convert/nbp_unmatched_bw3_10mhz.ckt",
          "convert/nbp_matched_bw2_1000mhz.ard", "convert/lowpass_bw3_10mhz.lpdual",
          "convert/highpass_cheb05_3db_n4_10mhz.hpdual", "convert/elliptic_lp_3zeros.lpdual",
          "convert/elliptic_hp_4zeros.hpdual", "convert/bandreject_cheb05_3db_n5_14m2_50to75.ard",
          "convert/elliptic_lp_4z_10_12mhz_70db.ard", "gaussian6_bandpass_n4_14mhz_2mhz.ckt"})
        cases.push_back({f, netfiles::fixture(f)});
    // Stock values fitted as pairs: two capacitors side by side at a node,
    // two in series across the line, an inductor pair in series to ground.
    cases.push_back({"fitted pairs", circuit("  CAP  1  0  C=100\n  CAP  1  0  C=22\n"
                                             "  IND  1  2  L=1000\n"
                                             "  CAP  2  5  C=470\n  CAP  5  0  C=330\n"
                                             "  CAP  2  6  C=10\n  CAP  6  3  C=15\n"
                                             "  IND  3  7  L=390\n  IND  7  0  L=47\n  CAP  3  0  C=56\n",
                                             "1  3")});
    return cases;
}

TEST(Schematic, EveryWrittenNetworkIsALadderDrawnOnItsOwnNodes)
{
    for (const Case& c : written_networks()) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        const tvx::Network net = read(c.bytes);
        const tvx::LadderShape shape = tvx::ladder_shape(net);
        ASSERT_TRUE(shape.ok) << shape.message;
        EXPECT_EQ(shape.nodes.front(), net.port1);
        EXPECT_EQ(shape.nodes.back(), net.port2);
        std::vector<int> drawn;
        for (std::size_t i = 0; i < shape.nodes.size(); ++i) {
            if (shape.has_shunt[i])
                tvx::arm_elements(shape.shunt[i], drawn);
            if (i < shape.series.size())
                tvx::arm_elements(shape.series[i], drawn);
        }
        EXPECT_EQ(drawn.size(), net.elements.size());

        const std::vector<tvx::ElementRefs> refs = tvx::designators(net);
        const tvx::SchematicPicture pic =
            tvx::schematic_svg(net, shape, refs, tvx::exact_labels(net, refs), 50, 75);
        const std::vector<Group> groups = groups_of(pic.lines);
        ASSERT_EQ(groups.size(), net.elements.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const tvx::NetElement& e = net.elements[i];
            EXPECT_EQ(groups[i].n1, e.node1);
            EXPECT_EQ(groups[i].n2, e.node2);
            std::string want;
            if (e.l.present)
                want += refs[i].l + " " + tvx::si_text(e.l.value, "H") + "|";
            if (e.c.present)
                want += refs[i].c + " " + tvx::si_text(e.c.value, "F") + "|";
            EXPECT_EQ(groups[i].text, want);
        }
        const std::string all = [&] {
            std::string s;
            for (const std::string& l : pic.lines)
                s += l + "\n";
            return s;
        }();
        // A long ladder goes on in rows, each left by a lettered mark and
        // entered again by the same one.
        EXPECT_LE(pic.width, 1000);
        for (const char* mark : {">A</text>", ">B</text>"}) {
            const std::size_t at = all.find(mark);
            EXPECT_TRUE(at == std::string::npos || all.find(mark, at + 1) != std::string::npos) << mark;
        }
        EXPECT_NE(all.find(">Rs 50 Ω</text>"), std::string::npos);
        EXPECT_NE(all.find(">RL 75 Ω</text>"), std::string::npos);
    }
}

TEST(Schematic, ALongChainBetweenTheLastTwoNodesStillGetsItsRows)
{
    // Three nodes on the line, the last arm a chain of 24 capacitors: the
    // rows run out of nodes to split at before they run out of width.
    std::string st = "  CAP  1  0  C=10\n";
    int node = 1;
    for (int i = 0; i < 8; ++i, ++node)
        st += "  IND  " + std::to_string(i == 0 ? 1 : 10 + i) + "  " + std::to_string(i == 7 ? 3 : 11 + i) +
              "  L=100\n";
    st += "  CAP  3  0  C=10\n";
    for (int i = 0; i < 24; ++i)
        st += "  CAP  " + std::to_string(i == 0 ? 3 : 40 + i) + "  " + std::to_string(i == 23 ? 2 : 41 + i) +
              "  C=10\n";
    const tvx::Network net = read(circuit(st + "  CAP  2  0  C=10\n"));
    const tvx::LadderShape shape = tvx::ladder_shape(net);
    ASSERT_TRUE(shape.ok);
    EXPECT_EQ(shape.nodes, (std::vector<int>{1, 3, 2}));
    const std::vector<tvx::ElementRefs> refs = tvx::designators(net);
    const tvx::SchematicPicture pic =
        tvx::schematic_svg(net, shape, refs, tvx::exact_labels(net, refs), 50, 50);
    EXPECT_EQ(groups_of(pic.lines).size(), net.elements.size());
}

TEST(Schematic, PairsBecomeArmsOfTheirNode)
{
    const tvx::Network net = read(written_networks().back().bytes);
    const tvx::LadderShape s = tvx::ladder_shape(net);
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.nodes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.shunt[0].kind, tvx::Arm::Kind::Parallel);
    EXPECT_EQ(s.shunt[1].kind, tvx::Arm::Kind::Series);
    // Node 3: the capacitor beside the inductor pair in series.
    ASSERT_EQ(s.shunt[2].kind, tvx::Arm::Kind::Parallel);
    EXPECT_EQ(s.series[1].kind, tvx::Arm::Kind::Series);
    // The series pair reads from node 2 to node 3: the 10 pF first.
    std::vector<int> order;
    tvx::arm_elements(s.series[1], order);
    EXPECT_EQ(order, (std::vector<int>{5, 6}));
}

TEST(Schematic, BridgesAndMeshesAreNoLadder)
{
    const Case refused[] = {
        {"bridged T",
         circuit("  CAP  1  3  C=10\n  CAP  3  2  C=10\n  IND  1  2  L=100\n  IND  3  0  L=50\n")},
        {"line bridged",
         circuit("  CAP  1  2  C=10\n  IND  1  3  L=100\n  IND  3  2  L=100\n  CAP  3  0  C=10\n")},
        {"mesh to ground", circuit("  CAP  1  3  C=10\n  CAP  3  0  C=10\n  CAP  3  4  C=10\n"
                                   "  CAP  4  0  C=10\n  IND  4  1  L=10\n  IND  1  2  L=10\n")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const tvx::LadderShape s = tvx::ladder_shape(read(c.bytes));
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.message, "not a ladder: no schematic");
    }
}

TEST(Schematic, ValuesCarryTheirPrefix)
{
    EXPECT_EQ(tvx::si_text(318.31e-12, "F"), "318.3 pF");
    EXPECT_EQ(tvx::si_text(1591.549e-9, "H"), "1.592 µH");
    EXPECT_EQ(tvx::si_text(4.7e-9, "F"), "4.7 nF");
    EXPECT_EQ(tvx::si_text(999.97e-12, "F"), "1 nF");
    EXPECT_EQ(tvx::si_text(-12.5e-12, "F"), "-12.5 pF");
    EXPECT_EQ(tvx::si_text(50, "Ω"), "50 Ω");
    EXPECT_EQ(tvx::si_text(1500, "Ω"), "1.5 kΩ");
    EXPECT_EQ(tvx::si_text(0, "H"), "0 nH");
    EXPECT_EQ(tvx::date_text(0), "1970-01-01");
    EXPECT_EQ(tvx::date_text(1798934400), "2027-01-03");
    EXPECT_EQ(tvx::date_text(951782400), "2000-02-29");
}

} // namespace
