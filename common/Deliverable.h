#pragma once
// Which deliverable this copy of the shared utilities is compiled into.
//
// The shared utilities are a static library linked into every deliverable with
// hidden visibility, so each deliverable keeps its own trace level, indentation,
// trace folder and utility objects, even when the main program and the core
// engine share one process. Each deliverable names itself once with
// QL_DEFINE_DELIVERABLE("Kelvane") in one of its own source files; the name is
// the stem of its trace file.
//
// Keep state out of inline functions and header-defined statics in common/:
// an inline function compiled into a deliverable with default visibility could
// be merged across deliverables, and its state with it.

#define QL_HIDDEN __attribute__((visibility("hidden")))

namespace ql {
QL_HIDDEN const char *deliverableName();
}

#define QL_DEFINE_DELIVERABLE(name) \
    QL_HIDDEN const char *ql::deliverableName() { return name; }
