// The studio keys every studio window shares, and two small routines other
// windows call.
#include "Desk4_FN.h"
#include "DispatcherState.h"

#include "frmMain/frmMain.h"

#include "players/AudioPlayer_FN.h"
#include "carts/InstantCartsFN.h"
#include "run/ProgramObjects.h"

#include "trace/Trace.h"
#include "utility/UtilityObjects.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/Players.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextCursor>
#include <QTextEdit>

namespace desk::Desk4_FN {

namespace {

constexpr int16_t kShift = 1;
constexpr int16_t kCtrl = 2;
constexpr int16_t kAlt = 4;

constexpr int16_t kKeyInsert = 45;
constexpr int16_t kKeyF1 = 112;
constexpr int16_t kKeyF16 = 127;

// The digit of a digit key, top row or keypad; -1 for other keys.
int digitOf(int16_t key)
{
    if (key >= 48 && key <= 57)
        return key - 48;
    if (key >= 96 && key <= 105)
        return key - 96;
    return -1;
}

QString hex(int16_t value)
{
    return QString::number(uint16_t(value), 16).toUpper();
}

// The window that has the person's attention: the active item window of the
// main window's client area, else the active top-level window.
QWidget *activeForm()
{
    if (frmMain *main = MainWindow(); main && main->isActiveWindow() && main->MdiArea())
        if (QMdiSubWindow *sub = main->MdiArea()->activeSubWindow(); sub && sub->widget())
            return sub->widget();
    return QApplication::activeWindow();
}

void traceKey(int16_t key, int16_t shift, const QString &cart, bool allowInstantCarts, bool flag)
{
    QString line = QStringLiteral("Key:") + (key >= 32 ? QString(QChar(key)) : QStringLiteral("?")) +
                   QStringLiteral(" &H") + hex(key);
    if (shift != 0) {
        line += QStringLiteral(" (+&H") + hex(shift) + QStringLiteral("):");
        if (shift & kShift)
            line += QLatin1Char('S');
        if (shift & kCtrl)
            line += QLatin1Char('C');
        if (shift & kAlt)
            line += QLatin1Char('A');
    }
    if (!cart.isEmpty())
        line += QStringLiteral(" HDRef:") + cart;
    line += QStringLiteral(",CIC=") + (allowInstantCarts ? QLatin1Char('Y') : QLatin1Char('N'));
    if (flag)
        line += QStringLiteral(",HkH");
    if (const QWidget *form = activeForm())
        line += QStringLiteral(" AF=") + form->objectName();
    if (const QWidget *control = QApplication::focusWidget())
        line += QStringLiteral(" AF=") + control->objectName();
    qlGeneral::WriteTrace(line, qlGeneral::kTraceEntryLevel);
}

} // namespace

int16_t ProcessGlobalKey(int16_t keyCode, int16_t shift, const QString &cart, bool allowInstantCarts, bool flag)
{
    if (ql::globalUtility().TraceLevel() == qlGeneral::kTraceEntryLevel)
        traceKey(keyCode, shift, cart, allowInstantCarts, flag);

    const std::shared_ptr<audiostore::Players> players = AudioPlayer_FN::Players();
    if (!programObjects().Directory || !loggedOnUser() || !players)
        return keyCode;

    if (keyCode >= kKeyF1 && keyCode <= kKeyF16) {
        std::shared_ptr<audiostore::HDItem> item;
        const auto &store = programObjects().DuzoRazAudio;
        if (!cart.isEmpty() && (shift & kAlt) && store)
            item = store->GetHDItem(cart);
        keyCode = players->ProcessFunctionKey(keyCode, shift, item.get());
    }
    if (keyCode == 0)
        return 0;

    if (const int digit = digitOf(keyCode); digit >= 0) {
        // Ctrl+Alt alone is kept from the window whatever it allows.
        if (shift == (kCtrl | kAlt))
            return 0;
        if (!allowInstantCarts)
            return keyCode;
        const int16_t index = int16_t((digit == 0 ? 10 : digit) + ((shift & kShift) ? 10 : 0));
        bool cueOnly = (shift & kCtrl) != 0;
        int16_t source = audiostore::psKey;
        InstantCartsFN::PlayInstantCart(index, cueOnly, source);
        return 0;
    }
    if (keyCode == kKeyInsert && (shift & kCtrl)) {
        if (shift & kShift) {
            QString recordCart, title;
            float maxLength = 0;
            bool skipLevelTrigger = false;
            AudioPlayer_FN::QuickRecord(recordCart, title, maxLength, skipLevelTrigger);
        }
        return 0;
    }
    return keyCode;
}

QStringList GetSupportFileExtraFiles()
{
    return {};
}

void MoveCaretToStart(QTextEdit *editor)
{
    if (!editor)
        return;
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::Start);
    editor->setTextCursor(cursor);
}

} // namespace desk::Desk4_FN
