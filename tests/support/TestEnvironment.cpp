#include "TestEnvironment.h"

#include "services/ConfigRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <cassert>
#include <gtest/gtest.h>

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
    services::installInteraction(m_answerer);
    ::testing::UnitTest::GetInstance()->listeners().Append(m_listener);
}

TestEnvironment::~TestEnvironment()
{
    delete ::testing::UnitTest::GetInstance()->listeners().Release(m_listener);
    delete m_scope;
    services::installInteraction(nullptr);
    g_instance = nullptr;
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
