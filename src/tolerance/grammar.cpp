#include "tolerance/grammar.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace tvx {

namespace {

// A cursor over the text: where reading is, for the messages.
struct Reader {
    std::string_view text;
    std::size_t at = 0;
    bool done() const { return at >= text.size(); }
    char peek() const { return done() ? '\0' : text[at]; }
};

std::string stop_text(const Reader& r, const std::string& expected)
{
    std::string where = "at character " + std::to_string(r.at + 1);
    if (r.done())
        where = "at its end (character " + std::to_string(r.at + 1) + ")";
    else
        where += " (\"" + std::string(1, r.text[r.at]) + "\")";
    return "cannot read \"" + std::string(r.text) + "\" " + where + ": " + expected;
}

// A decimal number with an optional sign, fraction and exponent.
bool read_number(Reader& r, double& v)
{
    std::size_t end = r.at;
    const std::string_view t = r.text;
    if (end < t.size() && (t[end] == '+' || t[end] == '-'))
        ++end;
    const std::size_t digits_from = end;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.'))
        ++end;
    if (end == digits_from)
        return false;
    if (end < t.size() && (t[end] == 'e' || t[end] == 'E')) {
        std::size_t e = end + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-'))
            ++e;
        if (e < t.size() && std::isdigit(static_cast<unsigned char>(t[e]))) {
            while (e < t.size() && std::isdigit(static_cast<unsigned char>(t[e])))
                ++e;
            end = e;
        }
    }
    std::size_t from = r.at;
    if (t[from] == '+')
        ++from;
    auto [ptr, ec] = std::from_chars(t.data() + from, t.data() + end, v, std::chars_format::general);
    if (ec != std::errc() || ptr != t.data() + end || !std::isfinite(v))
        return false;
    r.at = end;
    return true;
}

std::string percent_text(double fraction)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", fraction * 100);
    return buf;
}

bool read_tolerance_value(Reader& r, double& fraction, std::string& why)
{
    const std::size_t start = r.at;
    double v = 0;
    if (!read_number(r, v)) {
        why = stop_text(r, "expected a tolerance in %");
        return false;
    }
    if (r.peek() == '%')
        ++r.at;
    if (!(v > 0) || !(v < 100)) {
        Reader at_value = r;
        at_value.at = start;
        why = stop_text(at_value,
                        "a tolerance is above 0 and below 100 %, not " + percent_text(v / 100) + " %");
        return false;
    }
    fraction = v / 100;
    return true;
}

} // namespace

bool parse_tolerance(std::string_view text, ToleranceAsked& asked, std::string& why)
{
    asked = {};
    Reader r{text};
    if (r.done()) {
        why = "--tolerance needs a value: 5% for every part, or C=5%,L=10%,L2=2%";
        return false;
    }
    // One figure for every part.
    if (std::isdigit(static_cast<unsigned char>(r.peek())) || r.peek() == '.' || r.peek() == '+' ||
        r.peek() == '-') {
        double f = 0;
        if (!read_tolerance_value(r, f, why))
            return false;
        if (!r.done()) {
            why = stop_text(r, "expected nothing after the tolerance of every part");
            return false;
        }
        asked.all = f;
        return true;
    }
    for (;;) {
        const std::size_t name_at = r.at;
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(r.peek())));
        if (kind != 'C' && kind != 'L') {
            why = stop_text(r, "expected C, L or a part such as L2");
            return false;
        }
        ++r.at;
        std::string name(1, kind);
        while (!r.done() && std::isalnum(static_cast<unsigned char>(r.peek()))) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(r.peek())));
            ++r.at;
        }
        // A part is its kind, a number from 1 and an optional pair letter.
        if (name.size() > 1) {
            std::size_t i = 1;
            while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])))
                ++i;
            const bool number = i > 1 && name[1] != '0';
            const bool rest = i == name.size() || (i + 1 == name.size() && std::isalpha(name[i]));
            if (!number || !rest) {
                Reader at_name = r;
                at_name.at = name_at + (number ? i : 1);
                why = stop_text(at_name, "a part is C or L with its number, as C3 or L2");
                return false;
            }
        }
        if (r.peek() != '=') {
            why = stop_text(r, "expected = after " + name);
            return false;
        }
        ++r.at;
        double f = 0;
        if (!read_tolerance_value(r, f, why))
            return false;
        if (name == "C")
            asked.c = f;
        else if (name == "L")
            asked.l = f;
        else {
            for (const ToleranceAsked::Named& n : asked.parts) {
                if (n.name == name) {
                    Reader at_name = r;
                    at_name.at = name_at;
                    why = stop_text(at_name, name + " is given twice");
                    return false;
                }
            }
            asked.parts.push_back({name, f});
        }
        if (r.done())
            return true;
        if (r.peek() != ',') {
            why = stop_text(r, "expected , or the end");
            return false;
        }
        ++r.at;
    }
}

