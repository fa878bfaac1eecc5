/*
 * Turns a finished ladder into display text: rows and printout are copied as stored, while the
 * load and the summary figures are formatted here. The functions keep no state and can be called
 * in any order.
 */
#include "report/ladder_text.h"

#include "design/design_state.h"
#include "design/fixed_format.h"
#include "design/ladder_digits.h"

namespace tvx {

namespace {

// An unlisted type gives an empty text, so the summary row keeps its labels with nothing after
// "Type:".
const char* type_text(int ftype)
{
    switch (ftype) {
    case LowPass: return "LP";
    case HighPass: return "HP";
    case BandPass: return "BP";
    case BandReject: return "BR";
    case NarrowBP: return "NBP";
    default: return "";
    }
}

} // namespace

std::vector<std::string> element_rows(const Ladder& d)
{
    std::vector<std::string> out;
    for (const LadderElement& e : d.elements)
        out.push_back(e.row);
    return out;
}

std::string load_line(const Ladder& d)
{
    return " Load r = " + fixed_format(d.stated_load, 4, ladder_digits::ohms) + "ohms";
}

std::vector<std::string> printed_table(const Ladder& d)
{
    return d.printout;
}

std::array<std::string, 2> designed_filter_text(int ftype, int poles, double ripple, bool ripple_bw,
                                                double zsrc, double freq)
{
    std::array<std::string, 2> rows;
    // freq is in Hz and shown in MHz: 14200000 becomes 14.20.
    rows[0] = std::string("   Type: ") + type_text(ftype) + "  Poles: " + int_text(poles) +
              "  Ripple: " + fixed_format(ripple, 1, 2) + "  Zsrc " + fixed_format(zsrc, 3, 2) + " Fo " +
              fixed_format(freq / 1e6, 3, 2) + " MHz";
    if (ripple > 0) {
        rows[1] = std::string("   BW design (ripple or 3 dB): ") + (ripple_bw ? "ripple" : "3 dB");
    } else {
        // A blank, not an empty string, so the second row is never empty.
        rows[1] = " ";
    }
    return rows;
}

} // namespace tvx
