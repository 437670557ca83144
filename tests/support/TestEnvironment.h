#pragma once
// What every test program gets before its first test: a temporary home for
// the configuration scopes and trace files, and a scripted answerer.

#include "services/ScriptedInteraction.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    static TestEnvironment &instance();
    QString root() const { return m_dir.path(); }
    services::ScriptedInteraction &answerer() { return *m_answerer; }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<services::ScriptedInteraction> m_answerer;
};

// The scripted answerer installed for the whole test program, cleared.
services::ScriptedInteraction &freshAnswerer();

} // namespace testsupport
