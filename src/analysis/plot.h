// The response drawn as text for a terminal and as an SVG picture: dB
// against frequency on a logarithmic scale.
#pragma once

#include <string>
#include <vector>

namespace tvx {

struct PlotCurve {
    std::vector<double> hz;
    std::vector<double> db;
    std::string label;       // for the legend
    bool reflection = false; // |S11|: quarter blocks or 'o' in text, red in SVG
    bool dashed = false;     // SVG: the rounded filter beside the exact one
    // A spread: the band from low_db up to db (light shading in text, a
    // pale area in SVG) rather than a line.
    std::vector<double> low_db;
};

// A limit a requirement sets: a level in dB over a range of frequencies
// (one frequency when from_hz is to_hz).
struct PlotLimit {
    double from_hz = 0;
    double to_hz = 0;
    double db = 0;
    bool reflection = false; // a limit of |S11|
    std::string label;
};

enum class PlotGlyphs { Unicode, Ascii };

// Lines of at most width columns, and of 40 when width is less: |S21| in
// braille dots and |S11| in quarter blocks (Unicode), or '*' and 'o'
// (ASCII); a dB scale on the left, the frequency below (in MHz, below
// 1 MHz in kHz or Hz), a legend line.
// limits are drawn as dashes where no curve is ('=' in ASCII).
std::vector<std::string> text_plot(const std::vector<PlotCurve>& curves, double from_hz, double to_hz,
                                   int width, PlotGlyphs glyphs, const std::vector<PlotLimit>& limits = {});

// A whole SVG document: |S21| blue, |S11| red, a dB grid and MHz ticks.
// limits are green dashed lines with their labels.
std::vector<std::string> svg_plot(const std::vector<PlotCurve>& curves, double from_hz, double to_hz,
                                  const std::string& title, const std::vector<PlotLimit>& limits = {});

// Frequency ticks for a range: 1-2-5 steps per decade on a wide range,
// evenly spaced ones on a narrow range.
std::vector<double> frequency_ticks(double from_hz, double to_hz);

// A frequency in MHz as a short label: "0.5", "10", "14.25", and without an
// exponent however small ("0.0000001592").
std::string mhz_label(double hz);

// The same in a unit of unit_hz hertz (1e3: kHz).
std::string frequency_label(double hz, double unit_hz);

// The dB range shown: 0 at the top (more when a curve rises above it), the
// lowest |S21| rounded down to 10 dB, between -20 and -120 dB.
void db_scale(const std::vector<PlotCurve>& curves, double& top_db, double& bottom_db);

} // namespace tvx
