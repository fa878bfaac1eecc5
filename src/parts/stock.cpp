#include "parts/stock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tvx {

namespace {

// The values of the series from lo to hi (both within a factor of 10^k).
std::vector<double> series_values(ESeries s, double lo, double hi)
{
    std::vector<double> out;
    const std::vector<double> m = series_mantissas(s);
    const int d0 = static_cast<int>(std::floor(std::log10(lo))) - 1;
    const int d1 = static_cast<int>(std::floor(std::log10(hi))) + 1;
    for (int d = d0; d <= d1; ++d) {
        const double decade = std::pow(10.0, d);
        for (double x : m) {
            // Three significant digits at most: the product is rounded to
            // them so that 4.7 x 1e-12 is the value a file reads as 4.7 pF.
            const double v = std::round(x * 100) * decade / 100;
            if (v >= lo * (1 - 1e-12) && v <= hi * (1 + 1e-12))
                out.push_back(v);
        }
    }
    return out;
}

bool same_value(double a, double b)
{
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace

std::vector<StockParts> stock_candidates(double exact, ESeries s, bool single_only)
{
    if (!(exact > 0) || !std::isfinite(exact))
        return {StockParts{exact, 0, false}};
    const double below = [&] {
        const std::vector<double> v = series_values(s, exact / 20, exact);
        return v.empty() ? 0.0 : v.back();
    }();
    const std::vector<double> up = series_values(s, exact, exact * 20);
    double above = 0;
    for (double v : up) {
        if (v > exact && !same_value(v, exact)) {
            above = v;
            break;
        }
    }
    std::vector<StockParts> out;
    auto add = [&](StockParts p) {
        if (p.first <= 0)
            return;
        for (const StockParts& q : out) {
            if (same_value(q.value(), p.value()))
                return;
        }
        out.push_back(p);
    };
    // An exact value of the series is its own nearest below.
    if (below > 0)
        add({below, 0, true});
    add({above, 0, true});
    if (single_only)
        return out;
    // Both parts from exact / 20 to exact, the smaller second.
    const std::vector<double> parts = series_values(s, exact / 20, exact);
    struct Sum {
        double first;
        double second;
        double gap; // |sum - exact| / exact
        bool low;   // sum <= exact
    };
    std::vector<Sum> sums;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = 0; j <= i; ++j) {
            const double sum = parts[i] + parts[j];
            const bool low = sum <= exact || same_value(sum, exact);
            sums.push_back({parts[i], parts[j], std::fabs(sum - exact) / exact, low});
        }
    }
    // Closest first; of equal sums the one with the larger first part.
    std::stable_sort(sums.begin(), sums.end(), [](const Sum& a, const Sum& b) {
        if (a.gap != b.gap)
            return a.gap < b.gap;
        return a.first > b.first;
    });
    for (bool low : {true, false}) {
        int taken = 0;
        for (const Sum& x : sums) {
            if (x.low != low || taken == 2)
                continue;
            const std::size_t before = out.size();
            add({x.first, x.second, true});
            if (out.size() > before)
                ++taken;
        }
    }
    return out;
}

std::string part_value_text(double si, bool inductor)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", si * (inductor ? 1e9 : 1e12));
    return std::string(buf) + (inductor ? " nH" : " pF");
}

std::string stock_text(const StockParts& p, bool inductor)
{
    if (!p.stock)
        return part_value_text(p.first, inductor) + " (no stock part)";
    std::string s = part_value_text(p.first, inductor);
    if (p.pair())
        s += " + " + part_value_text(p.second, inductor);
    return s;
}

} // namespace tvx
