// The graphics title screen on the canvas (not the terminal): its layout
// values, the pixels that prove the drawing, a reference picture, the
// registration of the linked-in drivers and fonts, and how a failed start
// ends the program.
#include "shell/title_screen.h"

#include "platform/failure.h"
#include "support/png_image.h"
#include "support/scripted.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tvx;
using namespace platform;

namespace {

constexpr int light_blue = 9, yellow = 14, white = 15;

// Whether any pixel within d of (x, y) shows the colour.
bool near_colour(const Canvas& c, int x, int y, int d, int colour)
{
    for (int yy = y - d; yy <= y + d; ++yy)
        for (int xx = x - d; xx <= x + d; ++xx)
            if (shown_colour(c, xx, yy) == colour)
                return true;
    return false;
}

// A graphics layer with everything linked in registered, as at start-up.
struct TitleFixture {
    ScriptedScreen s;
    Graphics g;
    TitleFixture()
    {
        std::string message;
        EXPECT_EQ(register_linked_graphics(g, linked_drivers(), linked_fonts(), message), 0) << message;
    }
    // Starts the named driver's mode and draws the title on it.
    void draw(const char* driver_name, int mode)
    {
        int driver = 0;
        for (std::size_t i = 0; i < g.drivers.size(); ++i)
            if (g.drivers[i].name == driver_name)
                driver = static_cast<int>(i) + 1;
        init_graph(g, s.con, driver, mode, "");
        ASSERT_EQ(graph_result(g), gr_ok);
        draw_title(g);
    }
    int at(int x, int y) const { return shown_colour(g.canvas, x, y); }
    bool near(int x, int y, int d, int colour) const { return near_colour(g.canvas, x, y, d, colour); }
};

} // namespace

TEST(TitleGeometry, VgaValues)
{
    const TitleGeometry g = title_geometry(639, 479);
    EXPECT_EQ(g.cx, 319);
    EXPECT_EQ(g.cy, 239);
    EXPECT_EQ(g.r, 23);
    EXPECT_EQ(g.dx, 159);
    EXPECT_EQ(g.h, 79);
    EXPECT_EQ(g.r3, 8);
    EXPECT_EQ(g.y, 264);
    EXPECT_EQ(g.t, 214);
    EXPECT_EQ(g.x1, 135);
    EXPECT_EQ(g.x2, 294);
    EXPECT_EQ(g.x3, 453);
    EXPECT_EQ(g.m1, 215);
    EXPECT_EQ(g.m2, 374);
}

