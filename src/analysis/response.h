// The response of a network between a source and a load resistance, by
// nodal analysis over complex frequency in double precision.
#pragma once

#include <complex>
#include <cstddef>
#include <utility>
#include <vector>

#include "analysis/network.h"

namespace tvx {

struct Terminations {
    double source = 50; // ohms
    double load = 50;   // ohms
};

struct ResponsePoint {
    double hz = 0;
    std::complex<double> s21;
    std::complex<double> s11;
    double s21_db = 0;
    double s21_deg = 0; // (-180, 180]
    double s11_db = 0;
    double delay_s = 0; // group delay of S21
};

// 20 log10 |x|, never below -400 dB (a transmission zero met exactly).
double db_of(std::complex<double> x);

// The nodal equations of one network between its terminations, set up once
// and solved at one frequency after another.
class NodalSolver {
public:
    NodalSolver(const Network& net, const Terminations& t);
    ResponsePoint at(double hz);

private:
    std::complex<double>& y(int r, int c) { return y_[static_cast<std::size_t>(r * n_ + c)]; }
    std::complex<double>& dy(int r, int c) { return dy_[static_cast<std::size_t>(r * n_ + c)]; }
    void stamp(int a, int b, std::complex<double> adm, std::complex<double> dadm);
    void lu_solve(std::vector<std::complex<double>>& b);
    bool solve(double hz, ResponsePoint& p);

    const Network& net_;
    Terminations t_;
    int n_ = 0;
    int p1_ = 0;
    int p2_ = 0;
    std::vector<std::pair<int, int>> ends_;
    std::vector<std::complex<double>> y_;
    std::vector<std::complex<double>> dy_;
    std::vector<std::complex<double>> v_;
    std::vector<std::complex<double>> x_;
    std::vector<int> pivot_;
};

// S21 and S11 with the source and load as the reference impedances of
// their ports, and the group delay -d(arg S21)/d(omega).
std::vector<ResponsePoint> analyse(const Network& net, const Terminations& t, const std::vector<double>& hz);
ResponsePoint analyse_at(const Network& net, const Terminations& t, double hz);

// n frequencies from f1 to f2, equally spaced on a logarithmic scale.
std::vector<double> log_sweep(double f1, double f2, int n);

} // namespace tvx
