#include "parts/fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "analysis/engine.h"
#include "analysis/parallel.h"

namespace tvx {

namespace {

// The points of the band's grid: enough that a return-loss dip between two
// of them is refined well by a parabola.
constexpr int band_points = 121;
constexpr int deviation_points = 201;

// |S21| and |S11| of the exact network, without the group delay.
std::vector<ResponsePoint> responses(const Network& net, const Terminations& t, const std::vector<double>& hz)
{
    Engine e = make_engine(net, t);
    return engine_sweep(e, hz, false);
}

// Points solved at a time: a few vector lanes' worth, between which a
// candidate may be dropped.
constexpr std::size_t block_points = 8;

Reactance& part_of(NetElement& e, bool inductor)
{
    return inductor ? e.l : e.c;
}

// The worst (smallest) return loss over an equally spaced grid, each local
// dip between two grid points refined by the parabola through it and its
// neighbours.
double worst_return_loss(const std::vector<ResponsePoint>& p, std::size_t n)
{
    double worst = -p[0].s11_db;
    for (std::size_t j = 0; j < n; ++j)
        worst = std::min(worst, -p[j].s11_db);
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const double a = -p[j - 1].s11_db;
        const double b = -p[j].s11_db;
        const double c = -p[j + 1].s11_db;
        const double curve = a - 2 * b + c;
        if (!(b <= a && b <= c) || !(curve > 0))
            continue;
        const double vertex = b - (a - c) * (a - c) / (8 * curve);
        worst = std::min(worst, vertex);
    }
    return worst;
}

} // namespace

std::vector<FitVariable> fit_variables(const Network& net, std::optional<ESeries> capacitors,
                                       std::optional<ESeries> inductors, bool single_only)
{
    std::vector<FitVariable> out;
    for (std::size_t i = 0; i < net.elements.size(); ++i) {
        const NetElement& e = net.elements[i];
        for (bool inductor : {true, false}) {
            const Reactance& r = inductor ? e.l : e.c;
            const std::optional<ESeries> series = inductor ? inductors : capacitors;
            if (!r.present || !series)
                continue;
            FitVariable v;
            v.element = static_cast<int>(i);
            v.inductor = inductor;
            v.exact = r.value;
            v.choices = stock_candidates(r.value, *series, single_only);
            out.push_back(v);
        }
    }
    return out;
}

Network with_choices(const Network& net, const std::vector<FitVariable>& variables,
                     const std::vector<int>& pick)
{
    Network out = net;
    for (std::size_t i = 0; i < variables.size(); ++i) {
        const FitVariable& v = variables[i];
        part_of(out.elements[static_cast<std::size_t>(v.element)], v.inductor).value =
            v.choices[static_cast<std::size_t>(pick[i])].value();
    }
    return out;
}

FitGoal fit_goal(const Network& exact, const Terminations& t, double band_lo_hz, double band_hi_hz,
                 const std::vector<double>& at_hz, double from_hz, double to_hz)
{
    FitGoal g;
    g.t = t;
    if (band_hi_hz > 0) {
        g.band = true;
        // From d.c. the grid starts a thousandth of the band up: below it
        // a ladder's match is that of d.c.
        const double lo = band_lo_hz > 0 ? band_lo_hz : band_hi_hz * 1e-3;
        for (int k = 0; k < band_points; ++k)
            g.points_hz.push_back(lo + (band_hi_hz - lo) * k / (band_points - 1));
    } else {
        // Where the exact |S21| is within 20 dB of its largest: found on a
        // coarse logarithmic sweep, then sampled finely over that stretch.
        const std::vector<double> coarse = log_sweep(from_hz, to_hz, 401);
        const std::vector<ResponsePoint> p = responses(exact, t, coarse);
        double peak = -1e300;
        for (const ResponsePoint& x : p)
            peak = std::max(peak, x.s21_db);
        std::size_t first = p.size();
        std::size_t last = 0;
        for (std::size_t j = 0; j < p.size(); ++j) {
            if (p[j].s21_db >= peak - 20) {
                first = std::min(first, j);
                last = j;
            }
        }
        const double lo = coarse[first > 0 ? first - 1 : 0];
        const double hi = coarse[std::min(last + 1, coarse.size() - 1)];
        const std::vector<double> fine = log_sweep(lo, hi, deviation_points);
        const std::vector<ResponsePoint> q = responses(exact, t, fine);
        double fine_peak = -1e300;
        for (const ResponsePoint& x : q)
            fine_peak = std::max(fine_peak, x.s21_db);
        for (std::size_t j = 0; j < q.size(); ++j) {
            if (q[j].s21_db >= fine_peak - 20) {
                g.points_hz.push_back(fine[j]);
                g.exact_db.push_back(q[j].s21_db);
            }
        }
    }
    // The last point first (a band's edge, where rounding hurts most), then
    // every 16th, 8th ... so that a candidate worse than the best so far is
    // seen to be so after a few points.
    const std::size_t n = g.points_hz.size();
    std::vector<bool> taken(n, false);
    if (n > 0) {
        g.order.push_back(n - 1);
        taken[n - 1] = true;
    }
    for (std::size_t stride : {16u, 8u, 4u, 2u, 1u}) {
        for (std::size_t j = 0; j < n; j += stride) {
            if (!taken[j]) {
                taken[j] = true;
                g.order.push_back(j);
            }
        }
    }
    for (std::size_t j : g.order)
        g.ordered_hz.push_back(g.points_hz[j]);
    g.at_hz = at_hz;
    if (!at_hz.empty()) {
        for (const ResponsePoint& x : responses(exact, t, at_hz))
            g.at_exact_db.push_back(-x.s21_db);
    }
    return g;
}

