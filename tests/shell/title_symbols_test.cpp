// The title picture as terminal symbols, rendered by libvterm from the bytes
// the picture layer makes: the frame's size against the least bytes that
// could set the same cells.

#ifdef TROVEX_HAVE_VTERM

#include "support/title_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace platform;

namespace {

// The frame comes within 1.3 times the least bytes that set its cells, and
// a run of equal cells costs one colour change: no reset at each row's
// end, no reverse-video blank at its start, each colour in its shortest
// code.
TEST(TitleSymbols, FrameWithinAThirdOfTheLeastBytes)
{
    TitleCanvas title;
    for (const SymbolCase& k : symbol_cases) {
        SCOPED_TRACE(k.name);
        vt::VtSession screen;
        const FrameFigures f = title_frame_figures(title, k, screen);
        ASSERT_GT(f.bytes, 0u);
        std::printf("[ figures  ] %s: frame %zu bytes, least %zu (%.2fx), %zu colour changes for %zu pen "
                    "changes\n",
                    k.name, f.bytes, f.least, static_cast<double>(f.bytes) / static_cast<double>(f.least),
                    f.colour_changes, f.pen_changes);
        EXPECT_LE(f.bytes * 10, f.least * 13);
        // The changes, the reset before the clear and the one at the end.
        EXPECT_LE(f.colour_changes, f.pen_changes + 2);
    }
}

} // namespace

#endif // TROVEX_HAVE_VTERM
