#pragma once
// GIF files written from pictures, for the places that keep a picture in its
// own type: a GIF edited or sized stays a GIF. The colour table is made from
// the picture's own colours (a picture of 256 colours or fewer keeps every
// one exactly; one of more is reduced to 256 with error diffusion), and a
// picture with transparent pixels keeps them as the table's transparent
// entry.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace ql {

// The picture as the bytes of a GIF file; empty for a null picture or when
// the encoder fails (with `error` saying why in plain words).
QByteArray EncodeGif(const QImage &picture, QString *error = nullptr);

// Writes the picture as a GIF file in place of `path` (a new file beside it,
// renamed into place, so a failed write leaves the old file); false with
// `error` saying why.
bool WriteGif(const QImage &picture, const QString &path, QString *error = nullptr);

// Whether the path names a GIF file by its extension (any letter case).
bool IsGifPath(const QString &path);

} // namespace ql
