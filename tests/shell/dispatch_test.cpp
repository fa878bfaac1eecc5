// The task loop hands the time-domain classes and the estimation tools to
// their flows: each reaches its own screen, none the Not Available window.
#include "shell/task_loop.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <string>

using namespace tvx;

TEST(TaskLoopDispatch, TimeDomainClassesAndTheEstimationTools)
{
    struct Case {
        int task;   // task menu item
        int fclass; // filter-class item for task 1
        const char* shown;
    };
    const Case cases[] = {
        {1, Bessel, " Bessel Filters "},
        {1, LinearPhase005, " Linear Phase to 0.05 degree "},
        {1, LinearPhase05, " Linear Phase to 0.5 degree "},
        {1, Gaussian6, " Transitional Gaussian to -6 dB "},
        {1, Gaussian12, " Transitional Gaussian to -12 dB "},
        {5, 0, " This module will return the number of poles required"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        ScriptedScreen s;
        for (int i = 1; i < c.task; ++i)
            platform::add_key(s.keys, platform::key_down());
        platform::add_keys(s.keys, "\r");
        for (int i = 1; i < c.fclass; ++i)
            platform::add_key(s.keys, platform::key_down());
        if (c.fclass > 0)
            platform::add_keys(s.keys, "\r");
        platform::add_keys(s.keys, "\r"); // the first response type
        EXPECT_FALSE(returns_before_keys_run_out([&] { task_loop(s.ui, s.ds); }));
        EXPECT_NE(s.dump().find(c.shown), std::string::npos) << s.dump();
        EXPECT_EQ(s.dump().find("This function is not yet available."), std::string::npos);
        EXPECT_EQ(s.ds.fclass, c.fclass);
    }
}
