// The core engine names its own trace file and keeps its own trace level.
#include "Deliverable.h"

QL_DEFINE_DELIVERABLE("Brisola")
