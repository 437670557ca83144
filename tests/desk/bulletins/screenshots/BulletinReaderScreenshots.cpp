// Shows the bulletin reader on a real X server with a four-item bulletin (a
// story with a cart at its marker and one appended, an audio item, an advert
// break and a plain story), scrolled to the second item so that it is
// highlighted, and saves it as <folder>/cNewsBulletinDisplay.png.
//   xvfb-run -a desk_bulletins_reader_screenshots <folder>
#include "WindowPicture.h"
#include "cNewsBulletinDisplay.h"

#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"

#include <QApplication>
#include <QScrollArea>

namespace {

// Builds a bulletin wholly in memory, with neither a desk nor a database behind it, and has the
// reader lay it out in a plain scroll area. The helpers make carts and stories, main joins them in
// running order, and the display is then scrolled before the picture is taken. The exit code tells
// whether the picture was saved.
std::shared_ptr<audiostore::HDItem> cart(const QString &title, float seconds)
{
    auto item = std::make_shared<audiostore::HDItem>();
    item->setTitle(title);
    item->setLength(seconds);
    return item;
}

// The caller gives the reference, as no database is there to assign one.
std::shared_ptr<newscore::cNewsStory> story(int32_t reference, const QString &title, const QString &body)
{
    auto s = std::make_shared<newscore::cNewsStory>();
    s->setReference(reference);
    s->setTitle(title);
    s->setBody(body);
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);

    auto bulletin = std::make_shared<newscore::cNewsBulletin>();
    // The escaped marker in the body reads as <AUDIO> once shown, and there is only one of it.
    auto fire = story(1, QStringLiteral("Harbour fire: crews at the old grain store"),
                      QStringLiteral("<p>Fire crews spent the night at the old grain store on the quay after a blaze "
                                     "broke out in the roof just before midnight. Six appliances attended and nobody "
                                     "was hurt.</p><p>&lt;AUDIO&gt;</p><p>The harbour road stays closed this morning "
                                     "while the building is made safe; buses are using the ring road instead.</p>"));
    // Order matters: the first cart takes the single marker, and the second, having none, is
    // appended to the story.
    fire->HDItems()->Add(cart(QStringLiteral("Fire chief: 'the roof went up in minutes'"), 24));
    fire->HDItems()->Add(cart(QStringLiteral("Harbour master on the road closure"), 41));
    bulletin->AppendItem(fire);
    auto clip = std::make_shared<newscore::cNewsAudio>();
    clip->setReference(2);
    clip->setTitle(QStringLiteral("Night buses: the petition's organiser"));
    clip->setAudioDuration(32);
    bulletin->AppendItem(clip);
    auto breakItem = std::make_shared<newscore::cNewsAdvert>();
    // Seconds of the day: 28800 + 240 = 29040, which is 08:04:00.
    breakItem->setReferenceTime(8 * 3600 + 4 * 60);
    bulletin->AppendItem(breakItem);
    bulletin->AppendItem(story(3, QStringLiteral("Weather"),
                               QStringLiteral("<p>A dry start, with cloud building from the west this afternoon and "
                                              "rain by evening. Highs of 14 degrees.</p>")));

    QScrollArea reader;
    reader.setWindowTitle(QStringLiteral("Bulletin reader"));
    reader.resize(640, 720);
    // Shown before the display fills it, so the scroll area already has its size on screen.
    reader.show();
    // Declared after the scroll area, so it is destroyed before it.
    desk::cNewsBulletinDisplay display;
    display.Display(bulletin, &reader, 100);
    // Lets pending layout events run first, because scrolling needs the items at their final
    // positions.
    QApplication::processEvents();
    // The audio item is second in the bulletin and also has reference 2.
    display.ScrollToStory(2);
    return testsupport::saveWindowPicture(&reader, folder, QStringLiteral("cNewsBulletinDisplay")) ? 0 : 1;
}
