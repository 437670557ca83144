// The fuzz targets that link the shared utilities name themselves here.
#include "Deliverable.h"

QL_DEFINE_DELIVERABLE("NewsroomFuzz")
