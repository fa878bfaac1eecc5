// The names a parts list, a schematic and a tolerance give the parts of a
// network: counted per kind in ladder order from port 1 (C1, L1, C2, ...),
// and where each element sits in the ladder.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"

namespace tvx {

enum class LadderPosition {
    Shunt,  // from a node to ground
    Series, // between two nodes of the ladder
    Trap,   // an LC resonator that blocks at its resonance: a parallel LC in
            // series, or a series LC in shunt
};

const char* position_name(LadderPosition p); // "shunt", "series", "trap"

struct ElementRefs {
    std::string c; // "C3"; "" when the element has no capacitor
    std::string l; // "L2"; "" when the element has no inductor
    LadderPosition position = LadderPosition::Shunt;
};

// The elements' indexes in ladder order: by how far (in elements) the
// element's nodes lie from port 1, the nearer node first, then the order of
// the file.  Every netlist the program writes is already in this order.
std::vector<int> ladder_order(const Network& net);

// One entry per element of net.elements (in the file's order), numbered in
// ladder order: capacitors and inductors each counted from 1.
std::vector<ElementRefs> designators(const Network& net);

} // namespace tvx
