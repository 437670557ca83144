/*
 * Defines the deliverable name NewsroomBenchmarks through the macro from Deliverable.h.
 */
#include "Deliverable.h"

QL_DEFINE_DELIVERABLE("NewsroomBenchmarks")
