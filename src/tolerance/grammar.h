// The texts of check's --tolerance and --require, read into values.  A text
// that cannot be read gives a message that names the character (1-based)
// where reading stopped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvx {

// --tolerance: "5%" for every part, or a comma-separated list of
// "C=5%", "L=10%" (each kind) and "L2=2%" (one part, over its kind), the %
// optional.  Fractions: 0.05 for 5 %.
struct ToleranceAsked {
    std::optional<double> all;
    std::optional<double> c;
    std::optional<double> l;
    struct Named {
        std::string name; // "L2", as given (upper case)
        double tolerance = 0;
    };
    std::vector<Named> parts;
};

// False with why set when text cannot be read or a figure is not above 0
// and below 100 %.
bool parse_tolerance(std::string_view text, ToleranceAsked& asked, std::string& why);

enum class Figure {
    ReturnLoss, // rl: -|S11| dB
    Swr,
    Loss, // -|S21| dB
    S21,  // |S21| dB
};

enum class RequirementPlace { Band, Frequency, Range };

struct Requirement {
    Figure figure = Figure::Swr;
    bool at_most = true; // <=, else >=
    double limit = 0;
    bool has_limit = true; // false: a figure reported without a limit
    RequirementPlace place = RequirementPlace::Band;
    double f1_hz = 0; // Frequency: f1_hz; Range: f1_hz to f2_hz
    double f2_hz = 0;
    std::string text; // as written: "swr<=1.5@band"
};

// --require: comma-separated "FIG OP NUMBER @ PLACE" with no spaces, FIG rl,
// swr, loss or s21, OP <= or >=, PLACE band, F (MHz) or F1:F2 (MHz), each
// frequency from min_mhz to max_mhz (the start of a range may be 0, d.c.).
bool parse_requirements(std::string_view text, double min_mhz, double max_mhz, std::vector<Requirement>& out,
                        std::string& why);

const char* figure_name(Figure f); // "rl", "swr", "loss", "s21"

} // namespace tvx
