#include "check/check_json.h"
#include "analysis/json_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "analysis/summary.h"

namespace tvx {

namespace {

std::string numbers(const std::vector<double>& v)
{
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? ", " : "") + json_number(v[i]);
    return s + "]";
}

std::string network_json(const JsonColumn& c, const CheckOptions& args, const CheckSetup& p,
                         const std::optional<std::pair<double, double>>& band)
{
    const Summary s = summarise(c.net, p.t, p.range.from_hz, p.range.to_hz);
    std::string o = "{\"name\": " + json_string(c.name) + ", \"peak_db\": " + json_number(s.peak_db) +
                    ", \"peak_hz\": " + json_number(s.peak_hz) + ", \"edges_hz\": " + numbers(s.edges_hz) +
                    ", \"ripple_db\": " + json_number(s.ripple_db) +
                    ", \"worst_return_loss_db\": " + json_number(s.worst_return_loss_db) +
                    ", \"worst_return_loss_hz\": " + json_number(s.worst_return_loss_hz);
    if (band) {
        const BandFigures f = band_figures(c.net, p.t, band->first, band->second);
        o += ",\n      \"band\": {\"worst_return_loss_db\": " + json_number(f.worst_return_loss_db) +
             ", \"worst_return_loss_hz\": " + json_number(f.worst_return_loss_hz) +
             ", \"swr\": " + json_number(f.swr) + ", \"largest_loss_db\": " + json_number(f.largest_loss_db) +
             ", \"largest_loss_hz\": " + json_number(f.largest_loss_hz) + "}";
    }
    o += ",\n      \"attenuation\": [";
    for (std::size_t k = 0; k < args.at_mhz.size(); ++k) {
        const ResponsePoint r = analyse_at(c.net, p.t, args.at_mhz[k] * 1e6);
        o += std::string(k ? ", " : "") + "{\"hz\": " + json_number(args.at_mhz[k] * 1e6) +
             ", \"db\": " + json_number(-r.s21_db) +
             ", \"below_peak_db\": " + json_number(s.peak_db - r.s21_db) + "}";
    }
    return o + "]}";
}

std::string part_json(const PartRow& r)
{
    std::string o =
        "{\"designator\": " + json_string(r.designator) + ", \"element\": " + json_number(r.element + 1) +
        ", \"line\": " + json_number(r.line) + ", \"position\": " + json_string(position_name(r.position)) +
        ", \"part\": " + json_string(r.inductor ? "inductor" : "capacitor") +
        ", \"exact\": " + json_number(r.exact) + ", \"value\": " + json_number(r.value) +
        ", \"realised\": " + json_number(r.realised) + ", \"deviation\": " + json_number(r.deviation) +
        ", \"series\": " + (r.stock ? json_string(r.series) : std::string("null"));
    if (r.q > 0) {
        o += ", \"Q\": " + json_number(r.q) + ", \"Q_model\": " + json_string(q_model_name(r));
        if (r.q_model != QModel::ConstantQ)
            o += ", \"Q_freq\": " + json_number(r.q_hz);
    }
    if (r.wound)
        o += ", \"winding\": {\"turns\": " + json_number(r.winding.turns) +
             ", \"turns_exact\": " + json_number(r.winding.turns_exact) +
             ", \"inductance\": " + json_number(r.winding.inductance) +
             ", \"one_layer\": " + (r.winding.one_layer ? "true" : "false") +
             ", \"in_mix_range\": " + (r.winding.in_range ? "true" : "false") +
             ", \"text\": " + json_string(r.winding_text) + "}";
    return o + "}";
}

} // namespace

std::string check_json(const CheckOptions& args, const CheckSetup& p, const std::vector<JsonColumn>& columns,
                       const std::optional<std::pair<double, double>>& band, const PartsRun& parts)
{
    std::string o =
        "{\n  \"file\": " + json_string(args.file) +
        ",\n  \"form\": " + json_string(p.net.form == NetlistForm::Touchstone ? "touchstone" : "ard") +
        ",\n  \"type\": " + (p.net.type.empty() ? std::string("null") : json_string(p.net.type)) +
        ",\n  \"fo_hz\": " + (p.net.fo_hz > 0 ? json_number(p.net.fo_hz) : std::string("null")) +
        ",\n  \"ports\": [" + json_number(p.net.port1) + ", " + json_number(p.net.port2) + "]" +
        ",\n  \"source_ohms\": " + json_number(p.t.source) + ",\n  \"load_ohms\": " + json_number(p.t.load) +
        ",\n  \"range_hz\": [" + json_number(p.range.from_hz) + ", " + json_number(p.range.to_hz) + "]" +
        ",\n  \"band_hz\": " +
        (band ? "[" + json_number(band->first) + ", " + json_number(band->second) + "]"
              : std::string("null"));
    if (parts.fitted) {
        const FitResult& f = parts.fit;
        o += ",\n  \"fit\": {\"objective\": " +
             json_string(parts.goal.band ? "worst_return_loss" : "largest_s21_deviation") +
             ", \"objective_db\": " + json_number(objective_db(f.score, parts.goal)) +
             ", \"rejections_kept\": " + (f.score.meets ? "true" : "false") +
             ", \"pairs\": " + (args.single ? "false" : "true") +
             ", \"exhaustive\": " + (f.exhaustive ? "true" : "false") +
             ", \"combinations\": " + json_number(f.combinations) + "}";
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
