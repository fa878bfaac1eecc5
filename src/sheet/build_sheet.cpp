#include "sheet/build_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "analysis/plot.h"
#include "sheet/value_text.h"

namespace tvx {

namespace {

std::string num(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0)
        s.resize(s.size() - 2);
    return s == "-0" ? "0" : s;
}

// The style sheet: a sans-serif face that fonts-dejavu-core gives offline,
// black on white; the drawings scale to the width and the tables scroll
// within themselves on a narrow screen; printed, no section is cut across
// a page.
const char* const style = R"(*{box-sizing:border-box}
html{background:#fff;color:#000}
body{margin:0 auto;padding:12px;max-width:1000px;font-family:"DejaVu Sans","Liberation Sans",Arial,Helvetica,sans-serif;font-size:13px;line-height:1.35}
h1{font-size:20px;margin:0 0 4px}
h2{font-size:14px;margin:12px 0 4px;border-bottom:1px solid #000;padding-bottom:2px}
p{margin:2px 0}
.req{overflow-wrap:anywhere}
figure{margin:0}
svg{max-width:100%;height:auto;display:block}
.scroll{overflow-x:auto;max-width:100%}
table{border-collapse:collapse;font-variant-numeric:tabular-nums}
th,td{border:1px solid #777;padding:2px 6px;text-align:left;white-space:nowrap}
th{background:#eee}
td.num{text-align:right}
.pair{display:flex;flex-wrap:wrap;gap:12px;align-items:flex-start}
.pair>.plot{flex:3 1 400px;min-width:0}
.pair>.figures{flex:2 1 260px;min-width:0}
.figures td{white-space:normal}
.pair.wide>.plot,.pair.wide>.figures{flex:1 1 100%}
footer{margin-top:12px;border-top:1px solid #000;padding-top:4px;font-size:11px}
@media print{body{padding:0;max-width:none;font-size:10px;line-height:1.25}h1{font-size:15px}h2{font-size:11px;margin-top:6px}
th,td{padding:1px 4px}figure,tr,.pair{break-inside:avoid;page-break-inside:avoid}h2{break-after:avoid;page-break-after:avoid}
.scroll{overflow:visible}.pair{flex-wrap:nowrap}.pair.wide{flex-wrap:wrap}
svg.schematic{max-height:2.1in}svg.response{max-height:2.4in}.pair.wide svg.response{max-height:2.1in}
.pair>.plot{flex:1 1 60%}.pair>.figures{flex:0 0 38%}.pair.wide>.plot{flex:0 0 70%}.pair.wide>.figures{flex:1 1 100%}})";

std::string cell(const std::string& s, bool number = false)
{
    return std::string(number ? "<td class=\"num\">" : "<td>") + xml_escaped(s) + "</td>";
}

void rows_table(std::vector<std::string>& o, const std::vector<SheetRow>& rows,
                const std::vector<std::string>& heads)
{
    o.push_back("<div class=\"scroll\"><table>");
    if (!heads.empty()) {
        std::string h = "<thead><tr><td></td>";
        for (const std::string& x : heads)
            h += "<th scope=\"col\">" + xml_escaped(x) + "</th>";
        o.push_back(h + "</tr></thead>");
    }
    for (const SheetRow& r : rows) {
        std::string row = "<tr><th scope=\"row\">" + xml_escaped(r.key) + "</th>";
        for (const std::string& v : r.values)
            row += cell(v);
        o.push_back(row + "</tr>");
    }
    o.push_back("</table></div>");
}

} // namespace

TraceLook trace_look(std::size_t i)
{
    // Relative luminances 0, 0.222, 0.437, 0.664.
    static const TraceLook looks[] = {
        {"#000000", ""}, {"#d55e00", "7 4"}, {"#f0a000", "2 3"}, {"#ffd000", "9 3 2 3"}};
    return looks[i % 4];
}

std::vector<std::string> response_svg(const std::vector<SheetTrace>& traces,
                                      const std::vector<SheetSpread>& spread, double from_hz, double to_hz)
{
    constexpr double w = 540;
    constexpr double left = 44;
    constexpr double right = 12;
    constexpr double top_margin = 10;
    constexpr double ph = 200;
    const double pw = w - left - right;
    const double legend_rows = static_cast<double>((traces.size() + spread.size() + 1) / 2);
    const double h = top_margin + ph + 36 + 16 * legend_rows;
    std::vector<PlotCurve> curves;
    for (const SheetTrace& t : traces) {
        PlotCurve c;
        c.hz = t.hz;
        c.db = t.db;
        c.reflection = t.reflection;
        curves.push_back(c);
    }
    double top = 0;
    double bottom = -60;
    db_scale(curves, top, bottom);
    const double span = std::log(to_hz / from_hz);
    auto x_of = [&](double hz) { return left + std::log(hz / from_hz) / span * pw; };
    auto y_of = [&](double db) {
        return std::clamp(top_margin + (top - db) / (top - bottom) * ph, top_margin, top_margin + ph);
    };
    std::vector<std::string> o;
    o.push_back("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"response\" role=\"img\" "
                "aria-label=\"Response\" viewBox=\"0 0 " +
                num(w) + " " + num(h) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
                "\" font-family=\"'DejaVu Sans', 'Liberation Sans', Arial, sans-serif\" font-size=\"11\">");
    o.push_back("<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>");
    const double step_db = (top - bottom) <= 60 ? 10 : 20;
    for (double db = top; db >= bottom - 1e-9; db -= step_db) {
        const double y = y_of(db);
        o.push_back("<line x1=\"" + num(left) + "\" y1=\"" + num(y) + "\" x2=\"" + num(left + pw) +
                    "\" y2=\"" + num(y) + "\" stroke=\"#ccc\"/>");
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", db == 0 ? 0.0 : db);
        o.push_back("<text x=\"" + num(left - 4) + "\" y=\"" + num(y + 3.5) + "\" text-anchor=\"end\">" +
                    text + "</text>");
    }
    double free_from = -1e9;
    for (double f : frequency_ticks(from_hz, to_hz)) {
        const double x = x_of(f);
        o.push_back("<line x1=\"" + num(x) + "\" y1=\"" + num(top_margin) + "\" x2=\"" + num(x) + "\" y2=\"" +
                    num(top_margin + ph) + "\" stroke=\"#ccc\"/>");
        const std::string label = mhz_label(f);
        const double half = 3.2 * static_cast<double>(label.size()) + 2;
        if (x - half < free_from)
            continue;
        free_from = x + half + 4;
        o.push_back("<text x=\"" + num(std::clamp(x, left + half, left + pw - half)) + "\" y=\"" +
                    num(top_margin + ph + 13) + "\" text-anchor=\"middle\">" + label + "</text>");
    }
    o.push_back("<text x=\"" + num(left + pw / 2) + "\" y=\"" + num(top_margin + ph + 26) +
                "\" text-anchor=\"middle\">MHz (logarithmic); dB</text>");
    for (const SheetSpread& s : spread) {
        std::string pts;
        for (std::size_t i = 0; i < s.hz.size(); ++i)
            pts += num(x_of(s.hz[i])) + "," + num(y_of(s.high_db[i])) + " ";
        for (std::size_t i = s.hz.size(); i-- > 0;)
            pts += num(x_of(s.hz[i])) + "," + num(y_of(s.low_db[i])) + " ";
        if (!pts.empty())
            pts.pop_back();
        o.push_back("<polygon class=\"spread\" fill=\"#d8d8d8\" stroke=\"none\" points=\"" + pts + "\"/>");
    }
    for (std::size_t k = 0; k < traces.size(); ++k) {
        const SheetTrace& t = traces[k];
        const TraceLook look = trace_look(k);
        std::string pts;
        for (std::size_t i = 0; i < t.hz.size(); ++i)
            pts += (i ? " " : "") + num(x_of(t.hz[i])) + "," + num(y_of(t.db[i]));
        const std::string dash = look.dash[0] ? std::string(" stroke-dasharray=\"") + look.dash + "\"" : "";
        o.push_back("<polyline class=\"trace\" fill=\"none\" stroke=\"" + std::string(look.colour) +
                    "\" stroke-width=\"1.8\"" + dash + " points=\"" + pts + "\"/>");
    }
    o.push_back("<rect x=\"" + num(left) + "\" y=\"" + num(top_margin) + "\" width=\"" + num(pw) +
                "\" height=\"" + num(ph) + "\" fill=\"none\" stroke=\"#000\"/>");
    // The legend, two to a row below the chart.
    std::size_t slot = 0;
    auto legend_at = [&](std::size_t n, double& x, double& y) {
        x = left + static_cast<double>(n % 2) * pw / 2;
        y = top_margin + ph + 42 + 16 * static_cast<double>(n / 2);
    };
    for (std::size_t k = 0; k < traces.size(); ++k, ++slot) {
        double x = 0;
        double y = 0;
        legend_at(slot, x, y);
        const TraceLook look = trace_look(k);
        const std::string dash = look.dash[0] ? std::string(" stroke-dasharray=\"") + look.dash + "\"" : "";
        o.push_back("<line class=\"key\" x1=\"" + num(x) + "\" y1=\"" + num(y - 3.5) + "\" x2=\"" +
                    num(x + 30) + "\" y2=\"" + num(y - 3.5) + "\" stroke=\"" + look.colour +
                    "\" stroke-width=\"1.8\"" + dash + "/>");
        o.push_back("<text x=\"" + num(x + 36) + "\" y=\"" + num(y) + "\">" + xml_escaped(traces[k].label) +
                    "</text>");
    }
    for (const SheetSpread& s : spread) {
        double x = 0;
        double y = 0;
        legend_at(slot++, x, y);
        o.push_back("<rect x=\"" + num(x) + "\" y=\"" + num(y - 8) +
                    "\" width=\"30\" height=\"9\" fill=\"#d8d8d8\"/>");
        o.push_back("<text x=\"" + num(x + 36) + "\" y=\"" + num(y) + "\">" + xml_escaped(s.label) +
                    "</text>");
    }
    o.push_back("</svg>");
    return o;
}

std::vector<std::string> sheet_html(const SheetInput& in)
{
    std::vector<std::string> o;
    o.push_back("<!DOCTYPE html>");
    o.push_back("<html lang=\"en\">");
    o.push_back("<head>");
    o.push_back("<meta charset=\"utf-8\">");
    o.push_back("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    o.push_back("<meta name=\"generator\" content=\"" + xml_escaped(in.program) + "\">");
    o.push_back("<title>" + xml_escaped(in.title) + "</title>");
    o.push_back(std::string("<style>") + style + "</style>");
    o.push_back("</head>");
    o.push_back("<body>");
    o.push_back("<header>");
    o.push_back("<h1>" + xml_escaped(in.title) + "</h1>");
    for (const std::string& r : in.requirements)
        o.push_back("<p class=\"req\">" + xml_escaped(r) + "</p>");
    o.push_back("</header>");

    o.push_back("<section class=\"schematic\">");
    o.push_back("<h2>Schematic</h2>");
    o.push_back("<figure>");
    o.insert(o.end(), in.schematic.begin(), in.schematic.end());
    o.push_back("</figure>");
    o.push_back("</section>");

    bool stock = false;
    bool winding = false;
    bool q = false;
    for (const SheetPart& p : in.parts) {
        stock = in.built;
        winding = winding || !p.winding.empty();
        q = q || !p.q.empty();
    }
    o.push_back("<section class=\"parts\">");
    o.push_back("<h2>Parts</h2>");
    o.push_back("<div class=\"scroll\"><table>");
    std::string head = "<tr><th>Ref</th><th>Position</th><th>Nodes</th><th>Exact value</th>";
    if (stock)
        head += "<th>Part</th><th>Value</th><th>Realised</th><th>Deviation</th>";
    if (winding)
        head += "<th>Winding</th>";
    if (q)
        head += "<th>Q</th>";
    o.push_back("<thead>" + head + "</tr></thead>");
    o.push_back("<tbody>");
    for (const SheetPart& p : in.parts) {
        std::string row = "<tr>" + cell(p.ref) + cell(p.position) + cell(p.nodes) + cell(p.exact, true);
        if (stock)
            row += cell(p.part) + cell(p.value, true) + cell(p.realised, true) + cell(p.deviation, true);
        if (winding)
            row += cell(p.winding);
        if (q)
            row += cell(p.q);
        o.push_back(row + "</tr>");
    }
    o.push_back("</tbody>");
    o.push_back("</table></div>");
    o.push_back("</section>");

    o.push_back("<section class=\"response\">");
    o.push_back("<h2>Response</h2>");
    // Beside the plot a summary of one or two columns; more go below it.
    o.push_back(in.summary_heads.size() > 2 ? "<div class=\"pair wide\">" : "<div class=\"pair\">");
    o.push_back("<figure class=\"plot\">");
    const std::vector<std::string> plot = response_svg(in.traces, in.spread, in.from_hz, in.to_hz);
    o.insert(o.end(), plot.begin(), plot.end());
    o.push_back("</figure>");
    o.push_back("<div class=\"figures\">");
    rows_table(o, in.summary, in.summary_heads);
    if (!in.yield.empty()) {
        o.push_back("<h2>Tolerances</h2>");
        rows_table(o, in.yield, {});
    }
    o.push_back("</div>");
    o.push_back("</div>");
    o.push_back("</section>");

    o.push_back("<footer>");
    o.push_back("<p>" + xml_escaped(in.program) + ", " + xml_escaped(in.date) +
                (in.source.empty() ? "" : ", from " + xml_escaped(in.source)) + "</p>");
    o.push_back("</footer>");
    o.push_back("</body>");
    o.push_back("</html>");
    return o;
}

} // namespace tvx
