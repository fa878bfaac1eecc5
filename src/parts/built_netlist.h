// The network as it is built, written as a Touchstone .CKT netlist that
// check, spice and the converters read: a parallel pair as two statements
// between the same nodes, a series pair through a node of its own, the
// nodes numbered from port 1 in ladder order (port 2 last, as DEF2P names
// it), and the header and trailer of the design's own file.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"
#include "parts/parts_list.h"

namespace tvx {

// exact: the network as read (its type, Fo, ripple, stated load, the Q a
// PLCQ states); parts: how each L and C is built (a part missing from it is
// written at its exact value); notes: comment lines after the type line
// (each gets "!  " before it).  The lines end with no line end: the file
// writer adds CR LF.
std::vector<std::string> built_netlist_lines(const Network& exact, const std::vector<BuiltPart>& parts,
                                             const std::vector<std::string>& notes);

} // namespace tvx
