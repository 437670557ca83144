#pragma once
// The state of one summary row while the file import run works on it.
#include "frmImportAudio.h"

#include <QString>

namespace desk {

struct frmImportAudio::ImportRow {
    QTreeWidgetItem *row = nullptr;
    // The row's own file, and the file the store imports: the row's file or
    // the conversion's new file in the temporary folder.
    QString path;
    QString source;
    QString cart;
    bool process = false;
    // The source is a conversion's new file, which the store moves in.
    bool temporary = false;
    // Crop points in seconds; -1 for none.
    float start = -1;
    float end = -1;
};

} // namespace desk
