#pragma once
// A web page that can be switched into its design mode and tells when the
// person changes it there. The page reports an edit through a console line
// carrying a token of this page alone, so a page's own console output cannot
// pass for an edit.

#include <QWebEnginePage>

namespace desk {

class EditWatchPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit EditWatchPage(QObject *parent = nullptr);

    // Switches the document's design mode; an edit afterwards raises Edited.
    void setDesignMode(bool on);

signals:
    void Edited();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override;

private:
    QString m_token;
};

// Runs the script in the page and waits for its result (at most
// `timeoutMs`); an invalid value when none came.
QVariant runScriptAndWait(QWebEnginePage *page, const QString &script, int timeoutMs = 10000);
// The text of the page, waited for as above; "" when none came.
QString plainTextAndWait(QWebEnginePage *page, int timeoutMs = 10000);

} // namespace desk
