#pragma once
// Reads the RTF that a rich-text box holds into a QTextDocument: paragraphs,
// the font table and font names, sizes, bold, italic, underline, the colour
// table and colours, alignment, \uN escapes with their \ucN fallbacks, \'hh
// bytes in the code page of the file (\ansicpg, Windows-1252 when it names
// none) or of the font's charset, nested groups; destinations it does not
// know (\*, pictures, fields' instructions, style sheets ...) are skipped.
//
// RTF comes from outside: nesting depth, \bin lengths, \u values, parameters
// and table sizes are bounded, so a malformed or truncated file neither
// crashes nor hangs; the document then holds what was read before the fault.

#include "files/UpdateInformation.h"

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace qlGeneral {

class RtfReader : public RtfDocumentReader {
public:
    // Deeper groups end the reading, as a fault of the file.
    static constexpr int kMaxGroupDepth = 200;
    // Font and colour table entries beyond these are ignored.
    static constexpr int kMaxTableEntries = 4096;

    // True when the bytes begin as RTF ("{\rtf", after white space).
    static bool looksLikeRtf(const QByteArray &bytes);

    // Replaces the document's content. False, with a reason, when the bytes
    // are no RTF; true for RTF, also a damaged one, whose fault (truncated,
    // unbalanced braces, nesting too deep) is then given in `error` while the
    // document holds the text read before it.
    bool read(const QByteArray &rtf, QTextDocument &document, QString &error) const override;
};

} // namespace qlGeneral