namespace {

// The score of the network e holds, or (complete false) the knowledge that
// it ranks below rival.
FitScore score_on(Engine& e, const FitGoal& goal, const FitScore* rival, bool& complete)
{
    complete = false;
    FitScore s;
    if (!goal.at_hz.empty()) {
        const std::vector<ResponsePoint> at = engine_sweep(e, goal.at_hz, false);
        for (std::size_t k = 0; k < at.size(); ++k)
            s.margin_db = std::min(s.margin_db, -at[k].s21_db - (goal.at_exact_db[k] - 1.0));
    }
    s.meets = !(s.margin_db < 0);
    if (rival != nullptr && !s.meets && (rival->meets || s.margin_db < rival->margin_db))
        return s; // below the rival on the rejections alone
    // The objective decides only between two that meet the rejections.
    const bool prune = rival != nullptr && rival->meets && s.meets;
    const std::size_t n = goal.points_hz.size();
    std::vector<ResponsePoint> ordered(n);
    double so_far = goal.band ? INFINITY : 0.0;
    for (std::size_t from = 0; from < n; from += block_points) {
        const std::size_t count = std::min(block_points, n - from);
        engine_sweep(e, goal.ordered_hz.data() + from, count, ordered.data() + from, false);
        for (std::size_t k = from; k < from + count; ++k) {
            if (goal.band)
                so_far = std::min(so_far, -ordered[k].s11_db);
            else
                so_far = std::max(so_far, std::fabs(ordered[k].s21_db - goal.exact_db[goal.order[k]]));
        }
        // The grid's worst is an upper bound of the refined worst.
        if (prune &&
            (goal.band ? so_far < rival->worst_return_loss_db : so_far > rival->largest_deviation_db))
            return s;
    }
    complete = true;
    if (goal.band) {
        std::vector<ResponsePoint> p(n);
        for (std::size_t k = 0; k < n; ++k)
            p[goal.order[k]] = ordered[k];
        s.worst_return_loss_db = worst_return_loss(p, n);
    } else {
        s.largest_deviation_db = so_far;
    }
    return s;
}

} // namespace

FitScore fit_score(const Network& net, const FitGoal& goal)
{
    bool complete = false;
    return fit_score_against(net, goal, nullptr, complete);
}

FitScore fit_score_against(const Network& net, const FitGoal& goal, const FitScore* rival, bool& complete)
{
    Engine e = make_engine(net, goal.t);
    return score_on(e, goal, rival, complete);
}

double objective_db(const FitScore& s, const FitGoal& goal)
{
    return goal.band ? s.worst_return_loss_db : s.largest_deviation_db;
}

bool better(const FitScore& a, const FitScore& b, const FitGoal& goal)
{
    // Figures this close are a tie (a symmetric design's mirror images
    // differ in their last bits): the first in order stays.
    constexpr double tie_db = 1e-9;
    if (a.meets != b.meets)
        return a.meets;
    if (!a.meets)
        return a.margin_db > b.margin_db + tie_db;
    return goal.band ? a.worst_return_loss_db > b.worst_return_loss_db + tie_db
                     : a.largest_deviation_db < b.largest_deviation_db - tie_db;
}

std::vector<int> nearest_choices(const std::vector<FitVariable>& variables)
{
    std::vector<int> pick;
    for (const FitVariable& v : variables) {
        int best = 0;
        for (std::size_t k = 0; k < v.choices.size(); ++k) {
            if (v.choices[k].pair())
                continue;
            if (std::fabs(v.choices[k].value() - v.exact) <
                std::fabs(v.choices[static_cast<std::size_t>(best)].value() - v.exact))
                best = static_cast<int>(k);
        }
        pick.push_back(best);
    }
    return pick;
}

