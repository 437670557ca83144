#pragma once
// What the main program's tests share: a run of the main window in process,
// with the configuration scopes, the data folders (XDG_DATA_HOME), the
// runtime folder of the instance lock and the trace read from where this
// run began, a screen and free space the test sets, and the scripted
// answerer.
#include "forms/Form.h"
#include "forms/Forms.h"
#include "forms/WindowCatalogue.h"
#include "frmMain/frmMain.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "startup/CommandLine.h"
#include "startup/NewsProgram.h"
#include "startup/StartupSeams.h"

#include "setup/frmSetupWizard.h"

#include "TestEnvironment.h"
#include "trace/Trace.h"
#include "widgets/windows/MainWindowServices.h"

#include "directory/Directory.h"
#include "directory/DirectoryConfiguration.h"
#include "services/ConfigRoot.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kelvanetest {

// A main window that closed ended the application's event loop (its unload
// calls QCoreApplication::exit, as the program's end needs), and with no
// loop running that leaves a flag that makes every later local loop (a
// modal window's, a popup menu's) return at once: start and end the
// application's loop once, which clears that. Inside a running loop there
// is nothing to clear (and that loop is not to be ended).
inline void clearApplicationExit()
{
    if (QThread::currentThread()->loopLevel() > 0)
        return;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

inline const QString kAdmin = QStringLiteral("anna");
inline const QString kPassword = QStringLiteral("Gr33n-Studio");

class KelvaneRun {
public:
    KelvaneRun()
        : m_machineFolder(services::machineConfigFolder()), m_userFolder(services::userConfigFolder()),
          m_dataHome(qgetenv("XDG_DATA_HOME")), m_runtimeFolder(qgetenv("XDG_RUNTIME_DIR")),
          m_seams(desk::startupSeams())
    {
        const QString root = m_dir.path();
        for (const char *folder : {"machine", "user", "data", "runtime"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
        services::setConfigFolders(root + QStringLiteral("/machine"), root + QStringLiteral("/user"));
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
        desk::startupSeams().checkAppDiskSpace = [this](double bytes, bool) { return double(freeBytes) > bytes; };
        desk::startupSeams().screenSize = [this] { return screen; };
        testsupport::freshAnswerer();
    }
    ~KelvaneRun()
    {
        stop();
        desk::programObjects() = desk::ProgramObjects();
        desk::newsProgram() = desk::NewsProgram();
        // The window kinds a test registered for its run: a later run would
        // otherwise load windows (the cart browser at start-up) its test
        // never asked for.
        desk::windowCatalogue().Clear();
        // Whatever writes its settings, data or trace after the run must not
        // make this run's folder again once it has gone, nor call this run
        // or its test (a players maker holding the test's variables).
        desk::startupSeams() = m_seams;
        AudioPlayer_FN::setPlayersMaker({});
        services::setConfigFolders(m_machineFolder, m_userFolder);
        restoreVariable("XDG_DATA_HOME", m_dataHome);
        restoreVariable("XDG_RUNTIME_DIR", m_runtimeFolder);
    }

    services::ScriptedInteraction &answerer() { return testsupport::TestEnvironment::instance().answerer(); }

    // Starts a main window with these switches (tracing at its most),
    // answering the setup wizard if the profile needs it (as
    // answerSetupWizard does, or through the answerer given); true when the
    // start-up went through.
    bool start(QStringList switches = {}, const std::function<QPointer<QTimer>()> &wizardAnswerer = {})
    {
        stop();
        switches.prepend(QStringLiteral("/DEBUG=MAX"));
        desk::setCommandLine(desk::CommandLine(switches));
        m_traceFrom = traceSize();
        window = std::make_unique<desk::frmMain>();
        ql::installMainWindowServices(std::shared_ptr<ql::MainWindowServices>(window.get(), [](auto *) {}));
        const QPointer<QTimer> poll = wizardAnswerer ? wizardAnswerer() : answerSetupWizard();
        const bool loaded = window->Load();
        delete poll; // a profile already set up shows no wizard
        return loaded;
    }
    // Ends the run the way E&xit does.
    void stop()
    {
        if (window && window->Loaded())
            window->Unload(desk::vbFormCode);
        ql::installMainWindowServices(nullptr);
        window.reset();
        // A main window's unload (a failed start's too, or one a test made
        // itself) ended the application's loop, as the program's end does;
        // the next start, and the next test of the program, need it.
        clearApplicationExit();
    }

    // A first start answered as a person would: the setup wizard (see
    // start, which names the station), the administrator, Yes to creating
    // the database, Yes to the edit area.
    bool firstRun(QStringList switches = {})
    {
        answerer().answer(QStringList{kAdmin, kPassword});
        answerer().answer(int(services::vbYes));
        answerer().answer(int(services::vbYes));
        return start(switches);
    }

    // Answers the setup wizard, once it shows, as a person would: its
    // proposals, the station "Test FM", a computer name, then Finish.
    QPointer<QTimer> answerSetupWizard()
    {
        QPointer<QTimer> poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            auto *wizard = qobject_cast<setup::frmSetupWizard *>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            poll->stop();
            wizard->txtStationName->setText(QStringLiteral("Test FM"));
            wizard->txtComputerName->setText(QStringLiteral("Studio 1"));
            for (int page = 0; page < 7 && wizard->isVisible(); ++page)
                wizard->ctlWizard->Next();
        });
        poll->start(10);
        return poll;
    }

    // For programs outside a test (the screenshots): the start's result,
    // saying on stderr with the trace why it failed.
    bool started(bool ok) const
    {
        if (!ok)
            std::fprintf(stderr, "the main window did not start:\n%s\n", qPrintable(trace()));
        return ok;
    }

    // For the screenshot programs: the first run started and the main window
    // shown normal at the top left in the given size; false, with the trace on
    // stderr, when the program did not start.
    bool startedShown(int width, int height)
    {
        if (!started(firstRun()))
            return false;
        window->showNormal();
        window->setGeometry(0, 0, width, height);
        return true;
    }

    // The trace written since the last start.
    QString trace() const
    {
        QFile file(qlGeneral::CurrentTraceFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        file.seek(m_traceFrom);
        return QString::fromUtf8(file.readAll());
    }
    // The lines appear in this order.
    ::testing::AssertionResult traceHoldsInOrder(const QStringList &lines) const
    {
        const QString text = trace();
        qsizetype at = 0;
        for (const QString &line : lines) {
            const qsizetype found = text.indexOf(line, at);
            if (found < 0)
                return ::testing::AssertionFailure() << "missing after position " << at << ": " << line.toStdString();
            at = found + line.size();
        }
        return ::testing::AssertionSuccess();
    }

    // The profile's directory as a tool would open it, acting as the
    // system, to set users up for the next start.
    std::shared_ptr<directory::Directory> openDirectory() const
    {
        QString error;
        auto opened = directory::DirectoryConfiguration::ForProfile(QStringLiteral("Profile1")).OpenDefault(&error);
        if (opened)
            opened->setCaller(directory::Caller::System());
        return opened;
    }

    QString root() const { return m_dir.path(); }

    int64_t freeBytes = 4'000'000'000;
    QSize screen{1280, 1024};
    std::unique_ptr<desk::frmMain> window;

private:
    static void restoreVariable(const char *name, const QByteArray &value)
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    qint64 traceSize() const { return QFileInfo(qlGeneral::CurrentTraceFile()).size(); }

    QTemporaryDir m_dir;
    qint64 m_traceFrom = 0;
    // What the run replaced, given back when it ends.
    QString m_machineFolder;
    QString m_userFolder;
    QByteArray m_dataHome;
    QByteArray m_runtimeFolder;
    desk::StartupSeams m_seams;
};

// A test run on a main window after a first start (administrator made, news
// database open, answerer emptied); every other window it made is unloaded
// before the main window goes.
class KelvaneRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.firstRun()) << run.trace().toStdString();
        run.answerer().clear();
    }
    void TearDown() override
    {
        for (desk::Form *form : desk::Forms::All())
            if (form != run.window.get())
                form->Unload(desk::vbFormCode);
        run.stop();
    }

    KelvaneRun run;
};

} // namespace kelvanetest
