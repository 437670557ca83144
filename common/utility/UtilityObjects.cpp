#include "UtilityObjects.h"

namespace ql {

// Function-local statics in this (hidden) translation unit: one per
// deliverable, made on first use, safe to reach from any thread.
GlobalUtility &globalUtility() { static GlobalUtility o; return o; }
FileSystemUtility &fileSystemUtility() { static FileSystemUtility o; return o; }
config::RegistryUtility &registryUtility() { static config::RegistryUtility o; return o; }
DateUtility &dateUtility() { static DateUtility o; return o; }
SystemInfoUtility &systemInfoUtility() { static SystemInfoUtility o; return o; }
DefaultFolderUtility &defaultFolderUtility() { static DefaultFolderUtility o; return o; }
ApiConstants &apiConstants() { static ApiConstants o; return o; }

} // namespace ql
