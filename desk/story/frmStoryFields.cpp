// The change handlers of the header fields, the editors, the lists and the
// word-count timer. While the window is loading (bLoading) none of them
// copies a control into the story.
#include "frmStory.h"

#include "widgets/controls/uComboImageBox.h"

#include "newscore/items/cNewsStory.h"
#include "webbrowser/uWebBrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

namespace desk {

bool frmStory::TakesEdits() const
{
    return !m_bLoading && mclsStory;
}

void frmStory::txtItemTitle_Change()
{
    // The caption follows the title, also while loading.
    UpdateCaption();
    if (TakesEdits())
        mclsStory->setTitle(txtItemTitle->text());
}

void frmStory::txtWebTitle_Change()
{
    if (TakesEdits())
        mclsStory->setWebTitle(txtWebTitle->text());
}

void frmStory::txtWebSubTitle_Change()
{
    if (TakesEdits())
        mclsStory->setWebSubTitle(txtWebSubTitle->text());
}

void frmStory::comboAuthor_Change()
{
    if (TakesEdits())
        mclsStory->setAuthor(comboAuthor->currentText());
}

void frmStory::comboCategory_Click()
{
    if (TakesEdits() && comboCategory->currentIndex() >= 0)
        mclsStory->setCategory(int16_t(comboCategory->SelectedItemNumber()));
}

// The story keeps its priority when the chosen entry's number is out of its
// range.
void frmStory::comboPriority_Click()
{
    if (TakesEdits() && comboPriority->currentIndex() >= 0)
        mclsStory->setPriority(int16_t(comboPriority->SelectedItemNumber()));
}

void frmStory::wbBody_ContentChanged()
{
    // The reading time follows a quarter of a second after the last change.
    tmrWordCount->start();
    UpdateFormatButtons();
    if (TakesEdits())
        mclsStory->setBody(wbBody->DocumentHTML());
}

void frmStory::wbWebBody_ContentChanged()
{
    if (!TakesEdits())
        return;
    mclsStory->setWebBody(wbWebBody->DocumentHTML());
    cmdSummariseWebBody->setEnabled(!wbWebBody->DocumentText().trimmed().isEmpty());
}

void frmStory::wbWebBodyShort_ContentChanged()
{
    if (TakesEdits())
        mclsStory->setWebBodyShort(wbWebBodyShort->DocumentHTML());
}

void frmStory::wbNotes_ContentChanged()
{
    if (TakesEdits())
        mclsStory->setNotes(wbNotes->DocumentHTML());
}

void frmStory::tmrWordCount_Timer()
{
    tmrWordCount->stop();
    if (!mclsStory) {
        Panel(QStringLiteral("readlength"))->setText(QString());
        return;
    }
    Panel(QStringLiteral("readlength"))->setText(DurationText(mclsStory->ReadDuration()));
    UpdateTotalLength();
}

void frmStory::cmdCopyTitleToWebTitle_Click()
{
    txtWebTitle->setText(txtItemTitle->text());
}

void frmStory::txtAudioOut_Change()
{
    if (TakesEdits())
        mclsStory->setOutCue(txtAudioOut->text());
}

void frmStory::txtCutNumber_Change()
{
    if (TakesEdits())
        mclsStory->setCut(txtCutNumber->text());
}

} // namespace desk
