// The pad carries its own copy of the shared routines (the copy class of its
// mix-down), which name the component they serve.
#include "Deliverable.h"

QL_DEFINE_DELIVERABLE("Varmonde")
