// Whether a designed ladder survives its own texts.  The result screens,
// the printouts and the netlist write each value with a few decimals; a
// design is offered only when every one of those texts stands for its
// value.  Plain computation: the flows ask it before their table.
#pragma once

#include <vector>

#include "design/ladder.h"

namespace tvx {

// What a flow shows in place of the table of a design that fails the check.
inline constexpr const char* cannot_compute_text = " This design cannot be computed.";

// What a written value is, which decides the limits its text must meet.
enum class ValueKind {
    Picofarads,  // read back within 1 %, and 1e-6 pF to 1 F as the netlist reader takes it
    Nanohenries, // read back within 1 %, and 1e-6 nH to 1000 H
    Figure,      // ohms or MHz shown beside the elements: read back within 1 %
    Quality,     // a whole-number Q: 0.001 to 1e12 as the netlist reader takes it
    QualityMHz,  // the whole MHz where a Q holds: 1 Hz to 1e15 Hz
};

struct WrittenValue {
    double value = 0; // in the unit of its text (pF, nH, ohms, MHz)
    int decimals = 0;
    ValueKind kind = ValueKind::Figure;
};

// Every value of the ladder in the unit and with the fewest decimals it is
// written with anywhere: the screen rows, the printout and the netlist.
std::vector<WrittenValue> written_values(const Ladder& d);

// Whether one value's text is a finite number other than zero, of the
// value's sign, within its kind's limits and (but for the whole-number Q
// figures) within 1 % of the value.
bool survives_text(const WrittenValue& v);

// Whether every written value of the ladder survives its text; a ladder
// without elements does not.
bool ladder_writable(const Ladder& d);

} // namespace tvx
