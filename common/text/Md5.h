#pragma once
// The MD5 digest (RFC 1321) of a text, to tell whether two texts differ.
// Nothing is enciphered or protected with it.

#include <QString>

namespace ql {

// 32 lower-case hexadecimal characters: the digest of the text's UTF-8
// bytes, so an edit in any character, in any script, changes the digest.
QString CalculateMD5(const QString &text);

} // namespace ql
