// The design state: every variable through which the task loop, the menus,
// the requirement screens, the synthesis routines and the netlist writer hand
// a design to each other.  One instance lives for the whole run.  It holds
// the design only: the task chosen and the end of the loop are the task
// loop's (TaskState), the help topic is the screens' (Ui::help_key).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tvx {

// Element arrays hold 15 reals indexed from 1; entry 0 is never used.
constexpr int max_poles = 15;
using RealArray = std::array<double, max_poles + 1>;

enum FilterClass : std::int16_t {
    ButterworthChebychev = 1,
    Elliptic = 2,
    Bessel = 3,
    LinearPhase005 = 4,
    LinearPhase05 = 5,
    Gaussian6 = 6,
    Gaussian12 = 7,
};

enum ResponseType : std::int16_t {
    LowPass = 1,
    HighPass = 2,
    BandPass = 3,
    BandReject = 4,
    NarrowBP = 5,
};

struct DesignState {
    std::int16_t fclass = 0;
    std::int16_t ftype = 0;
    std::int16_t poles = 0;
    double freq = 0;        // Hz
    double bw = 0;          // Hz
    double ripple = 0;      // dB; after a Chebychev design dB / 10
    bool ripple_bw = false; // true: the entered edge is the ripple edge
    double zsrc = 0;        // ohms
    double zload = 0;       // ohms
    double omega = 0;       // rad/s
    double rload_ratio = 0;
    double unloaded_q = 0;
    RealArray gval{};
    RealArray elem{};
    RealArray elem2{};
};

} // namespace tvx
