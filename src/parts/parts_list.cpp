#include "parts/parts_list.h"

#include <cmath>
#include <cstdio>

namespace tvx {

namespace {

std::string g6(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// A CSV field: quoted when it holds a comma or a quote.
std::string field(const std::string& s)
{
    if (s.find_first_of(",\"") == std::string::npos)
        return s;
    std::string q = "\"";
    for (char ch : s)
        q += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return q + "\"";
}

const BuiltPart* built_part(const std::vector<BuiltPart>& parts, int element, bool inductor)
{
    for (const BuiltPart& p : parts) {
        if (p.element == element && p.inductor == inductor)
            return &p;
    }
    return nullptr;
}

} // namespace

const char* q_model_name(const PartRow& row)
{
    if (!(row.q > 0))
        return "";
    switch (row.q_model) {
    case QModel::FixedResistance: return "fixed";
    case QModel::ConstantQ: return "constant";
    case QModel::SqrtF: return "sqrt(f)";
    }
    return "";
}

PartsList parts_list(const Network& exact, const Network& analysed, const std::vector<BuiltPart>& parts,
                     const CoilChoice& coil)
{
    PartsList list;
    const std::vector<ElementRefs> refs = designators(exact);
    for (int i : ladder_order(exact)) {
        const std::size_t k = static_cast<std::size_t>(i);
        const NetElement& e = exact.elements[k];
        for (bool inductor : {false, true}) {
            const Reactance& r = inductor ? e.l : e.c;
            if (!r.present)
                continue;
            const Reactance& a = inductor ? analysed.elements[k].l : analysed.elements[k].c;
            PartRow row;
            row.element_designator = inductor ? refs[k].l : refs[k].c;
            row.element = i;
            row.line = e.line;
            row.inductor = inductor;
            row.position = refs[k].position;
            row.exact = r.value;
            row.q = a.q;
            row.q_hz = a.q_hz;
            row.q_model = a.q_model;
            const BuiltPart* b = built_part(parts, i, inductor);
            StockParts stock = b ? b->stock : StockParts{r.value, 0, false};
            row.series = b && stock.stock ? b->series : "";
            row.stock = b && stock.stock;
            row.realised = stock.value();
            if (b && b->winding.wound) {
                row.wound = true;
                row.winding = b->winding;
                row.winding_text = winding_text(b->winding, coil);
                row.realised = b->winding.inductance;
                row.stock = false;
                row.series.clear();
                stock = StockParts{b->winding.inductance, 0, false};
            }
            row.deviation = r.value != 0 ? (row.realised - r.value) / r.value : 0.0;
            if (stock.pair()) {
                PartRow second = row;
                row.designator = row.element_designator + "a";
                row.value = stock.first;
                second.designator = row.element_designator + "b";
                second.value = stock.second;
                list.rows.push_back(row);
                list.rows.push_back(second);
            } else {
                row.designator = row.element_designator;
                row.value = stock.first;
                list.rows.push_back(row);
            }
        }
    }
    return list;
}

std::vector<std::string> parts_list_csv(const PartsList& list)
{
    std::vector<std::string> out;
    out.push_back(
        "designator,element,line,position,part,exact,value,realised,unit,deviation %,series,Q,Q model,"
        "Q at MHz,winding");
    for (const PartRow& r : list.rows) {
        const double unit = r.inductor ? 1e9 : 1e12;
        char dev[32];
        std::snprintf(dev, sizeof dev, "%+.2f", r.deviation * 100);
        const bool q_at = r.q > 0 && r.q_model != QModel::ConstantQ;
        out.push_back(field(r.designator) + "," + std::to_string(r.element + 1) + "," +
                      std::to_string(r.line) + "," + position_name(r.position) + "," +
                      (r.inductor ? "inductor" : "capacitor") + "," + g6(r.exact * unit) + "," +
                      g6(r.value * unit) + "," + g6(r.realised * unit) + "," + (r.inductor ? "nH" : "pF") +
                      "," + dev + "," + field(r.series) + "," + (r.q > 0 ? g6(r.q) : std::string()) + "," +
                      q_model_name(r) + "," + (q_at ? g6(r.q_hz / 1e6) : std::string()) + "," +
                      field(r.winding_text));
    }
    return out;
}

} // namespace tvx
