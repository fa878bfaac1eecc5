#include "coils/toroid.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace coils {

namespace {

std::string normalised(std::string_view name)
{
    std::string s;
    for (char ch : name)
        s += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // "T-50-6" and "FT-37-43" as the makers print them.
    const std::size_t letters = s.find_first_not_of("FT");
    if (letters != std::string::npos && letters > 0 && s[letters] == '-')
        s.erase(letters, 1);
    return s;
}

} // namespace

const ToroidCore* toroid_named(std::string_view name)
{
    const std::string want = normalised(name);
    for (const ToroidCore& c : toroid_cores()) {
        if (c.name == want)
            return &c;
    }
    return nullptr;
}

std::string toroid_names()
{
    std::string s;
    for (const ToroidCore& c : toroid_cores())
        s += (s.empty() ? "" : ", ") + std::string(c.name);
    return s;
}

int toroid_turns(double inductance_h, double al_nh)
{
    const double n = std::sqrt(inductance_h * 1e9 / al_nh);
    if (!(n >= 1.5))
        return 1;
    if (n > 1e6)
        return 1000000;
    return static_cast<int>(std::floor(n + 0.5));
}

double toroid_inductance_h(int turns, double al_nh)
{
    return al_nh * 1e-9 * turns * turns;
}

bool fits_one_layer(int turns, double wire_in, double id_in)
{
    return turns * wire_in <= std::numbers::pi * (id_in - wire_in);
}

bool in_mix_range(const ToroidCore& core, double hz)
{
    return hz >= core.f_min_hz && hz <= core.f_max_hz;
}

} // namespace coils
