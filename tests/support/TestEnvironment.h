#pragma once
// What every test program gets before its first test: a temporary home for
// the configuration scopes and trace files, a scripted answerer, and an
// object that lives as long as the running test.

#include "services/ScriptedInteraction.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace testing {
class TestEventListener;
}

namespace testsupport {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    static TestEnvironment &instance();
    static bool exists();
    QString root() const { return m_dir.path(); }
    services::ScriptedInteraction &answerer() { return *m_answerer; }

    // See testScope(); replaced by a new one when a test ends.
    QObject *scope() { return m_scope; }
    void endScope();

private:
    QTemporaryDir m_dir;
    QByteArray m_savedTemp;
    std::shared_ptr<services::ScriptedInteraction> m_answerer;
    QPointer<QObject> m_scope;
    testing::TestEventListener *m_listener = nullptr;
};

// A folder that lasts as long as the test program (the environment's own;
// the temporary folder in a program without it), for what one test makes and
// later tests share: a test's own temporary folder would take it along.
QString programFolder();

// The scripted answerer installed for the whole test program, cleared.
services::ScriptedInteraction &freshAnswerer();

// An object deleted when the running test ends: a timer started or a
// connection made with it as context dies with the test, so nothing a test
// left waiting (a window it expected and never saw) acts in the next one, or
// writes to the variables of a test that has gone. In a program without the
// test environment (the screenshots) it is the application.
QObject *testScope();

} // namespace testsupport
