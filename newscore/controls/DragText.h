#pragma once
// The one-line texts by which news items and carts travel in drag and drop:
// a tag naming the kind of thing, then " name=value" pairs, carried as the
// plain text of the drag's QMimeData and nothing else.
//
//   "!QLNewsItem Reference=1234 ItemType=41 Locked=0"
//   "!QLHardDiskItem Reference=01234 StoryHDItemPosition=2"
//
// DragTextBuilder writes any tag's text and DragTextReader reads it, so the
// main program's windows build their own kinds ("!QLContact" ...) the same
// way; NewsItemDragText and CartDragText are the two kinds the engine's
// controls exchange. A drop may come from any application: a reader takes
// only numbers and a cart number from it, and the tag must match exactly,
// letter case included (pair names are matched without regard to case).

#include <QString>
#include <qnamespace.h>
#include <cstdint>
#include <optional>

class QMimeData;

namespace newscore {

// The tags of the engine's two kinds of drag text.
inline const QString kNewsItemDragTag = QStringLiteral("!QLNewsItem");
inline const QString kCartDragTag = QStringLiteral("!QLHardDiskItem");

// Drop effects as the controls' handlers answer them: 0 none, 1 copy, 2 move,
// 3 copy or move (offered by a drag source only).
enum DropEffect : int32_t {
    deNone = 0,
    deCopy = 1,
    deMove = 2,
    deCopyOrMove = 3,
};
// The one mapping between effects and Qt's drop actions: an effect to the
// actions it allows, and actions back to an effect (other actions count as
// none).
Qt::DropActions dropActionsOf(int32_t effect);
int32_t dropEffectOf(Qt::DropActions actions);

// Writes a drag text: the tag, then each pair as one space, the name, "=" and
// the value (quoted, with its quotes doubled, when it holds a space, a
// quote or "=").
class DragTextBuilder {
public:
    explicit DragTextBuilder(const QString &tag);
    DragTextBuilder &add(const QString &name, const QString &value);
    DragTextBuilder &add(const QString &name, int32_t value);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Reads a drag text: its tag (up to the first space, all the text without
// one) and its pairs by name. A missing pair reads as "" and 0; when a name
// occurs twice, the first counts; a quoted value runs to its closing quote
// and a name inside it is no name.
class DragTextReader {
public:
    explicit DragTextReader(const QString &text);
    const QString &text() const { return m_text; }
    QString tag() const { return m_tag; }
    // The tag is `tag`, letter case included.
    bool is(const QString &tag) const { return m_tag == tag; }
    QString value(const QString &name) const;
    // The same value, looked up with the token-start rule made explicit.
    QString valueEx(const QString &name) const;
    // The value as a whole number: its leading number, rounded to the
    // nearest whole number; 0 when it does not start with one.
    int32_t number(const QString &name) const;
    int32_t numberEx(const QString &name) const;

private:
    QString m_text;
    QString m_tag;
};

// One story, audio item or bulletin of the news database. `Locked` is
// written only by the story list, the position and base reference only by a
// bulletin control. What a text claims never grants anything: a drop reads
// the item afresh by its Reference.
struct NewsItemDragText {
    int32_t Reference = 0;
    int32_t ItemType = 0;
    std::optional<bool> Locked;
    int32_t BulletinStoryPosition = 0;
    int32_t RandomBulletinBaseReference = 0;

    QString text() const;
    // Nothing unless the text's tag is exactly kNewsItemDragTag.
    static std::optional<NewsItemDragText> read(const QString &text);
};

// One cart of the audio store, dragged from the audio engine's controls or a
// story's list of carts (StoryHDItemPosition above 0: its position there).
struct CartDragText {
    QString Reference;
    int32_t StoryHDItemPosition = 0;

    QString text() const;
    // The cart number read as a whole number (0 for none or no number).
    int32_t number() const;
    // Nothing unless the text's tag is exactly kCartDragTag.
    static std::optional<CartDragText> read(const QString &text);
};

// The carrier: a drag's plain text, nothing when the data holds none (files,
// rich text only) or for no data.
std::optional<QString> dragTextOf(const QMimeData *data);
// Clears the data and stores the text as its plain text alone.
void setDragText(QMimeData &data, const QString &text);

} // namespace newscore
