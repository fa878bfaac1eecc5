// The ways a Q becomes loss: the series resistance each gives at a
// frequency, seen through S21 of one series part between 50 ohms, and the
// group delay with a resistance that changes with frequency.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "analysis/network.h"
#include "analysis/response.h"

namespace {

constexpr double pi = 3.14159265358979323846;

tvx::Network series_part(bool inductor, double value, double q, double q_hz, tvx::QModel model)
{
    tvx::Network net;
    tvx::NetElement e;
    e.kind = inductor ? tvx::ElementKind::Inductor : tvx::ElementKind::Capacitor;
    e.node1 = 1;
    e.node2 = 2;
    tvx::Reactance& r = inductor ? e.l : e.c;
    r = {value, q, q_hz, model, true};
    net.elements.push_back(e);
    net.port1 = 1;
    net.port2 = 2;
    return net;
}

TEST(QModel, SeriesResistanceOfEachModel)
{
    // 1 uH and 100 pF with Q 50, stated at 10 MHz, looked at 40 MHz.
    const double f = 40e6;
    const double xl = 2 * pi * f * 1e-6;
    const double xc = 1 / (2 * pi * f * 100e-12);
    const struct {
        bool inductor;
        double value;
        tvx::QModel model;
        double r; // ohms at 40 MHz
        double x; // reactance at 40 MHz
    } cases[] = {
        {true, 1e-6, tvx::QModel::FixedResistance, 2 * pi * 10e6 * 1e-6 / 50, xl},
        {true, 1e-6, tvx::QModel::ConstantQ, xl / 50, xl},
        {true, 1e-6, tvx::QModel::SqrtF, xl / (50 * 2), xl}, // Q 100 at 4 x the frequency
        {false, 100e-12, tvx::QModel::ConstantQ, xc / 50, -xc},
        {false, 100e-12, tvx::QModel::SqrtF, xc / (50 * 2), -xc},
    };
    for (const auto& c : cases) {
        const tvx::Network net = series_part(c.inductor, c.value, 50, 10e6, c.model);
        const tvx::ResponsePoint p = tvx::analyse_at(net, {}, f);
        const std::complex<double> want = 100.0 / std::complex<double>(100 + c.r, c.x);
        EXPECT_NEAR(std::abs(p.s21 - want), 0, 1e-12) << static_cast<int>(c.model) << " " << c.inductor;
    }
}

TEST(QModel, GroupDelayIsTheSlopeOfThePhaseWhenTheResistanceMoves)
{
    for (tvx::QModel model : {tvx::QModel::ConstantQ, tvx::QModel::SqrtF}) {
        for (bool inductor : {true, false}) {
            const tvx::Network net = series_part(inductor, inductor ? 1e-6 : 100e-12, 5, 10e6, model);
            const double f = 12e6;
            const double h = f * 1e-6;
            const std::vector<tvx::ResponsePoint> p = tvx::analyse(net, {}, {f - h, f, f + h});
            const double slope = -(std::arg(p[2].s21) - std::arg(p[0].s21)) / (2 * pi * 2 * h);
            EXPECT_NEAR(p[1].delay_s, slope, std::fabs(slope) * 1e-6) << static_cast<int>(model) << inductor;
        }
    }
}

} // namespace
