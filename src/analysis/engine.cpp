#include "analysis/engine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "analysis/parallel.h"

namespace tvx {

namespace {

using cd = std::complex<double>;
using cascade::Op;
using cascade::Step;

constexpr double two_pi = 2 * std::numbers::pi;

// A sweep is split over threads only in pieces of at least this many
// points: below it a thread costs more than it saves.
constexpr std::size_t points_per_thread = 4096;

cascade::Loss loss_of(const Reactance& r, bool inductor)
{
    if (!(r.q > 0) || !(r.value > 0))
        return {};
    const double wq = two_pi * r.q_hz;
    switch (r.q_model) {
    case QModel::FixedResistance: return {inductor ? wq * r.value / r.q : 1.0 / (wq * r.value * r.q), 0};
    case QModel::ConstantQ: return {inductor ? r.value / r.q : 1.0 / (r.value * r.q), inductor ? 1 : 2};
    case QModel::SqrtF:
        return {inductor ? r.value * std::sqrt(wq) / r.q : std::sqrt(wq) / (r.value * r.q), inductor ? 3 : 4};
    }
    return {};
}

// Any finite value runs (a synthesis may leave a negative one), but for an
// inductance of 0 where one is used.
bool usable(double v)
{
    return std::isfinite(v);
}

// The step of one element, across the line (shunt) or in it; false for
// values the cascade does not take.
bool op_of(const NetElement& e, bool shunt, Op& op, bool& lossy)
{
    const bool uses_l = e.kind == ElementKind::Inductor || e.kind == ElementKind::ParallelLC ||
                        (e.kind == ElementKind::SeriesLC && e.l.value != 0);
    const bool uses_c = e.kind != ElementKind::Inductor;
    if ((uses_l && !(usable(e.l.value) && e.l.value != 0)) || (uses_c && !usable(e.c.value)))
        return false;
    op = Op{};
    op.shunt = shunt;
    const double l = uses_l ? e.l.value : 0;
    const double c = uses_c ? e.c.value : 0;
    if (!(e.l.q > 0) && !(e.c.q > 0)) {
        // Susceptance w c - 1 / (w l) or reactance w l - 1 / (w c).
        auto set = [&](Step s, double a, double b) {
            op.step = s;
            op.a = a;
            op.b = b;
        };
        switch (e.kind) {
        case ElementKind::Capacitor:
            if (shunt)
                set(Step::ShuntB, c, 0);
            else
                c != 0 ? set(Step::SeriesX, 0, 1 / c) : set(Step::SeriesB, 0, 0);
            break;
        case ElementKind::Inductor: shunt ? set(Step::ShuntB, 0, 1 / l) : set(Step::SeriesX, l, 0); break;
        case ElementKind::ParallelLC: set(shunt ? Step::ShuntB : Step::SeriesB, c, 1 / l); break;
        case ElementKind::SeriesLC:
            if (c != 0)
                set(shunt ? Step::ShuntX : Step::SeriesX, l, 1 / c);
            else
                set(shunt ? Step::ShuntB : Step::SeriesB, 0, 0); // open
            break;
        }
        return true;
    }
    lossy = true;
    op.step = Step::General;
    op.has_l = uses_l;
    op.has_c = uses_c;
    op.parallel = e.kind == ElementKind::ParallelLC;
    op.l = l;
    op.c = c;
    if (uses_l)
        op.rl = loss_of(e.l, true);
    if (uses_c)
        op.rc = loss_of(e.c, false);
    return true;
}

// The steps of a ladder from port 2 to port 1: at each node of the path
// its shunt elements, then the series element to the next node.  False
// when the network is no such ladder.
bool plan_ladder(const Network& net, std::vector<Op>& ops, std::vector<std::size_t>& of, bool& lossy)
{
    ops.clear();
    of.clear();
    lossy = false;
    const int p1 = net.port1;
    const int p2 = net.port2;
    if (p1 == 0 || p2 == 0 || p1 == p2)
        return false;
    std::map<int, std::vector<std::size_t>> series;
    std::map<int, std::vector<std::size_t>> shunts;
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        if (e.node1 == e.node2)
            return false;
        if (e.node1 != 0 && e.node2 != 0) {
            series[e.node1].push_back(i);
            series[e.node2].push_back(i);
        } else {
            shunts[e.node1 != 0 ? e.node1 : e.node2].push_back(i);
        }
    }
    std::size_t used_series = 0;
    std::size_t used_shunts = 0;
    int node = p2;
    std::size_t came_by = net.elements.size();
    std::map<int, bool> seen;
    for (;;) {
        if (seen[node])
            return false;
        seen[node] = true;
        for (std::size_t i : shunts[node]) {
            Op op;
            if (!op_of(net.elements[i], true, op, lossy))
                return false;
            ops.push_back(op);
            of.push_back(i);
            ++used_shunts;
        }
        std::vector<std::size_t> onward;
        for (std::size_t i : series[node]) {
            if (i != came_by)
                onward.push_back(i);
        }
        if (node == p1) {
            if (!onward.empty())
                return false;
            break;
        }
        if (onward.size() != 1)
            return false;
        const std::size_t i = onward.front();
        Op op;
        if (!op_of(net.elements[i], false, op, lossy))
            return false;
        ops.push_back(op);
        of.push_back(i);
        ++used_series;
        const NetElement& e = net.elements[i];
        node = e.node1 == node ? e.node2 : e.node1;
        came_by = i;
    }
    return used_series + used_shunts == net.elements.size();
}

using Kernel = void (*)(const cascade::Args&, cascade::State&);

Kernel kernel_of(KernelPath p)
{
    switch (p) {
    case KernelPath::Avx512: return cascade::run_avx512;
    case KernelPath::Avx2: return cascade::run_avx2;
    default: return cascade::run_portable;
    }
}

bool finite(cd x)
{
    return std::isfinite(x.real()) && std::isfinite(x.imag());
}

double degrees_of(cd x)
{
    double d = std::atan2(x.imag(), x.real()) * 180 / std::numbers::pi;
    if (d <= -180)
        d += 360;
    return d;
}

// A point from the lane's state: false when it is not finite (the nodal
// path then answers).
bool finish(const cascade::State& s, int l, double hz, const Terminations& t, bool with_delay,
            bool with_reverse, ResponsePoint& p)
{
    const double rs = t.source;
    const cd v(s.vr[l], s.vi[l]);
    const cd i(s.ir[l], s.ii[l]);
    const cd g(s.gr[l], s.gi[l]);
    const cd den = v + rs * i;
    const cd inv = inverse_of(den);
    const cd ratio = g * inv;
    const int e = static_cast<int>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(s.e_g[l] - s.e_vi[l]), -4000, 4000));
    const double gain = 2 * std::sqrt(t.source * t.load);
    p = ResponsePoint{};
    p.hz = hz;
    p.s21 = gain * cd(std::ldexp(ratio.real(), e), std::ldexp(ratio.imag(), e));
    p.s11 = (v - rs * i) * inv;
    if (with_delay && g != cd{}) {
        const cd dden(s.dvr[l] + rs * s.dir[l], s.dvi[l] + rs * s.dii[l]);
        const cd dg(s.dgr[l], s.dgi[l]);
        p.delay_s = (dden * inv).imag() - (dg * inverse_of(g)).imag();
    }
    if (with_reverse) {
        p.s12 = p.s21; // a network of R, L and C is reciprocal
        p.s22 = cd(s.v2r[l] + rs * s.i2r[l], s.v2i[l] + rs * s.i2i[l]) * inv;
        if (!finite(p.s22))
            return false;
    }
    if (!finite(p.s21) || !finite(p.s11) || !std::isfinite(p.delay_s) || !finite(ratio))
        return false;
    p.s21_db = db_of(p.s21);
    p.s11_db = db_of(p.s11);
    p.s21_deg = degrees_of(ratio);
    return true;
}

