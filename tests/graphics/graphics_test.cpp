// The graphics layer: stroked fonts from .jhf text, starting graphics and its
// error codes, and the drawing primitives on the canvas.
#include "graphics/graphics.h"
#include "platform/scripted_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using namespace platform;

// A started layer with everything linked in, on a scripted display.
struct Started {
    ScriptedBackend backend;
    Console con;
    Graphics g;
    explicit Started(const char* driver_name = "EGA/VGA", int mode = -1)
    {
        con.backend = &backend;
        for (const LinkedDriver& d : linked_drivers())
            register_driver(g, d);
        for (const LinkedFont& f : linked_fonts())
            register_font(g, f);
        int driver = 0;
        for (std::size_t i = 0; i < g.drivers.size(); ++i)
            if (g.drivers[i].name == driver_name)
                driver = static_cast<int>(i) + 1;
        if (mode < 0)
            mode = static_cast<int>(g.drivers[static_cast<std::size_t>(driver - 1)].modes.size()) - 1;
        init_graph(g, con, driver, mode, "");
        EXPECT_EQ(graph_result(g), gr_ok);
        set_bk_color(g, 1);
    }
    int at(int x, int y) const { return shown_colour(g.canvas, x, y); }
    // The rows and columns where anything is drawn.
    void ink_box(int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = y0 = 1 << 20;
        x1 = y1 = -1;
        for (int y = 0; y < g.canvas.height; ++y)
            for (int x = 0; x < g.canvas.width; ++x)
                if (g.canvas.pixels[static_cast<std::size_t>(y * g.canvas.width + x)] != 0) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
    }
};

TEST(StrokeFonts, EveryLinkedFontParses)
{
    ASSERT_EQ(linked_fonts().size(), 4u);
    for (const LinkedFont& f : linked_fonts()) {
        SCOPED_TRACE(std::string(f.name));
        StrokeFont font;
        ASSERT_TRUE(parse_jhf(f.data, font));
        EXPECT_GE(font.glyphs.size(), 95u);
        EXPECT_TRUE(glyph_for(font, ' ').strokes.empty());
        EXPECT_FALSE(glyph_for(font, 'A').strokes.empty());
        EXPECT_GT(glyph_for(font, 'W').right - glyph_for(font, 'W').left,
                  glyph_for(font, 'i').right - glyph_for(font, 'i').left);
        EXPECT_LT(font.top, 0);
        EXPECT_GT(font.bottom, 0);
    }
}

// A font of the 95 printable characters, each glyph "I" with its pairs.
std::string font_text(const std::string& glyph_line)
{
    std::string text;
    for (int c = 32; c <= 126; ++c)
        text += glyph_line + "\n";
    return text;
}

