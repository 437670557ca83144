#include "TestEnvironment.h"

#include "services/ConfigRoot.h"

#include <QDir>
#include <cassert>

namespace testsupport {

namespace {
TestEnvironment *g_instance = nullptr;
}

TestEnvironment::TestEnvironment()
    : m_answerer(std::make_shared<services::ScriptedInteraction>())
{
    assert(!g_instance);
    g_instance = this;
    QDir().mkpath(m_dir.path() + "/machine");
    QDir().mkpath(m_dir.path() + "/user");
    services::setConfigFolders(m_dir.path() + "/machine", m_dir.path() + "/user");
    qputenv("XDG_STATE_HOME", (m_dir.path() + "/state").toUtf8());
    services::installInteraction(m_answerer);
}

TestEnvironment::~TestEnvironment()
{
    services::installInteraction(nullptr);
    g_instance = nullptr;
}

TestEnvironment &TestEnvironment::instance()
{
    assert(g_instance);
    return *g_instance;
}

services::ScriptedInteraction &freshAnswerer()
{
    services::ScriptedInteraction &a = TestEnvironment::instance().answerer();
    a.clear();
    return a;
}

} // namespace testsupport
