// Drops on the client area behind the child windows: audio files become
// carts, drag texts of the program's lists open or copy what they name, any
// other text becomes a new story. While something is dragged over the area
// the window answers with the effect its drop would have (0 none, 1 copy,
// 2 move).
#include "frmMain.h"

#include "run/ProgramObjects.h"

#include "frmMain/ImportWizard.h"
#include "frmMain/MainWindowDrops.h"

#include "dispatch/Desk4_FN.h"
#include "editors/AudioEditor_FN.h"
#include "interfaces/IfrmStory.h"
#include "startup/NewsProgram.h"

#include "carts/AudioManipulation_FN.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/IAudioCallback.h"
#include "directory/Directory.h"
#include "directory/DirectoryUser.h"
#include "directory/Website.h"
#include "newscore/controls/DragText.h"
#include "newscore/controls/HandlerError.h"
#include "newscore/controls/storylist/uStoryList.h"
#include "newscore/items/cNewsStory.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "zip/ZipReader.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMdiArea>

namespace desk {

namespace {

const QString kReference = QStringLiteral("Reference");

// Hands the client area's drag events to the main window and answers the
// source with the effect the window chose. The data does not change while
// it is dragged, so the effect is asked once when the drag enters and kept
// while it moves. The area's own handling of drags (none) never sees them.
class ClientAreaDrops : public QObject {
public:
    ClientAreaDrops(frmMain &window, QWidget &area)
        : QObject(&area)
        , m_window(window)
    {
        area.setAcceptDrops(true);
        area.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (event->type() == QEvent::DragEnter) {
                m_effect = newscore::deNone;
                m_window.ProcessOLEDragOver(drag->mimeData(), m_effect);
            }
            answer(*drag, m_effect);
            return true;
        }
        case QEvent::DragLeave:
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            int32_t effect = newscore::deNone;
            m_window.ProcessOLEDragDrop(drop->mimeData(), effect);
            answer(*drop, effect);
            return true;
        }
        default:
            return false;
        }
    }

private:
    static void answer(QDropEvent &event, int32_t effect)
    {
        const Qt::DropActions actions = newscore::dropActionsOf(effect);
        if (actions == Qt::IgnoreAction) {
            event.ignore();
            return;
        }
        event.setDropAction(actions & Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction);
        event.accept();
    }

    frmMain &m_window;
    int32_t m_effect = newscore::deNone;
};

} // namespace

void frmMain::connectDrops()
{
    new ClientAreaDrops(*this, *mdiArea->viewport());
}

int16_t frmMain::DropStoryCategory() const
{
    if (m_storyList && m_storyList->SelectedCategoryType() == newscore::nitStory)
        return m_storyList->SelectedCategory();
    const auto user = CurrentUser();
    return user ? user->Preferences().DefaultStoryCategory() : int16_t(-1);
}

void frmMain::ProcessOLEDragOver(const QMimeData *Data, int32_t &Effect)
{
    Effect = newscore::deNone;
    if (const std::optional<QStringList> files = DroppedFiles(Data)) {
        if (CheckDroppedFiles(*files) == FileDropCheck::Accepted)
            Effect = newscore::deCopy;
        return;
    }
    const std::optional<QString> text = newscore::dragTextOf(Data);
    if (!text)
        return;
    const newscore::DragTextReader reader(*text);
    if (reader.is(newscore::kNewsItemDragTag)) {
        // An item that cannot be read now is only not taken: a box at every
        // move of the pointer would stop the drag, and the drop would say it.
        const auto &db = newsProgram().NewsDB;
        bool known = false;
        newscore::runHandler([&] { known = db && db->GetStoryDisplay(reader.number(kReference)); });
        if (known)
            Effect = newscore::deCopy;
    } else if (reader.is(kContactDragTag)) {
        const auto directory = Directory();
        if (directory && directory->Entry(reader.number(kReference), false, false))
            Effect = newscore::deMove;
    } else if (reader.is(newscore::kCartDragTag)) {
        if (reader.number(kReference) > 0)
            Effect = newscore::deMove;
    } else if (reader.is(kContactCategoryDragTag)) {
        // A contact category names nothing the main window opens.
    } else if (!text->isEmpty()) {
        Effect = newscore::deCopy;
    }
}