TEST(StrokeFonts, GlyphLinesAndDamage)
{
    // The edges, a vertical stroke, a pen lift, a dot: 5 pairs.
    const std::string good = "12345  5JZRFR[ RRR";
    StrokeFont f;
    ASSERT_TRUE(parse_jhf(font_text(good), f));
    const Glyph& g = glyph_for(f, 'A');
    EXPECT_EQ(g.left, -8);
    EXPECT_EQ(g.right, 8);
    ASSERT_EQ(g.strokes.size(), 2u);
    ASSERT_EQ(g.strokes[0].size(), 2u);
    EXPECT_EQ(g.strokes[0][0].y, -12);
    EXPECT_EQ(g.strokes[0][1].y, 9);
    EXPECT_EQ(f.top, -12);
    EXPECT_EQ(f.bottom, 9);
    // A glyph may go on over the next line, and CR LF line ends are fine.
    StrokeFont wrapped;
    std::string text = font_text(good);
    text.replace(0, good.size(), "12345  5JZRFR[\r\n RRR");
    ASSERT_TRUE(parse_jhf(text, wrapped));
    EXPECT_EQ(glyph_for(wrapped, ' ').strokes.size(), 2u);

    struct Damage {
        const char* name;
        std::string text;
    };
    const Damage damaged[] = {
        {"count larger than its pairs", font_text("12345  6JZRFR[ RRR")},
        {"count smaller than its pairs", font_text("12345  4JZRFR[ RRR")},
        {"count not a number", font_text("12345  xJZRFR[ RRR")},
        {"no count at all", font_text("12345")},
        {"control byte", font_text("12345  5JZRF\x01[ RRR")},
        {"left edge right of the right", font_text("12345  5ZJRFR[ RRR")},
        {"glyphs missing", font_text(good).substr(0, 40 * (good.size() + 1))},
        {"no strokes anywhere", font_text("12345  1JZ")},
        {"empty", ""},
    };
    for (const Damage& d : damaged) {
        SCOPED_TRACE(d.name);
        StrokeFont untouched;
        untouched.name = "kept";
        EXPECT_FALSE(parse_jhf(d.text, untouched));
        EXPECT_EQ(untouched.name, "kept");
        EXPECT_TRUE(untouched.glyphs.empty());
        Graphics gr;
        EXPECT_EQ(register_font(gr, LinkedFont{"Bad", d.text}), gr_invalid_font);
        EXPECT_EQ(graph_result(gr), gr_invalid_font);
        EXPECT_EQ(graph_result(gr), gr_ok); // reading the result resets it
        EXPECT_TRUE(gr.fonts.empty());
    }
}

TEST(GraphicsStart, ErrorsAreLeftInTheDriverVariable)
{
    ScriptedBackend backend;
    Console con;
    con.backend = &backend;
    Graphics g;
    int driver = detect, mode = 0;
    init_graph(g, con, driver, mode, "");
    EXPECT_EQ(driver, gr_not_detected); // nothing registered
    EXPECT_EQ(graph_result(g), gr_not_detected);
    for (const LinkedDriver& d : linked_drivers())
        register_driver(g, d);
    driver = 9;
    init_graph(g, con, driver, mode, "");
    EXPECT_EQ(driver, gr_invalid_driver);
    driver = 3;
    mode = 1; // Herc has one mode
    init_graph(g, con, driver, mode, "");
    EXPECT_EQ(driver, gr_invalid_mode);
    EXPECT_EQ(graph_result(g), gr_invalid_mode);
    EXPECT_FALSE(g.active);
    EXPECT_EQ(backend.canvas, nullptr);
    EXPECT_EQ(graph_error_msg(gr_invalid_mode), "Invalid graphics mode for the selected driver");
    EXPECT_EQ(graph_error_msg(-99), "Graphics error (-99)");

    driver = detect;
    init_graph(g, con, driver, mode, "");
    ASSERT_EQ(graph_result(g), gr_ok);
    EXPECT_EQ(driver, 2);
    EXPECT_EQ(get_max_x(g), 639);
    EXPECT_EQ(get_max_y(g), 479);
    EXPECT_EQ(backend.canvas, &g.canvas);
    close_graph(g);
    EXPECT_EQ(backend.canvas, nullptr);
    EXPECT_TRUE(g.canvas.pixels.empty());
}

TEST(GraphicsDrawing, LinesIncludeBothEndsAndClip)
{
    Started s;
    set_color(s.g, 14);
    line(s.g, 10, 10, 20, 15);
    EXPECT_EQ(s.at(10, 10), 14);
    EXPECT_EQ(s.at(20, 15), 14);
    EXPECT_EQ(s.at(21, 15), 1);
    EXPECT_EQ(s.at(9, 10), 1);
    const unsigned before = s.g.canvas.version;
    line(s.g, -100, 479, 800, 479); // partly off the canvas
    EXPECT_EQ(s.at(0, 479), 14);
    EXPECT_EQ(s.at(639, 479), 14);
    EXPECT_GT(s.g.canvas.version, before);
    set_color(s.g, 0); // colour 0 draws the background
    line(s.g, 10, 10, 20, 15);
    EXPECT_EQ(s.g.canvas.pixels[10 * 640 + 10], 0);
}