// The cascade over [begin, end) of hz, a block at a time, the lanes of the
// last block filled up to a multiple of 8 with its last frequency.  solver
// answers the points the cascade cannot.
void cascade_range(const Engine& e, const double* hz, std::size_t begin, std::size_t end, ResponsePoint* out,
                   bool with_delay, bool with_reverse, cascade::State& state,
                   std::unique_ptr<NodalSolver>& solver)
{
    constexpr std::size_t lanes = cascade::block;
    double w[lanes];
    cascade::Args a;
    a.ops = e.ops.data();
    a.count = e.ops.size();
    a.w = w;
    a.load = e.t.load;
    a.source = e.t.source;
    a.with_delay = with_delay;
    a.with_reverse = with_reverse;
    a.lossy = e.lossy;
    const Kernel run = kernel_of(e.path);
    for (std::size_t i = begin; i < end; i += lanes) {
        const std::size_t m = std::min(lanes, end - i);
        const std::size_t used = (m + 7) / 8 * 8;
        for (std::size_t j = 0; j < used; ++j)
            w[j] = two_pi * hz[i + std::min(j, m - 1)];
        a.lanes = static_cast<int>(used);
        run(a, state);
        for (std::size_t j = 0; j < m; ++j) {
            if (state.ok[j] != 0.0) {
                ResponsePoint& p = out[i + j];
                p.hz = hz[i + j];
                p.s21 = {state.s21r[j], state.s21i[j]};
                p.s11 = {state.s11r[j], state.s11i[j]};
                p.s21_db = state.s21_db[j];
                p.s21_deg = state.s21_deg[j];
                p.s11_db = state.s11_db[j];
                p.delay_s = with_delay ? state.delay[j] : 0.0;
                p.s12 = with_reverse ? p.s21 : cd{}; // a network of R, L and C is reciprocal
                p.s22 = with_reverse ? cd(state.s22r[j], state.s22i[j]) : cd{};
                continue;
            }
            if (!finish(state, static_cast<int>(j), hz[i + j], e.t, with_delay, with_reverse, out[i + j])) {
                if (!solver)
                    solver = std::make_unique<NodalSolver>(*e.net, e.t);
                out[i + j] = solver->at(hz[i + j], with_delay, with_reverse);
            }
        }
    }
}

