// Completing a cart the file import run has just filled: the picture of the
// file's folder, the row's titles, content type and category, its timing
// points (moved to match the cart's audio when the start was cropped), end
// type and music details, then the save.
#include "frmImportAudioRunRow.h"

#include "files/TemporaryAttribute.h"
#include "startup/NewsProgram.h"
#include "text/Parameters.h"
#include "vb/VbMath.h"

#include "audio/MultimediaNCTAdditions.h"
#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreDefaults.h"
#include "config/FileModes.h"
#include "audiostore/StoreFlags.h"
#include "directory/DirectoryTree.h"
#include "newscore/newsdb/cNewsDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

namespace desk {

namespace {

// A row of this content type takes its category number from the news database's tree instead of
// the store settings.
constexpr int32_t kNewsContentType = 18;

// One saver shared by every form in the process, empty until setItemSaver is called. While it is
// empty, completeImportedItem saves through the store itself.
frmImportAudio::ItemSaver &itemSaver()
{
    static frmImportAudio::ItemSaver saver;
    return saver;
}

float limitValue(float value, float lowest, float highest)
{
    // The lower bound is applied first, so the upper one wins when the two cross: a value of 5
    // between 0 and -1 gives -1. std::clamp must not be called with crossed bounds.
    return std::min(std::max(value, lowest), highest);
}

// The node of the tree whose name is `name`, searched depth first.
directory::DirectoryTree::Ptr findNode(const directory::DirectoryTree::Ptr &tree, const QString &name)
{
    if (!tree)
        return nullptr;
    // A parent is tested before its children, so of several nodes with the same name the first one
    // met on the way down is returned.
    if (tree->Description() == name)
        return tree;
    // Children are counted from 1, up to and including ChildCount.
    for (int16_t i = 1; i <= tree->ChildCount(); ++i)
        if (auto found = findNode(tree->Child(i), name))
            return found;
    return nullptr;
}

// Picture 1 of the cart from the folder's picture, with its sized copy in
// the store's picture type renewed with it. Every failure is silent: the
// cart is then left without the picture or its sized copy.
void importFolderPicture(audiostore::DuzoRazAudio &store, const QString &cart, const QString &sourceFile)
{
    const QString jpg = QFileInfo(sourceFile).absolutePath() + QStringLiteral("/Folder.jpg");
    // QFileInfo gives a missing file the size 0, so no picture and an empty one end here alike.
    if (QFileInfo(jpg).size() <= 0)
        return;
    const QString full = store.GetPictureFile(cart, 1, false);
    if (full.isEmpty())
        return;
    config::MakeFolder(QFileInfo(full).absolutePath());
    // QFile::copy refuses to write over an existing file, so the old picture has to go first.
    QFile::remove(full);
    // A copy keeps its source's mode: the store's pictures get the store's.
    if (!QFile::copy(jpg, full) || !config::GiveNewFileMode(full))
        return;
    const auto settings = store.DarirarerSettings();
    const QString sized = store.GetPictureFile(cart, 1, true);
    const QImage picture(jpg);
    // The full-size picture is already in place by now; a file Qt cannot decode only goes without
    // its sized copy.
    if (!settings || sized.isEmpty() || picture.isNull())
        return;
    // Width and height fall back separately to the picture's own. A setting of 200 by 0 turns a
    // 600 by 400 picture into 200 by 400, as the proportions are not kept.
    const int width = settings->PictureWidth() > 0 ? settings->PictureWidth() : picture.width();
    const int height = settings->PictureHeight() > 0 ? settings->PictureHeight() : picture.height();
    config::MakeFolder(QFileInfo(sized).absolutePath());
    // The format is named outright from the store's picture type, so Qt does not have to work it
    // out from the file name. The mode is set only once the file has been written.
    if (picture.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .save(sized, settings->PictureExtension().toUpper().toLatin1().constData()))
        config::GiveNewFileMode(sized);
}

} // namespace

// The saver replaces the one before it for every later import; an empty one brings back the
// store's own save.
void frmImportAudio::setItemSaver(ItemSaver saver)
{
    itemSaver() = std::move(saver);
}

// All changes to titles, times and details gather in the loaded item and reach the cart with the
// one save at the end. The picture files are the exception: they are written straight away, so
// they stay even when the save is refused and the method returns false.
bool frmImportAudio::completeImportedItem(const ImportRow &work)
{
    const auto item = m_store->GetHDItem(work.cart, audiostore::kLoadAllGroups);
    const auto settings = storeSettings();
    if (!item || !settings)
        return false;
    const auto value = [&](const char *key) { return SummaryValue(work.row, QString::fromLatin1(key)); };
    // A cell without a number reads as 0, which the loops below take as no time given.
    const auto time = [&](const char *key) { return float(ql::vbVal(value(key))); };

    importFolderPicture(*m_store, work.cart, work.path);
    // The item was loaded before the folder picture went in, so its count may be behind the
    // store's. It is only ever raised here.
    if (m_store->PictureCount(work.cart) > item->PictureCount())
        item->setPictureCount(m_store->PictureCount(work.cart));

    item->setTitle(value("TITLE"));
    item->setArtist(value("ARTIST"), 1);
    item->setDescription(value("DESC"), 1);
    item->setCutID(value("CUTID"));
    const QString contentType = value("CONTENTTYPE");
    // This has to come before the category, since the branches below choose by the item's new
    // content type number.
    item->setContentTypeNumber(settings->GetContentTypeNumber(contentType, -1));
    item->setValue(audiostore::CartField::ContentTypeName, contentType);

    if (settings->UseCategories()) {
        const QString category = value("CATEGORY").trimmed();
        // The starting value stands for content types other than music and news, and for news when
        // the database or a node of that name is missing.
        int32_t number = item->HasCategory() ? item->CategoryNumber() : -1;
        if (item->ContentTypeNumber() == audiostore::kContentTypeMusic) {
            number = settings->GetCategoryNumber(audiostore::kMusicCategoryKind, category, -1);
        } else if (item->ContentTypeNumber() == kNewsContentType) {
            const auto &db = newsProgram().NewsDB;
            if (const auto node = db ? findNode(db->AudioCategories(), category) : nullptr)
                number = node->ItemNumber();
        }
        item->setCategoryNumber(number);
        item->setValue(audiostore::CartField::CategoryName, category);
    } else {
        // Number and name are cleared together, so no category from the imported file stays behind
        // in a store that uses none.
        item->setCategoryNumber(0);
        item->setValue(audiostore::CartField::CategoryName, QString());
    }

    // The intro end is bound by the extro only when there is one.
    const auto introBound = [&] { return item->Extro() > 0 ? item->Extro() : item->Length(); };
    // The bound is a function, not a number, because it must be read when the point is set, after
    // earlier points and the length may have changed.
    struct Point {
        const char *key;
        float (audiostore::HDItem::*get)(int) const;
        void (audiostore::HDItem::*set)(float, int);
        std::function<float()> bound;
    };
    // The order matters: each point comes after the one that bounds it. With a length of 200, a
    // given extro of 180 and a given intro end of 190, the extro is set first and the intro end is
    // then cut to 180.
    const Point points[] = {
        {"EXTRO", &audiostore::HDItem::Extro, &audiostore::HDItem::setExtro, [&] { return item->Length(); }},
        {"INTROEND", &audiostore::HDItem::IntroEnd, &audiostore::HDItem::setIntroEnd, introBound},
        {"INTROSTART", &audiostore::HDItem::IntroStart, &audiostore::HDItem::setIntroStart,
         [&] { return item->IntroEnd(); }},
        {"HOOKEND", &audiostore::HDItem::HookEnd, &audiostore::HDItem::setHookEnd, [&] { return item->Length(); }},
        {"HOOKSTART", &audiostore::HDItem::HookStart, &audiostore::HDItem::setHookStart,
         [&] { return item->HookEnd(); }},
    };
    const float cropStart = work.start;
    // Read before setAudioStart(0) below wipes it; the points and the loop still need the old
    // offset.
    const float shift = item->AudioStart();
    item->setAudioFileLength(float(MultimediaNCTAdditions::GetAudioFileDuration(item->FileName())));
    // Written as negated comparisons so that a zero or negative start counts as no crop. Times
    // from the row then fit the audio as they stand, and a row without one leaves the item's point
    // alone.
    if (!(cropStart > 0) && !(shift > 0)) {
        for (const Point &point : points) {
            const float given = time(point.key);
            if (given > 0)
                ((*item).*point.set)(limitValue(given, 0, point.bound()), 1);
        }
    } else {
        item->setAudioStart(0);
        // The new length must be in place before the loop, as several bounds read it.
        item->setLength(item->AudioFileLength());
        for (const Point &point : points) {
            const float given = time(point.key);
            const float current = ((*item).*point.get)(1);
            // With a crop, a time from the row still counts from the old beginning: a crop at 2.5
            // moves 12 to 9.5. Otherwise a point the item already holds moves by its old audio
            // start, so 10 with a shift of 1.5 becomes 8.5. Neither goes below 0, and a shifted
            // hook start is also held to the hook end, which has been moved before it.
            if (given > 0 && cropStart > 0)
                ((*item).*point.set)(limitValue(given - cropStart, 0, point.bound()), 1);
            else if (shift > 0 && current > 0)
                ((*item).*point.set)(point.set == &audiostore::HDItem::setHookStart
                                         ? limitValue(current - shift, 0, item->HookEnd())
                                         : std::max(current - shift, 0.0F),
                                     1);
        }
        // The row has no loop times, so the loop follows the shift only: 4 to 9 with a shift of
        // 1.5 becomes 2.5 to 7.5.
        if (shift > 0 && item->LoopStart() > 0) {
            item->setLoopStart(std::max(item->LoopStart() - shift, 0.0F));
            item->setLoopEnd(std::max(item->LoopEnd() - shift, 0.0F));
        }
    }

    const QString endType = value("ENDTYPE").trimmed();
    if (!endType.isEmpty())
        item->SetPropertyText(audiostore::kPropertyEndType, endType);

    const QString record = value("RAW");
    const struct {
        const char *name;
        void (audiostore::HDItem::*set)(const QString &);
    } details[] = {
        {"Composer", &audiostore::HDItem::setComposer},
        {"Performer", &audiostore::HDItem::setPerformer},
        {"Publisher", &audiostore::HDItem::setPublisher},
        {"RecordLabel", &audiostore::HDItem::setRecordLabel},
        {"RecordingNumber", &audiostore::HDItem::setRecordNumber},
        {"MusicTitle", &audiostore::HDItem::setMusicTitle},
        {"ProductTitle", &audiostore::HDItem::setProductTitle},
        {"ISRC", &audiostore::HDItem::setISRC},
    };
    for (const auto &detail : details) {
        const QString text = qlGeneral::ExtractParameterEx(record, QString::fromLatin1(detail.name),
                                                           QStringLiteral("="), true, QStringLiteral(" "), true);
        // A detail missing from the record leaves what the item already holds.
        if (!text.isEmpty())
            ((*item).*detail.set)(text);
    }

    const ItemSaver &saver = itemSaver();
    const int32_t saved = saver ? saver(*m_store, work.cart, *item)
                                : m_store->SaveHDItem(work.cart, *item, audiostore::kLoadAllGroups, 0, true);
    // A refused save returns before the temporary mark is cleared, so the audio file keeps it.
    if (saved != audiostore::srOK)
        return false;
    qlGeneral::ClearTemporaryFileAttribute(item->FileName());
    return true;
}

} // namespace desk
