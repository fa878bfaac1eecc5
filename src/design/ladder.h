// One designed ladder, element by element from the source to the load: the
// single description that the result tables, the printouts and the netlist
// statements are all written from.  Each filter class says how its elements
// are found and leaves what it writes its own way as text in the
// description (each element's screen row and netlist statement, the
// printout); the writers put the texts out with what all ladders share.
#pragma once

#include <string>
#include <vector>

#include "design/element_kind.h"

namespace tvx {

// Where it sits: from a node to ground, or in the line between two nodes.
enum class Place { Shunt, Series };

// What it does in its design, which decides how the writers show it.
enum class Role {
    Position,  // a ladder position: LP/HP/BP/BR position i, elliptic capacitor B(i)
    Resonator, // narrow band-pass resonator i
    Coupling,  // narrow band-pass capacitor between resonators i and i + 1
    Matching,  // narrow band-pass series matching capacitor: i 1 source end, 2 load end
    Trap,      // elliptic trap i, resonant at its transmission zero
};

// The class that described the ladder.
enum class LadderForm { Classic, NarrowBand, Elliptic };

// What a written value is, which decides the limits its text must meet.
enum class ValueKind {
    Picofarads,  // read back within 1 %
    Nanohenries, // read back within 1 %
    Figure,      // ohms or MHz shown beside the elements: read back within 1 %
    Quality,     // a whole-number Q: 0.001 to 1e12 as the netlist reader takes it
    QualityMHz,  // the whole MHz where a Q holds: 1 Hz to 1e15 Hz
};

// A value as one of the ladder's texts writes it.
struct WrittenValue {
    double value = 0; // in the unit of its text (pF, nH, ohms, MHz)
    int decimals = 0;
    ValueKind kind = ValueKind::Figure;
};

struct LadderElement {
    Role role = Role::Position;
    ElementKind kind = ElementKind::Capacitor;
    Place place = Place::Shunt;
    int index = 0;
    int node1 = 0;            // shunt: its node; series: the node on the source side
    int node2 = 0;            // series: the node on the load side; 0 (ground) for shunt
    double c = 0;             // farads: the capacitor, or the capacitor of the LC
    double l = 0;             // henries: the inductor, or the inductor of the LC
    double c_designed = 0;    // narrow band-pass resonator: its capacitor before matching
    double q_l = 0;           // unloaded Q of the inductor, 0 for none stated
    double q_c = 0;           // unloaded Q of the capacitor, 0 for none stated
    double q_freq = 0;        // Hz: where the two Q values hold
    double zero_hz = 0;       // elliptic trap: its transmission zero
    bool second_half = false; // elliptic: an element after the middle capacitor
    std::string row;          // its row on the result screen, without the screen's indent
    std::string statement;    // its statement in the netlist
};

struct Ladder {
    LadderForm form = LadderForm::Classic;
    int ftype = 0; // ResponseType
    std::vector<LadderElement> elements;
    int last_node = 0;                 // the output port
    double stated_load = 0;            // ohms: a load the design needs and the user did not enter; 0 for none
    double design_ohms = 0;            // narrow band-pass: the filter's impedance as designed
    bool matched = false;              // narrow band-pass: matched to a lower impedance
    double inductor = 0;               // narrow band-pass: the one resonator inductance, henries
    std::vector<std::string> printout; // the printed table, line by line
    std::vector<std::string> comments; // netlist comment lines before the statements
    // Every value the texts above write, in the unit and with the fewest
    // decimals it is written with anywhere (the stated load aside).
    std::vector<WrittenValue> values;
};

} // namespace tvx
