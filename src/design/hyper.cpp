#include "design/hyper.h"

#include <cmath>

namespace tvx {

namespace {

// e^-x with an exact zero passed on unchanged rather than negated.
double exp_neg(double x)
{
    return std::exp(x == 0 ? x : -x);
}

} // namespace

double cosh(double x)
{
    const double em = exp_neg(x);
    const double ep = std::exp(x);
    return (ep + em) / 2;
}

double sinh(double x)
{
    const double em = exp_neg(x);
    const double ep = std::exp(x);
    return (ep - em) / 2;
}

double tanh(double x)
{
    const double c = tvx::cosh(x);
    const double s = tvx::sinh(x);
    // Beyond about |x| = 709 both overflow and the quotient would be NaN.
    if (std::isinf(c)) {
        return x > 0 ? 1.0 : -1.0;
    }
    return s / c;
}

double coth(double x)
{
    return 1 / tvx::tanh(x);
}

double arcsinh(double x)
{
    const double sq = x * x;
    const double root = std::sqrt(sq + 1);
    return std::log(root + x);
}

double power(double x, double y)
{
    const double s = x < 0 ? -1.0 : 1.0;
    if (x == 0) {
        return y == 0 ? 1.0 : 0.0;
    }
    return s * std::exp(y * std::log(std::fabs(x)));
}

} // namespace tvx
