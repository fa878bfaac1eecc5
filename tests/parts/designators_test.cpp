// Designators in ladder order, whatever order the file lists the elements in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/netlist_parser.h"
#include "parts/designators.h"
#include "support/netlist_files.h"

namespace {

tvx::Network read(const std::string& bytes)
{
    const tvx::NetlistRead r = tvx::read_netlist(bytes);
    EXPECT_TRUE(r.ok) << r.line << ": " << r.message;
    return r.net;
}

std::string listed(const tvx::Network& net)
{
    const std::vector<tvx::ElementRefs> refs = tvx::designators(net);
    std::string s;
    for (int i : tvx::ladder_order(net)) {
        const tvx::ElementRefs& r = refs[static_cast<std::size_t>(i)];
        s += r.c + (r.c.empty() || r.l.empty() ? "" : "+") + r.l + "/" + tvx::position_name(r.position) + " ";
    }
    return s;
}

TEST(Designators, CountedPerKindFromPortOneWithTheirPositions)
{
    EXPECT_EQ(listed(read(netfiles::fixture("elliptic_lp_4z_10_12mhz_70db.ckt"))),
              "C1/shunt C2+L1/trap C3/shunt C4+L2/trap C5/shunt C6+L3/trap C7/shunt C8+L4/trap C9/shunt ");
    EXPECT_EQ(listed(read(netfiles::fixture("gaussian6_bandpass_n4_14mhz_2mhz.ckt"))),
              "C1+L1/shunt C2+L2/series C3+L3/shunt C4+L4/series ");
}

TEST(Designators, FileOrderDoesNotChangeTheLadderOrder)
{
    // A 3-pole low-pass written from port 2 backwards: the shunt capacitor
    // at port 1 is still C1.
    const std::string bytes = "CKT\n"
                              "  CAP  2  0  C= 100\n"
                              "  IND  1  2  L= 200\n"
                              "  CAP  1  0  C= 300\n"
                              "  DEF2P  1  2   FIL\n";
    const tvx::Network net = read(bytes);
    const std::vector<tvx::ElementRefs> refs = tvx::designators(net);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[2].c, "C1");
    EXPECT_EQ(refs[1].l, "L1");
    EXPECT_EQ(refs[1].position, tvx::LadderPosition::Series);
    EXPECT_EQ(refs[0].c, "C2");
}

} // namespace
