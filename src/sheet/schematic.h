// The schematic of a ladder as an SVG picture: port 1 on the left with the
// source and its resistance, the arms of the ladder with the usual symbols,
// the load resistance at port 2, and beside every part its designator and
// value.  Each netlist statement is one <g class="part"> group naming its
// designators and nodes.
#pragma once

#include <string>
#include <vector>

#include "analysis/network.h"
#include "parts/designators.h"
#include "sheet/ladder_shape.h"

namespace tvx {

struct SchematicLabels {
    std::vector<std::vector<std::string>> lines; // per element of the network: its label lines
};

// "L1 1.592 µH", "C1 318.3 pF": one line per part of each element, with
// its exact value.
SchematicLabels exact_labels(const Network& net, const std::vector<ElementRefs>& refs);

struct SchematicPicture {
    std::vector<std::string> lines; // the <svg> element, no line ends
    double width = 0;               // of the drawing, px
    double height = 0;
};

// shape must be ladder_shape(net) and ok.  source_ohms and load_ohms are
// drawn at the ports.
SchematicPicture schematic_svg(const Network& net, const LadderShape& shape,
                               const std::vector<ElementRefs>& refs, const SchematicLabels& labels,
                               double source_ohms, double load_ohms);

// The picture as a file of its own: an XML declaration, then the picture.
std::vector<std::string> schematic_file(const SchematicPicture& p);

// The width in px that a line of the labels' font takes at most.
double label_width(const std::string& text);

} // namespace tvx
