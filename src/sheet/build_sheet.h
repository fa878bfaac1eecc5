// The build sheet: one self-contained HTML page (inline SVG and CSS, no
// script, nothing fetched) with the filter's name and requirements, its
// schematic, its parts, its response and its summary, dated, to print on
// one A4 or Letter page up to 7 elements and on two up to 15.
#pragma once

#include <string>
#include <vector>

namespace tvx {

// One row of the parts list.  The columns after the exact value appear
// when any row fills them.
struct SheetPart {
    std::string ref;      // "C1"
    std::string position; // "shunt", "series", "trap"
    std::string nodes;    // "1-0"
    std::string exact;    // "318.3 pF"
    std::string part;     // where the part comes from: "E12", "wound"
    std::string value;    // its own value (one part of a pair)
    std::string realised; // the element's L or C as built (a pair's sum)
    std::string deviation;
    std::string winding; // "14 t T37-2"
    std::string q;       // "Q 200 at 14 MHz"
};

// A curve of the response plot in dB.  Traces are drawn in the order given,
// each with its own colour and dash pattern.
struct SheetTrace {
    std::string label;
    std::vector<double> hz;
    std::vector<double> db;
    bool reflection = false; // |S11|: left out of the dB scale
};

// A band drawn shaded under the traces: the spread of |S21| over the
// tolerances.
struct SheetSpread {
    std::string label;
    std::vector<double> hz;
    std::vector<double> low_db;
    std::vector<double> high_db;
};

// A figure of the summary: one value per column (the exact filter, the
// stock one, ...).
struct SheetRow {
    std::string key;
    std::vector<std::string> values;
};

struct SheetInput {
    std::string title;                     // "Butterworth low-pass, 7 poles"
    std::vector<std::string> requirements; // lines
    std::vector<std::string> schematic;    // the <svg> element's lines
    std::vector<SheetPart> parts;
    bool built = false; // the parts list shows what is built: part, value, realised, deviation
    std::vector<SheetTrace> traces;
    std::vector<SheetSpread> spread;
    double from_hz = 0;
    double to_hz = 0;
    std::vector<std::string> summary_heads; // the summary's columns; none when it has one
    std::vector<SheetRow> summary;
    std::vector<SheetRow> yield; // the tolerance run's figures, when there is one
    std::string source;          // the netlist's name
    std::string program;         // "trovex 1.4.0"
    std::string date;            // "2027-01-03"
};

// The page's lines (no line ends).
std::vector<std::string> sheet_html(const SheetInput& in);

// The response plot alone: an <svg> element.
std::vector<std::string> response_svg(const std::vector<SheetTrace>& traces,
                                      const std::vector<SheetSpread>& spread, double from_hz, double to_hz);

// The colour and dash pattern of trace i: colours whose relative luminances
// lie at least 0.2 apart, so that grey print tells them apart too.
struct TraceLook {
    const char* colour;
    const char* dash; // "" for a solid line
};
TraceLook trace_look(std::size_t i);

} // namespace tvx
