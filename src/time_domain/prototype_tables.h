// Prototypes of the time-domain ladder classes (Bessel, linear phase 0.05
// and 0.5 degree, transitional Gaussian to -6 and -12 dB): stored rows of
// g(1)..g(n), normalised to the -3 dB point, for orders 2 to 10.
#pragma once

#include "design/design_state.h"

namespace tvx {

constexpr int max_time_domain_poles = 10;

// The smallest order the entry screen takes for a class: 3 for the two
// Gaussian classes, 2 for the others.
int min_time_domain_poles(int fclass);

// Copies the row of fclass (3..7) and order n into g(1)..g(n); false, with
// g unchanged, when the class has no such row.
bool time_domain_proto(int fclass, int n, RealArray& g);

// The title of a class on its entry screen.
const char* time_domain_title(int fclass);

} // namespace tvx
