#pragma once
// What every fuzz target shares: a Qt application object, configuration,
// state and scratch folders of the run's own (never the developer's), files
// made from an input, and the check that stops the run when a target's
// property is broken (libFuzzer then keeps the input as a crash).

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzzing {

// What a target sets up once, after the application and its folders
// (LLVMFuzzerInitialize, defined once for all targets, calls it); nothing
// unless the target defines it.
void prepareTarget();

// A folder of the run's own, emptied of nothing: targets name their files.
QString scratchFolder();
// Writes the bytes to that name in the scratch folder and returns its path.
QString writeScratchFile(const QString &name, const QByteArray &bytes);
QByteArray readFile(const QString &path);
bool fileExists(const QString &path);
// Whether the text holds a control character (what no reader may let through
// into a title, a name or a description).
bool hasControlCharacter(const QString &text);

// Prints what broke and aborts.
[[noreturn]] void propertyBroken(const char *condition, const char *file, int line, const QString &detail);

} // namespace fuzzing

#define FUZZ_CHECK(condition, detail)                                                                             \
    do {                                                                                                          \
        if (!(condition))                                                                                         \
            ::fuzzing::propertyBroken(#condition, __FILE__, __LINE__, (detail));                                  \
    } while (0)

// Every target defines this one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
