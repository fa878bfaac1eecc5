// The analysis engine: one a network, asked every question of a run.  A
// ladder (the networks the program writes: low-, high- and band-passes,
// trap sections, coupled resonators, chains) runs as a cascade over blocks
// of frequencies in vector lanes, on the widest instruction set the CPU
// has; any other network runs through the exact nodal equations
// (NodalSolver).  A point's result does not depend on its lane, its block
// or the thread that computed it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/cascade.h"
#include "analysis/network.h"
#include "analysis/response.h"

namespace tvx {

// The instruction sets the cascade is built for.  All of them round every
// step alike: their results are the same.
enum class KernelPath { Auto, Portable, Avx2, Avx512 };

// The paths this CPU runs, the portable one first, the widest last.
std::vector<KernelPath> available_paths();
const char* path_name(KernelPath p);

struct EngineOptions {
    int threads = 1;                    // for sweeps of many points (1: none started)
    KernelPath path = KernelPath::Auto; // the widest available
};

struct Engine {
    std::unique_ptr<Network> net; // at a fixed address: the nodal solver refers to it
    Terminations t;
    int threads = 1;
    KernelPath path = KernelPath::Portable;  // as resolved
    bool cascade = false;                    // a ladder, run as a cascade
    bool lossy = false;                      // some arm has loss
    std::vector<cascade::Op> ops;            // from port 2 to port 1
    std::vector<std::size_t> op_element;     // the element of each step
    std::unique_ptr<NodalSolver> solver;     // the nodal path, on the calling thread
    std::unique_ptr<cascade::State> scratch; // the cascade's lanes, on the calling thread
};

Engine make_engine(const Network& net, const Terminations& t, const EngineOptions& o = {});

// The responses at hz[0..n) into out (as analyse); with_delay false leaves
// delay_s 0, with_reverse adds S12 and S22.  Split over e.threads threads
// when n is large.
void engine_sweep(Engine& e, const double* hz, std::size_t n, ResponsePoint* out, bool with_delay = true,
                  bool with_reverse = false);
std::vector<ResponsePoint> engine_sweep(Engine& e, const std::vector<double>& hz, bool with_delay = true,
                                        bool with_reverse = false);
ResponsePoint engine_at(Engine& e, double hz, bool with_delay = true);
// |S21| and |S11| in dB at hz[0..n) into s21_db[0..n) and s11_db[0..n):
// the values engine_sweep gives, in fewer cycles (no phase, no delay, 16
// bytes a point), for the questions that need no more (the plots).
void engine_sweep_db(Engine& e, const double* hz, std::size_t n, double* s21_db, double* s11_db);

// The L and C values of every element of a network, in the order of its
// elements (0 where the element has none); Q, Q model and nodes stay.
struct ElementValues {
    std::vector<double> l; // henries
    std::vector<double> c; // farads
};
ElementValues values_of(const Network& net);

// The same network with other values: a few operations an element, no
// allocation on the cascade.  l and c have one value per element.
void set_values(Engine& e, const ElementValues& v);

// Many value sets of one network (Monte Carlo, tolerance corners, stock
// value fits) over the same frequencies.  each(k, points) is called once
// for every set k with its responses; with threads > 1 it is called from
// several threads at once, and must only write to what belongs to k.  The
// points of a set are the same whatever the thread count.
struct ManyOptions {
    int threads = 1;
    bool with_delay = false;
    KernelPath path = KernelPath::Auto;
};
void analyse_many(const Network& topology, const Terminations& t, const std::vector<ElementValues>& sets,
                  const std::vector<double>& hz, const ManyOptions& o,
                  const std::function<void(std::size_t, const std::vector<ResponsePoint>&)>& each);
// The same, every set's points kept: sets.size() x hz.size() of them.
std::vector<std::vector<ResponsePoint>> analyse_many(const Network& topology, const Terminations& t,
                                                     const std::vector<ElementValues>& sets,
                                                     const std::vector<double>& hz,
                                                     const ManyOptions& o = {});

} // namespace tvx
