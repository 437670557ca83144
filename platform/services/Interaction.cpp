#include "Interaction.h"

#include <QCoreApplication>
#include <QTextStream>
#include <mutex>

namespace services {

namespace {

// Answers every box with its default button, never blocks; what it would have
// shown goes to standard error so an unattended run still leaves a record.
class HeadlessInteraction : public Interaction {
public:
    int messageBox(const QString &prompt, int style, const QString &title) override
    {
        QTextStream(stderr) << (title.isEmpty() ? applicationTitle() : title) << ": " << prompt << Qt::endl;
        return defaultAnswerOf(style);
    }
    std::optional<QString> inputText(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QStringList chooseOpenFiles(const QString &, const QString &, const QString &, bool) override { return {}; }
    QString chooseSaveFile(const QString &, const QString &, const QString &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    std::optional<Credentials> requestCredentials(const CredentialsRequest &) override { return std::nullopt; }
    std::optional<int> chooseFromList(const QString &, const QString &, const QStringList &, int) override
    {
        return std::nullopt;
    }
    std::optional<QColor> chooseColour(const QString &, const QColor &) override { return std::nullopt; }
    void progressBegin(const QString &, bool) override {}
    void progressUpdate(int, const QString &) override {}
    bool progressCancelRequested() override { return false; }
    void progressEnd() override {}
    int mousePointer() const override { return m_pointer; }
    void setMousePointer(int pointer) override { m_pointer = pointer; }

private:
    int m_pointer = vbDefault;
};

std::mutex g_mutex;
std::shared_ptr<Interaction> g_current;
QString g_title;

std::shared_ptr<Interaction> current()
{
    std::lock_guard lock(g_mutex);
    if (!g_current)
        g_current = std::make_shared<HeadlessInteraction>();
    return g_current;
}

} // namespace

QList<int> buttonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int defaultAnswerOf(int style)
{
    const QList<int> buttons = buttonsOf(style);
    int index = 0;
    if (style & vbDefaultButton3)
        index = 2;
    else if (style & vbDefaultButton2)
        index = 1;
    return buttons.value(index, buttons.first());
}

std::optional<QFont> Interaction::chooseFont(const QString &, const QFont &)
{
    return std::nullopt;
}

QStringList Interaction::chooseOpenFilesWithFilter(const QString &caption, const QString &folder,
                                                   const QString &filter, bool multiple, int &)
{
    return chooseOpenFiles(caption, folder, filter, multiple);
}

QString Interaction::chooseSaveFileWithFilter(const QString &caption, const QString &path, const QString &filter,
                                              int &)
{
    return chooseSaveFile(caption, path, filter);
}

Interaction &interaction()
{
    // The shared pointer lives in the global for as long as it is installed;
    // callers hold the reference only for the length of one call.
    return *current();
}

std::shared_ptr<Interaction> installInteraction(std::shared_ptr<Interaction> answerer)
{
    std::lock_guard lock(g_mutex);
    std::shared_ptr<Interaction> previous = g_current;
    g_current = std::move(answerer);
    return previous;
}

int msgBox(const QString &prompt, int style, const QString &title)
{
    const std::shared_ptr<Interaction> answerer = current();
    return answerer->messageBox(prompt, style, title.isEmpty() ? applicationTitle() : title);
}

std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    const std::shared_ptr<Interaction> answerer = current();
    return answerer->inputText(prompt, title.isEmpty() ? applicationTitle() : title, defaultText);
}

QString applicationTitle()
{
    std::lock_guard lock(g_mutex);
    if (!g_title.isEmpty())
        return g_title;
    return QCoreApplication::applicationName();
}

void setApplicationTitle(const QString &title)
{
    std::lock_guard lock(g_mutex);
    g_title = title;
}

BusyPointer::BusyPointer(int pointer)
    : m_previous(interaction().mousePointer())
{
    interaction().setMousePointer(pointer);
}

BusyPointer::~BusyPointer()
{
    interaction().setMousePointer(m_previous);
}

} // namespace services
