#include "report/written_values.h"

#include "design/design_state.h"
#include "design/fixed_format.h"
#include "design/ladder_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tvx {

namespace {

// The Q figures the netlist reader takes: a Q and its frequency only
// above 0.  Element values have no limit here: a large value written in
// full reads back as itself.
bool within_limits(double text_value, ValueKind kind)
{
    switch (kind) {
    case ValueKind::Quality: return text_value >= 1e-3 && text_value <= 1e12;
    case ValueKind::QualityMHz: return text_value * 1e6 >= 1 && text_value * 1e6 <= 1e15;
    case ValueKind::Picofarads:
    case ValueKind::Nanohenries:
    case ValueKind::Figure: return true;
    }
    return false;
}

} // namespace

std::vector<WrittenValue> written_values(const Ladder& d)
{
    std::vector<WrittenValue> out = d.values;
    // The same test as in ladder_statements, so the load is checked exactly when the netlist
    // states it. As a Figure it has no unit limits.
    if (d.stated_load > 0)
        out.push_back(WrittenValue{d.stated_load, ladder_digits::ohms, ValueKind::Figure});
    return out;
}

bool survives_text(const WrittenValue& v)
{
    if (!std::isfinite(v.value))
        return false;
    const std::string text = fixed_format(v.value, 0, v.decimals);
    const double read = std::strtod(text.c_str(), nullptr);
    // Small values can vanish in the text: 0.004 with 2 decimals reads back as 0.
    if (!std::isfinite(read) || read == 0 || std::signbit(read) != std::signbit(v.value))
        return false;
    const bool whole = v.kind == ValueKind::Quality || v.kind == ValueKind::QualityMHz;
    // With 2 decimals 0.333 passes as 0.33 (0.9 % off), but 0.146 fails as 0.15 (2.7 % off). Q
    // figures are exempt because rounding to a whole number may move them further: 12.4 to 12 is 3
    // %.
    if (!whole && !(std::fabs(read - v.value) <= 0.01 * std::fabs(v.value)))
        return false;
    // The limits apply to the number read back, since that is what a netlist reader will see.
    return within_limits(read, v.kind);
}

bool ladder_writable(const Ladder& d)
{
    if (d.elements.empty())
        return false;
    const std::vector<WrittenValue> values = written_values(d);
    return std::all_of(values.begin(), values.end(), survives_text);
}

} // namespace tvx
