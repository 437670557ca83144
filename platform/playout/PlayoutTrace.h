#pragma once
// The engine shows nothing: it traces through a function the program hands
// it, for lines at or below the debug level the program sets. Never called
// from the audio callback.

#include <QString>
#include <functional>

namespace playout {

struct Tracer {
    std::function<void(const QString &line, int level)> write;
    int level = 0;

    void operator()(const QString &line, int lineLevel = 1) const
    {
        if (write && lineLevel <= level)
            write(line, lineLevel);
    }
};

} // namespace playout
