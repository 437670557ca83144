// Looking an artist or a title up on the web with the audio-wall settings'
// search addresses, shown in the quick web browser.
#include "AudioManipulation_FN.h"

#include "run/ProgramObjects.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "errors/NotAvailable.h"

#include <QUrl>

namespace AudioManipulation_FN {

namespace {

WebPageShower &shower()
{
    static WebPageShower installed;
    return installed;
}

bool lookUp(const QString &Text, bool NewWindow, bool artist)
{
    const QString text = Text.trimmed();
    if (text.isEmpty())
        return false;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
    const std::shared_ptr<audiostore::DuzoRazAudio> store = desk::programObjects().DuzoRazAudio;
    const std::shared_ptr<audiostore::DarirarerSettings> settings = store ? store->DarirarerSettings() : nullptr;
    if (!settings)
        return false;
    QString url = artist ? settings->ArtistSearchURL() : settings->TitleSearchURL();
    const QStringList placeholders = artist ? QStringList{QStringLiteral("<ARTIST>"), QStringLiteral("<ARTISTNAME>")}
                                            : QStringList{QStringLiteral("<TITLE>"), QStringLiteral("<ITEMTITLE>")};
    for (const QString &placeholder : placeholders)
        url.replace(placeholder, encoded, Qt::CaseInsensitive);
    return ShowWebPage(encoded, url, NewWindow);
}

} // namespace

WebPageShower setWebPageShower(WebPageShower show)
{
    WebPageShower previous = std::move(shower());
    shower() = std::move(show);
    return previous;
}

bool ShowWebPage(const QString &Caption, const QString &URL, bool NewWindow)
{
    if (!shower()) {
        ql::ShowNotAvailable(QStringLiteral("The quick web browser"));
        return false;
    }
    shower()(Caption, URL, NewWindow);
    return true;
}

bool LookUpArtistOnWeb(const QString &Text, bool NewWindow)
{
    return lookUp(Text, NewWindow, true);
}

bool LookUpTitleOnWeb(const QString &Text, bool NewWindow)
{
    return lookUp(Text, NewWindow, false);
}

} // namespace AudioManipulation_FN
