#include "check/check_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "analysis/summary.h"

namespace tvx {

namespace {

std::string number(double v)
{
    if (!std::isfinite(v))
        return "null";
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "null";
}

std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char ch : s) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string numbers(const std::vector<double>& v)
{
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + number(v[i]);
    return s + "]";
}

std::string network_json(const JsonColumn& c, const CheckOptions& args, const CheckSetup& p,
                         const std::optional<std::pair<double, double>>& band)
{
    const Summary s = summarise(c.net, p.t, p.range.from_hz, p.range.to_hz);
    std::string o = "{\"name\": " + quoted(c.name) + ", \"peak_db\": " + number(s.peak_db) +
                    ", \"peak_hz\": " + number(s.peak_hz) + ", \"edges_hz\": " + numbers(s.edges_hz) +
                    ", \"ripple_db\": " + number(s.ripple_db) +
                    ", \"worst_return_loss_db\": " + number(s.worst_return_loss_db) +
                    ", \"worst_return_loss_hz\": " + number(s.worst_return_loss_hz);
    if (band) {
        const BandFigures f = band_figures(c.net, p.t, band->first, band->second);
        o += ",\n      \"band\": {\"worst_return_loss_db\": " + number(f.worst_return_loss_db) +
             ", \"worst_return_loss_hz\": " + number(f.worst_return_loss_hz) + ", \"swr\": " + number(f.swr) +
             ", \"largest_loss_db\": " + number(f.largest_loss_db) +
             ", \"largest_loss_hz\": " + number(f.largest_loss_hz) + "}";
    }
    o += ",\n      \"attenuation\": [";
    for (std::size_t k = 0; k < args.at_mhz.size(); ++k) {
        const ResponsePoint r = analyse_at(c.net, p.t, args.at_mhz[k] * 1e6);
        o += std::string(k ? ", " : "") + "{\"hz\": " + number(args.at_mhz[k] * 1e6) +
             ", \"db\": " + number(-r.s21_db) + ", \"below_peak_db\": " + number(s.peak_db - r.s21_db) + "}";
    }
    return o + "]}";
}

std::string part_json(const PartRow& r)
{
    std::string o = "{\"designator\": " + quoted(r.designator) + ", \"element\": " + number(r.element + 1) +
                    ", \"line\": " + number(r.line) + ", \"position\": " + quoted(position_name(r.position)) +
                    ", \"part\": " + quoted(r.inductor ? "inductor" : "capacitor") +
                    ", \"exact\": " + number(r.exact) + ", \"value\": " + number(r.value) +
                    ", \"realised\": " + number(r.realised) + ", \"deviation\": " + number(r.deviation) +
                    ", \"series\": " + (r.stock ? quoted(r.series) : std::string("null"));
    if (r.q > 0) {
        o += ", \"Q\": " + number(r.q) + ", \"Q_model\": " + quoted(q_model_name(r));
        if (r.q_model != QModel::ConstantQ)
            o += ", \"Q_freq\": " + number(r.q_hz);
    }
    if (r.wound)
        o += ", \"winding\": {\"turns\": " + number(r.winding.turns) +
             ", \"turns_exact\": " + number(r.winding.turns_exact) +
             ", \"inductance\": " + number(r.winding.inductance) +
             ", \"one_layer\": " + (r.winding.one_layer ? "true" : "false") +
             ", \"in_mix_range\": " + (r.winding.in_range ? "true" : "false") +
             ", \"text\": " + quoted(r.winding_text) + "}";
    return o + "}";
}

} // namespace

std::string check_json(const CheckOptions& args, const CheckSetup& p, const std::vector<JsonColumn>& columns,
                       const std::optional<std::pair<double, double>>& band, const PartsRun& parts)
{
    std::string o =
        "{\n  \"file\": " + quoted(args.file) +
        ",\n  \"form\": " + quoted(p.net.form == NetlistForm::Touchstone ? "touchstone" : "ard") +
        ",\n  \"type\": " + (p.net.type.empty() ? std::string("null") : quoted(p.net.type)) +
        ",\n  \"fo_hz\": " + (p.net.fo_hz > 0 ? number(p.net.fo_hz) : std::string("null")) +
        ",\n  \"ports\": [" + number(p.net.port1) + ", " + number(p.net.port2) + "]" +
        ",\n  \"source_ohms\": " + number(p.t.source) + ",\n  \"load_ohms\": " + number(p.t.load) +
        ",\n  \"range_hz\": [" + number(p.range.from_hz) + ", " + number(p.range.to_hz) + "]" +
        ",\n  \"band_hz\": " +
        (band ? "[" + number(band->first) + ", " + number(band->second) + "]" : std::string("null"));
    if (parts.fitted) {
        const FitResult& f = parts.fit;
        o += ",\n  \"fit\": {\"objective\": " +
             quoted(parts.goal.band ? "worst_return_loss" : "largest_s21_deviation") +
             ", \"objective_db\": " + number(objective_db(f.score, parts.goal)) +
             ", \"rejections_kept\": " + (f.score.meets ? "true" : "false") +
             ", \"pairs\": " + (args.single ? "false" : "true") +
             ", \"exhaustive\": " + (f.exhaustive ? "true" : "false") +
             ", \"combinations\": " + number(f.combinations) + "}";
    }
    o += ",\n  \"networks\": [";
    for (std::size_t i = 0; i < columns.size(); ++i)
        o += std::string(i ? ",\n    " : "\n    ") + network_json(columns[i], args, p, band);
    o += "\n  ],\n  \"parts\": [";
    for (std::size_t i = 0; i < parts.list.rows.size(); ++i)
        o += std::string(i ? ",\n    " : "\n    ") + part_json(parts.list.rows[i]);
    return o + (parts.list.rows.empty() ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace tvx
