// The narrow band-pass filter: n parallel LC resonators to ground, all with
// the same inductor, coupled by capacitors between their top ends, and
// optionally matched to a lower source and load by a series capacitor at
// each end.  Plain computation; the dialogue is nbpfil.
#pragma once

#include "design/design_state.h"
#include "design/ladder.h"

#include <string>
#include <vector>

namespace tvx {

struct NarrowBand {
    int n = 0;
    double lr = 0;             // henries: the one resonator inductance
    double q0 = 0;             // freq / bw
    double qe = 0;             // external Q of the end resonators, q0 g(1)
    double r = 0;              // ohms: the filter's impedance as designed
    double c0 = 0;             // farads: the capacitance that tunes Lr to the centre
    RealArray ccpl{};          // coupling capacitor between i and i + 1, i = 1..n-1
    RealArray cres_designed{}; // resonator capacitors before matching, 1..n
    RealArray cres{};          // resonator capacitors as built (end ones changed by matching)
    bool matched = false;
    double rs = 0, rl = 0; // ohms: the impedances matched to
    double cs = 0, cl = 0; // farads: the series matching capacitors
};

// The unmatched design from the equal-termination prototype g(1..n), the
// centre omega (rad/s), the bandwidth bw (Hz) and the inductance lr (H).
NarrowBand narrow_band_design(const RealArray& g, int n, double omega, double bw, double lr);

// Whether an impedance can be matched to a filter of r ohms: above 0 and
// below r.
bool matchable(double r, double ohms);

// Matches the design to rs at the source and rl at the load: the series
// capacitors Cs and Cl, and the end resonators lose the shunt capacitance
// the matching adds (for n = 1 both corrections fall on the one resonator).
// rs and rl must be matchable.
void narrow_band_match(NarrowBand& d, double omega, double rs, double rl);

// Every value of the design is a finite number.
bool narrow_band_finite(const NarrowBand& d);

// An impedance the design can be matched to at both ends: matchable, and
// the matched values finite numbers.
bool matching_usable(const NarrowBand& d, double omega, double ohms);

// The ladder of the design, from the source: unmatched, resonator i at node
// i with the coupling capacitor from i to i + 1 after it, output node n;
// matched, Cs from 1 to 2, resonator i at node i + 1 with its coupling to
// i + 2, Cl from n + 1 to n + 2, output node n + 2.  Matched resonators
// state the inductor's unloaded Q and a capacitor Q of 5000 at freq (Hz).
// Rows: "C(i,i+1) = " for the couplings, "C(i) = " with the value before
// matching for the resonators, a "Matching cap" row for each matching
// capacitor.  The printout lists the inductor, the couplings, the
// resonators as built and, when matched, the matching capacitors; the
// netlist of an unmatched design starts with the "!  This filter is ...
// ohms as designed." comment.
Ladder describe_narrow_band(const NarrowBand& d, double unloaded_q, double freq);

// "The characteristic impedance of the filter is ..."
std::string impedance_line(const Ladder& d);
// Matched: the "Add ..." and "Then change ..." lines; none when not matched.
std::vector<std::string> matching_lines(const Ladder& d);

} // namespace tvx
