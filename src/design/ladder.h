// One designed ladder, element by element from the source to the load: the
// single description that the result tables, the printouts and the netlist
// statements are all written from.  Each filter class says how its elements
// are found; the writers say how each kind of element is written.
#pragma once

#include <vector>

namespace tvx {

// What an element is.
enum class Part { Capacitor, Inductor, SeriesLC, ParallelLC };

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

// The family of writers a ladder takes.
enum class LadderForm { Classic, NarrowBand, Elliptic };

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
};

struct Ladder {
    LadderForm form = LadderForm::Classic;
    int ftype = 0; // ResponseType
    std::vector<LadderElement> elements;
    int last_node = 0;      // the output port
    double stated_load = 0; // ohms: a load the design needs and the user did not enter; 0 for none
    double design_ohms = 0; // narrow band-pass: the filter's impedance as designed
    bool matched = false;   // narrow band-pass: matched to a lower impedance
    double inductor = 0;    // narrow band-pass: the one resonator inductance, henries
};

} // namespace tvx
