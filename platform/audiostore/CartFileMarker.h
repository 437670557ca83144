#pragma once
// The mark that says a cart's audio file is being edited (opened in an
// editor, being recorded or ripped into). The mark itself is kept by the
// shared utilities' temporary attribute (an extended attribute, or a marker
// file beside the audio file), which each program links into itself; the
// program hands the store these three functions over it, so there is one
// mechanism. Each answers true when the file's mark is as asked afterwards.

#include <QString>
#include <functional>

namespace audiostore {

struct CartFileMarker {
    std::function<bool(const QString &path)> mark;
    std::function<bool(const QString &path)> clear;
    std::function<bool(const QString &path)> isMarked;

    bool isSetUp() const { return mark && clear && isMarked; }
};

} // namespace audiostore
