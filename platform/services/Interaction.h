#pragma once
// The one way code below the windows reaches the person at the workstation:
// message boxes, questions, text input, file and folder choosers, progress and
// the busy pointer. The GUI installs a window-backed answerer at start-up; a
// test installs a scripted one; a process with neither gets the headless one,
// which answers every box with its default button and never blocks.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace services {

// Message box buttons, icons and defaults, with the numbers the stored
// settings and callers use.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

// What a message box answers.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Screen mouse pointers.
enum MousePointer : int {
    vbDefault = 0,
    vbArrow = 1,
    vbHourglass = 11,
};

// The buttons of a style, in the order they stand in the box.
QList<int> buttonsOf(int style);
// The answer of a box whose default button is pressed (Enter).
int defaultAnswerOf(int style);

// What a request for a name and password asks for.
enum class CredentialsKind {
    Login,          // a name and a password
    NewPassword,    // a name and a new password, typed twice
    ChangePassword, // the old password and a new one, typed twice
};

struct CredentialsRequest {
    CredentialsKind kind = CredentialsKind::Login;
    QString title;
    QString prompt;
    QString name;            // proposed or filled-in name
    bool nameEditable = true;
    // Seconds before the login may be tried again: the window counts them
    // down, saying so, with its OK button off until they have passed.
    int waitSeconds = 0;
};

// A new password comes back once, after the window has checked that both
// typings agree.
struct Credentials {
    QString name;
    QString password;
    QString oldPassword; // ChangePassword only
};

class Interaction {
public:
    virtual ~Interaction() = default;

    // A message box; `title` empty means the program's title.
    virtual int messageBox(const QString &prompt, int style, const QString &title) = 0;
    // Text input; std::nullopt when the person cancels.
    virtual std::optional<QString> inputText(const QString &prompt, const QString &title,
                                             const QString &defaultText) = 0;
    // File choosers; an empty result (or list) when cancelled. `filter` uses
    // Qt's form ("Audio (*.wav *.mp3);;All files (*)").
    virtual QStringList chooseOpenFiles(const QString &caption, const QString &folder,
                                        const QString &filter, bool multiple) = 0;
    virtual QString chooseSaveFile(const QString &caption, const QString &path,
                                   const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &folder) = 0;
    // The same choosers starting on entry `filterIndex` of `filter` (counted
    // from 1) and handing back in it the entry the person left selected. The
    // save chooser asks before it replaces a file. An answerer without choosers
    // of its own answers as the plain ones do and leaves the index alone.
    virtual QStringList chooseOpenFilesWithFilter(const QString &caption, const QString &folder,
                                                  const QString &filter, bool multiple, int &filterIndex);
    virtual QString chooseSaveFileWithFilter(const QString &caption, const QString &path,
                                             const QString &filter, int &filterIndex);

    // A name and password; std::nullopt when the person cancels.
    virtual std::optional<Credentials> requestCredentials(const CredentialsRequest &request) = 0;
    // One entry of a list, as its index; `preselected` (or -1) is offered
    // first; std::nullopt when the person cancels.
    virtual std::optional<int> chooseFromList(const QString &prompt, const QString &title,
                                              const QStringList &items, int preselected) = 0;
    // A colour, starting from `initial`; std::nullopt when the person cancels.
    virtual std::optional<QColor> chooseColour(const QString &title, const QColor &initial) = 0;
    // A font, starting from `initial`; std::nullopt when the person cancels
    // (the headless answerer and any answerer without a chooser cancel).
    virtual std::optional<QFont> chooseFont(const QString &title, const QFont &initial);

    // Progress of long work: begin, any number of updates, end. The worker
    // asks cancelRequested() between steps.
    virtual void progressBegin(const QString &caption, bool cancellable) = 0;
    virtual void progressUpdate(int percent, const QString &text) = 0;
    virtual bool progressCancelRequested() = 0;
    virtual void progressEnd() = 0;

    // The screen's mouse pointer (vbDefault, vbHourglass, ...).
    virtual int mousePointer() const = 0;
    virtual void setMousePointer(int pointer) = 0;
};

// The installed answerer of this process.
Interaction &interaction();
// Installs an answerer for the whole process (every deliverable sees it) and
// gives back the one it replaces; nullptr restores the headless answerer.
std::shared_ptr<Interaction> installInteraction(std::shared_ptr<Interaction> answerer);

// Shortcuts every caller uses.
int msgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {});
std::optional<QString> inputBox(const QString &prompt, const QString &title = {},
                                const QString &defaultText = {});

// The program's title, the caption of boxes that give none.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// Sets the busy pointer for a scope and restores the earlier one after.
class BusyPointer {
public:
    explicit BusyPointer(int pointer = vbHourglass);
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    int m_previous;
};

} // namespace services