// The nodal path over [begin, end): lanes of four, the last filled up, so
// that each point takes the same steps wherever it falls.
void nodal_range(const double* hz, std::size_t begin, std::size_t end, ResponsePoint* out, bool with_delay,
                 bool with_reverse, NodalSolver& s)
{
    if (with_reverse) {
        for (std::size_t i = begin; i < end; ++i)
            out[i] = s.at(hz[i], with_delay, true);
        return;
    }
    constexpr std::size_t lanes = NodalSolver::lanes;
    double f[lanes];
    ResponsePoint p[lanes];
    for (std::size_t i = begin; i < end; i += lanes) {
        const std::size_t m = std::min(lanes, end - i);
        for (std::size_t j = 0; j < lanes; ++j)
            f[j] = hz[i + std::min(j, m - 1)];
        s.at_lanes(f, p, with_delay);
        for (std::size_t j = 0; j < m; ++j)
            out[i + j] = p[j];
    }
}

// The dB of |S21| and |S11| over [begin, end), as cascade_range gives
// them, with no phase: a point the lanes cannot finish is finished alone,
// or by the nodal path, as there.
void cascade_range_db(const Engine& e, const double* hz, std::size_t begin, std::size_t end, double* s21_db,
                      double* s11_db, cascade::State& state, std::unique_ptr<NodalSolver>& solver)
{
    constexpr std::size_t lanes = cascade::block;
    double w[lanes];
    cascade::Args a;
    a.ops = e.ops.data();
    a.count = e.ops.size();
    a.w = w;
    a.load = e.t.load;
    a.source = e.t.source;
    a.with_delay = false;
    a.with_reverse = false;
    a.with_phase = false;
    a.lossy = e.lossy;
    const Kernel run = kernel_of(e.path);
    for (std::size_t i = begin; i < end; i += lanes) {
        const std::size_t m = std::min(lanes, end - i);
        const std::size_t used = (m + 7) / 8 * 8;
        for (std::size_t j = 0; j < used; ++j)
            w[j] = two_pi * hz[i + std::min(j, m - 1)];
        a.lanes = static_cast<int>(used);
        run(a, state);
        for (std::size_t j = 0; j < m; ++j) {
            if (state.ok[j] != 0.0) {
                s21_db[i + j] = state.s21_db[j];
                s11_db[i + j] = state.s11_db[j];
                continue;
            }
            ResponsePoint p;
            if (!finish(state, static_cast<int>(j), hz[i + j], e.t, false, false, p)) {
                if (!solver)
                    solver = std::make_unique<NodalSolver>(*e.net, e.t);
                p = solver->at(hz[i + j], false, false);
            }
            s21_db[i + j] = p.s21_db;
            s11_db[i + j] = p.s11_db;
        }
    }
}

