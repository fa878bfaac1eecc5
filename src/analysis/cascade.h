// The cascade of a ladder (each node of a path from port 2 to port 1 with
// its shunt elements to ground, one series element between neighbours),
// computed over a block of frequencies at once, one frequency a lane.
//
// The state is the voltage V and current I at a node, started at the load
// as (RL, 1) and carried towards the source; an element of impedance
// Z = n / d in series gives (V d + I n, I d), one of admittance Y = n / d
// across the line gives (V d, I d + V n), and the common factor g of all
// the d's is kept beside them, so that no step divides: S21 is
// 2 sqrt(Rs RL) g / (V + Rs I).  Lossless arms need no d (d = 1) or a
// purely imaginary one.  V, I and g are brought back to about 1 by powers
// of two every few steps, the exponents kept apart, so that a long chain
// deep in its stop band neither overflows nor underflows.  The derivatives
// with respect to omega ride along for the group delay, and a second state
// started at (-RL, 1) gives S22.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tvx::cascade {

// The lanes of one block: a multiple of the widest vector (8 doubles), the
// same on every path, so that every point takes the same steps.
constexpr int block = 64;

enum class Step : std::uint8_t {
    ShuntB,  // lossless arm across the line: Y = j B, B = w a - b / w
    SeriesX, // lossless arm in the line: Z = j X, X = w a - b / w
    ShuntX,  // lossless series LC across the line: Y = 1 / (j X)
    SeriesB, // lossless parallel LC in the line: Z = 1 / (j B)
    General, // any arm with loss: Z = zn / zd from the parts below
};

// A part's series resistance as k w^p, p one of 0, 1, -1, 1/2, -3/2
// (index 0 to 4); k = 0 for a lossless part.
struct Loss {
    double k = 0;
    int power = 0;
};

struct Op {
    Step step = Step::ShuntB;
    bool shunt = true; // across the line, else in it
    double a = 0;
    double b = 0;
    // General: which parts, and their values.
    bool has_l = false;
    bool has_c = false;
    bool parallel = false; // L and C in parallel (else in series when both)
    double l = 0;
    double c = 0;
    Loss rl;
    Loss rc;
};

// The state of a block, a lane a frequency.
struct State {
    double vr[block], vi[block], ir[block], ii[block];
    double dvr[block], dvi[block], dir[block], dii[block];
    double gr[block], gi[block], dgr[block], dgi[block];
    double v2r[block], v2i[block], i2r[block], i2i[block];
    // The exponents, modulo 2^64 (a difference of them read as signed): V,
    // I (and the second state) times 2^e_vi, g times 2^e_g.  Unsigned, so
    // that every lane operation on them is one the vector units have.
    std::uint64_t e_vi[block];
    std::uint64_t e_g[block];
    // What each lane gives, where ok (else the caller finishes it alone).
    double s21r[block], s21i[block], s11r[block], s11i[block], s22r[block], s22i[block];
    double delay[block], s21_db[block], s11_db[block], s21_deg[block];
    double ok[block]; // 1 or 0
};

struct Args {
    int lanes = block; // lanes in use, a multiple of 8 up to block
    const Op* ops = nullptr;
    std::size_t count = 0;
    const double* w = nullptr; // omega of each lane
    double load = 50;
    double source = 50;
    bool with_delay = true;
    bool with_reverse = false;
    bool with_phase = true; // false: no phase, no delay, no S22 (|S21| and |S11| alone)
    bool lossy = false;     // any General step
};

// One kernel per instruction set: the same code, compiled for each.
void run_portable(const Args& a, State& s);
void run_avx2(const Args& a, State& s);
void run_avx512(const Args& a, State& s);

} // namespace tvx::cascade
