#include "analysis/eseries.h"

#include <cmath>
#include <span>

namespace tvx {

namespace {

constexpr double e6[] = {1.0, 1.5, 2.2, 3.3, 4.7, 6.8};
constexpr double e12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
constexpr double e24[] = {1.0, 1.1, 1.2, 1.3, 1.5, 1.6, 1.8, 2.0, 2.2, 2.4, 2.7, 3.0,
                          3.3, 3.6, 3.9, 4.3, 4.7, 5.1, 5.6, 6.2, 6.8, 7.5, 8.2, 9.1};
constexpr double e48[] = {1.00, 1.05, 1.10, 1.15, 1.21, 1.27, 1.33, 1.40, 1.47, 1.54, 1.62, 1.69,
                          1.78, 1.87, 1.96, 2.05, 2.15, 2.26, 2.37, 2.49, 2.61, 2.74, 2.87, 3.01,
                          3.16, 3.32, 3.48, 3.65, 3.83, 4.02, 4.22, 4.42, 4.64, 4.87, 5.11, 5.36,
                          5.62, 5.90, 6.19, 6.49, 6.81, 7.15, 7.50, 7.87, 8.25, 8.66, 9.09, 9.53};
constexpr double e96[] = {1.00, 1.02, 1.05, 1.07, 1.10, 1.13, 1.15, 1.18, 1.21, 1.24, 1.27, 1.30, 1.33, 1.37,
                          1.40, 1.43, 1.47, 1.50, 1.54, 1.58, 1.62, 1.65, 1.69, 1.74, 1.78, 1.82, 1.87, 1.91,
                          1.96, 2.00, 2.05, 2.10, 2.15, 2.21, 2.26, 2.32, 2.37, 2.43, 2.49, 2.55, 2.61, 2.67,
                          2.74, 2.80, 2.87, 2.94, 3.01, 3.09, 3.16, 3.24, 3.32, 3.40, 3.48, 3.57, 3.65, 3.74,
                          3.83, 3.92, 4.02, 4.12, 4.22, 4.32, 4.42, 4.53, 4.64, 4.75, 4.87, 4.99, 5.11, 5.23,
                          5.36, 5.49, 5.62, 5.76, 5.90, 6.04, 6.19, 6.34, 6.49, 6.65, 6.81, 6.98, 7.15, 7.32,
                          7.50, 7.68, 7.87, 8.06, 8.25, 8.45, 8.66, 8.87, 9.09, 9.31, 9.53, 9.76};

std::span<const double> mantissas(ESeries s)
{
    switch (s) {
    case ESeries::E6: return e6;
    case ESeries::E12: return e12;
    case ESeries::E24: return e24;
    case ESeries::E48: return e48;
    case ESeries::E96: return e96;
    }
    return e12;
}

void round_part(Reactance& r, bool inductor, const NetElement& e, ESeries s,
                std::vector<ValueChange>& changes)
{
    if (!r.present)
        return;
    const double v = round_to_series(r.value, s);
    // A value of the series read from pF or nH can land a bit beside it.
    if (std::fabs(v - r.value) <= 1e-9 * std::fabs(r.value))
        return;
    changes.push_back({e.line, e.keyword, e.node1, e.node2, inductor, r.value, v});
    r.value = v;
}

} // namespace

std::optional<ESeries> eseries_named(std::string_view name)
{
    std::string u(name);
    for (char& ch : u) {
        if (ch == 'e')
            ch = 'E';
    }
    if (u == "E6")
        return ESeries::E6;
    if (u == "E12")
        return ESeries::E12;
    if (u == "E24")
        return ESeries::E24;
    if (u == "E48")
        return ESeries::E48;
    if (u == "E96")
        return ESeries::E96;
    return std::nullopt;
}

const char* eseries_name(ESeries s)
{
    switch (s) {
    case ESeries::E6: return "E6";
    case ESeries::E12: return "E12";
    case ESeries::E24: return "E24";
    case ESeries::E48: return "E48";
    case ESeries::E96: return "E96";
    }
    return "";
}

double round_to_series(double v, ESeries s)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    const double a = std::fabs(v);
    double decade = std::pow(10.0, std::floor(std::log10(a)));
    // log10 can land a hair off for exact powers of ten.
    if (a / decade >= 10)
        decade *= 10;
    else if (a / decade < 1)
        decade /= 10;
    double best = decade * 10; // the first value of the next decade
    for (double m : mantissas(s)) {
        const double candidate = m * decade;
        if (std::fabs(candidate - a) < std::fabs(best - a))
            best = candidate;
    }
    return v < 0 ? -best : best;
}

std::vector<double> series_mantissas(ESeries s)
{
    const std::span<const double> m = mantissas(s);
    return {m.begin(), m.end()};
}

Network rounded_network(const Network& net, ESeries s, std::vector<ValueChange>& changes)
{
    return rounded_network(net, std::optional<ESeries>(s), std::optional<ESeries>(s), changes);
}

Network rounded_network(const Network& net, std::optional<ESeries> capacitors,
                        std::optional<ESeries> inductors, std::vector<ValueChange>& changes)
{
    Network out = net;
    changes.clear();
    for (NetElement& e : out.elements) {
        if (inductors)
            round_part(e.l, true, e, *inductors, changes);
        if (capacitors)
            round_part(e.c, false, e, *capacitors, changes);
    }
    return out;
}

} // namespace tvx
