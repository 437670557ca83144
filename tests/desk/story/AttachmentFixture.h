#pragma once
// The story window with files made in the test to attach, the desktop's
// opener replaced by a recorder and the picture editor answered by a
// function of the test (OK by default).
#include "StoryWindowFixture.h"
#include "frmImageEditor.h"

#include "forms/ModalShow.h"

#include "newscore/controls/pictures/uStoryImages.h"
#include "newscore/items/cNewsStory.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTreeWidget>
#include <QUrl>
#include <functional>

namespace storytest {

class AttachmentTest : public StoryWindowTest {
protected:
    void SetUp() override
    {
        StoryWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir().mkpath(files()));
        previousOpener = desk::frmStory::attachmentOpener();
        desk::frmStory::attachmentOpener() = [this](const QUrl &url) {
            opened << url;
            return true;
        };
        desk::setModalShower([this](QDialog &dialog) {
            auto *editor = dynamic_cast<desk::frmImageEditor *>(&dialog);
            if (!editor)
                return int(QDialog::Rejected);
            ++editorShown;
            if (editorAnswer)
                editorAnswer(*editor);
            else
                editor->cmdOK_Click();
            return dialog.result();
        });
    }
    void TearDown() override
    {
        desk::setModalShower({});
        desk::frmStory::attachmentOpener() = previousOpener;
        StoryWindowTest::TearDown();
    }

    QString files() const { return run.root() + QStringLiteral("/chosen"); }

    // A file of these bytes among the chosen files.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = files() + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // A picture of that size in the format its extension names (GIF: a
    // one-pixel picture, as nothing here writes GIF).
    QString picture(const QString &name, int width = 40, int height = 30)
    {
        const QString path = files() + QLatin1Char('/') + name;
        const QString extension = QFileInfo(name).suffix().toLower();
        if (extension == QLatin1String("gif"))
            return file(name, QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00"
                                         "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                         35));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(30, 120, 200));
        const QByteArray format = extension == QLatin1String("jpg") ? "JPG" : extension.toUpper().toLatin1();
        EXPECT_TRUE(image.save(path, format.constData())) << path.toStdString();
        return path;
    }
    // Attaches through the core, as a story opened already holding them.
    void attached(const std::shared_ptr<newscore::cNewsStory> &s, const QStringList &paths)
    {
        for (const QString &path : paths)
            EXPECT_TRUE(db().AddAttachmentToStory(s.get(), path)) << path.toStdString();
    }
    // The add command with the files chosen in its dialog (after any other
    // answers given first).
    void add(desk::frmStory &window, const QStringList &chosen)
    {
        run.answerer().answer(chosen);
        window.cmdAddAttachment_Click();
    }

    static QStringList listed(const desk::frmStory &window)
    {
        QStringList names;
        for (int i = 0; i < window.lvwAttachments->topLevelItemCount(); ++i)
            names << window.lvwAttachments->topLevelItem(i)->text(0);
        return names;
    }
    static QString selected(const desk::frmStory &window)
    {
        return window.lvwAttachments->currentItem() ? window.lvwAttachments->currentItem()->text(0) : QString();
    }
    static QString storedPath(const desk::frmStory &window, const QString &name)
    {
        const auto s = window.NewsStory();
        return s->AttachmentFullFileName(s->GetAttachedFileIndex(name));
    }
    static QByteArray formatOf(const QString &path) { return QImageReader(path).format(); }

    QList<QUrl> opened;
    int editorShown = 0;
    std::function<void(desk::frmImageEditor &)> editorAnswer;

private:
    std::function<bool(const QUrl &)> previousOpener;
};

} // namespace storytest
