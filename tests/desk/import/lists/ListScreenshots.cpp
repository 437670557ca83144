// Shows the import wizard's file page after a music scheduler's export was
// loaded, its rows holding the export's titles, artists, cut IDs and timing
// points, on a real X server, and saves it as <folder>/frmImportAudio-list.png
// for a person to look at.
//   xvfb-run -a desk_import_list_screenshots <folder>
#include "FilePageRun.h"

#include "TestEnvironment.h"
#include "WindowPicture.h"

#include "wizard/uWizard.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // Qt needs the application object before any widget, so it comes ahead of the environment and
    // the wizard.
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    importwizardtest::FilePageRun run;
    if (!run.ok)
        return 1;
    struct Song {
        const char *file, *title, *artist, *id;
        // Both in seconds: the length of the WAV to make and the intro point written to the
        // export.
        double seconds, intro;
    };
    // Capitals, small letters and mixed case, so the picture shows how the import treats each.
    const Song songs[] = {
        {"100234.wav", "WALKING ON SUNSHINE", "KATRINA AND THE WAVES", "100234", 40, 8},
        {"100871.wav", "a town called malice", "the jam", "100871", 35, 12.5},
        {"101002.wav", "HERE COMES THE SUN", "THE BEATLES", "101002", 30, 6},
        {"101455.wav", "Blue Monday", "New Order", "101455", 45, 15},
    };
    QByteArray xml = "<?xml version=\"1.0\"?>\n<Selector>\n";
    for (const Song &song : songs) {
        run.wav(QStringLiteral("music/") + QString::fromLatin1(song.file), song.seconds);
        // The first arg call fills %1 to %4 in one pass, so a percent sign in a title could not be
        // taken for a marker; the later calls fill %5 to %7 in turn. The run time ends four
        // seconds before the file does: 40 seconds give 36.
        xml += QStringLiteral("<s:Song title=\"%1\" ID=\"%2\" category=\"Pop\" ending=\"F\">"
                              "<s:Artist sequenceNumber=\"1\" name=\"%3\"/>"
                              "<m:Media fileName=\"%4\" trimStart=\"0.5\" intro1=\"%5\" runTime=\"%6\">"
                              "<m:Location path=\"%7\"/></m:Media></s:Song>\n")
                   .arg(QString::fromLatin1(song.title), QString::fromLatin1(song.id), QString::fromLatin1(song.artist),
                        QString::fromLatin1(song.file))
                   .arg(song.intro)
                   .arg(song.seconds - 4)
                   .arg(run.folder() + QStringLiteral("/music"))
                   .toUtf8();
    }
    xml += "</Selector>\n";
    const QString list = run.text(QStringLiteral("Saturday playlist.xml"), xml);
    bool saved = true;
    run.onFilePage({}, [&](desk::frmImportAudio &wizard) {
        run.answerer().answer(QStringList{list});
        // Yes to using the export's own locations, which point at the music folder filled above.
        run.answerer().answer(int(services::vbYes));
        wizard.cmdFilesLoadList_Click();
        wizard.files.Row(1)->setSelected(true);
        wizard.lvwFiles_ItemClick(wizard.files.Row(1));
        wizard.ctlWizard->ShowPage(wizard.ctlWizard->GetPage(2));
        wizard.show();
        // The picture is taken only when all four songs arrived, so a failed load ends with exit
        // code 1 and no misleading image.
        saved = wizard.files.RowCount() == 4 &&
                testsupport::saveWindowPicture(&wizard, folder, QStringLiteral("frmImportAudio-list"));
        wizard.hide();
    });
    return saved ? 0 : 1;
}