// Through the routine itself, as start-up runs it: detection picks the VGA
// mode, the picture is shown, one key (the whole extended key) is used up,
// and the text screen is back afterwards.
TEST(TitleScreen, DrawsTheLadderAndTitleAndTakesOneWholeKey)
{
    TitleFixture f;
    add_key(f.s.keys, key_down());
    add_keys(f.s.keys, "x");
    std::string message;
    ASSERT_EQ(title_screen(f.s.ui, f.g, message), 0) << message;
    EXPECT_EQ(f.s.keys.keys_read, 1);
    ASSERT_EQ(f.s.keys.keys.size(), 1u); // the "x" is left for the task loop
    EXPECT_EQ(f.s.con.pending_scan, -1); // and nothing of the Down key
    EXPECT_GE(f.s.keys.graphics_presents, 1);
    EXPECT_EQ(f.s.keys.canvas, nullptr); // graphics closed
    EXPECT_FALSE(f.g.active);

    const Canvas& c = f.s.keys.last_picture;
    ASSERT_EQ(c.width, 640);
    ASSERT_EQ(c.height, 480);
    auto at = [&](int x, int y) { return shown_colour(c, x, y); };
    const TitleGeometry tg = title_geometry(639, 479);
    for (const int x : {tg.x1, tg.x2, tg.x3}) {
        SCOPED_TRACE("capacitor at " + std::to_string(x));
        // Straight plate ends, the leads, the curved plate's extreme points.
        EXPECT_EQ(at(x - 13, tg.y - 30), white);
        EXPECT_EQ(at(x + 13, tg.y - 30), white);
        EXPECT_EQ(at(x - 14, tg.y - 30), light_blue);
        EXPECT_EQ(at(x, tg.y - 22), white);
        EXPECT_EQ(at(x, tg.y - 26), light_blue); // between the plates
        EXPECT_EQ(at(x, tg.t), white);
        EXPECT_EQ(at(x, tg.y - tg.r), white);    // top of the arc at 90 degrees
        EXPECT_EQ(at(x + 12, tg.y - 20), white); // 60 degrees
        EXPECT_EQ(at(x - 12, tg.y - 20), white); // 120 degrees
        EXPECT_EQ(at(x, tg.y - tg.r - 1), light_blue);
    }
    // The ground line, end to end and no further.
    EXPECT_EQ(at(tg.x1, tg.y), white);
    EXPECT_EQ(at(tg.x3, tg.y), white);
    EXPECT_EQ(at((tg.x1 + tg.x3) / 2, tg.y), white);
    EXPECT_EQ(at(tg.x1 - 1, tg.y), light_blue);
    EXPECT_EQ(at(tg.x3 + 1, tg.y), light_blue);
    for (const int m : {tg.m1, tg.m2}) {
        SCOPED_TRACE("inductor at " + std::to_string(m));
        for (int k = -2; k <= 2; ++k) {
            EXPECT_EQ(at(m + 15 * k, tg.t - tg.r3), white); // top of each turn
            EXPECT_EQ(at(m + 15 * k, tg.t - tg.r3 - 1), light_blue);
        }
        EXPECT_EQ(at(m - 2 * 15 - tg.r3, tg.t), white); // first turn's start
        EXPECT_EQ(at(m + 2 * 15 + tg.r3, tg.t), white); // last turn's end
        EXPECT_EQ(at(m - tg.h, tg.t), white);           // leads
        EXPECT_EQ(at(m - tg.h / 2, tg.t), white);
        EXPECT_EQ(at(m + tg.h, tg.t), white);
        EXPECT_EQ(at(m, tg.t + 1), light_blue); // turns open below
    }
    // Input and output leads.
    EXPECT_EQ(at(tg.x3 + 50, tg.t), white);
    EXPECT_EQ(at(tg.x1 - 50, tg.t), white);
    EXPECT_EQ(at(tg.x1 - 51, tg.t), light_blue);
    // The yellow title at the top left, nowhere else yellow.
    int yellow_pixels = 0, yellow_below = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (at(x, y) == yellow)
                ++(y < 120 ? yellow_pixels : yellow_below);
    EXPECT_GT(yellow_pixels, 500);
    EXPECT_EQ(yellow_below, 0);
    EXPECT_TRUE(near_colour(c, 58, 14, 8, yellow)); // the T's bar, just right of and below (50, 0)
    EXPECT_EQ(at(0, 0), light_blue);
    EXPECT_EQ(at(639, 479), light_blue);
    EXPECT_EQ(at(49, 5), light_blue);
    // The credit and the prompt, white, at their pixel positions.
    EXPECT_TRUE(near_colour(c, 110, 415, 10, white));
    EXPECT_TRUE(near_colour(c, 205, 458, 5, white));
    ASSERT_EQ(c.texts.size(), 3u);
    EXPECT_EQ(c.texts[0].text, title_name);
    EXPECT_EQ(c.texts[1].text, title_credit);
    EXPECT_EQ(c.texts[1].x0, 100);
    EXPECT_EQ(c.texts[1].y0, 400);
    EXPECT_EQ(c.texts[2].text, title_prompt);
    EXPECT_EQ(c.texts[2].x0, 200);
    EXPECT_EQ(c.texts[2].y0, 450);
}

// Smaller screens: the ladder scaled to the screen, the title at its fixed
// place; the credit and the prompt fall off the bottom.
TEST(TitleScreen, SmallerScreensStillShowTheLadderAndTitle)
{
    struct Mode {
        const char* driver;
        int mode, width, height;
    };
    for (const Mode m : {Mode{"CGA", 1, 640, 200}, Mode{"Herc", 0, 720, 348}}) {
        SCOPED_TRACE(m.driver);
        TitleFixture f;
        f.draw(m.driver, m.mode);
        ASSERT_EQ(get_max_x(f.g), m.width - 1);
        ASSERT_EQ(get_max_y(f.g), m.height - 1);
        const TitleGeometry tg = title_geometry(m.width - 1, m.height - 1);
        for (const int x : {tg.x1, tg.x2, tg.x3}) {
            EXPECT_EQ(f.at(x - 13, tg.y - 30), white);
            EXPECT_EQ(f.at(x, tg.t), white);
            EXPECT_TRUE(f.near(x, tg.y - static_cast<int>(tg.r * f.g.aspect), 1, white));
        }
        EXPECT_EQ(f.at(tg.x1, tg.y), white);
        EXPECT_EQ(f.at(tg.x3, tg.y), white);
        EXPECT_EQ(f.at(tg.x1 - 50, tg.t), white);
        EXPECT_TRUE(f.near(58, 14, 8, yellow));
        EXPECT_EQ(f.at(0, m.height - 1), light_blue);
    }
}

