// Hyperbolic functions, the inverse hyperbolic sine and a general power,
// computed in a fixed order of operations so that the synthesis and order
// formulas give the same figures on every platform.  No state.
#pragma once

namespace tvx {

// (e^x + e^-x) / 2; e^-x is computed first.
double cosh(double x);
// (e^x - e^-x) / 2; e^-x is computed first.
double sinh(double x);
// sinh(x) / cosh(x); +-1 once e^|x| overflows the double range.
double tanh(double x);
// 1 / tanh(x); callers never pass 0.
double coth(double x);
// ln(x + sqrt(x^2 + 1)).
double arcsinh(double x);
// x raised to y.  A negative base gives -(|x|^y) for every y (odd-symmetric,
// right for odd integer exponents); power(0, 0) = 1, power(0, y != 0) = 0.
double power(double x, double y);

} // namespace tvx
