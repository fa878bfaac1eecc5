// What a two-terminal element of a ladder is: shared by the description of
// a designed ladder and the network read back from a netlist file.
#pragma once

namespace tvx {

enum class ElementKind { Capacitor, Inductor, SeriesLC, ParallelLC };

} // namespace tvx
