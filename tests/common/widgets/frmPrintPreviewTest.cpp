#include "widgets/windows/frmPrintPreview.h"

#include "TestEnvironment.h"
#include "WindowDriver.h"
#include "text/RtfReader.h"

#include "services/ScriptedInteraction.h"

#include <QAction>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using ql::frmPrintPreview;

// The scripted answerer, also keeping the name each save chooser proposed.
class SaveRecorder : public services::ScriptedInteraction {
public:
    QString chooseSaveFile(const QString &caption, const QString &path, const QString &filter) override
    {
        proposed.append(path);
        filters.append(filter);
        return ScriptedInteraction::chooseSaveFile(caption, path, filter);
    }
    QStringList proposed;
    QStringList filters;
};

// The window with the text of every document handed to the printer kept.
class PrintRecorder : public frmPrintPreview {
public:
    QStringList printed;

protected:
    bool printDocument(const QTextDocument &document, QPrinter &printer) override
    {
        printed.append(document.toPlainText());
        return frmPrintPreview::printDocument(document, printer);
    }
};

const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\b Headline\\b0\\par Second line}";

class frmPrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_answerer = std::make_shared<SaveRecorder>();
        m_previous = services::installInteraction(m_answerer);
        frmPrintPreview::printDialogRunner() = [this](QPrintDialog &dialog) {
            ++m_dialogs;
            m_offeredSelection = dialog.testOption(QAbstractPrintDialog::PrintSelection);
            m_preselected = dialog.printRange();
            if (!m_print)
                return int(QDialog::Rejected);
            dialog.setPrintRange(m_range);
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(m_pdf);
            return int(QDialog::Accepted);
        };
    }
    void TearDown() override
    {
        frmPrintPreview::printDialogRunner() = [](QPrintDialog &dialog) { return dialog.exec(); };
        services::installInteraction(m_previous);
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList messages() const
    {
        QStringList prompts;
        for (const services::ShownInteraction &shown : m_answerer->shown(QStringLiteral("msgbox")))
            prompts.append(shown.prompt);
        return prompts;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<SaveRecorder> m_answerer;
    std::shared_ptr<services::Interaction> m_previous;
    int m_dialogs = 0;
    bool m_offeredSelection = false;
    QAbstractPrintDialog::PrintRange m_preselected = QAbstractPrintDialog::AllPages;
    bool m_print = true;
    QAbstractPrintDialog::PrintRange m_range = QAbstractPrintDialog::AllPages;
    QString m_pdf = m_dir.filePath(QStringLiteral("out.pdf"));
};

TEST_F(frmPrintPreviewTest, DisplayTextModelessAndModal)
{
    frmPrintPreview window;
    window.DisplayText(QStringLiteral("Problems found:\nNo title"), QString(), 0, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isModal());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_EQ(window.rtfFile->toPlainText(), QStringLiteral("Problems found:\nNo title"));
    EXPECT_EQ(window.rtfFile->textCursor().position(), 0);
    EXPECT_FALSE(window.rtfFile->textCursor().hasSelection());
    EXPECT_EQ(window.rtfFile->font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(window.rtfFile->font().pointSizeF(), 8.25);
    EXPECT_TRUE(window.cmdOK->isDefault());

    // No file: the save chooser proposes no name, and refresh empties the box.
    window.toolButtons_ButtonClick(QStringLiteral("SAVE"));
    ASSERT_EQ(m_answerer->proposed.size(), 1);
    EXPECT_EQ(m_answerer->proposed.first(), QString());
    EXPECT_EQ(m_answerer->filters.first(),
              QStringLiteral("Rich Text Files (*.rtf);;Text files (*.txt);;All Files (*)"));
    EXPECT_EQ(m_answerer->shown(QStringLiteral("save")).first().prompt, QStringLiteral("Select File to Save to"));
    window.toolButtons_ButtonClick(QStringLiteral("unknown"));
    EXPECT_FALSE(window.rtfFile->toPlainText().isEmpty());
    window.toolButtons_ButtonClick(QStringLiteral("Refresh"));
    EXPECT_TRUE(window.rtfFile->toPlainText().isEmpty());
    window.close();
    EXPECT_FALSE(window.isVisible());

    bool sawModal = false;
    testwindows::whenShown<frmPrintPreview>([&](frmPrintPreview *shown) {
        sawModal = shown->isModal();
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Rundown problems"));
        EXPECT_TRUE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(shown->rtfFile->toPlainText(), QStringLiteral("text"));
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    window.DisplayText(QStringLiteral("text"), QStringLiteral("Rundown problems"), 1, true);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.rtfFile->toPlainText().isEmpty());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(frmPrintPreviewTest, DisplayFileShowsRtfPlainTextEmptyAndMissingFiles)
{
    const QString rtf = write(QStringLiteral("Updates.rtf"), kRtf);
    const QString plainRtf = write(QStringLiteral("Plain.rtf"), "Just text {\\b not rtf}\ncaf\xe9");
    const QString empty = write(QStringLiteral("Empty.txt"), QByteArray());

    frmPrintPreview window;
    window.DisplayFile(rtf, QString(), 0, false);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Print Preview - ") + rtf);
    EXPECT_EQ(window.DisplayedFileName(), rtf);
    EXPECT_EQ(window.rtfFile->toPlainText(), QStringLiteral("Headline\nSecond line"));
    EXPECT_TRUE(window.rtfFile->document()->begin().begin().fragment().charFormat().fontWeight() > QFont::Medium);
    EXPECT_EQ(window.rtfFile->textCursor().position(), 0);

    // Refresh reads the file again.
    write(QStringLiteral("Updates.rtf"), "{\\rtf1 Changed}");
    window.toolButtons_ButtonClick(QStringLiteral("refresh"));
    EXPECT_EQ(window.rtfFile->toPlainText(), QStringLiteral("Changed"));

    // The save chooser proposes the file's own name, without its folder.
    window.toolButtons_ButtonClick(QStringLiteral("save"));
    EXPECT_EQ(m_answerer->proposed.value(0), QStringLiteral("Updates.rtf"));

    window.DisplayFile(plainRtf, QStringLiteral("Caption"), 0, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Caption"));
    EXPECT_EQ(window.rtfFile->toPlainText(), QStringLiteral(u"Just text {\\b not rtf}\ncafé"));

    window.DisplayFile(empty, QString(), 0, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.rtfFile->toPlainText().isEmpty());

    // The close forgets the file and empties the box.
    window.DisplayFile(rtf, QString(), 0, false);
    window.cmdOK->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.DisplayedFileName().isEmpty());
    EXPECT_TRUE(window.rtfFile->document()->isEmpty());

    // A missing file shows nothing and says nothing.
    frmPrintPreview missing;
    missing.DisplayFile(m_dir.filePath(QStringLiteral("Gone.rtf")), QString(), 1, false);
    EXPECT_FALSE(missing.isVisible());
    EXPECT_TRUE(missing.DisplayedFileName().isEmpty());
    EXPECT_TRUE(messages().isEmpty());

    bool shownModal = false;
    testwindows::whenShown<frmPrintPreview>([&](frmPrintPreview *shown) {
        shownModal = shown->isModal() && shown->rtfFile->toPlainText() == QStringLiteral("Headline\nSecond line");
        shown->cmdOK->click();
    });
    write(QStringLiteral("Updates.rtf"), kRtf);
    window.DisplayFile(rtf, QString(), 1, false);
    EXPECT_TRUE(shownModal);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.DisplayedFileName().isEmpty());
}

TEST_F(frmPrintPreviewTest, SavesRtfOrPlainTextByExtension)
{
    frmPrintPreview window;
    window.DisplayFile(write(QStringLiteral("Updates.rtf"), kRtf), QString(), 0, false);
    struct Case {
        const char *name;
        bool rtf;
    };
    const Case cases[] = {{"notes.txt", false}, {"notes.TXT", false}, {"notes.rtf", true},
                          {"notes.RtF", true},  {"notes", false},     {"notes.rtf.txt", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = m_dir.filePath(QString::fromLatin1(c.name));
        m_answerer->answer(target);
        window.toolButtons_ButtonClick(QStringLiteral("save"));
        const QByteArray saved = contents(target);
        if (c.rtf) {
            EXPECT_TRUE(qlGeneral::RtfReader::looksLikeRtf(saved));
            QTextDocument back;
            QString error;
            ASSERT_TRUE(qlGeneral::RtfReader().read(saved, back, error));
            EXPECT_EQ(back.toPlainText(), QStringLiteral("Headline\nSecond line"));
        } else {
            EXPECT_EQ(saved, QByteArray("Headline\nSecond line"));
        }
    }

    // Cancelled: nothing written.
    m_answerer->answer(QVariant());
    window.toolButtons_ButtonClick(QStringLiteral("save"));
    EXPECT_TRUE(messages().isEmpty());

    // Into a "folder" that is a regular file: reported, nothing left behind;
    // an existing file that cannot be replaced stays as it was.
    const QString blocker = write(QStringLiteral("blocker"), "a file");
    const QString impossible = blocker + QStringLiteral("/saved.rtf");
    m_answerer->answer(impossible);
    window.toolButtons_ButtonClick(QStringLiteral("save"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("There was a problem saving the file to ") + impossible))
        << messages().first().toStdString();
    EXPECT_FALSE(QFile::exists(impossible));
    EXPECT_EQ(contents(blocker), QByteArray("a file"));
}

TEST_F(frmPrintPreviewTest, PrintsEverythingOrTheSelection)
{
    PrintRecorder window;
    window.DisplayText(QStringLiteral("First paragraph\nSecond paragraph"), QString(), 0, false);
    const QAction *print = window.toolButtons->findChild<QAction *>(QStringLiteral("print"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->isEnabled(), !QPrinterInfo::availablePrinterNames().isEmpty());
    EXPECT_EQ(print->text(), QStringLiteral("Print"));

    // Nothing selected: the selection is not offered and everything prints.
    window.toolButtons_ButtonClick(QStringLiteral("print"));
    EXPECT_FALSE(m_offeredSelection);
    ASSERT_EQ(window.printed.size(), 1);
    EXPECT_EQ(window.printed.last(), QStringLiteral("First paragraph\nSecond paragraph"));
    EXPECT_TRUE(contents(m_pdf).startsWith("%PDF"));

    // A selection is offered and preselected; chosen, only it prints.
    QTextCursor cursor = window.rtfFile->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(22, QTextCursor::KeepAnchor);
    window.rtfFile->setTextCursor(cursor);
    m_range = QAbstractPrintDialog::Selection;
    window.toolButtons_ButtonClick(QStringLiteral("print"));
    EXPECT_TRUE(m_offeredSelection);
    EXPECT_EQ(m_preselected, QAbstractPrintDialog::Selection);
    ASSERT_EQ(window.printed.size(), 2);
    EXPECT_EQ(window.printed.last(), QStringLiteral("paragraph\nSecond"));

    // All pages chosen with text selected: everything, the selection dropped.
    m_range = QAbstractPrintDialog::AllPages;
    window.toolButtons_ButtonClick(QStringLiteral("print"));
    ASSERT_EQ(window.printed.size(), 3);
    EXPECT_EQ(window.printed.last(), QStringLiteral("First paragraph\nSecond paragraph"));
    EXPECT_FALSE(window.rtfFile->textCursor().hasSelection());
    EXPECT_TRUE(messages().isEmpty());

    // Cancelled: nothing printed, nothing said.
    m_print = false;
    window.toolButtons_ButtonClick(QStringLiteral("print"));
    EXPECT_EQ(window.printed.size(), 3);
    EXPECT_EQ(m_dialogs, 4);
    EXPECT_TRUE(messages().isEmpty());

    // An output that cannot be written is reported.
    m_print = true;
    m_pdf = m_dir.filePath(QStringLiteral("missing-folder/out.pdf"));
    window.toolButtons_ButtonClick(QStringLiteral("print"));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("There was a problem while printing.")))
        << messages().first().toStdString();
    EXPECT_FALSE(QFile::exists(m_pdf));
}

} // namespace
