#pragma once
// The bulletin as the newsreader reads it on air: one row a running-order
// item (a story with its text and cart players, an audio item with its
// player, an advert break as a heading) in a scroll view, a fixed gap above
// and a screen-high gap below so that any row can be scrolled up to the
// reading line. While the newsreader scrolls, the row across the reading line
// is highlighted and reported; on request a row is scrolled to the reading
// position.
//
// The page is built of widgets named as the display finds them:
//   "story_" n            the row of item n (numbered from 1)
//   "storyTD_" n          its one cell
//   "storycontainer_" n   the padded content, the part that is highlighted
//   "playerImage_" n "_" L  the player cell of cart L ("a", "b" ...) of row n
//   "pbProgress" n "_" L  its progress bar (0 % wide until played)
//   "lblTime" n "_" L     its time text
//   "lblLength" n "_" L   the hidden length text of the cart
// Pressing a player cell raises NavigationRequested with
// "audioclick:ItemReference=" n "&AudioIndex=" L; the display plays it. A
// click on a link in a story's text raises it with the link's address.
//
// Nothing on the page runs or loads anything: titles are plain text and a
// story's body is shown through the story HTML cleaner in views that load no
// resource the HTML names.

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <cstdint>
#include <memory>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace audiostore {
class DuzoRazAudio;
class HDItem;
} // namespace audiostore
namespace newscore {
class cNewsBulletin;
class cNewsStory;
class cNewsAudio;
class cNewsAdvert;
class iNewsItem;
} // namespace newscore

namespace desk {

class ReaderPlayerCell;

class cNewsBulletinDisplay : public QObject {
    Q_OBJECT
public:
    explicit cNewsBulletinDisplay(QObject *parent = nullptr);
    ~cNewsBulletinDisplay() override;

    // Where the carts of audio items are looked up; none leaves their
    // players untitled, with the item's own length.
    void setAudioStore(std::shared_ptr<audiostore::DuzoRazAudio> store) { m_audio = std::move(store); }

    // Builds the page for the bulletin in the reader at `zoom` percent.
    // A missing reader or bulletin leaves the reader as it is.
    void Display(const std::shared_ptr<newscore::cNewsBulletin> &bulletin, QScrollArea *reader, int16_t zoom);
    // Brings row n to the reading position; nothing when there is no row n.
    void ScrollToStory(int16_t n);

    // Entry 0 empty, then the player cell names in page order.
    QStringList PlayersHTMLTags() const { return m_playerTags; }
    // The reading line, in pixels below the top of the reader's view.
    int16_t ReadingLine() const { return m_readingLine; }
    int32_t ActiveStory() const { return m_activeRow; }
    // The page's widget of that name, or null.
    QWidget *Element(const QString &name) const;

    // The page's paddings, spacers and fonts at a zoom: the body's look.
    static void WriteHeader(int16_t zoom, QWidget *page, QVBoxLayout *layout);
    static void WriteFooter(int16_t zoom, QWidget *page, QVBoxLayout *layout);

    static constexpr const char *kNoItemsText = "This bulletin has no items.";
    static constexpr const char *kUntitledCart = "Untitled Cart";
    static constexpr const char *kPlayerNextPicture = "PlayerNext.gif";
    static constexpr const char *kPlayerPicture = "Player.gif";
    static constexpr const char *kPlayerNowPlayingPicture = "PlayerNowPlaying.gif";

signals:
    void StoryActive(int32_t n);
    void NavigationRequested(const QString &url);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeItem(const std::shared_ptr<newscore::iNewsItem> &item, QVBoxLayout *table);
    QWidget *startRow(QVBoxLayout *table, bool whiteContainer, QVBoxLayout *&content);
    void writeHeading(QVBoxLayout *content, const QString &text);
    void writeStoryBody(newscore::cNewsStory &story, QVBoxLayout *content);
    void writeBodyText(const QString &html, QVBoxLayout *content);
    QWidget *makePlayer(const std::shared_ptr<audiostore::HDItem> &cart, int position, float fallbackLength,
                        bool audioItemForm);
    void updateActiveRow();
    void SetActiveStory(int32_t n);

    std::shared_ptr<audiostore::DuzoRazAudio> m_audio;
    std::shared_ptr<newscore::cNewsBulletin> m_bulletin;
    QPointer<QScrollArea> m_reader;
    QPointer<QWidget> m_page;
    QList<QPointer<QWidget>> m_rows;
    int16_t m_zoom = 100;
    int16_t m_readingLine = 0;
    int16_t m_rowNumber = 1;
    int32_t m_playerCount = 0;
    QStringList m_playerTags{QString()};
    int32_t m_activeRow = 0;
};

// The letter of cart k of a row: "a" for the first, then on through the
// character codes, so that every cart of a story has a name of its own.
QString PlayerLetter(int k);

// Where each cart of a story goes among its body's "&lt;AUDIO&gt;" markers:
// the body cut at its markers (markers.size() + 1 pieces) and, for each cart,
// the marker it takes (1 based) or 0 when it is appended after the body.
struct StoryBodyPlan {
    QStringList pieces;
    QList<int> cartMarker;
};
StoryBodyPlan PlanStoryBody(const QString &body, int carts);

} // namespace desk
