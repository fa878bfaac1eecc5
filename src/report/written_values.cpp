#include "report/written_values.h"

#include "design/design_state.h"
#include "design/fixed_format.h"
#include "design/ladder_digits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tvx {

namespace {

namespace digits = ladder_digits;

void add(std::vector<WrittenValue>& out, double value, int decimals, ValueKind kind)
{
    out.push_back(WrittenValue{value, decimals, kind});
}

bool has_capacitor(ElementKind p)
{
    return p != ElementKind::Inductor;
}

bool has_inductor(ElementKind p)
{
    return p != ElementKind::Capacitor;
}

void classic_values(std::vector<WrittenValue>& out, const LadderElement& e)
{
    if (has_capacitor(e.kind))
        add(out, e.c * 1e12, digits::classic, ValueKind::Picofarads);
    if (has_inductor(e.kind))
        add(out, e.l * 1e9, digits::classic, ValueKind::Nanohenries);
}

void elliptic_values(std::vector<WrittenValue>& out, const LadderElement& e)
{
    add(out, e.c * 1e12, digits::elliptic, ValueKind::Picofarads);
    if (e.role == Role::Trap) {
        add(out, e.l * 1e9, digits::elliptic, ValueKind::Nanohenries);
        add(out, e.zero_hz / 1e6, digits::elliptic_zero, ValueKind::Figure);
    }
}

void narrow_band_values(std::vector<WrittenValue>& out, const Ladder& d, const LadderElement& e)
{
    switch (e.role) {
    case Role::Coupling: add(out, e.c * 1e12, digits::coupling, ValueKind::Picofarads); break;
    case Role::Matching: add(out, e.c * 1e12, digits::resonator, ValueKind::Picofarads); break;
    case Role::Resonator:
        add(out, e.c * 1e12, digits::resonator, ValueKind::Picofarads);
        add(out, e.c_designed * 1e12, digits::resonator, ValueKind::Picofarads);
        add(out, e.l * 1e9, digits::inductor_file, ValueKind::Nanohenries);
        if (d.matched) {
            add(out, e.q_l, digits::q_figure, ValueKind::Quality);
            add(out, e.q_c, digits::q_figure, ValueKind::Quality);
            add(out, e.q_freq / 1e6, digits::q_figure, ValueKind::QualityMHz);
        }
        break;
    default: break;
    }
}

// The limits of the netlist reader, on the magnitude in SI units.
bool within_limits(double text_value, ValueKind kind)
{
    const double m = std::fabs(text_value);
    switch (kind) {
    case ValueKind::Picofarads: return m * 1e-12 >= 1e-18 && m * 1e-12 <= 1;
    case ValueKind::Nanohenries: return m * 1e-9 >= 1e-15 && m * 1e-9 <= 1e3;
    case ValueKind::Quality: return m >= 1e-3 && m <= 1e12;
    case ValueKind::QualityMHz: return m * 1e6 >= 1 && m * 1e6 <= 1e15;
    case ValueKind::Figure: return true;
    }
    return false;
}

} // namespace

std::vector<WrittenValue> written_values(const Ladder& d)
{
    std::vector<WrittenValue> out;
    for (const LadderElement& e : d.elements) {
        switch (d.form) {
        case LadderForm::Classic: classic_values(out, e); break;
        case LadderForm::Elliptic: elliptic_values(out, e); break;
        case LadderForm::NarrowBand: narrow_band_values(out, d, e); break;
        }
    }
    if (d.form == LadderForm::NarrowBand) {
        add(out, d.inductor * 1e9, std::min(digits::inductor_file, digits::inductor_paper),
            ValueKind::Nanohenries);
        add(out, d.design_ohms, digits::ohms, ValueKind::Figure);
    }
    if (d.stated_load > 0)
        add(out, d.stated_load, digits::ohms, ValueKind::Figure);
    return out;
}

bool survives_text(const WrittenValue& v)
{
    if (!std::isfinite(v.value))
        return false;
    const std::string text = fixed_format(v.value, 0, v.decimals);
    const double read = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(read) || read == 0 || std::signbit(read) != std::signbit(v.value))
        return false;
    const bool whole = v.kind == ValueKind::Quality || v.kind == ValueKind::QualityMHz;
    if (!whole && !(std::fabs(read - v.value) <= 0.01 * std::fabs(v.value)))
        return false;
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
