// The Attach tab's preview of the selected attachment, chosen by its
// extension: text and rich text in the text box, web pages in the viewer
// (which runs no script and fetches nothing), pictures fitted into the
// preview area, and the open link for anything else.
#include "frmStory.h"
#include "StoryAttachmentTexts.h"

#include "config/TextDecoding.h"
#include "services/Interaction.h"
#include "text/RtfReader.h"
#include "utility/UtilityObjects.h"
#include "webbrowser/uWebBrowser.h"
#include "widgets/windows/WindowPlacement.h"

#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTextDocument>
#include <QFileInfo>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <algorithm>

namespace desk {

void frmStory::lvwAttachments_ItemClick(QTreeWidgetItem *Item)
{
    const QString key = Item ? Item->data(0, Qt::UserRole).toString() : QString();
    if (Item && key.compare(m_attachmentShown, Qt::CaseInsensitive) == 0)
        return;
    cmdRemoveAttachment->setEnabled(Item != nullptr);
    cmdExportAttachment->setEnabled(Item != nullptr);
    wbAttachment->NewBlankDocument();
    imgAttachment->clear();
    if (!Item) {
        lblOpenAttachment->hide();
        imgOpenAttachment->hide();
        picAttachmentViewerOther->show();
        picAttachmentViewerOther->raise();
        picAttachment->hide();
        rtfAttachment->hide();
        return;
    }
    m_attachmentShown = key;
    if (!QFileInfo(key).isFile()) {
        // Listed by the database, but its file is not where this
        // workstation looks: say so instead of an empty preview.
        rtfAttachment->setPlainText(attachments::UnreachableFileWarning(key));
        rtfAttachment->show();
        rtfAttachment->raise();
        picAttachmentViewerOther->hide();
        picAttachment->hide();
        return;
    }
    const QString extension = ql::fileSystemUtility().FileExtension(key).toUpper();
    if (extension == QLatin1String("TXT") || extension == QLatin1String("LOG") || extension == QLatin1String("RTF")) {
        PreviewText(key);
        rtfAttachment->show();
        rtfAttachment->raise();
        picAttachmentViewerOther->hide();
        picAttachment->hide();
    } else if (extension == QLatin1String("HTM") || extension == QLatin1String("HTML")) {
        imgAttachment->hide();
        wbAttachment->show();
        wbAttachment->Navigate(QUrl::fromLocalFile(key).toString());
        picAttachment->show();
        picAttachment->raise();
        picAttachmentViewerOther->hide();
        rtfAttachment->hide();
    } else if (extension == QLatin1String("BMP") || extension == QLatin1String("GIF") ||
               extension == QLatin1String("JPG")) {
        PreviewPicture(key);
    } else {
        lblOpenAttachment->show();
        imgOpenAttachment->show();
        picAttachmentViewerOther->show();
        picAttachmentViewerOther->raise();
        picAttachment->hide();
        rtfAttachment->hide();
    }
}

void frmStory::PreviewText(const QString &path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QFont font = rtfAttachment->font();
    font.setFamily(txtItemTitle->font().family());
    rtfAttachment->document()->setDefaultFont(font);
    QString error;
    if (!qlGeneral::RtfReader().read(bytes, *rtfAttachment->document(), error))
        rtfAttachment->setPlainText(config::decodeText(bytes));
}

void frmStory::PreviewPicture(const QString &path)
{
    const services::BusyPointer busy;
    picAttachmentViewerOther->hide();
    picAttachment->show();
    rtfAttachment->hide();
    wbAttachment->hide();
    imgAttachment->show();
    imgAttachment->raise();

    // A picture that cannot be read leaves the area empty.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    const int margin = ql::twips(this, 60);
    imgAttachment->setScaledContents(false);
    imgAttachment->setPixmap(QPixmap::fromImage(picture));
    imgAttachment->setGeometry(margin, margin, picture.width(), picture.height());
    if (picture.isNull())
        return;
    const double freeWidth = picAttachment->width() - 2 * margin;
    const double freeHeight = picAttachment->height() - 2 * margin;
    double factor = 0;
    if (picture.width() > freeWidth)
        factor = freeWidth / picture.width();
    if (picture.height() > freeHeight)
        factor = factor > 0 ? std::min(factor, freeHeight / picture.height()) : freeHeight / picture.height();
    if (factor != 0) {
        imgAttachment->setScaledContents(true);
        imgAttachment->setGeometry(margin, margin, int(picture.width() * factor), int(picture.height() * factor));
    }
}

void frmStory::picAttachment_Resize()
{
    const int margin = ql::twips(this, 60);
    wbAttachment->setGeometry(margin, margin, picAttachment->width() - 2 * margin,
                              picAttachment->height() - 2 * margin);
    imgAttachment->move(margin, margin);
}

} // namespace desk
