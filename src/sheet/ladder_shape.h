// A network seen as a ladder from port 1 to port 2: the nodes of its main
// line, an arm to ground at each of them, and an arm between each two.  An
// arm is one element or elements in series and in parallel (a fitted pair,
// a resonator made of two statements); a bridge or a mesh is no ladder.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"

namespace tvx {

struct Arm {
    enum class Kind { Part, Series, Parallel };
    Kind kind = Kind::Part;
    int element = -1;         // Part: the index in net.elements
    std::vector<Arm> members; // Series: from the arm's first end to its second; Parallel: side by side
};

struct LadderShape {
    bool ok = false;
    std::string message;         // why not, when not ok
    std::vector<int> nodes;      // the main line, port 1 first, port 2 last
    std::vector<Arm> shunt;      // per node: its arm to ground (no members and element -1: none)
    std::vector<bool> has_shunt; // per node
    std::vector<Arm> series;     // series[i] joins nodes[i] to nodes[i + 1]
};

// The ladder of net, or ok false with "not a ladder: no schematic".
LadderShape ladder_shape(const Network& net);

// The elements of an arm, in drawing order.
void arm_elements(const Arm& a, std::vector<int>& out);

} // namespace tvx
