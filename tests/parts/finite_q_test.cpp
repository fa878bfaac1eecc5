// The Q of --q-l and --q-c on a network: each replaces its own part's Q of
// a PLCQ and leaves the other; a deck's fixed resistances at a frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/netlist_parser.h"
#include "parts/finite_q.h"
#include "support/netlist_files.h"

namespace {

TEST(FiniteQ, EachReplacesItsOwnPartOfAPlcq)
{
    const tvx::NetlistRead r =
        tvx::read_netlist(netfiles::fixture("narrowbp_bw3_10mhz_1000nh_matched50.ckt"));
    ASSERT_TRUE(r.ok) << r.message;
    tvx::Network net = r.net;
    tvx::apply_q(net, tvx::StatedQ{100, 0}, std::nullopt);
    int plcq = 0;
    for (const tvx::NetElement& e : net.elements) {
        if (e.keyword != "PLCQ")
            continue;
        ++plcq;
        EXPECT_EQ(e.l.q, 100);
        EXPECT_EQ(e.l.q_model, tvx::QModel::ConstantQ);
        // The capacitor keeps the file's Q 5000 at 10 MHz.
        EXPECT_EQ(e.c.q, 5000);
        EXPECT_EQ(e.c.q_hz, 10e6);
        EXPECT_EQ(e.c.q_model, tvx::QModel::FixedResistance);
    }
    EXPECT_EQ(plcq, 3);
    // The coupling capacitors get --q-c alone, here none.
    for (const tvx::NetElement& e : net.elements) {
        if (e.keyword == "CAP") {
            EXPECT_EQ(e.c.q, 0);
        }
    }
}

// The resistance a Q gives at F, as the deck holds it: X / Q for a constant
// Q; X / (Q sqrt(F / F0)) for Q stated at F0 and growing as sqrt(f).
TEST(FiniteQ, ResistancesAtOneFrequency)
{
    tvx::Network net;
    tvx::NetElement l;
    l.kind = tvx::ElementKind::Inductor;
    l.node1 = 1;
    l.node2 = 2;
    l.l.value = 1e-6;
    l.l.present = true;
    tvx::NetElement c;
    c.kind = tvx::ElementKind::Capacitor;
    c.node1 = 2;
    c.c.value = 100e-12;
    c.c.present = true;
    net.elements = {l, c};
    tvx::apply_q(net, tvx::StatedQ{150, 14e6}, tvx::StatedQ{400, 0});
    const tvx::Network at = tvx::resistances_at(net, 7e6);
    const double w = 2 * std::numbers::pi * 7e6;
    const tvx::SeriesLoss rl = tvx::series_loss(at.elements[0].l, true, w);
    const tvx::SeriesLoss rc = tvx::series_loss(at.elements[1].c, false, w);
    EXPECT_NEAR(rl.r, w * 1e-6 / (150 * std::sqrt(0.5)), 1e-12);
    EXPECT_NEAR(rc.r, 1 / (w * 100e-12 * 400), 1e-12);
    // Fixed: the same at another frequency.
    EXPECT_DOUBLE_EQ(tvx::series_loss(at.elements[0].l, true, 3 * w).r, rl.r);
    EXPECT_EQ(tvx::stated_q_text(tvx::StatedQ{150, 14e6}), "150 at 14 MHz, as sqrt(f)");
    EXPECT_EQ(tvx::stated_q_text(tvx::StatedQ{400, 0}), "400 at every frequency");
}

} // namespace
