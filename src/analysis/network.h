// A two-port network of lumped L and C elements as read from a netlist
// file, in SI units (farads, henries, hertz), with what the file says about
// the design it came from.
#pragma once

#include <string>
#include <vector>

#include "design/element_kind.h"

namespace tvx {

// How a Q becomes the loss of a part over the sweep.
enum class QModel {
    FixedResistance, // the series resistance that gives q at q_hz, the same at every frequency (a PLCQ's Q)
    ConstantQ,       // q at every frequency: the series resistance is the reactance / q
    SqrtF,           // q at q_hz, and q sqrt(f / q_hz) elsewhere (a coil's skin-effect loss)
};

// One inductor or capacitor, lossless or with a Q that becomes a series
// resistance as its q_model says.
struct Reactance {
    double value = 0; // farads or henries
    double q = 0;     // 0: lossless
    double q_hz = 0;  // where q holds (not used by ConstantQ)
    QModel q_model = QModel::FixedResistance;
    bool present = false;
};

// The series resistance of r (an inductor when inductor, else a capacitor)
// at angular frequency w, and its derivative with respect to w; 0 and 0
// when r is lossless.
struct SeriesLoss {
    double r = 0;
    double dr = 0;
};
SeriesLoss series_loss(const Reactance& r, bool inductor, double w);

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