// The drawing compared with a picture looked at once: a changed drawing
// fails here and leaves the new picture next to the test's output to look at.
TEST(TitleScreen, MatchesTheReferencePicture)
{
    TitleFixture f;
    f.draw("EGA/VGA", 2);
    const RgbImage drawn = canvas_image(f.g.canvas);
    const std::string reference = std::string(FIXTURE_DIR) + "/title_640x480.png";
    const std::string fresh = std::string(TEST_OUTPUT_DIR) + "/title_640x480.png";
    std::string error;
    ASSERT_TRUE(write_png(fresh, drawn, error)) << error;
    RgbImage want;
    ASSERT_TRUE(read_png(reference, want, error)) << error << "\nthe drawing is in " << fresh;
    ASSERT_EQ(want.width, drawn.width);
    ASSERT_EQ(want.height, drawn.height);
    int differ = 0;
    for (std::size_t i = 0; i < want.pixels.size(); ++i)
        differ += want.pixels[i] != drawn.pixels[i];
    EXPECT_EQ(differ, 0) << "pixels differ from " << reference << "; the new drawing is " << fresh;
}

TEST(Registration, LinkedDriversAndFontsInOrder)
{
    Graphics g;
    std::string message;
    ASSERT_EQ(register_linked_graphics(g, linked_drivers(), linked_fonts(), message), 0) << message;
    EXPECT_EQ(message, "");
    ASSERT_EQ(g.drivers.size(), 5u);
    const char* drivers[] = {"CGA", "EGA/VGA", "Herc", "AT&T", "PC 3270"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(g.drivers[i].name, drivers[i]);
    ASSERT_EQ(g.fonts.size(), 4u);
    const char* fonts[] = {"Gothic", "SansSerif", "Small", "Triplex"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(g.fonts[i].name, fonts[i]);
        EXPECT_EQ(font_number(g, fonts[i]), static_cast<int>(i) + 1);
    }
    // On a terminal detection takes EGA/VGA at 640x480.
    int driver = detect, mode = 0;
    detect_graph(g, driver, mode);
    EXPECT_EQ(driver, 2);
    EXPECT_EQ(g.drivers[1].modes[static_cast<std::size_t>(mode)].width, 640);
    EXPECT_EQ(g.drivers[1].modes[static_cast<std::size_t>(mode)].height, 480);
}

// A damaged linked-in copy ends start-up with its message and status 1, and
// nothing after it is registered.
TEST(Registration, DamagedCopyEndsWithItsMessageAndStatusOne)
{
    std::vector<LinkedFont> fonts = linked_fonts();
    const std::string damaged = std::string(fonts[3].data.substr(0, fonts[3].data.size() / 2)) + "garbage\n";
    fonts[3].data = damaged;
    {
        Graphics g;
        std::string message;
        EXPECT_EQ(register_linked_graphics(g, linked_drivers(), fonts, message), exit_graphics_failure);
        EXPECT_EQ(message, "\nTriplex Font Invalid font file\n");
        EXPECT_EQ(g.fonts.size(), 3u);
    }
    std::vector<LinkedDriver> drivers = linked_drivers();
    drivers[2].modes.clear();
    {
        Graphics g;
        std::string message;
        EXPECT_EQ(register_linked_graphics(g, drivers, linked_fonts(), message), exit_graphics_failure);
        EXPECT_EQ(message, "\nHerc : Invalid device driver\n");
        EXPECT_EQ(g.drivers.size(), 2u);
        EXPECT_TRUE(g.fonts.empty());
    }
}

// Graphics that cannot start end the program before the task loop, with the
// halt line; no key is read and the text screen is untouched.
TEST(TitleScreen, GraphicsThatCannotStartEndWithTheHaltLine)
{
    struct Case {
        const char* name;
        bool registered, display;
        const char* message;
    };
    const Case cases[] = {
        {"no picture on this display", true, false,
         ">>Halted on graphics error:This terminal cannot show the graphics screen\n"},
        {"no driver to detect", false, true, ">>Halted on graphics error:Graphics hardware not detected\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TitleFixture f;
        if (!k.registered)
            f.g.drivers.clear();
        f.s.keys.graphics_available = k.display;
        add_keys(f.s.keys, "x");
        std::string message;
        EXPECT_EQ(title_screen(f.s.ui, f.g, message), exit_graphics_failure);
        EXPECT_EQ(message, k.message);
        EXPECT_EQ(f.s.keys.keys_read, 0);
        EXPECT_EQ(f.s.keys.graphics_presents, 0);
        EXPECT_FALSE(f.g.active);
    }
}
