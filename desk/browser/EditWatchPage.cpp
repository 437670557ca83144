#include "EditWatchPage.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace desk {

EditWatchPage::EditWatchPage(QObject *parent)
    : QWebEnginePage(parent), m_token(QUuid::createUuid().toString(QUuid::Id128))
{
}

void EditWatchPage::setDesignMode(bool on)
{
    // The watcher is added once per document; a new page starts without it
    // and out of design mode.
    const QString script =
        QStringLiteral("(function(){document.designMode = '%1';"
                       "if (!window.__editWatch_%2) { window.__editWatch_%2 = true;"
                       "document.addEventListener('input', function(){ console.log('%2'); }, true); }})();")
            .arg(on ? QStringLiteral("on") : QStringLiteral("off"), m_token);
    runJavaScript(script);
}

void EditWatchPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int,
                                             const QString &)
{
    if (message == m_token)
        emit Edited();
}

namespace {

template <class Result, class Start> Result waitFor(Start start, int timeoutMs)
{
    QEventLoop loop;
    // The answer may come after the wait gave up: it then finds the loop gone.
    auto answer = std::make_shared<std::optional<Result>>();
    QPointer<QEventLoop> guard(&loop);
    start([answer, guard](const Result &value) {
        *answer = value;
        if (guard)
            guard->quit();
    });
    if (!answer->has_value()) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return answer->value_or(Result());
}

} // namespace

QVariant runScriptAndWait(QWebEnginePage *page, const QString &script, int timeoutMs)
{
    return waitFor<QVariant>([&](auto done) { page->runJavaScript(script, done); }, timeoutMs);
}

QString plainTextAndWait(QWebEnginePage *page, int timeoutMs)
{
    return waitFor<QString>([&](auto done) { page->toPlainText(done); }, timeoutMs);
}

} // namespace desk