namespace {

struct Candidate {
    std::vector<int> pick;
    FitScore score;
    bool found = false;
};

// What one thread evaluates candidates with: an engine of the exact
// network whose values each candidate sets in place (no allocation).
struct Evaluator {
    Engine engine;
    ElementValues values;
};

Evaluator evaluator_of(const Network& exact, const FitGoal& goal)
{
    return {make_engine(exact, goal.t), values_of(exact)};
}

// Whether pick ranks before the rival (nullptr: none yet), with its score
// in s when it does.
bool beats(Evaluator& ev, const std::vector<FitVariable>& vars, const std::vector<int>& pick,
           const FitGoal& goal, const FitScore* rival, FitScore& s)
{
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const std::size_t e = static_cast<std::size_t>(vars[i].element);
        (vars[i].inductor ? ev.values.l[e] : ev.values.c[e]) =
            vars[i].choices[static_cast<std::size_t>(pick[i])].value();
    }
    set_values(ev.engine, ev.values);
    bool complete = false;
    s = score_on(ev.engine, goal, rival, complete);
    return complete && (rival == nullptr || better(s, *rival, goal));
}

// The digits of combination k in the mixed radix of the choice counts,
// the first variable the fastest.
void digits_of(std::uint64_t k, const std::vector<FitVariable>& vars, std::vector<int>& pick)
{
    for (std::size_t i = 0; i < vars.size(); ++i) {
        const std::uint64_t n = vars[i].choices.size();
        pick[i] = static_cast<int>(k % n);
        k /= n;
    }
}

// Every combination; of equal scores the first in order.  The work is cut
// into a fixed number of chunks, so the result does not depend on threads.
Candidate exhaustive(const Network& exact, const std::vector<FitVariable>& vars, const FitGoal& goal,
                     std::uint64_t total, int threads)
{
    const std::size_t chunks = static_cast<std::size_t>(std::min<std::uint64_t>(total, 1024));
    std::vector<Candidate> best(chunks);
    parallel_for(
        chunks, threads,
        [&](std::size_t begin, std::size_t end) {
            std::vector<int> pick(vars.size());
            Evaluator work = evaluator_of(exact, goal);
            for (std::size_t c = begin; c < end; ++c) {
                const std::uint64_t from = total * c / chunks;
                const std::uint64_t to = total * (c + 1) / chunks;
                for (std::uint64_t k = from; k < to; ++k) {
                    digits_of(k, vars, pick);
                    FitScore s;
                    if (beats(work, vars, pick, goal, best[c].found ? &best[c].score : nullptr, s)) {
                        best[c].pick = pick;
                        best[c].score = s;
                        best[c].found = true;
                    }
                }
            }
        },
        1);
    Candidate out;
    for (const Candidate& c : best) {
        if (c.found && (!out.found || better(c.score, out.score, goal)))
            out = c;
    }
    return out;
}

// From start, the best single change of one variable, then of two at
// once, then of three and of four neighbouring ones, taken while one
// improves the score.
Candidate descend(const Network& exact, const std::vector<FitVariable>& vars, const FitGoal& goal,
                  std::vector<int> start, std::size_t& evaluations)
{
    Candidate cur;
    Evaluator work = evaluator_of(exact, goal);
    cur.pick = std::move(start);
    cur.score = fit_score(with_choices(exact, vars, cur.pick), goal);
    cur.found = true;
    ++evaluations;
    const std::size_t n = vars.size();
    for (;;) {
        bool improved = false;
        for (std::size_t i = 0; i < n; ++i) {
            Candidate best = cur;
            for (int a = 0; a < static_cast<int>(vars[i].choices.size()); ++a) {
                if (a == cur.pick[i])
                    continue;
                std::vector<int> p = cur.pick;
                p[i] = a;
                FitScore s;
                ++evaluations;
                if (beats(work, vars, p, goal, &best.score, s)) {
                    best.pick = p;
                    best.score = s;
                }
            }
            if (best.pick != cur.pick) {
                cur = best;
                improved = true;
            }
        }
        if (improved)
            continue;
        Candidate best = cur;
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                for (int a = 0; a < static_cast<int>(vars[i].choices.size()); ++a) {
                    for (int b = 0; b < static_cast<int>(vars[j].choices.size()); ++b) {
                        if (a == cur.pick[i] || b == cur.pick[j])
                            continue;
                        std::vector<int> p = cur.pick;
                        p[i] = a;
                        p[j] = b;
                        FitScore s;
                        ++evaluations;
                        if (beats(work, vars, p, goal, &best.score, s)) {
                            best.pick = p;
                            best.score = s;
                        }
                    }
                }
            }
        }
        if (best.pick != cur.pick) {
            cur = best;
            continue;
        }
        // Every combination of three, then four, neighbouring values (the
        // parts of neighbouring elements pull on each other most).
        for (std::size_t width = 3; width <= 4 && width <= n && best.pick == cur.pick; ++width) {
            for (std::size_t from = 0; from + width <= n; ++from) {
                std::size_t count = 1;
                for (std::size_t k = from; k < from + width; ++k)
                    count *= vars[k].choices.size();
                for (std::size_t c = 0; c < count; ++c) {
                    std::vector<int> p = cur.pick;
                    std::size_t rest = c;
                    for (std::size_t k = from; k < from + width; ++k) {
                        p[k] = static_cast<int>(rest % vars[k].choices.size());
                        rest /= vars[k].choices.size();
                    }
                    if (p == cur.pick)
                        continue;
                    FitScore s;
                    ++evaluations;
                    if (beats(work, vars, p, goal, &best.score, s)) {
                        best.pick = p;
                        best.score = s;
                    }
                }
            }
        }
        if (best.pick == cur.pick)
            return cur;
        cur = best;
    }
}