void frmMain::ProcessOLEDragDrop(const QMimeData *Data, int32_t &Effect)
{
    qlGeneral::TraceScope trace("frmMain", "ProcessOLEDragDrop");
    Effect = newscore::deNone;
    // The window told when an editor opened by a drop saves its cart.
    auto *callback = dynamic_cast<audiostore::IAudioCallback *>(this);

    if (const std::optional<QStringList> files = DroppedFiles(Data)) {
        switch (CheckDroppedFiles(*files)) {
        case FileDropCheck::Missing:
            trace.exit(QStringLiteral("A dropped file does not exist"));
            return;
        case FileDropCheck::Refused:
            services::msgBox(QStringLiteral("You can only 'drop' Audio and Transport Files into Carts"),
                             services::vbExclamation);
            trace.exit(QStringLiteral("A dropped file is not audio"));
            return;
        case FileDropCheck::Accepted:
            break;
        }
        if (files->isEmpty())
            return;
        raise();
        activateWindow();
        QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
        if (cart.isEmpty()) {
            trace.exit(QStringLiteral("No free personal cart"));
            return;
        }
        if (files->size() == 1) {
            duZip = std::make_shared<zipfile::ZipReader>();
            ConnectUnzipProgress(*duZip);
            // The unzip object goes whatever became of the import.
            struct Release {
                std::shared_ptr<zipfile::ZipReader> &zip;
                ~Release() { zip.reset(); }
            } release{duZip};
            if (Desk4_FN::ImportFileAsNewAudio(cart, 0, files->first(), duZip.get())) {
                AudioEditor_FN::EditHDItem(callback, cart);
                Effect = newscore::deCopy;
            }
            return;
        }
        // Each name goes to the wizard whole, whatever characters it holds;
        // the cart is its first proposal, which its summary takes itself.
        if (const auto &store = programObjects().DuzoRazAudio)
            store->ReleaseCart(cart);
        if (DisplayImportWizard(this, 2, cart, *files, QString()))
            Effect = newscore::deCopy;
        return;
    }

    const std::optional<QString> text = newscore::dragTextOf(Data);
    if (!text)
        return;
    const newscore::DragTextReader reader(*text);
    if (reader.is(newscore::kNewsItemDragTag)) {
        // Only a story is copied; the dragged text is a claim, the story is
        // read afresh from the news database.
        if (reader.numberEx(QStringLiteral("ItemType")) != newscore::nitStory)
            return;
        const auto &db = newsProgram().NewsDB;
        std::shared_ptr<newscore::cNewsStory> story;
        if (!newscore::runReporting(QStringLiteral("copying the dropped story"),
                                    [&] { story = db ? db->GetStory(reader.number(kReference)) : nullptr; }) ||
            !story)
            return;
        auto *window = dynamic_cast<IfrmStory *>(Desk4_FN::NewStory(DropStoryCategory()));
        if (!window)
            return;
        // The copy is a story of its own once saved, dated when it is.
        story->setReference(0);
        story->ResetDates();
        story->setTitle(QStringLiteral("Copy of ") + story->Title());
        db->AddDefaultDestinationsToStory(story.get());
        window->setNewsStory(story);
        Effect = newscore::deCopy;
    } else if (reader.is(kContactDragTag)) {
        const auto directory = Directory();
        if (const auto contact = directory ? directory->Entry(reader.number(kReference), true, true) : nullptr) {
            Desk4_FN::OpenContact(contact);
            Effect = newscore::deMove;
        }
    } else if (reader.is(newscore::kCartDragTag)) {
        if (reader.number(kReference) > 0) {
            AudioEditor_FN::EditHDItem(callback, reader.value(kReference));
            Effect = newscore::deCopy;
        }
    } else if (reader.is(kWebsiteDragTag)) {
        const int32_t reference = reader.number(kReference);
        const auto directory = Directory();
        directory::Website site;
        if (reference > 0 && directory && directory->FindWebsite(reference, site)) {
            Desk4_FN::OpenWebsite(&site);
            Effect = newscore::deCopy;
        }
    } else if (reader.is(kContactCategoryDragTag)) {
        // A contact category names nothing the main window opens.
    } else if (!text->isEmpty()) {
        // A text from elsewhere becomes a new story's body; the source is
        // told nothing was taken, so it keeps its text.
        if (auto *window = dynamic_cast<IfrmStory *>(Desk4_FN::NewStory(DropStoryCategory())))
            window->setBodyText(*text);
    }
}

} // namespace desk
