// A two-port network of lumped L and C elements as read from a netlist
// file, in SI units (farads, henries, hertz), with what the file says about
// the design it came from.
#pragma once

#include <string>
#include <vector>

#include "design/element_kind.h"

namespace tvx {

// One inductor or capacitor.  A stated Q becomes a series resistance that
// gives that Q at q_hz and stays the same over the whole sweep.
struct Reactance {
    double value = 0; // farads or henries
    double q = 0;     // 0: lossless
    double q_hz = 0;  // where q holds
    bool present = false;
};

struct NetElement {
    ElementKind kind = ElementKind::Capacitor;
    int node1 = 0;
    int node2 = 0;
    Reactance l;
    Reactance c;
    int line = 0;        // 1-based line of the file
    std::string keyword; // as written: CAP, IND, SLC, PLC, PLCQ
};

enum class NetlistForm { Touchstone, Ard };

struct Network {
    NetlistForm form = NetlistForm::Touchstone;
    std::vector<NetElement> elements;
    int port1 = 0;
    int port2 = 0;
    std::string type;         // LPF, HPF, BPF, BRF, NBPF from the type comment; "" when none
    double fo_hz = 0;         // the type comment's Fo; 0 when none
    double ripple_db = -1;    // the type comment's ripple; -1 when none
    double stated_load = 0;   // ohms, from a "Load r = R ohms" comment; 0 when none
    double design_ohms = 0;   // ohms, from "This filter is R ohms as designed."; 0 when none
    double sweep_from_hz = 0; // the file's own sweep; 0 when none
    double sweep_to_hz = 0;
};

} // namespace tvx
