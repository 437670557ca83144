#pragma once
// The CD tests' run: the import run fixture with a BIN/CUE disc image named
// as the machine's CD drive and a store keeping 16-bit stereo WAV.
#include "DiscImage.h"
#include "ImportRunFixture.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/AudioSettings.h"
#include "config/RegistryUtility.h"
#include "directory/Applications.h"
#include "directory/EventLog.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace importwizardtest {

class CdRun : public ImportRunFixture {
public:
    CdRun()
    {
        if (!ok)
            return;
        ok = !cdtest::writeDiscImage(m_disc.path()).isEmpty() &&
             config::RegistryUtility().WriteString(config::RegistryRoot::LocalMachine,
                                                   "SOFTWARE\\Quenlow\\Orvella v3\\Audio\\ImportWizard", "CDDrive",
                                                   m_disc.filePath("disc.cue"));
        // The store keeps 16-bit stereo WAV.
        audiofile::AudioFormat wav;
        wav.setFormatString("type=2;rate=44100;channels=2;bits=16;tag=1");
        ok = ok && store->AudioSettings(QString())->setDarirarerFormat(wav);
    }
    // Ticks the tracks given (from 1) and builds the summary from `firstCart`.
    static void choose(desk::frmImportAudio &wizard, const QList<int> &ticked, const QString &firstCart)
    {
        for (int t = 1; t <= wizard.tracks.RowCount(); ++t)
            desk::importwizard::KeyedList::setTicked(wizard.tracks.Row("CD" + QString::number(t)), ticked.contains(t));
        wizard.txtInitialHDRef->setText(firstCart);
        wizard.optAssignHDRefs->setChecked(true);
        wizard.chkNormalise->setChecked(false);
        ASSERT_TRUE(wizard.BuildSummary(false));
    }
    // The WAV files of the store's folder other than the carts' own.
    QStringList strayFiles() const
    {
        QStringList stray;
        for (QDirIterator it(store->AudioStoreFolder(), {"*.wav", "*.WAV"}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString file = it.next();
            if (!store->IsValidCartNumber(QFileInfo(file).completeBaseName()))
                stray << file;
        }
        return stray;
    }

    // The audio wall's entries of that action in the directory's event log.
    QList<directory::DirectoryEvent> logged(const QString &action)
    {
        QList<directory::DirectoryEvent> events;
        EXPECT_TRUE(directory->EventLog().ReadEvents(QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                                     QDateTime(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc()),
                                                     directory::kAudioWallApplication, &events));
        events.removeIf([&](const directory::DirectoryEvent &event) { return event.ActionText != action; });
        return events;
    }

private:
    QTemporaryDir m_disc;
};

} // namespace importwizardtest
