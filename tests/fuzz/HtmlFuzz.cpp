// Story HTML, in a process without windows (a QCoreApplication only, as a
// service or a tool runs). Two halves, chosen by the first byte:
// - the cleaner: its output is stable (cleaning it again changes nothing)
//   and nothing unsafe comes through (no script, style or head, no event
//   attribute, no address but http, https and mailto);
// - the plain text of any HTML: it is made without fonts or a screen.

#include "FuzzSupport.h"

#include "text/HtmlToText.h"
#include "utility/HTMLCleaner.h"

#include <QRegularExpression>

namespace {

// The first unsafe tag of the cleaner's output: a tag that runs code or
// loads something, an event attribute, an address of another scheme.
QString unsafePart(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*([\\w:-]*)([^>]*)>?"));
    static const QRegularExpression attribute(
        QStringLiteral(R"re(([^\s=/"']+)\s*=\s*("([^"]*)"|'([^']*)'|([^\s>]*)))re"));
    static const QRegularExpression unsafeTag(QStringLiteral("^(script|style|head|iframe|object|embed|img|meta|link)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression safeAddress(QStringLiteral("^(https?:|mailto:)"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (auto tags = tag.globalMatch(html); tags.hasNext();) {
        const QRegularExpressionMatch t = tags.next();
        if (unsafeTag.match(t.captured(1)).hasMatch())
            return t.captured(0);
        for (auto pairs = attribute.globalMatch(t.captured(2)); pairs.hasNext();) {
            const QRegularExpressionMatch a = pairs.next();
            const QString name = a.captured(1).toLower();
            // Browsers ignore spaces and control characters in an address.
            QString value = a.captured(3) + a.captured(4) + a.captured(5);
            value.removeIf([](QChar c) { return c.unicode() <= 32; });
            if (name.startsWith(QLatin1String("on")) ||
                ((name == QLatin1String("href") || name == QLatin1String("src")) &&
                 !safeAddress.match(value).hasMatch()))
                return t.captured(0);
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString html = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1) {
        qlGeneral::HtmlToText(html);
        return 0;
    }
    const bool bodyOnly = data[0] & 2, removeHighlights = data[0] & 4;
    ql::HTMLCleaner cleaner;
    bool ok = false;
    const QString once = cleaner.Filter(html, bodyOnly, removeHighlights, ok);
    FUZZ_CHECK(ok, QStringLiteral("the cleaner refused a text"));
    const QString twice = cleaner.Filter(once, bodyOnly, removeHighlights, ok);
    FUZZ_CHECK(ok && twice == once, QStringLiteral("not stable:\n%1\n%2").arg(once, twice));
    const QString unsafe = unsafePart(once);
    FUZZ_CHECK(unsafe.isEmpty(), QStringLiteral("[%1] came through in:\n%2").arg(unsafe, once));
    return 0;
}
