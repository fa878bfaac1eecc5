// The cascade kernel for CPUs with AVX2 and FMA.
#define CASCADE_RUN run_avx2
#include "analysis/cascade_body.h"
