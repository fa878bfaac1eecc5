/*
 * Composes the result texts straight from the design state, converting each value as it is
 * written. element_texts collects one text per position, and printed_table sets those same texts
 * under a headline, so the wording of a row is decided in element_text alone. The state must
 * already hold its scaled element values.
 */
#include "ladder/result_text.h"

#include "numeric/fixed_format.h"

namespace tvx {

namespace {

// Farads to picofarads: 2.2e-11 F is written as 22.000.
std::string pf(double farads)
{
    return fixed_format(farads * 1e12, 4, 3);
}

std::string nh(double henries)
{
    return fixed_format(henries * 1e9, 4, 3);
}

std::string element_text(const DesignState& ds, int i)
{
    const bool shunt = i % 2 == 1;
    // e is the element scaled from the prototype and p its resonating partner. In a band-pass
    // ladder e is the capacitor of a shunt position and the inductor of a series one; in a
    // band-reject ladder it is the other way round.
    const double e = ds.elem[i];
    const double p = ds.elem2[i];
    switch (ds.ftype) {
    case LowPass:
        return shunt ? pf(e) + " pF par" : nh(e) + " nH ser";
    case HighPass:
        return shunt ? nh(e) + " nH par" : pf(e) + " pF ser";
    case BandPass:
        return shunt ? pf(e) + " pf in a PLC with " + nh(p) + " nH  par"
                     : nh(e) + " nH in a SLC with " + pf(p) + " pF ser";
    case BandReject:
        return shunt ? nh(e) + " nH in a SLC with " + pf(p) + " pF par"
                     : pf(e) + " pF in a PLC with " + nh(p) + " nH ser ";
    default:
        return {};
    }
}

const char* type_text(int ftype)
{
    switch (ftype) {
    case LowPass: return "LP";
    case HighPass: return "HP";
    case BandPass: return "BP";
    case BandReject: return "BR";
    case NarrowBP: return "NBP";
    // An unknown type gives an empty text, not a null pointer, because the caller appends the
    // result to a string.
    default: return "";
    }
}

} // namespace

std::vector<std::string> element_texts(const DesignState& ds)
{
    std::vector<std::string> out;
    for (int i = 1; i <= ds.poles; ++i) {
        out.push_back(element_text(ds, i));
    }
    return out;
}

std::string load_line(const DesignState& ds)
{
    // A ratio of 0.5 on a 50 ohm source reads " Load r = 25.00ohms", with no blank before the
    // unit.
    return " Load r = " + fixed_format(ds.rload_ratio * ds.zsrc, 4, 2) + "ohms";
}

std::vector<std::string> printed_table(const DesignState& ds)
{
    std::string headline;
    std::string indent(6, ' ');
    switch (ds.ftype) {
    case LowPass: headline = "    Lowpass Filter values are:"; break;
    case HighPass: headline = "    Hipass Filter values are:"; break;
    case BandPass: headline = "    Bandpass Filter values are:"; break;
    case BandReject:
        headline = "    Bandstop Filter values are:";
        indent = std::string(5, ' ');
        break;
    // An unsupported type prints nothing, not even the three empty lines.
    default: return {};
    }
    std::vector<std::string> out{headline};
    for (const std::string& text : element_texts(ds)) {
        out.push_back(indent + text);
    }
    out.insert(out.end(), 3, std::string());
    return out;
}

std::array<std::string, 2> designed_filter_text(int ftype, int poles, double ripple,
                                                bool ripple_bw, double zsrc, double freq)
{
    std::array<std::string, 2> rows;
    // The first literal is made a std::string because two character pointers cannot be added. The
    // frequency arrives in Hz, so 1.45e8 is shown as 145.00 MHz.
    rows[0] = std::string("   Type: ") + type_text(ftype) + "  Poles: " + int_text(poles) +
              "  Ripple: " + fixed_format(ripple, 1, 2) + "  Zsrc " + fixed_format(zsrc, 3, 2) +
              " Fo " + fixed_format(freq / 1e6, 3, 2) + " MHz";
    // ripple_bw matters only when there is ripple; without it the flag is ignored.
    if (ripple > 0) {
        rows[1] = std::string("   BW design (ripple or 3 dB): ") + (ripple_bw ? "ripple" : "3 dB");
    } else {
        rows[1] = " ";
    }
    return rows;
}

} // namespace tvx
