#pragma once
// What the file page tests share: the wizard run of the import wizard tests,
// a store with music categories, and files made in the test.
#include "ImportWizardRun.h"

#include "import/ImportFileRow.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace importwizardtest {

class FilePageRun : public ImportWizardRun {
public:
    FilePageRun()
    {
        if (!ok)
            return;
        settings().setUseCategories(true);
        settings().SetCategoryName(7, 0, QStringLiteral("Pop"));
        settings().SetCategoryName(7, 1, QStringLiteral("Rock"));
        settings().SetCategoryName(7, 2, QStringLiteral("Jazz"));
        settings().setDefaultCategory(7, 2);
    }

    // A WAV tone of `seconds` at 8000 Hz, mono.
    QString wav(const QString &name, double seconds = 1)
    {
        const QString path = QDir(folder()).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        return audiotest::writeWav(path, audiotest::Tone{8000, 1, int64_t(seconds * 8000)}) ? path : QString();
    }
    QString text(const QString &name, const QByteArray &content)
    {
        const QString path = QDir(folder()).filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() ? path : QString();
    }

    // Shows the file page with the files added, for `whileShown`.
    void onFilePage(const QStringList &files, const std::function<void(desk::frmImportAudio &)> &whileShown)
    {
        display(2, {}, files, whileShown);
    }
};

// A cell of a row found by its file name.
inline QString cell(desk::frmImportAudio &wizard, const QString &fileName, const char *key)
{
    for (int i = 0; i < wizard.files.RowCount(); ++i)
        if (wizard.files.SubItem(wizard.files.Row(i), "FILENAME") == fileName)
            return wizard.files.SubItem(wizard.files.Row(i), QString::fromLatin1(key));
    return QStringLiteral("<no row>");
}

// The record's value of a row found by its file name.
inline QString recorded(desk::frmImportAudio &wizard, const QString &fileName, const char *name)
{
    for (int i = 0; i < wizard.files.RowCount(); ++i)
        if (wizard.files.SubItem(wizard.files.Row(i), "FILENAME") == fileName)
            return desk::importwizard::RecordValue(wizard.files.Row(i)->text(0), QString::fromLatin1(name));
    return QStringLiteral("<no row>");
}

// The file names of the rows in their order.
inline QStringList fileNames(desk::frmImportAudio &wizard)
{
    QStringList names;
    for (int i = 0; i < wizard.files.RowCount(); ++i)
        names << wizard.files.SubItem(wizard.files.Row(i), "FILENAME");
    return names;
}

// The file names of the selected rows in their order.
inline QStringList selectedNames(desk::frmImportAudio &wizard)
{
    QStringList names;
    for (int i = 0; i < wizard.files.RowCount(); ++i)
        if (wizard.files.Row(i)->isSelected())
            names << wizard.files.SubItem(wizard.files.Row(i), "FILENAME");
    return names;
}

} // namespace importwizardtest
