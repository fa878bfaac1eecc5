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

// Every value of the ladder in the unit and with the fewest decimals it is
// written with anywhere: the screen rows, the printout and the netlist (the
// values its class listed, and the stated load).
std::vector<WrittenValue> written_values(const Ladder& d);

// Whether one value's text is a finite number other than zero, of the
// value's sign and (but for the whole-number Q figures, which keep to the
// netlist reader's Q limits instead) within 1 % of the value.  However large,
// an element value written in full survives.
bool survives_text(const WrittenValue& v);

// Whether every written value of the ladder survives its text; a ladder
// without elements does not.
bool ladder_writable(const Ladder& d);

} // namespace tvx
