#include "time_domain/prototype_tables.h"

#include <array>
#include <cstddef>

namespace tvx {

namespace {

// Row n of a class holds g(1)..g(n); rows 0 and 1 are empty.
using Rows = std::array<std::array<double, max_time_domain_poles>, max_time_domain_poles + 1>;

constexpr Rows bessel{{
    {},
    {},
    {0.5755, 2.1478},
    {0.3374, 0.9705, 2.2034},
    {0.2334, 0.6725, 1.0815, 2.2404},
    {0.1743, 0.5072, 0.8040, 1.1110, 2.2582},
    {0.1365, 0.4002, 0.6392, 0.8538, 1.1126, 2.2645},
    {0.1106, 0.3259, 0.5249, 0.7020, 0.8690, 1.1052, 2.2659},
    {0.0919, 0.2719, 0.4409, 0.5936, 0.7303, 0.8695, 1.0956, 2.2656},
    {0.0780, 0.2313, 0.3770, 0.5108, 0.6306, 0.7407, 0.8639, 1.0863, 2.2649},
    {0.0672, 0.1998, 0.3270, 0.4454, 0.5528, 0.6493, 0.7420, 0.8561, 1.0781, 2.2641},
}};

constexpr Rows linear_phase_005{{
    {},
    {},
    {0.6480, 2.1085},
    {0.4328, 1.0427, 2.2542},
    {0.3363, 0.7963, 1.1428, 2.2459},
    {0.2751, 0.6541, 0.8892, 1.1034, 2.2873},
    {0.2374, 0.5662, 0.7578, 0.8760, 1.1163, 2.2448},
    {0.2085, 0.4999, 0.6653, 0.7521, 0.8749, 1.0671, 2.2845},
    {0.1891, 0.4543, 0.6031, 0.6750, 0.7590, 0.8427, 1.0901, 2.2415},
    {0.1718, 0.4146, 0.5498, 0.6132, 0.6774, 0.7252, 0.8450, 1.0447, 2.2834},
    {0.1601, 0.3867, 0.5125, 0.5702, 0.6243, 0.6557, 0.7319, 0.8178, 1.0767, 2.2387},
}};

constexpr Rows linear_phase_05{{
    {},
    {},
    {0.8245, 1.9800},
    {0.5534, 1.0218, 2.4250},
    {0.4526, 0.7967, 1.2669, 2.0504},
    {0.3658, 0.6768, 0.9513, 1.0113, 2.4446},
    {0.3313, 0.5984, 0.8390, 0.7964, 1.2734, 2.0111},
    {0.2826, 0.5332, 0.7142, 0.6988, 0.9219, 0.9600, 2.4404},
    {0.2718, 0.4999, 0.6800, 0.6312, 0.8498, 0.7447, 1.3174, 1.9626},
    {0.2347, 0.4493, 0.5914, 0.5747, 0.7027, 0.6552, 0.8944, 0.9255, 2.4332},
    {0.2359, 0.4369, 0.5887, 0.5428, 0.7034, 0.5827, 0.8720, 0.6869, 1.4317, 1.8431},
}};

// The 2-pole row is part of the table, though the entry screen asks for 3
// poles at least.
constexpr Rows gaussian_6db{{
    {},
    {},
    {0.6480, 2.1085},
    {0.4042, 0.8955, 2.3380},
    {0.4198, 0.7832, 1.1598, 2.1427},
    {0.4544, 0.8457, 1.0924, 1.0774, 2.4138},
    {0.5041, 0.9032, 1.2159, 1.0433, 1.4212, 2.0917},
    {0.4918, 0.9232, 1.2143, 1.1224, 1.3154, 1.1407, 2.5039},
    {0.5031, 0.9699, 1.2319, 1.1324, 1.4262, 1.0449, 1.6000, 1.9285},
    {0.4979, 0.9367, 1.2371, 1.1589, 1.3845, 1.1670, 1.3983, 1.1422, 2.5277},
    {0.4682, 1.0839, 1.1516, 1.2991, 1.3293, 1.2748, 1.4216, 1.1730, 1.5040, 2.1225},
}};

constexpr Rows gaussian_12db{{
    {},
    {},
    {},
    {0.4152, 0.9050, 2.3452},
    {0.3097, 0.6545, 1.0598, 2.1518},
    {0.2909, 0.5837, 0.8112, 0.9660, 2.3745},
    {0.3614, 0.6070, 0.7962, 0.7880, 1.1448, 2.1154},
    {0.3207, 0.6267, 0.8091, 0.7753, 0.9241, 0.9649, 2.3829},
    {0.3449, 0.6565, 0.8686, 0.8028, 0.9701, 0.8182, 1.2503, 2.0612},
    {0.3318, 0.6500, 0.8467, 0.8167, 0.9426, 0.8239, 0.9857, 0.9630, 2.4140},
    {0.3500, 0.6698, 0.8817, 0.8148, 1.0183, 0.7949, 1.0929, 0.7508, 1.4303, 1.8322},
}};

const Rows* rows_of(int fclass)
{
    switch (fclass) {
    case Bessel: return &bessel;
    case LinearPhase005: return &linear_phase_005;
    case LinearPhase05: return &linear_phase_05;
    case Gaussian6: return &gaussian_6db;
    case Gaussian12: return &gaussian_12db;
    default: return nullptr;
    }
}

} // namespace

int min_time_domain_poles(int fclass)
{
    return fclass == Gaussian6 || fclass == Gaussian12 ? 3 : 2;
}

bool time_domain_proto(int fclass, int n, RealArray& g)
{
    const Rows* rows = rows_of(fclass);
    if (rows == nullptr || n < 1 || n > max_time_domain_poles)
        return false;
    const auto& row = (*rows)[static_cast<std::size_t>(n)];
    if (row[0] == 0)
        return false;
    for (int i = 1; i <= n; ++i)
        g[static_cast<std::size_t>(i)] = row[static_cast<std::size_t>(i - 1)];
    return true;
}

const char* time_domain_title(int fclass)
{
    switch (fclass) {
    case Bessel: return " Bessel Filters ";
    case LinearPhase005: return " Linear Phase to 0.05 degree ";
    case LinearPhase05: return " Linear Phase to 0.5 degree ";
    case Gaussian6: return " Transitional Gaussian to -6 dB ";
    case Gaussian12: return " Transitional Gaussian to -12 dB ";
    default: return "";
    }
}

} // namespace tvx
