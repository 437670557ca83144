#pragma once
// Writes a QTextDocument as RTF that RtfReader (and any other program) reads
// back: paragraphs with their alignment, fonts, sizes in half points, bold,
// italic, underline and text colours. Every character outside printable
// ASCII is written as a \u escape with "?" as its fallback, so the file
// needs no code page.

#include <QByteArray>

class QTextDocument;

namespace qlGeneral {

class RtfWriter {
public:
    static QByteArray write(const QTextDocument &document);
};

} // namespace qlGeneral
