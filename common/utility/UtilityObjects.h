#pragma once
// The utility objects of this deliverable: one instance of each, created on
// first use and kept until the deliverable ends. Each deliverable has its own
// (see Deliverable.h).

#include "DateUtility.h"
#include "FileSystemUtility.h"
#include "GlobalUtility.h"
#include "SmallUtilities.h"
#include "SystemInfoUtility.h"

#include "config/RegistryUtility.h"

namespace ql {

GlobalUtility &globalUtility();
FileSystemUtility &fileSystemUtility();
config::RegistryUtility &registryUtility();
DateUtility &dateUtility();
SystemInfoUtility &systemInfoUtility();
DefaultFolderUtility &defaultFolderUtility();
ApiConstants &apiConstants();

} // namespace ql
