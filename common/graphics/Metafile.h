#pragma once
// Windows metafile pictures (WMF, with or without the placeable header, and
// EMF) played onto a QPainter by a small player of our own over their
// records: lines, polylines and polygons, rectangles and ellipses, pens and
// brushes, text and device-independent bitmaps, in the window the file sets.
// Records of other kinds are passed over. A file whose header or any record
// does not hold together is damaged: it gives no picture and a sentence, and
// nothing is read past its end.

#include <QByteArray>
#include <QImage>
#include <QPicture>
#include <QSize>
#include <QString>
#include <optional>

namespace ql {

enum class MetafileKind {
    Windows,  // WMF
    Enhanced, // EMF
};

// Which kind of metafile the bytes start as; std::nullopt for neither.
std::optional<MetafileKind> MetafileKindOf(const QByteArray &bytes);

// The metafile played into a recorded picture of its own size in pixels
// (its bounding rectangle starts at 0, 0); std::nullopt, with `error` saying
// why, for a damaged one.
std::optional<QPicture> PlayMetafile(const QByteArray &bytes, QString *error = nullptr);

// The metafile drawn on white at its own size, or at `size` when given; a
// null image, with `error`, for a damaged one.
QImage MetafileImage(const QByteArray &bytes, QSize size = {}, QString *error = nullptr);

// Whether a file name is a metafile's by its extension (".wmf", ".emf").
bool IsMetafilePath(const QString &path);

// A picture file of any type Qt reads, or a metafile by its extension; a
// null image, with `error` saying why, when it cannot be read.
QImage ReadPicture(const QString &path, QString *error = nullptr);

} // namespace ql
