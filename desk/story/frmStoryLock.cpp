// The lock command: the "locked" button pressed makes the story read-only in
// every field, editor and list, shows the padlocks over the editors, and
// (outside loading) stores the lock in the story's flags.
#include "StoryToolbar.h"
#include "frmStory.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "widgets/controls/uComboImageBox.h"

#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/items/NewsItemTypes.h"
#include "newscore/items/cNewsStory.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

namespace desk {

namespace {

const int32_t kButtonFace = int32_t(0x8000000F);
const int32_t kWindowBackground = int32_t(0x80000005);

void setBackground(QWidget *control, bool locked)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, ql::oleColourToQColor(locked ? kButtonFace : kWindowBackground));
    control->setPalette(palette);
}

} // namespace

void frmStory::SetFieldLocked(QWidget *field, bool locked)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setReadOnly(locked);
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->setReadOnly(locked);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->setReadOnly(locked);
    setBackground(field, locked);
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        setBackground(combo->lineEdit(), locked);
}

void frmStory::ApplyLock()
{
    qlGeneral::TraceScope scope("frmStory", "ApplyLock");
    bLocked = Button(QStringLiteral("locked"))->isChecked();
    const bool locked = bLocked;
    // 1: the buttons that edit.
    for (QAction *action : m_buttons)
        if (action->data().toString() == StoryToolbar::kEditTag)
            action->setEnabled(!locked);
    // 2-5.
    ctlStoryImages->setLocked(locked);
    for (QWidget *field : {static_cast<QWidget *>(txtItemTitle), static_cast<QWidget *>(txtCutNumber),
                           static_cast<QWidget *>(txtHDRef), static_cast<QWidget *>(txtAudioOut)})
        SetFieldLocked(field, locked);
    comboCategory->setEnabled(!locked);
    comboPriority->setEnabled(!locked);
    SetFieldLocked(txtEditHistory, true);
    // 6-7.
    wbBody->setEditMode(!locked);
    ResetBrowser(wbBody, false);
    const std::array<QLabel *, 3> padlocks{picBodyLocked, picNotesLocked, picWebBodyLocked};
    if (locked)
        for (QLabel *padlock : padlocks) {
            padlock->show();
            padlock->raise();
        }
    // 8-10.
    wbNotes->setEditMode(!locked);
    ResetBrowser(wbNotes, false);
    for (QWidget *field : {static_cast<QWidget *>(comboAuthor), static_cast<QWidget *>(txtWebTitle),
                           static_cast<QWidget *>(txtWebSubTitle)})
        SetFieldLocked(field, locked);
    for (controls::uWebBrowser *editor : {wbWebBody, wbWebBodyShort}) {
        editor->setEditMode(!locked);
        ResetBrowser(editor, false);
    }
    // 11.
    const QPixmap picture = (locked ? picLocked : picUnLocked)->pixmap();
    for (QLabel *padlock : padlocks)
        padlock->setPixmap(picture);
    // 12: the open padlocks show for a moment, on a window that is on
    // screen (one still being made or filled shows nothing to wait for).
    // The window may be closed while the moment passes.
    if (!locked) {
        if (isVisible()) {
            const QPointer<frmStory> alive(this);
            ql::dateUtility().Wait(0.25, false);
            if (!alive)
                return;
        }
        for (QLabel *padlock : padlocks)
            padlock->hide();
    }
    // 13.
    lvwDestinations->setEnabled(!locked);
    setBackground(lvwDestinations, locked);
    // 14: only a person's press is stored with the story.
    if (!m_bLoading && mclsStory) {
        const int32_t flags = mclsStory->flags();
        mclsStory->setflags(locked ? (flags | newscore::sfLocked) : (flags & ~int32_t(newscore::sfLocked)));
    }
}

} // namespace desk
