// The change handlers of the header fields, the editors, the lists and the
// word-count timer. While the window is loading (bLoading) none of them
// copies a control into the story.
#include "frmStory.h"

namespace desk {

void frmStory::txtItemTitle_Change()
{
    // The caption follows the title, also while loading.
    UpdateCaption();
}

void frmStory::txtAudioOut_Change() {}
void frmStory::txtCutNumber_Change() {}
void frmStory::comboAuthor_Change() {}
void frmStory::comboCategory_Click() {}
void frmStory::comboPriority_Click() {}
void frmStory::txtWebTitle_Change() {}
void frmStory::txtWebSubTitle_Change() {}
void frmStory::wbBody_ContentChanged() {}
void frmStory::wbWebBody_ContentChanged() {}
void frmStory::wbWebBodyShort_ContentChanged() {}
void frmStory::wbNotes_ContentChanged() {}
void frmStory::tmrWordCount_Timer() {}
void frmStory::lvwDestinations_ItemCheck(QTreeWidgetItem *) {}
void frmStory::cmdCopyTitleToWebTitle_Click() {}
void frmStory::cmdCopyBodyToWebBody_Click() {}
void frmStory::cmdSummariseWebBody_Click() {}
void frmStory::UpdateAttachmentsDisplay() {}
void frmStory::cmdAddAttachment_Click() {}
void frmStory::cmdRemoveAttachment_Click() {}
void frmStory::cmdExportAttachment_Click() {}

} // namespace desk
