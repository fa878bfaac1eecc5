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
    // From port 2, when asked for (0 otherwise).
    std::complex<double> s12;
    std::complex<double> s22;
};

// 20 log10 |x|, never below -400 dB (a transmission zero met exactly).
double db_of(std::complex<double> x);

// 1 / z without the library's recovery of infinite and NaN operands: from
// the square of the modulus where it is safely in range, else by the scaled
// (Smith) division, so no finite z overflows or underflows; z = 0 gives a
// value that is not finite.
std::complex<double> inverse_of(std::complex<double> z);

// The nodal equations of one network between its terminations, set up once
// and solved at one frequency after another.  The nodes are numbered along
// the network from port 1 (breadth first), so that a ladder, a chain of trap
// sections or of coupled resonators gives a matrix of a narrow band, and
// the band LU costs a few operations per element; any other network is
// still solved exactly, with a wider band.
class NodalSolver {
public:
    NodalSolver(const Network& net, const Terminations& t);
    // The response at hz; with_delay false leaves delay_s 0 and saves the
    // second solve.
    ResponsePoint at(double hz, bool with_delay = true, bool with_reverse = false);
    int band() const { return kl_; }
    // The responses at lanes frequencies at once (not S12 and S22): the same
    // as at() for each, in fewer cycles, as the steps of one frequency wait
    // on each other and those of another do not.
    static constexpr int lanes = 4;
    void at_lanes(const double* hz, ResponsePoint* out, bool with_delay = true);

private:
    std::complex<double>& u(int r, int c) { return a_[static_cast<std::size_t>(r * w_ + c - r + kl_)]; }
    void lu_solve(std::vector<std::complex<double>>& b);
    bool solve(double hz, ResponsePoint& p, bool with_delay, bool with_reverse);

    // How each element's admittance is found: a lossless capacitor,
    // inductor or parallel LC is a susceptance w c - 1 / (w l), a lossless
    // series LC -1 / (w l - 1 / (w c)), any other the complex way.
    enum class ArmForm { Susceptance, SeriesReactance, General };
    struct Arm {
        ArmForm form = ArmForm::General;
        double c = 0;     // farads (0: none)
        double inv_l = 0; // 1 / henries (0: none)
        double l = 0;     // series LC: henries
        double inv_c = 0; // series LC: 1 / farads
    };

    const Network& net_;
    Terminations t_;
    std::vector<Arm> arms_;
    int n_ = 0;
    int kl_ = 0; // the band: no element joins nodes further apart in the order
    int w_ = 1;  // stored columns of a row: kl_ below, 2 kl_ above (pivoting fills them)
    int p1_ = 0;
    int p2_ = 0;
    std::vector<std::pair<int, int>> ends_;
    std::vector<std::complex<double>> adm_;  // each element's admittance at the last frequency
    std::vector<std::complex<double>> dadm_; // and its derivative with respect to omega
    std::vector<std::complex<double>> a_;    // band rows of U
    std::vector<std::complex<double>> m_;    // the multipliers of L, kl_ per column
    std::vector<std::complex<double>> v_;
    std::vector<std::complex<double>> x_;
    std::vector<int> pivot_;
    // at_lanes: the same, a value per lane.
    std::vector<std::complex<double>> la_;
    std::vector<std::complex<double>> lm_;
    std::vector<std::complex<double>> lv_;
    std::vector<std::complex<double>> lx_;
    std::vector<std::complex<double>> ladm_;
    std::vector<std::complex<double>> ldadm_;
    std::vector<int> lpivot_;
};

// S21 and S11 with the source and load as the reference impedances of
// their ports, and the group delay -d(arg S21)/d(omega).
// with_reverse: S12 and S22 too, the source moved to port 2.  Both run on
// one thread through the engine of analysis/engine.h, which a run that asks
// more than one question builds once.
std::vector<ResponsePoint> analyse(const Network& net, const Terminations& t, const std::vector<double>& hz,
                                   bool with_reverse = false);
ResponsePoint analyse_at(const Network& net, const Terminations& t, double hz);

// n frequencies from f1 to f2, equally spaced on a logarithmic scale.
std::vector<double> log_sweep(double f1, double f2, int n);

} // namespace tvx
