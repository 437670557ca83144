/*
 * Holds one shared services pointer in a function-local static, which the accessors read.
 */
#include "MainWindowServices.h"

namespace ql {

namespace {
std::shared_ptr<MainWindowServices> &installed()
{
    static std::shared_ptr<MainWindowServices> services;
    return services;
}
} // namespace

MainWindowServices *mainWindowServices()
{
    return installed().get();
}

std::shared_ptr<MainWindowServices> installMainWindowServices(std::shared_ptr<MainWindowServices> services)
{
    // After the swap the parameter holds the former services, so the caller can install them again
    // later; passing null uninstalls.
    std::swap(installed(), services);
    return services;
}

QWidget *mainForm()
{
    return installed() ? installed()->MainForm() : nullptr;
}

} // namespace ql