// The same on the nodal path, in pieces of a few lanes.
void nodal_range_db(const double* hz, std::size_t begin, std::size_t end, double* s21_db, double* s11_db,
                    NodalSolver& s)
{
    constexpr std::size_t piece = 16 * NodalSolver::lanes;
    ResponsePoint p[piece];
    for (std::size_t i = begin; i < end; i += piece) {
        const std::size_t m = std::min(piece, end - i);
        nodal_range(hz + i, 0, m, p, false, false, s);
        for (std::size_t j = 0; j < m; ++j) {
            s21_db[i + j] = p[j].s21_db;
            s11_db[i + j] = p[j].s11_db;
        }
    }
}

} // namespace

std::vector<KernelPath> available_paths()
{
    std::vector<KernelPath> out = {KernelPath::Portable};
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    const bool avx2 =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2");
    if (avx2)
        out.push_back(KernelPath::Avx2);
    if (avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw"))
        out.push_back(KernelPath::Avx512);
#endif
    return out;
}

const char* path_name(KernelPath p)
{
    switch (p) {
    case KernelPath::Auto: return "auto";
    case KernelPath::Portable: return "portable";
    case KernelPath::Avx2: return "AVX2";
    case KernelPath::Avx512: return "AVX-512";
    }
    return "?";
}

Engine make_engine(const Network& net, const Terminations& t, const EngineOptions& o)
{
    Engine e;
    e.net = std::make_unique<Network>(net);
    e.t = t;
    e.threads = std::max(1, o.threads);
    const std::vector<KernelPath> paths = available_paths();
    e.path = o.path == KernelPath::Auto ? paths.back() : o.path;
    if (std::find(paths.begin(), paths.end(), e.path) == paths.end())
        e.path = KernelPath::Portable;
    e.cascade = t.source > 0 && t.load > 0 && std::isfinite(t.source) && std::isfinite(t.load) &&
                plan_ladder(*e.net, e.ops, e.op_element, e.lossy);
    return e;
}

void engine_sweep(Engine& e, const double* hz, std::size_t n, ResponsePoint* out, bool with_delay,
                  bool with_reverse)
{
    const std::size_t pieces = std::min<std::size_t>(static_cast<std::size_t>(e.threads),
                                                     std::max<std::size_t>(1, n / points_per_thread));
    if (pieces <= 1) {
        if (e.cascade) {
            if (!e.scratch)
                e.scratch = std::make_unique<cascade::State>();
            cascade_range(e, hz, 0, n, out, with_delay, with_reverse, *e.scratch, e.solver);
        } else {
            if (!e.solver)
                e.solver = std::make_unique<NodalSolver>(*e.net, e.t);
            nodal_range(hz, 0, n, out, with_delay, with_reverse, *e.solver);
        }
        return;
    }
    const Engine& ce = e;
    parallel_for(
        n, e.threads,
        [&](std::size_t begin, std::size_t end) {
            std::unique_ptr<NodalSolver> solver;
            if (ce.cascade) {
                const auto state = std::make_unique<cascade::State>();
                cascade_range(ce, hz, begin, end, out, with_delay, with_reverse, *state, solver);
            } else {
                solver = std::make_unique<NodalSolver>(*ce.net, ce.t);
                nodal_range(hz, begin, end, out, with_delay, with_reverse, *solver);
            }
        },
        points_per_thread);
}

void engine_sweep_db(Engine& e, const double* hz, std::size_t n, double* s21_db, double* s11_db)
{
    const std::size_t pieces = std::min<std::size_t>(static_cast<std::size_t>(e.threads),
                                                     std::max<std::size_t>(1, n / points_per_thread));
    if (pieces <= 1) {
        if (e.cascade) {
            if (!e.scratch)
                e.scratch = std::make_unique<cascade::State>();
            cascade_range_db(e, hz, 0, n, s21_db, s11_db, *e.scratch, e.solver);
        } else {
            if (!e.solver)
                e.solver = std::make_unique<NodalSolver>(*e.net, e.t);
            nodal_range_db(hz, 0, n, s21_db, s11_db, *e.solver);
        }
        return;
    }
    const Engine& ce = e;
    parallel_for(
        n, e.threads,
        [&](std::size_t begin, std::size_t end) {
            std::unique_ptr<NodalSolver> solver;
            if (ce.cascade) {
                const auto state = std::make_unique<cascade::State>();
                cascade_range_db(ce, hz, begin, end, s21_db, s11_db, *state, solver);
            } else {
                solver = std::make_unique<NodalSolver>(*ce.net, ce.t);
                nodal_range_db(hz, begin, end, s21_db, s11_db, *solver);
            }
        },
        points_per_thread);
}

std::vector<ResponsePoint> engine_sweep(Engine& e, const std::vector<double>& hz, bool with_delay,
                                        bool with_reverse)
{
    std::vector<ResponsePoint> out(hz.size());
    engine_sweep(e, hz.data(), hz.size(), out.data(), with_delay, with_reverse);
    return out;
}

ResponsePoint engine_at(Engine& e, double hz, bool with_delay)
{
    ResponsePoint p;
    engine_sweep(e, &hz, 1, &p, with_delay, false);
    return p;
}

ElementValues values_of(const Network& net)
{
    ElementValues v;
    for (const NetElement& e : net.elements) {
        v.l.push_back(e.l.value);
        v.c.push_back(e.c.value);
    }
    return v;
}

void set_values(Engine& e, const ElementValues& v)
{
    std::vector<NetElement>& els = e.net->elements;
    for (std::size_t i = 0; i < els.size(); ++i) {
        if (i < v.l.size())
            els[i].l.value = v.l[i];
        if (i < v.c.size())
            els[i].c.value = v.c[i];
    }
    e.solver.reset(); // the nodal solver holds the old admittances
    if (!e.cascade)
        return;
    bool lossy = false;
    for (std::size_t k = 0; k < e.ops.size(); ++k) {
        if (!op_of(els[e.op_element[k]], e.ops[k].shunt, e.ops[k], lossy)) {
            // Values the cascade does not take: the nodal path from now on.
            e.cascade = false;
            return;
        }
    }
    e.lossy = lossy;
}

void analyse_many(const Network& topology, const Terminations& t, const std::vector<ElementValues>& sets,
                  const std::vector<double>& hz, const ManyOptions& o,
                  const std::function<void(std::size_t, const std::vector<ResponsePoint>&)>& each)
{
    // Whole sets to a thread, enough of them to be worth one.
    const std::size_t per_thread =
        std::max<std::size_t>(1, points_per_thread / std::max<std::size_t>(1, hz.size()));
    EngineOptions eo;
    eo.path = o.path;
    parallel_for(
        sets.size(), o.threads,
        [&](std::size_t begin, std::size_t end) {
            Engine e = make_engine(topology, t, eo);
            std::vector<ResponsePoint> pts(hz.size());
            for (std::size_t k = begin; k < end; ++k) {
                set_values(e, sets[k]);
                engine_sweep(e, hz.data(), hz.size(), pts.data(), o.with_delay, false);
                each(k, pts);
            }
        },
        per_thread);
}

std::vector<std::vector<ResponsePoint>> analyse_many(const Network& topology, const Terminations& t,
                                                     const std::vector<ElementValues>& sets,
                                                     const std::vector<double>& hz, const ManyOptions& o)
{
    std::vector<std::vector<ResponsePoint>> out(sets.size());
    analyse_many(topology, t, sets, hz, o,
                 [&](std::size_t k, const std::vector<ResponsePoint>& pts) { out[k] = pts; });
    return out;
}

} // namespace tvx