double combinations_of(const std::vector<FitVariable>& vars, bool single_only)
{
    double total = 1;
    for (const FitVariable& v : vars) {
        std::size_t n = 0;
        for (const StockParts& c : v.choices)
            n += single_only && c.pair() ? 0 : 1;
        total *= static_cast<double>(std::max<std::size_t>(n, 1));
    }
    return total;
}

} // namespace

FitResult fit_values(const Network& exact, const std::vector<FitVariable>& variables, const FitGoal& goal,
                     int threads, double exhaustive_up_to)
{
    FitResult r;
    r.variables = variables;
    r.combinations = combinations_of(variables, false);
    if (variables.empty()) {
        r.net = exact;
        r.score = fit_score(exact, goal);
        r.exhaustive = true;
        r.combinations = 1;
        r.evaluations = 1;
        return r;
    }
    if (r.combinations <= exhaustive_up_to) {
        const Candidate c =
            exhaustive(exact, variables, goal, static_cast<std::uint64_t>(r.combinations), threads);
        r.pick = c.pick;
        r.score = c.score;
        r.exhaustive = true;
        r.evaluations = static_cast<std::size_t>(r.combinations);
        r.net = with_choices(exact, variables, r.pick);
        return r;
    }
    // The starts: the nearest values; the best of the single parts alone
    // when those are few enough to try them all; and a few spread over the
    // candidates by a fixed sequence, the same on every run.
    std::vector<std::vector<int>> starts;
    starts.push_back(nearest_choices(variables));
    if (combinations_of(variables, true) <= std::max(exhaustive_up_to, 1.0)) {
        std::vector<FitVariable> singles = variables;
        std::vector<std::vector<int>> index(variables.size());
        for (std::size_t i = 0; i < singles.size(); ++i) {
            singles[i].choices.clear();
            for (std::size_t k = 0; k < variables[i].choices.size(); ++k) {
                if (!variables[i].choices[k].pair()) {
                    singles[i].choices.push_back(variables[i].choices[k]);
                    index[i].push_back(static_cast<int>(k));
                }
            }
        }
        const Candidate c = exhaustive(exact, singles, goal,
                                       static_cast<std::uint64_t>(combinations_of(singles, false)), threads);
        std::vector<int> p(variables.size());
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = index[i][static_cast<std::size_t>(c.pick[i])];
        starts.push_back(p);
        r.evaluations += static_cast<std::size_t>(combinations_of(singles, false));
    }
    std::uint64_t seed = 0x9e3779b97f4a7c15ULL;
    for (int s = 0; s < 6; ++s) {
        std::vector<int> p(variables.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            p[i] = static_cast<int>((seed >> 33) % variables[i].choices.size());
        }
        starts.push_back(p);
    }
    std::vector<Candidate> ends(starts.size());
    std::vector<std::size_t> evals(starts.size(), 0);
    parallel_for(
        starts.size(), threads,
        [&](std::size_t begin, std::size_t end) {
            for (std::size_t k = begin; k < end; ++k)
                ends[k] = descend(exact, variables, goal, starts[k], evals[k]);
        },
        1);
    Candidate best;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        r.evaluations += evals[k];
        if (!best.found || better(ends[k].score, best.score, goal))
            best = ends[k];
    }
    r.pick = best.pick;
    r.score = best.score;
    r.starts = static_cast<int>(starts.size());
    r.net = with_choices(exact, variables, r.pick);
    return r;
}

} // namespace tvx
