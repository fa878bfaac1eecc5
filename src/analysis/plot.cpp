#include "analysis/plot.h"
#include "analysis/printed.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tvx {

namespace {

constexpr int chart_rows = 16;
constexpr int scale_width = 6; // "-120 ┤"

std::string utf8(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// dB of a curve at hz, interpolated on the log-frequency scale; false
// outside the curve.
bool curve_at(const PlotCurve& c, double hz, double& db)
{
    if (c.hz.empty() || hz < c.hz.front() * (1 - 1e-12) || hz > c.hz.back() * (1 + 1e-12))
        return false;
    auto it = std::lower_bound(c.hz.begin(), c.hz.end(), hz);
    std::size_t j = static_cast<std::size_t>(it - c.hz.begin());
    if (j == 0) {
        db = c.db.front();
        return true;
    }
    if (j >= c.hz.size()) {
        db = c.db.back();
        return true;
    }
    const double u0 = std::log(c.hz[j - 1]);
    const double u1 = std::log(c.hz[j]);
    const double w = u1 > u0 ? (std::log(hz) - u0) / (u1 - u0) : 0;
    db = c.db[j - 1] + w * (c.db[j] - c.db[j - 1]);
    return true;
}

// Where each tick label goes along a line of columns: left to right, a
// label is kept when it starts after the one before it and fits.
struct TickLabel {
    int column = 0;
    std::string text;
};

std::vector<TickLabel> place_ticks(double from_hz, double to_hz, int columns, double unit_hz)
{
    std::vector<TickLabel> out;
    const double span = std::log(to_hz / from_hz);
    int free_from = 0;
    for (double f : frequency_ticks(from_hz, to_hz)) {
        const int col = static_cast<int>(std::lround(std::log(f / from_hz) / span * (columns - 1)));
        const std::string text = frequency_label(f, unit_hz);
        const int len = static_cast<int>(text.size());
        const int start = std::clamp(col - len / 2, 0, std::max(0, columns - len));
        if (start < free_from)
            continue;
        out.push_back({col, text});
        free_from = start + len + 1;
    }
    return out;
}

} // namespace

std::string frequency_label(double hz, double unit_hz)
{
    const double v = hz / unit_hz;
    std::string s = printed("%.4g", v);
    // No exponent: four significant digits written out ("0.0000001592").
    if (s.find('e') != std::string::npos && v != 0) {
        const int d = std::clamp(3 - static_cast<int>(std::floor(std::log10(std::fabs(v)))), 0, 24);
        s = fixed(v, d);
    }
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.')
            s.pop_back();
    }
    return s;
}

std::string mhz_label(double hz)
{
    return frequency_label(hz, 1e6);
}

std::vector<double> frequency_ticks(double from_hz, double to_hz)
{
    std::vector<double> out;
    if (!(to_hz > from_hz) || !(from_hz > 0))
        return out;
    if (to_hz / from_hz >= 4) {
        const int first = static_cast<int>(std::floor(std::log10(from_hz)));
        const int last = static_cast<int>(std::ceil(std::log10(to_hz)));
        for (int e = first; e <= last; ++e) {
            for (double m : {1.0, 2.0, 5.0}) {
                const double f = m * std::pow(10.0, e);
                if (f >= from_hz * (1 - 1e-9) && f <= to_hz * (1 + 1e-9))
                    out.push_back(f);
            }
        }
        return out;
    }
    // A narrow range: about six evenly spaced round values.
    const double raw = (to_hz - from_hz) / 6;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double step = p;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * p >= raw) {
            step = m * p;
            break;
        }
    }
    for (double f = std::ceil(from_hz / step - 1e-9) * step; f <= to_hz * (1 + 1e-12); f += step)
        out.push_back(f);
    return out;
}

