#include "TestEnvironment.h"

#include "services/ConfigRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cassert>
#include <gtest/gtest.h>
#include <iostream>

namespace testsupport {

namespace {

TestEnvironment *g_instance = nullptr;

class EndOfTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        if (g_instance)
            g_instance->endScope();
    }
};

} // namespace

TestEnvironment::TestEnvironment()
    : m_answerer(std::make_shared<services::ScriptedInteraction>()), m_scope(new QObject), m_listener(new EndOfTest)
{
    assert(!g_instance);
    g_instance = this;
    QDir().mkpath(m_dir.path() + "/machine");
    QDir().mkpath(m_dir.path() + "/user");
    services::setConfigFolders(m_dir.path() + "/machine", m_dir.path() + "/user");
    qputenv("XDG_STATE_HOME", (m_dir.path() + "/state").toUtf8());
    // The program's own temporary folder: tests running side by side never
    // see each other's temporary files, and what one leaves goes with the
    // program (and is named when it ends, so it can be found).
    m_savedTemp = qgetenv("TMPDIR");
    QDir().mkpath(m_dir.path() + "/tmp");
    qputenv("TMPDIR", QFile::encodeName(m_dir.path() + "/tmp"));
    services::installInteraction(m_answerer);
    ::testing::UnitTest::GetInstance()->listeners().Append(m_listener);
}

TestEnvironment::~TestEnvironment()
{
    delete ::testing::UnitTest::GetInstance()->listeners().Release(m_listener);
    delete m_scope;
    services::installInteraction(nullptr);
    g_instance = nullptr;
    const QStringList left =
        QDir(m_dir.path() + "/tmp").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!left.isEmpty())
        std::cerr << "Temporary files left behind: " << left.join(QStringLiteral(", ")).toStdString() << std::endl;
    if (m_savedTemp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_savedTemp);
}

TestEnvironment &TestEnvironment::instance()
{
    assert(g_instance);
    return *g_instance;
}

bool TestEnvironment::exists() { return g_instance != nullptr; }

void TestEnvironment::endScope()
{
    delete m_scope;
    m_scope = new QObject;
}

services::ScriptedInteraction &freshAnswerer()
{
    services::ScriptedInteraction &a = TestEnvironment::instance().answerer();
    a.clear();
    return a;
}

QString programFolder()
{
    return TestEnvironment::exists() ? TestEnvironment::instance().root() : QDir::tempPath();
}

QObject *testScope()
{
    if (TestEnvironment::exists())
        return TestEnvironment::instance().scope();
    return QCoreApplication::instance();
}

} // namespace testsupport
