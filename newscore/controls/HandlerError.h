#pragma once
// A handler of a control's own events never lets an error reach the event
// loop: it runs through here and the control reports what went wrong.

#include "newscore/EngineError.h"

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

} // namespace newscore
