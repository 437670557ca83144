// The command and studio hardware code of each timing point on the Timing
// tab. A command goes into the open item as it is typed or picked; a
// hardware line and its type are read when the cart is saved, and a type can
// only be chosen for a line that is set.
#include "frmVelourEdit.h"

#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"
#include "vb/OleColour.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include "audiostore/HDItem.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <iterator>

namespace desk {

namespace {

constexpr int32_t kButtonFace = int32_t(0x8000000F);
constexpr int32_t kWindowBackground = int32_t(0x80000005);

// The actions of the command lists, in CommandCombos() order.
constexpr audiostore::ActionPoint kCommandPoints[] = {
    audiostore::ActionPoint::AtStart,   audiostore::ActionPoint::IntroStart, audiostore::ActionPoint::IntroEnd,
    audiostore::ActionPoint::HookStart, audiostore::ActionPoint::HookEnd,    audiostore::ActionPoint::Extro};

// Hands each typed character of a combo to a key handler before the combo
// sees it; a key the handler answers 0 for is dropped.
class TypedKeys : public QObject {
public:
    TypedKeys(QComboBox *combo, std::function<void(int &)> handler)
        : QObject(combo)
        , m_handler(std::move(handler))
    {
        combo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto *press = static_cast<QKeyEvent *>(event);
        // Keys without a character (arrows, function keys) and held Ctrl or
        // Alt are the combo's own.
        if (press->text().size() != 1 || press->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        int key = press->text().at(0).unicode();
        m_handler(key);
        return key == 0;
    }

private:
    std::function<void(int &)> m_handler;
};

// The number a hardware line's text starts with; 0 when it starts with none.
int leadingNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed.at(digits).isDigit())
        ++digits;
    return digits ? trimmed.left(digits).toInt() : 0;
}

} // namespace

void frmVelourEdit::comboCommand_Change(size_t Index)
{
    if (bLoadingInfo || Index >= std::size(kCommandPoints) || !mclsAudioInformation)
        return;
    SetTextEdited();
    // "<No Command>", or anything with a "<" in it, is no command.
    const QString text = CommandCombos()[Index]->currentText();
    if (const auto action = mclsAudioInformation->Action(kCommandPoints[Index]))
        action->setCommand(text.contains(QLatin1Char('<')) ? QString() : text.trimmed());
}

void frmVelourEdit::comboCommand_KeyPress(size_t Index, int &KeyAscii)
{
    if (Index < std::size(kCommandPoints))
        KeyAscii = ql::userInterfaceUtility().ComboTypeAhead(CommandCombos()[Index], KeyAscii, false);
}

void frmVelourEdit::comboHWLine_Change(size_t pair)
{
    if (pair >= comboHWLine.size())
        return;
    if (!bLoadingInfo)
        SetTextEdited();
    // The type follows its line even while the details are filled in.
    const bool line = leadingNumber(comboHWLine[pair]->currentText()) > 0;
    QComboBox *type = comboHWType[pair];
    type->setEnabled(line);
    QPalette palette = type->palette();
    palette.setColor(QPalette::Base, ql::oleColourToQColor(line ? kWindowBackground : kButtonFace));
    type->setPalette(palette);
}

void frmVelourEdit::comboHWLine_KeyPress(size_t pair, int &KeyAscii)
{
    if (pair >= comboHWLine.size())
        return;
    KeyAscii = ql::globalUtility().FilterKeyAscii(KeyAscii, ql::ccDigit);
    if (KeyAscii == 0)
        return;
    QComboBox *line = comboHWLine[pair];
    // Completing is worth it only when some line is listed besides "<N/A>".
    KeyAscii = ql::userInterfaceUtility().ComboTypeAhead(line, KeyAscii, line->count() > 1);
    comboHWLine_Change(pair);
}

void frmVelourEdit::comboHWType_Change(size_t pair)
{
    if (pair < comboHWType.size() && !bLoadingInfo)
        SetTextEdited();
}

void frmVelourEdit::connectTimingCommandHandlers()
{
    const auto commands = CommandCombos();
    for (size_t i = 0; i < commands.size(); ++i) {
        connect(commands[i], &QComboBox::editTextChanged, this, [this, i] { comboCommand_Change(i); });
        connect(commands[i], &QComboBox::activated, this, [this, i] { comboCommand_Change(i); });
        new TypedKeys(commands[i], [this, i](int &key) { comboCommand_KeyPress(i, key); });
    }
    for (size_t pair = 0; pair < comboHWLine.size(); ++pair) {
        connect(comboHWLine[pair], &QComboBox::currentTextChanged, this, [this, pair] { comboHWLine_Change(pair); });
        connect(comboHWLine[pair], &QComboBox::activated, this, [this, pair] { comboHWLine_Change(pair); });
        new TypedKeys(comboHWLine[pair], [this, pair](int &key) { comboHWLine_KeyPress(pair, key); });
        connect(comboHWType[pair], &QComboBox::currentIndexChanged, this, [this, pair] { comboHWType_Change(pair); });
        connect(comboHWType[pair], &QComboBox::activated, this, [this, pair] { comboHWType_Change(pair); });
    }
}

} // namespace desk
