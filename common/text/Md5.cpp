/*
 * Hashes a text's UTF-8 form with Qt and spells it in hex.
 */
#include "Md5.h"

#include <QCryptographicHash>

namespace ql {

QString CalculateMD5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace ql
