// The cascade kernel for any CPU (the compiler's baseline).
#define CASCADE_RUN run_portable
#include "analysis/cascade_body.h"