TEST(GraphicsDrawing, ArcsTurnCounterClockwiseAndKeepRoundOnEveryScreen)
{
    for (const char* driver : {"EGA/VGA", "CGA"}) {
        SCOPED_TRACE(driver);
        Started s(driver);
        set_color(s.g, 15);
        arc(s.g, 300, 100, 0, 90, 40); // the upper right quarter
        const int ry = static_cast<int>(std::lround(40 * s.g.aspect));
        EXPECT_EQ(s.at(340, 100), 15);
        EXPECT_EQ(s.at(300, 100 - ry), 15);
        EXPECT_EQ(s.at(260, 100), 1);
        EXPECT_EQ(s.at(300, 100 + ry), 1);
        int x0, y0, x1, y1;
        s.ink_box(x0, y0, x1, y1);
        EXPECT_EQ(x0, 300);
        EXPECT_EQ(x1, 340);
        EXPECT_EQ(y0, 100 - ry);
        EXPECT_EQ(y1, 100);
    }
}

TEST(GraphicsText, JustificationDirectionAndSize)
{
    Started s;
    set_color(s.g, 14);
    set_text_style(s.g, font_number(s.g, "Triplex"), TextDirection::horizontal, 4);
    const int w = text_width(s.g, "Hi"), h = text_height(s.g);
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    set_user_char_size(s.g, 2, 1, 3, 1);
    EXPECT_EQ(text_width(s.g, "Hi"), 2 * w);
    EXPECT_EQ(text_height(s.g), 3 * h);
    set_text_style(s.g, font_number(s.g, "Triplex"), TextDirection::horizontal, 8);
    EXPECT_EQ(text_width(s.g, "Hi"), 2 * w);

    struct Case {
        HorizJustify hj;
        VertJustify vj;
        TextDirection dir;
        int x0, y0, x1, y1; // where the ink may lie, inclusive
    };
    set_text_style(s.g, font_number(s.g, "Triplex"), TextDirection::horizontal, 4);
    const Case cases[] = {
        {HorizJustify::left, VertJustify::top, TextDirection::horizontal, 300, 200, 300 + w, 200 + h},
        {HorizJustify::right, VertJustify::bottom, TextDirection::horizontal, 300 - w, 200 - h, 300, 200},
        {HorizJustify::centre, VertJustify::centre, TextDirection::horizontal, 300 - w / 2 - 1,
         200 - h / 2 - 1, 300 + w / 2 + 1, 200 + h / 2 + 1},
        // Vertical text reads upwards from the point, the letters' tops to the left.
        {HorizJustify::left, VertJustify::top, TextDirection::vertical, 300, 200 - w, 300 + h, 200},
    };
    for (const Case& c : cases) {
        Started t;
        set_color(t.g, 14);
        set_text_style(t.g, font_number(t.g, "Triplex"), c.dir, 4);
        set_text_justify(t.g, c.hj, c.vj);
        out_text_xy(t.g, 300, 200, "Hi");
        int x0, y0, x1, y1;
        t.ink_box(x0, y0, x1, y1);
        EXPECT_GE(x0, c.x0);
        EXPECT_LE(x1, c.x1);
        EXPECT_GE(y0, c.y0);
        EXPECT_LE(y1, c.y1);
        EXPECT_GT(x1 - x0, c.dir == TextDirection::horizontal ? w / 2 : h / 4);
        // The run kept for the display covers the ink.
        ASSERT_EQ(t.g.canvas.texts.size(), 1u);
        const TextRun& run = t.g.canvas.texts[0];
        EXPECT_EQ(run.text, "Hi");
        EXPECT_LE(run.x0, x0);
        EXPECT_GE(run.x1, x1);
        EXPECT_LE(run.y0, y0);
        EXPECT_GE(run.y1, y1);
    }
}

} // namespace
