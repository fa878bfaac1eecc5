// Elliptic (Cauer) low-pass and high-pass ladders of odd order 2m + 1 with
// m transmission zeros, between equal terminations: the modular ratio from
// arithmetic-geometric means, the zeros from nome products, the elements
// from tangent recurrences and zero shifting, then scaling.  Plain
// computation, no screen.
#pragma once

#include <array>

namespace tvx {

constexpr int max_zeros = 15;

// Frequencies in kHz, rejection in dB, resistance in ohms.
struct EllipticRequirements {
    double fp = 0;        // pass-band edge
    double fs = 0;        // stop-band edge; above fp for a low-pass
    int zeros = 0;        // m, 1..max_zeros
    double rejection = 0; // A, the minimum stop-band attenuation
    double ohms = 0;      // R, source and load
};

enum class EllipticStatus {
    Ok,
    OutOfRange, // a figure or an element is not a finite number, or no such number of zeros
    Inaccurate, // the element values are lost to rounding (checked in wider arithmetic)
};

// The design, arrays indexed from 1 as the synthesis fills them.
struct EllipticDesign {
    EllipticStatus status = EllipticStatus::Ok;
    bool low_pass = true;
    int zeros = 0;                             // m
    double f0 = 0;                             // kHz, sqrt(fp * fs)
    double u = 0;                              // modular ratio
    double q = 0;                              // nome exp(-pi / u)
    double min_q = 0;                          // minimum component Q
    double s = 0;                              // exp(pi * u)
    double ripple = 0;                         // dB, the pass-band ripple Ap
    double tangent = 0;                        // t, the real-pole tangent
    double three_db = 0;                       // kHz, approximate 3 dB point
    std::array<double, max_zeros + 2> b{};     // 1..m+1: capacitors, farads
    std::array<double, max_zeros + 2> lr{};    // 1..m: trap inductors, henries
    std::array<double, max_zeros + 2> cr{};    // 1..m: trap capacitors, farads
    std::array<double, 2 * max_zeros + 1> p{}; // 1..m: zero frequencies, kHz
};

// The figures the requirements dialogue shows as it goes; the synthesis
// computes them the same way.
double elliptic_modular_ratio(double fp, double fs, int zeros); // u
double minimum_component_q(double u, int zeros);
double elliptic_discrimination(double u);                       // S
double elliptic_ripple(double u, double rejection);             // Ap, dB
double real_pole_tangent(double u, double rejection);           // t
double three_db_estimate(double fp, double fs, double tangent); // kHz

// The whole design.  status is OutOfRange when any figure or element left
// the range of a double (or zeros is outside 1..max_zeros), Inaccurate when the same steps in wider
// arithmetic give elements that differ by more than 1 % of the largest of their kind.
EllipticDesign elliptic_synthesis(const EllipticRequirements& req);

} // namespace tvx