void db_scale(const std::vector<PlotCurve>& curves, double& top_db, double& bottom_db)
{
    double lo = 0;
    double hi = 0;
    for (const PlotCurve& c : curves) {
        for (double v : c.db) {
            if (!c.reflection)
                lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        for (double v : c.low_db) {
            if (!c.reflection)
                lo = std::min(lo, v);
        }
    }
    top_db = std::ceil(hi / 10 - 1e-9) * 10;
    bottom_db = std::clamp(std::floor(lo / 10) * 10, -120.0, -20.0);
}

std::vector<std::string> text_plot(const std::vector<PlotCurve>& curves, double from_hz, double to_hz,
                                   int width, PlotGlyphs glyphs, const std::vector<PlotLimit>& limits)
{
    const bool uni = glyphs == PlotGlyphs::Unicode;
    width = std::max(width, 40);
    const int cols = width - scale_width - 1;
    double top = 0;
    double bottom = 0;
    db_scale(curves, top, bottom);

    // Dots per cell: braille 2 x 4 for |S21|, quarter blocks 2 x 2 for |S11|,
    // one character per cell in ASCII.
    std::vector<unsigned> braille(static_cast<std::size_t>(cols * chart_rows), 0);
    std::vector<unsigned> quads(static_cast<std::size_t>(cols * chart_rows), 0);
    // Cells of a spread and of a limit, drawn where no curve is.
    std::vector<char> shade(static_cast<std::size_t>(cols * chart_rows), 0);
    std::vector<char> limit(static_cast<std::size_t>(cols * chart_rows), 0);
    auto row_of = [&](double db) {
        return static_cast<int>(std::floor((top - db) / (top - bottom) * chart_rows));
    };
    for (const PlotCurve& c : curves) {
        if (c.low_db.size() != c.db.size() || c.low_db.empty())
            continue;
        PlotCurve low = c;
        low.db = c.low_db;
        for (int x = 0; x < cols; ++x) {
            const double f = from_hz * std::pow(to_hz / from_hz, (x + 0.5) / cols);
            double hi_db = 0;
            double lo_db = 0;
            if (!curve_at(c, f, hi_db) || !curve_at(low, f, lo_db))
                continue;
            const int r0 = std::max(0, row_of(hi_db));
            const int r1 = std::min(chart_rows - 1, row_of(lo_db));
            for (int r = r0; r <= r1; ++r)
                shade[static_cast<std::size_t>(r * cols + x)] = 1;
        }
    }
    for (const PlotLimit& l : limits) {
        const int r = row_of(l.db);
        if (r < 0 || r >= chart_rows || !(l.to_hz >= from_hz) || !(l.from_hz <= to_hz))
            continue;
        const double span = std::log(to_hz / from_hz);
        const int x0 = std::clamp(
            static_cast<int>(std::floor(std::log(std::max(l.from_hz, from_hz) / from_hz) / span * cols)), 0,
            cols - 1);
        const int x1 = std::clamp(
            static_cast<int>(std::floor(std::log(std::min(l.to_hz, to_hz) / from_hz) / span * cols)), 0,
            cols - 1);
        for (int x = x0; x <= x1; ++x)
            limit[static_cast<std::size_t>(r * cols + x)] = 1;
    }
    for (const PlotCurve& c : curves) {
        if (!c.low_db.empty())
            continue;
        const int sx = uni ? 2 : 1;
        const int sy = uni ? (c.reflection ? 2 : 4) : 1;
        const int px = cols * sx;
        const int py = chart_rows * sy;
        std::vector<unsigned>& cells = c.reflection ? quads : braille;
        auto set = [&](int x, int y) {
            if (y < 0 || y >= py)
                return;
            const std::size_t cell = static_cast<std::size_t>((y / sy) * cols + x / sx);
            if (!uni) {
                cells[cell] = 1;
            } else if (c.reflection) {
                cells[cell] |= 1u << ((y % 2) * 2 + x % 2);
            } else {
                static const unsigned dot[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
                cells[cell] |= dot[y % 4][x % 2];
            }
        };
        bool have_prev = false;
        double prev_y = 0;
        for (int x = 0; x < px; ++x) {
            const double f = from_hz * std::pow(to_hz / from_hz, (x + 0.5) / px);
            double db = 0;
            if (!curve_at(c, f, db)) {
                have_prev = false;
                continue;
            }
            // A hair above the top (total reflection in rounding) is on it.
            if (db > top && db < top + 1e-6)
                db = top;
            const double y = (top - db) / (top - bottom) * py;
            // A steep stretch is drawn as a line down the column, not as
            // scattered dots; what lies off the chart is left out.
            double y0 = y;
            double y1 = y;
            if (have_prev) {
                y0 = std::min(y, (y + prev_y) / 2);
                y1 = std::max(y, (y + prev_y) / 2);
            }
            const int a = static_cast<int>(std::floor(std::max(y0, 0.0)));
            const int b = static_cast<int>(std::floor(std::min(y1, py - 0.5)));
            for (int k = a; k <= b; ++k)
                set(x, k);
            prev_y = y;
            have_prev = true;
        }
    }

    static const char32_t quad_char[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                           U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                           U'\u2584', U'\u2599', U'\u259F', U'\u2588'};
    const double step_db = (top - bottom) <= 60 ? 10 : 20;
    std::vector<std::string> out;
    for (int r = 0; r < chart_rows; ++r) {
        // The scale labels the row whose top edge is nearest a multiple of
        // the step.
        std::string label;
        const double row_top = top - (top - bottom) * r / chart_rows;
        const double row_bottom = top - (top - bottom) * (r + 1) / chart_rows;
        const double mark = std::ceil(row_bottom / step_db - 1e-9) * step_db;
        if (mark <= row_top + 1e-9 && (r == 0 || mark < row_top - 1e-9))
            label = printed("%4.0f", mark == 0 ? 0.0 : mark) + (uni ? " \u2524" : " +");
        else
            label = std::string("     ") + (uni ? "\u2502" : "|");
        std::string line = label;
        for (int x = 0; x < cols; ++x) {
            const std::size_t cell = static_cast<std::size_t>(r * cols + x);
            if (braille[cell])
                line += uni ? utf8(0x2800 + braille[cell]) : std::string("*");
            else if (quads[cell])
                line += uni ? utf8(quad_char[quads[cell] & 15]) : std::string("o");
            else if (limit[cell])
                line += uni ? "\u2504" : "=";
            else if (shade[cell])
                line += uni ? "\u2591" : ":";
            else
                line += ' ';
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(line);
    }

    // The unit of the axis: MHz, below 1 MHz kHz, below 1 kHz Hz.
    const double unit_hz = to_hz >= 1e6 ? 1e6 : to_hz >= 1e3 ? 1e3 : 1;
    const std::vector<TickLabel> ticks = place_ticks(from_hz, to_hz, cols, unit_hz);
    std::string axis = std::string("     ") + (uni ? "\u2514" : "+");
    std::string labels(scale_width, ' ');
    int next = 0;
    for (int x = 0; x < cols; ++x) {
        const bool tick =
            std::any_of(ticks.begin(), ticks.end(), [&](const TickLabel& t) { return t.column == x; });
        axis += uni ? (tick ? "\u252C" : "\u2500") : (tick ? "+" : "-");
    }
    for (const TickLabel& t : ticks) {
        const int len = static_cast<int>(t.text.size());
        const int start = std::clamp(t.column - len / 2, 0, std::max(0, cols - len));
        if (start < next)
            continue;
        labels += std::string(static_cast<std::size_t>(start - next), ' ') + t.text;
        next = start + len;
    }
    out.push_back(axis);
    out.push_back(labels);

    std::string legend(scale_width, ' ');
    bool have_s21 = false;
    bool have_s11 = false;
    bool have_spread = false;
    for (const PlotCurve& c : curves) {
        if (!c.low_db.empty())
            have_spread = true;
        else
            (c.reflection ? have_s11 : have_s21) = true;
    }
    if (have_s21)
        legend += (uni ? "\u28FF" : "*") + std::string(" |S21|  ");
    if (have_s11)
        legend += (uni ? "\u259E" : "o") + std::string(" |S11|  ");
    if (have_spread)
        legend += (uni ? "\u2591" : ":") + std::string(" 5-95 %  ");
    if (!limits.empty())
        legend += (uni ? "\u2504" : "=") + std::string(" limit  ");
    legend += unit_hz == 1e6 ? "dB against MHz" : unit_hz == 1e3 ? "dB against kHz" : "dB against Hz";
    out.push_back(legend);
    return out;
}

std::vector<std::string> svg_plot(const std::vector<PlotCurve>& curves, double from_hz, double to_hz,
                                  const std::string& title, const std::vector<PlotLimit>& limits)
{
    constexpr double w = 840;
    constexpr double h = 520;
    constexpr double left = 70;
    constexpr double right = 30;
    constexpr double top_margin = 50;
    constexpr double bottom_margin = 70;
    const double pw = w - left - right;
    const double ph = h - top_margin - bottom_margin;
    double top = 0;
    double bottom = 0;
    db_scale(curves, top, bottom);
    auto x_of = [&](double hz) { return left + std::log(hz / from_hz) / std::log(to_hz / from_hz) * pw; };
    auto y_of = [&](double db) { return top_margin + (top - db) / (top - bottom) * ph; };
    auto num = [](double v) { return printed("%.2f", v); };
    auto escaped = [](const std::string& s) {
        std::string out;
        for (char ch : s) {
            switch (ch) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                if (static_cast<unsigned char>(ch) >= 32)
                    out += ch;
            }
        }
        return out;
    };

    std::vector<std::string> out;
    out.push_back(R"(<?xml version="1.0" encoding="UTF-8"?>)");
    out.push_back(R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + num(w) + R"(" height=")" + num(h) +
                  R"(" viewBox="0 0 )" + num(w) + " " + num(h) +
                  R"(" font-family="sans-serif" font-size="13">)");
    out.push_back("<title>" + escaped(title) + "</title>");
    out.push_back(R"(<rect width="100%" height="100%" fill="white"/>)");
    out.push_back(R"(<text x=")" + num(left) + R"(" y="28" font-size="16">)" + escaped(title) + "</text>");
    const double step_db = (top - bottom) <= 60 ? 10 : 20;
    for (double db = top; db >= bottom - 1e-9; db -= step_db) {
        const double y = y_of(db);
        out.push_back(R"(<line x1=")" + num(left) + R"(" y1=")" + num(y) + R"(" x2=")" + num(left + pw) +
                      R"(" y2=")" + num(y) + R"(" stroke="#d0d0d0"/>)");
        out.push_back(R"(<text x=")" + num(left - 8) + R"(" y=")" + num(y + 4) + R"(" text-anchor="end">)" +
                      printed("%.0f", db == 0 ? 0.0 : db) + "</text>");
    }
    for (double f : frequency_ticks(from_hz, to_hz)) {
        const double x = x_of(f);
        out.push_back(R"(<line x1=")" + num(x) + R"(" y1=")" + num(top_margin) + R"(" x2=")" + num(x) +
                      R"(" y2=")" + num(top_margin + ph) + R"(" stroke="#d0d0d0"/>)");
        out.push_back(R"(<text x=")" + num(x) + R"(" y=")" + num(top_margin + ph + 18) +
                      R"(" text-anchor="middle">)" + mhz_label(f) + "</text>");
    }
    out.push_back(R"(<rect x=")" + num(left) + R"(" y=")" + num(top_margin) + R"(" width=")" + num(pw) +
                  R"(" height=")" + num(ph) + R"(" fill="none" stroke="black"/>)");
    out.push_back(R"(<text x=")" + num(left + pw / 2) + R"(" y=")" + num(h - 34) +
                  R"(" text-anchor="middle">frequency, MHz (logarithmic)</text>)");
    const std::string mid = num(top_margin + ph / 2);
    out.push_back("<text x=\"20\" y=\"" + mid + "\" text-anchor=\"middle\" transform=\"rotate(-90 20 " + mid +
                  ")\">dB</text>");
    // The legend: spreads first, then lines, as they are drawn; 190 px an
    // entry where all fit so, else each as wide as its label (about 7 px a
    // character), on a second row where one is not enough.
    std::vector<std::string> labels;
    for (int spreads = 1; spreads >= 0; --spreads) {
        for (const PlotCurve& c : curves) {
            if ((c.low_db.size() == c.db.size() && !c.low_db.empty()) == (spreads == 1))
                labels.push_back(c.label);
        }
    }
    struct Slot {
        double x = 0;
        double base = 0; // the text's baseline
    };
    std::vector<Slot> slots;
    {
        const double room = w - left - 10;
        auto width_of = [&](const std::string& l) {
            return static_cast<double>(labels.size()) * 190.0 <= room
                       ? 190.0
                       : 30 + 7.0 * static_cast<double>(l.size()) + 16;
        };
        double total = 0;
        for (const std::string& l : labels)
            total += width_of(l);
        const bool two_rows = total > room;
        double x = left + 10;
        int row = 0;
        for (const std::string& l : labels) {
            if (two_rows && row == 0 && x + width_of(l) > left + 10 + room) {
                row = 1;
                x = left + 10;
            }
            slots.push_back({x, two_rows && row == 0 ? h - 17 : h - 3});
            x += width_of(l);
        }
    }
    std::size_t legend_at = 0;
    // The spreads first, under the lines: a pale area from low_db up to db.
    for (const PlotCurve& c : curves) {
        if (c.low_db.size() != c.db.size() || c.low_db.empty())
            continue;
        const std::string colour = c.reflection ? "#f0b8b0" : "#b8cdf0";
        auto y_clamped = [&](double db) { return std::clamp(y_of(db), top_margin - 2, top_margin + ph + 2); };
        std::string points;
        for (std::size_t i = 0; i < c.hz.size(); ++i)
            points += (i ? " " : "") + num(x_of(c.hz[i])) + "," + num(y_clamped(c.db[i]));
        for (std::size_t i = c.hz.size(); i-- > 0;)
            points += " " + num(x_of(c.hz[i])) + "," + num(y_clamped(c.low_db[i]));
        out.push_back("<polygon fill=\"" + colour + R"(" fill-opacity="0.7" stroke="none" points=")" +
                      points + R"("/>)");
        const Slot at = slots[legend_at++];
        out.push_back(R"(<rect x=")" + num(at.x) + R"(" y=")" + num(at.base - 10) +
                      R"(" width="24" height="10" fill=")" + colour + R"("/>)");
        out.push_back(R"(<text x=")" + num(at.x + 30) + R"(" y=")" + num(at.base) + R"(">)" +
                      escaped(c.label) + "</text>");
    }
    for (const PlotLimit& l : limits) {
        const double lo = std::max(l.from_hz, from_hz);
        const double hi = std::min(l.to_hz, to_hz);
        if (!(lo <= hi) || l.db > top || l.db < bottom)
            continue;
        double x1 = x_of(lo);
        double x2 = x_of(hi);
        if (x2 - x1 < 12) { // one frequency: a short bar about it
            x1 -= 6;
            x2 += 6;
        }
        const double y = y_of(l.db);
        out.push_back(R"(<line x1=")" + num(x1) + R"(" y1=")" + num(y) + R"(" x2=")" + num(x2) + R"(" y2=")" +
                      num(y) + R"(" stroke="#1e8449" stroke-width="2" stroke-dasharray="5 3"/>)");
        out.push_back(R"(<text x=")" + num(std::min(x1, left + pw - 100)) + R"(" y=")" + num(y - 4) +
                      R"(" font-size="11" fill="#1e8449">)" + escaped(l.label) + "</text>");
    }
    for (const PlotCurve& c : curves) {
        if (!c.low_db.empty())
            continue;
        const std::string colour = c.reflection ? "#c0392b" : "#1f5fbf";
        const std::string dash = c.dashed ? R"( stroke-dasharray="6 4")" : "";
        std::string points;
        for (std::size_t i = 0; i < c.hz.size(); ++i) {
            // What lies off the chart runs along its edge, so that the
            // picture needs no clipping (which not every viewer does well).
            const double y = std::clamp(y_of(c.db[i]), top_margin - 2, top_margin + ph + 2);
            points += (i ? " " : "") + num(x_of(c.hz[i])) + "," + num(y);
        }
        out.push_back("<polyline fill=\"none\" stroke=\"" + colour + R"(" stroke-width="1.6")" + dash +
                      R"( points=")" + points + R"("/>)");
        const Slot at = slots[legend_at++];
        out.push_back(R"(<line x1=")" + num(at.x) + R"(" y1=")" + num(at.base - 4) + R"(" x2=")" +
                      num(at.x + 24) + R"(" y2=")" + num(at.base - 4) + R"(" stroke=")" + colour +
                      R"(" stroke-width="1.6")" + dash + "/>");
        out.push_back(R"(<text x=")" + num(at.x + 30) + R"(" y=")" + num(at.base) + R"(">)" +
                      escaped(c.label) + "</text>");
    }
    out.push_back("</svg>");
    return out;
}

} // namespace tvx
