#include "butterworth_chebychev/ladder_flow.h"
#include "ladder/result_screens.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvx;

namespace {

// Butterworth n = 3: g = 1, 2, 1, so S = 4.
RealArray butterworth3()
{
    RealArray g{};
    g[1] = 1;
    g[2] = 2;
    g[3] = 1;
    return g;
}

// The loss window opens at (50, 3); its interior starts at screen (51, 4).
bool run_loss(ScriptedScreen& s, const std::string& keys, double bw, double& qu)
{
    platform::add_keys(s.keys, keys);
    return returns_before_keys_run_out([&] { ideal_loss(s.ui, butterworth3(), 10e6, bw, 3, qu); });
}

} // namespace

TEST(IdealLoss, QuestionLossAndQHandedBack)
{
    struct Case {
        const char* q_typed;
        double bw;
        const char* loss_text;
        double q_used;
    };
    const Case cases[] = {
        {"0", 1e6, "0.35", 500},
        {"100", 1e6, "1.74", 100},
        {"100", 2e6, "0.87", 100},
        {"-100", 1e6, "-1.74", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.q_typed);
        ScriptedScreen s;
        double qu = 1;
        EXPECT_FALSE(run_loss(s, std::string(c.q_typed) + "\r", c.bw, qu)); // waits for the key
        EXPECT_DOUBLE_EQ(qu, c.q_used);
        EXPECT_EQ(s.ui.help_key, "ideal_loss");
        // The window at (50, 3), 30 by 10: the typed Q one column in, the
        // loss below it.
        const std::string q = c.q_typed, loss = c.loss_text;
        EXPECT_TRUE(s.region(50, 3,
                             {
                                 "╔════ BPF Insertion Loss ════╗",
                                 "║What is the unloaded Q?     ║",
                                 "║(0 for default (500))       ║",
                                 "║ " + q + std::string(27 - q.size(), ' ') + "║",
                                 "║Midband loss = " + loss + " dB" + std::string(10 - loss.size(), ' ') + "║",
                                 "║Press any key to continue.. ║",
                                 "║                            ║",
                                 "║                            ║",
                                 "║                            ║",
                                 "╚════════════════════════════╝",
                             }));
        EXPECT_EQ(s.attr(51, 7), 14);
    }
}

TEST(IdealLoss, AnyKeyClosesTheWindow)
{
    ScriptedScreen s;
    const std::string before = s.dump();
    double qu = 0;
    ASSERT_TRUE(run_loss(s, "0\r\r", 1e6, qu));
    EXPECT_TRUE(s.keys.keys.empty());
    EXPECT_EQ(s.ui.stack.depth, 0);
    EXPECT_EQ(s.dump(), before);
}

TEST(IdealLoss, BandPassLadderFlowShowsTheLoss)
{
    // Band-pass, 10 MHz centre, Butterworth 3 poles, 1 MHz bandwidth, Q 100.
    ScriptedScreen s;
    platform::add_key(s.keys, platform::key_right());
    platform::add_key(s.keys, platform::key_right());
    platform::add_keys(s.keys, "\r10\r3\r0\r1\r50\r50\ry100\r");
    ASSERT_FALSE(returns_before_keys_run_out([&] { ladder_flow(s.ui, s.ds); }))
        << "the flow should wait for the key after the loss";
    EXPECT_EQ(s.keys.beeps, 0);
    EXPECT_EQ(s.text(51, 7, 22), "Midband loss = 1.74 dB");

    // The key closes the loss window; c then continues without output.
    ScriptedScreen t;
    platform::add_key(t.keys, platform::key_right());
    platform::add_key(t.keys, platform::key_right());
    platform::add_keys(t.keys, "\r10\r3\r0\r1\r50\r50\ry100\rxc");
    ladder_flow(t.ui, t.ds);
    EXPECT_TRUE(t.keys.keys.empty());
    EXPECT_EQ(t.ds.ftype, BandPass);
    EXPECT_NE(t.dump().find("(S)ave to file (P)rint or (C)ont?"), std::string::npos);
    EXPECT_EQ(t.dump().find("Midband loss"), std::string::npos);
}
