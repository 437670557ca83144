// The web versions of the story: the title and the body copied into them
// (the body without its audio markers, which mean nothing on the web), and a
// paragraph of the web body picked as the short summary from the main
// window's options menu.
#include "frmStory.h"

#include "frmMain/frmMain.h"

#include "trace/Trace.h"

#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace desk {

namespace {

constexpr int kMostSummaryEntries = 21;
constexpr int kSummaryEntryLength = 40;
const QString kAudioMarker = QStringLiteral("<AUDIO>");

} // namespace

void frmStory::cmdCopyBodyToWebBody_Click()
{
    qlGeneral::TraceScope scope("frmStory", "cmdCopyBodyToWebBody_Click");
    {
        const bool wasLoading = m_bLoading;
        // One store of the web body at the end, after the markers are gone.
        m_bLoading = true;
        wbWebBody->setDocumentHTML(wbBody->DocumentHTML());
        while (wbWebBody->ReplaceWord(0, kAudioMarker, QString())) {
        }
        m_bLoading = wasLoading;
    }
    wbWebBody_ContentChanged();
}

QStringList frmStory::SummaryEntries(QStringList *paragraphsHtml) const
{
    QStringList captions;
    for (const controls::uWebBrowser::Paragraph &paragraph : wbWebBody->Paragraphs()) {
        const QString text = paragraph.text.trimmed();
        if (text.isEmpty())
            continue;
        QString entry = text.left(kSummaryEntryLength);
        entry = entry.section(QStringLiteral("\r\n"), 0, 0).section(QLatin1Char('\n'), 0, 0);
        if (entry.isEmpty())
            continue;
        const QString caption = entry + QStringLiteral("...");
        if (captions.contains(caption, Qt::CaseInsensitive))
            continue;
        captions << caption;
        if (paragraphsHtml)
            *paragraphsHtml << paragraph.html;
        if (captions.size() >= kMostSummaryEntries)
            break;
    }
    return captions;
}

void frmStory::cmdSummariseWebBody_Click()
{
    frmMain *main = MainWindow();
    QMenu *menu = main ? main->Menus().menu(QStringLiteral("mnuPopupOptions")) : nullptr;
    QAction *first = main ? main->mnu(QStringLiteral("mnuPopupOptionsOption")) : nullptr;
    if (!menu || !first)
        return;
    QStringList paragraphs;
    const QStringList captions = SummaryEntries(&paragraphs);
    if (captions.isEmpty())
        return;
    // The first entry is the menu's own item; the others are loaded for this
    // press and unloaded after it.
    QList<QAction *> loaded;
    first->setText(captions.first());
    first->setVisible(true);
    for (int i = 1; i < captions.size(); ++i) {
        auto *item = new QAction(captions.at(i), menu);
        connect(item, &QAction::triggered, menu, [menu, i] { menu->setProperty("Tag", QString::number(i + 1)); });
        menu->addAction(item);
        loaded << item;
    }
    menu->setProperty("Tag", QStringLiteral("0"));
    const QPoint at = QCursor::pos();
    // The menu runs its own loop, in which the window may be closed.
    const QPointer<frmStory> alive(this);
    menu->exec(QPoint(at.x() - menu->sizeHint().width(), at.y()));
    const int chosen = menu->property("Tag").toString().toInt();
    if (alive && chosen >= 1 && chosen <= paragraphs.size())
        wbWebBodyShort->setDocumentHTML(paragraphs.at(chosen - 1));
    qDeleteAll(loaded);
    first->setText(QString());
}

} // namespace desk
