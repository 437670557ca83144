#pragma once
// The general routines of the shared utilities, in one include.

#include "errors/ErrorReporting.h"
#include "text/Parameters.h"
#include "trace/Trace.h"
