#include "CartReport.h"

#include "audiofile/AudioFileInfo.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace controls {

namespace {

constexpr double kLengthTolerance = 0.5;
constexpr int16_t kPcmFormatTag = 1;

QString seconds(double s)
{
    return QString::number(s, 'f', 1) + QStringLiteral(" s");
}

} // namespace

QMap<QString, QString> CartReport::Pairs(const QString &settings)
{
    static const QRegularExpression pair(QStringLiteral(R"re((\w+)=(?:"([^"]*)"|(\S*)))re"));
    QMap<QString, QString> pairs;
    for (auto it = pair.globalMatch(settings); it.hasNext();) {
        const auto match = it.next();
        pairs.insert(match.captured(1).toLower(),
                     match.capturedStart(2) >= 0 ? match.captured(2) : match.captured(3));
    }
    return pairs;
}

CartReport::CartReport(const QString &settings)
{
    const auto pairs = Pairs(settings);
    m_uncompressedOnly = pairs.value(QStringLiteral("audfmtmode")).trimmed() == QStringLiteral("1");
    m_lengthErrors = pairs.value(QStringLiteral("lenerr")).trimmed() == QStringLiteral("1");
    bool ok = false;
    const double extro = pairs.value(QStringLiteral("ovsizeextro")).trimmed().toDouble(&ok);
    m_longExtro = ok && extro >= 0 ? extro : -1;
}

bool CartReport::Check(audiostore::DuzoRazAudio &store, const QString &cart, CartReportRow &row) const
{
    bool holdsAudio = false;
    const auto item = store.GetHDItem(cart, audiostore::kLoadForReading, &holdsAudio);
    if (!item || !holdsAudio)
        return false;
    const QString file = store.AudioFileOf(cart);
    audiofile::AudioFileInfo info;
    const bool readable = !file.isEmpty() && info.Open(file) == 0;
    if (m_uncompressedOnly && !(readable && info.FormatTag() == kPcmFormatTag))
        return false;

    QStringList problems;
    if (m_lengthErrors) {
        const double measured =
            readable && info.SampleRate() > 0 ? double(info.LengthInSamples()) / info.SampleRate() : -1;
        if (measured < 0)
            problems << QStringLiteral("The audio file cannot be read");
        else if (std::fabs(double(item->Length()) - measured) > kLengthTolerance)
            problems << QStringLiteral("Stored length %1, the audio file's %2")
                            .arg(seconds(item->Length()), seconds(measured));
    }
    if (m_longExtro >= 0 && item->Extro() > 0) {
        const double extro = double(item->Length()) - double(item->Extro());
        if (extro > m_longExtro)
            problems << QStringLiteral("Extro of %1").arg(seconds(extro));
    }
    const bool asked = m_lengthErrors || m_longExtro >= 0;
    if (asked && problems.isEmpty())
        return false;
    if (!asked && m_uncompressedOnly)
        problems << QStringLiteral("Not compressed");

    row.Cart = item->HDReference().isEmpty() ? cart : item->HDReference();
    row.Title = item->Title();
    row.Length = item->Length();
    row.Format = readable ? info.Description() : QString();
    row.Problem = problems.join(QStringLiteral("; "));
    return true;
}

} // namespace controls
