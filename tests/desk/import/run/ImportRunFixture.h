#pragma once
// What the summary and run tests share: the import wizard tests' run with a
// person who may edit carts 1 to 5000, tones made in the test, carts filled
// beforehand, and the wizard shown with its files ticked and its options set.
#include "ImportWizardRun.h"

#include "utility/UtilityObjects.h"

#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>

namespace importwizardtest {

class ImportRunFixture : public ImportWizardRun {
public:
    ImportRunFixture()
    {
        if (!ok)
            return;
        user()->CartRights().setPersonalArea(1, 5000);
        ok = directory->SaveUser(*user());
    }

    // A WAV tone of `seconds` at 8000 Hz, mono, in `folder` under the test's folder.
    QString wav(const QString &name, double seconds = 1, const QString &under = QStringLiteral("in"))
    {
        const QString path = QDir(folder()).filePath(under + QLatin1Char('/') + name);
        QDir().mkpath(QFileInfo(path).path());
        return audiotest::writeWav(path, audiotest::Tone{8000, 1, int64_t(seconds * 8000)}) ? path : QString();
    }
    // The cart made to hold audio.
    bool fill(const QString &cart)
    {
        return store->ImportAudioFile(cart, wav(cart + "-fill.wav"), audiostore::cifReadDetails);
    }
    std::shared_ptr<audiostore::HDItem> item(const QString &cart)
    {
        return store->GetHDItem(cart, audiostore::kLoadAllGroups);
    }

    // Shows the wizard with the files ticked, lets `prepare` set its
    // options, builds the summary and runs `whileShown`.
    void withWizard(const QStringList &files, const std::function<void(desk::frmImportAudio &)> &whileShown)
    {
        display(2, {}, files, whileShown);
    }
};

// The summary's rows as "source>dest" texts, the destination as a number,
// with the marks of a marked row.
inline QStringList summaryRows(desk::frmImportAudio &wizard)
{
    QStringList rows;
    for (int i = 0; i < wizard.summary.RowCount(); ++i) {
        QTreeWidgetItem *row = wizard.summary.Row(i);
        const QString dest = wizard.SummaryValue(row, "DEST");
        const QString marks = desk::importwizard::KeyedList::Tag(row).toString();
        rows << row->text(0) + ">" + (dest.isEmpty() ? QString() : QString::number(dest.toLongLong())) + marks;
    }
    return rows;
}

// A record as the file list writes it, for rows the test makes itself.
inline QString record(const QStringList &pairs)
{
    QString text;
    for (const QString &pair : pairs)
        text = ql::globalUtility().AppendPair(text, pair.section('=', 0, 0), pair.section('=', 1));
    return text;
}

} // namespace importwizardtest
