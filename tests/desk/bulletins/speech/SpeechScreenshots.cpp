// Shows, on a real X server, the speak-bulletin dialog with its options as
// a journalist left them and the speech preview on a story's text, both
// with espeak-ng's voices, and saves them as <folder>/frmSpeakBulletin.png
// and frmSpeechPreview.png for a person to look at.
//   xvfb-run -a desk_speech_screenshots <folder>
#include "../../main/KelvaneRun.h"
#include "WindowPicture.h"

#include "bulletins/frmSpeakBulletin.h"
#include "bulletins/frmSpeechPreview.h"

#include "config/RegistryUtility.h"
#include "utility/UtilityObjects.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString folder = testsupport::screenshotFolder(argc, argv);
    testsupport::TestEnvironment environment;
    kelvanetest::KelvaneRun run;
    if (!run.started(run.firstRun()))
        return 1;
    run.answerer().clear();
    desk::frmMain &main = *run.window;
    main.showNormal();
    main.setGeometry(0, 0, 1280, 960);
    QTest::qWait(200);

    const QString key = desk::frmSpeakBulletin::SettingsKey();
    auto &registry = ql::registryUtility();
    const auto user = config::RegistryRoot::CurrentUser;
    registry.WriteString(user, key, QStringLiteral("Voices"),
                         QStringLiteral("|English (Great Britain)|English (Scotland)|"));
    registry.WriteNumber(user, key, QStringLiteral("VoiceRate"), 2);
    registry.WriteString(user, key, QStringLiteral("DestHDReference"), QStringLiteral("9120"));
    registry.WriteString(user, key, QStringLiteral("IntHDReference"), QStringLiteral("9044"));
    registry.WriteString(user, key, QStringLiteral("PostRoll"), QString());

    bool saved = true;
    auto *speak = new desk::frmSpeakBulletin(&main);
    speak->show();
    if (const auto found = speak->listVoices->findItems(QStringLiteral("English (Great Britain)"), Qt::MatchExactly);
        !found.isEmpty())
        speak->listVoices->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    QTest::qWait(300);
    saved = testsupport::saveWindowPicture(speak, folder, QStringLiteral("frmSpeakBulletin")) && saved;
    speak->Unload(desk::vbFormCode);

    auto *preview = new desk::frmSpeechPreview(&main);
    preview->setPreviewText(QStringLiteral(
        "Harbour wall work to start next month\n\nThe council has agreed to rebuild the harbour wall at Porthmellin "
        "before the winter storms. Councillor Ruth Abbot said the work would take twelve weeks and the quay would "
        "stay open to fishing boats throughout."));
    preview->show();
    QTest::qWait(300);
    saved = testsupport::saveWindowPicture(preview, folder, QStringLiteral("frmSpeechPreview")) && saved;
    preview->Unload(desk::vbFormCode);
    return saved ? 0 : 1;
}
