#pragma once
// The two one-value utility objects.

#include <QString>
#include <cstdint>

namespace ql {

class DefaultFolderUtility {
public:
    // The folder a folder chooser shows when the caller gives none.
    QString DefaultFolder() const;
};

class ApiConstants {
public:
    // The length of a path buffer.
    int32_t MaxPathLength() const { return 4096; }
};

} // namespace ql
