#pragma once
// An answerer for tests: records everything shown and answers from a script,
// falling back to each box's default button when the script runs out. No test
// ever blocks on a window.

#include "Interaction.h"

#include <QList>
#include <QVariant>
#include <deque>
#include <mutex>

namespace services {

struct ShownInteraction {
    QString kind;   // "msgbox", "input", "open", "save", "replace", "folder", "progress",
                    // "credentials", "list", "colour", "font"
    QString prompt; // prompt, caption or progress text
    QString title;
    int style = 0;  // message box style, progress percent, credentials kind
                    // or the preselected list entry
    QVariant offered; // the text or name filled in, the list's entries, the starting colour or font,
                      // an open chooser's filter, a save chooser's proposed path
    int wait = 0;     // credentials: the seconds the window counts down before it may be answered
};

class ScriptedInteraction : public Interaction {
public:
    // Next answers, taken in order whatever the kind of question: an int for a
    // message box, a QString for input or a file or folder chooser, a
    // QStringList for several files; a QStringList {name, password} or
    // {name, password, old password} for credentials; an int index or the
    // entry's text for a list choice; a QColor for a colour, a QFont for a
    // font; an invalid QVariant means cancel. Credentials, colours and fonts
    // asked for after the script ran out are cancelled; a list choice takes
    // its preselected entry.
    // The choosers with a filter index record the starting index as `style`
    // (and the save chooser the proposed name as `offered`); they take a
    // QVariantList {name or names, index} as the chosen file and entry, or a
    // plain name, which leaves the index. When the name the save chooser is
    // given exists, a "replace" question is recorded and the next answer
    // (vbYes or vbNo; No when the script has run out) says whether to
    // replace it; No cancels.
    void answer(const QVariant &next);
    // Ask for the progress window's cancel after `updates` updates (-1 never).
    void cancelProgressAfter(int updates);

    QList<ShownInteraction> shown() const;
    QList<ShownInteraction> shown(const QString &kind) const;
    void clear();

    int messageBox(const QString &prompt, int style, const QString &title) override;
    std::optional<QString> inputText(const QString &prompt, const QString &title,
                                     const QString &defaultText) override;
    QStringList chooseOpenFiles(const QString &caption, const QString &folder,
                                const QString &filter, bool multiple) override;
    QString chooseSaveFile(const QString &caption, const QString &path,
                           const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;
    QStringList chooseOpenFilesWithFilter(const QString &caption, const QString &folder,
                                          const QString &filter, bool multiple, int &filterIndex) override;
    QString chooseSaveFileWithFilter(const QString &caption, const QString &path, const QString &filter,
                                     int &filterIndex) override;
    std::optional<Credentials> requestCredentials(const CredentialsRequest &request) override;
    std::optional<int> chooseFromList(const QString &prompt, const QString &title,
                                      const QStringList &items, int preselected) override;
    std::optional<QColor> chooseColour(const QString &title, const QColor &initial) override;
    std::optional<QFont> chooseFont(const QString &title, const QFont &initial) override;
    void progressBegin(const QString &caption, bool cancellable) override;
    void progressUpdate(int percent, const QString &text) override;
    bool progressCancelRequested() override;
    void progressEnd() override;
    int mousePointer() const override;
    void setMousePointer(int pointer) override;

private:
    void record(const QString &kind, const QString &prompt, const QString &title, int style,
                const QVariant &offered = {});
    std::optional<QVariant> next();

    mutable std::mutex m_mutex;
    QList<ShownInteraction> m_shown;
    std::deque<QVariant> m_answers;
    int m_cancelAfter = -1;
    int m_updates = 0;
    int m_pointer = vbDefault;
};

} // namespace services