const char* figure_name(Figure f)
{
    switch (f) {
    case Figure::ReturnLoss: return "rl";
    case Figure::Swr: return "swr";
    case Figure::Loss: return "loss";
    case Figure::S21: return "s21";
    }
    return "";
}

namespace {

// 1e-9, 0.5, 150, 1e9: as the options' messages write their limits.
std::string limit_text(double v)
{
    char buf[64];
    const double e = std::round(std::log10(v));
    if ((v >= 1e6 || v < 1e-3) && v == std::pow(10.0, e)) {
        std::snprintf(buf, sizeof buf, "1e%d", static_cast<int>(e));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// zero_ok: the start of a range, which may be d.c. when a range follows.
bool read_frequency(Reader& r, double min_mhz, double max_mhz, bool zero_ok, double& hz, std::string& why)
{
    const std::size_t start = r.at;
    double v = 0;
    if (!read_number(r, v)) {
        why = stop_text(r, "expected band, a frequency F or a range F1:F2 in MHz");
        return false;
    }
    if (v == 0 && zero_ok && r.peek() == ':') {
        hz = 0;
        return true;
    }
    if (!(v >= min_mhz) || !(v <= max_mhz)) {
        Reader at_value = r;
        at_value.at = start;
        why = stop_text(at_value,
                        "a frequency is from " + limit_text(min_mhz) + " to " + limit_text(max_mhz) + " MHz");
        return false;
    }
    hz = v * 1e6;
    return true;
}

} // namespace

bool parse_requirements(std::string_view text, double min_mhz, double max_mhz, std::vector<Requirement>& out,
                        std::string& why)
{
    out.clear();
    Reader r{text};
    for (;;) {
        Requirement q;
        const std::size_t item_at = r.at;
        bool known = false;
        for (Figure f : {Figure::ReturnLoss, Figure::Swr, Figure::Loss, Figure::S21}) {
            const std::string_view name = figure_name(f);
            if (r.text.substr(r.at, name.size()) == name) {
                q.figure = f;
                r.at += name.size();
                known = true;
                break;
            }
        }
        if (!known) {
            why = stop_text(r, "expected rl, swr, loss or s21");
            return false;
        }
        const std::string_view op = r.text.substr(r.at, 2);
        if (op != "<=" && op != ">=") {
            why = stop_text(r, "expected <= or >=");
            return false;
        }
        q.at_most = op == "<=";
        r.at += 2;
        const std::size_t number_at = r.at;
        if (!read_number(r, q.limit)) {
            why = stop_text(r, "expected a number");
            return false;
        }
        if (q.figure == Figure::Swr && q.limit < 1) {
            Reader at_number = r;
            at_number.at = number_at;
            why = stop_text(at_number, "an SWR is 1 or more");
            return false;
        }
        if (r.peek() != '@') {
            why = stop_text(r, "expected @ and the place: band, F or F1:F2 in MHz");
            return false;
        }
        ++r.at;
        if (r.text.substr(r.at, 4) == "band") {
            q.place = RequirementPlace::Band;
            r.at += 4;
        } else {
            if (!read_frequency(r, min_mhz, max_mhz, true, q.f1_hz, why))
                return false;
            q.place = RequirementPlace::Frequency;
            if (r.peek() == ':') {
                ++r.at;
                const std::size_t f2_at = r.at;
                if (!read_frequency(r, min_mhz, max_mhz, false, q.f2_hz, why))
                    return false;
                if (!(q.f1_hz < q.f2_hz)) {
                    Reader at_f2 = r;
                    at_f2.at = f2_at;
                    why = stop_text(at_f2, "a range F1:F2 has F1 below F2");
                    return false;
                }
                q.place = RequirementPlace::Range;
            }
        }
        if (!r.done() && r.peek() != ',') {
            why = stop_text(r, "expected , or the end");
            return false;
        }
        q.text = std::string(r.text.substr(item_at, r.at - item_at));
        out.push_back(q);
        if (r.done())
            return true;
        ++r.at;
    }
}

} // namespace tvx
