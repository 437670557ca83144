#pragma once
// A handler of a control's own events never lets an error reach the event
// loop: it runs through here and the control reports what went wrong.

#include "newscore/EngineError.h"

#include "errors/ErrorReporting.h"

#include <QString>

#include <exception>
#include <functional>

namespace newscore {

// Runs the handler; the description of the error it raised, empty when none.
inline QString runHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return {};
    } catch (const EngineError &error) {
        return error.Description();
    } catch (const std::exception &error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// Runs a handler a menu, toolbar, drop, timer or key reaches: an error it
// raised ends it and is reported as the problem `action` ("opening the
// recent story"). True when it ran through.
inline bool runReporting(const QString &action, const std::function<void()> &handler)
{
    const QString description = runHandler(handler);
    if (description.isEmpty())
        return true;
    qlGeneral::ReportProblem(action, description, false);
    return false;
}

} // namespace newscore
