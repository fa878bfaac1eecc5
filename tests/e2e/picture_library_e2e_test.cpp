// ctest-labels: pty e2e
// The picture library (chafa, with glib and pcre2) is loaded only when a
// picture is drawn: the program does not need it to start, a run without
// the title never maps it, and without it the title is its words as plain
// text.

#include "shell/title_screen.h"
#include "support/child_process.h"
#include "support/vt_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vt;

constexpr int wait_ms = 8000;

// The shared objects the running program has mapped.
std::string mapped(const VtSession& s)
{
    std::ifstream in("/proc/" + std::to_string(s.pid) + "/maps");
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

bool maps_picture_library(const std::string& maps)
{
    return maps.find("libchafa") != std::string::npos || maps.find("libglib") != std::string::npos ||
           maps.find("libpcre2") != std::string::npos;
}

TEST(PictureLibraryE2e, TheProgramDoesNotNeedIt)
{
    const ProgramRun r = run_without_terminal("readelf", {"-d", TROVEX_BIN});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.out.find("(NEEDED)"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libchafa"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libglib"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libpcre2"), std::string::npos) << r.out;
}

// Mapped once the title has been drawn, and not in a run without it.
TEST(PictureLibraryE2e, LoadedOnlyWhenAPictureIsDrawn)
{
    {
        VtTempDir dir;
        VtSession s;
        ASSERT_TRUE(launch_trovex(s, 80, 25, dir.path, {"--no-title"})) << s.error;
        ASSERT_TRUE(vt_wait_for_text(s, "Filter Estimation Tools", wait_ms)) << vt_screen_text(s);
        const std::string maps = mapped(s);
        ASSERT_NE(maps.find("libncursesw"), std::string::npos) << maps;
        EXPECT_FALSE(maps_picture_library(maps)) << maps;
    }
    VtTempDir dir;
    VtSession s;
    ASSERT_TRUE(launch_trovex(s, 80, 25, dir.path)) << s.error;
    ASSERT_TRUE(vt_wait_for_text(s, tvx::title_prompt, wait_ms)) << vt_screen_text(s);
    EXPECT_NE(mapped(s).find("libchafa"), std::string::npos);
}

// Without the library the title's name, credit and prompt stand as plain
// text, and the program goes on to the task menu after the key.
TEST(PictureLibraryE2e, WithoutItTheTitleIsPlainText)
{
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::vector<std::string> env = {std::string("LD_PRELOAD=") + HIDE_CHAFA_LIB,
                                          // A sanitizer build wants its runtime first; the preloaded library
                                          // is built without it and uses none of it.
                                          std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                              ":verify_asan_link_order=0"};
    VtTempDir dir;
    VtSession s;
    ASSERT_TRUE(launch_trovex(s, 80, 25, dir.path, {}, env)) << s.error;
    ASSERT_TRUE(vt_wait_for_text(s, tvx::title_prompt, wait_ms)) << vt_screen_text(s);
    ASSERT_TRUE(vt_wait_quiet(s, 200, wait_ms));
    const std::string screen = vt_screen_text(s);
    EXPECT_NE(screen.find("TroVex"), std::string::npos) << screen;
    EXPECT_NE(screen.find(tvx::title_credit), std::string::npos) << screen;
    EXPECT_EQ(s.attribute_requests, 0); // no picture, so nothing to ask
    EXPECT_FALSE(maps_picture_library(mapped(s)));
    int row = -1, col = -1;
    ASSERT_TRUE(vt_find_text(s, tvx::title_prompt, row, col));
    EXPECT_EQ(row, 23);
    ASSERT_TRUE(vt_press_enter(s));
    ASSERT_TRUE(vt_wait_for_text(s, "Filter Estimation Tools", wait_ms)) << vt_screen_text(s);
    EXPECT_EQ(vt_screen_text(s).find(tvx::title_prompt), std::string::npos);
}

} // namespace
