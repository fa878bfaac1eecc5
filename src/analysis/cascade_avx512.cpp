// The cascade kernel for CPUs with AVX-512.
#define CASCADE_RUN run_avx512
#include "analysis/cascade_body.h"
