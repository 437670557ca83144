#include "frmMoveCopyCart.h"

#include "AudioManipulation_FN.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"

#include "audiostore/DarirarerSettings.h"
#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/IAudioCallback.h"
#include "audiostore/PeakFile.h"
#include "audiostore/Players.h"
#include "audiostore/StoreFlags.h"
#include "audiostore/StoredCart.h"
#include "directory/DirectoryUser.h"
#include "graphics/ColourRenderer.h"
#include "hditem/uHDItem.h"
#include "hoverbutton/uHoverButton.h"
#include "services/Interaction.h"
#include "vb/VirtualKeys.h"
#include "waveform/uWaveform.h"
#include "widgets/windows/MainWindowServices.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace AudioManipulation_FN {

namespace {

// The requester's event that asks it to show a cart.
constexpr int32_t kEventShowCart = 0;
// The item of a cart as the dialog reads it.
constexpr int32_t kReadMode = audiostore::kLoadForReading;
// The waveforms' colour before the renderer's tint.
constexpr int kWaveRed = 124;
constexpr int kWaveGreen = 118;
constexpr int kWaveBlue = 207;
// The user's audio-wall preference that shows cart numbers in item displays.
const QString kShowCartNumbers = QStringLiteral("ShowCartNumbers");

int tinted(int value, double factor)
{
    return std::clamp(int(std::lround(value * factor)), 0, 255);
}

int16_t shiftStateOf(Qt::KeyboardModifiers m)
{
    return int16_t((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                   (m & Qt::AltModifier ? 4 : 0));
}

void tell(audiostore::IAudioCallback *receiver, int32_t event, const QString &cart)
{
    QString first = cart;
    QString second;
    bool cancel = false;
    receiver->Callback(event, first, second, 0, cancel);
}

} // namespace

frmMoveCopyCart::frmMoveCopyCart(std::shared_ptr<controls::ColourRenderer> renderer, QWidget *parent)
    : QDialog(parent)
    , m_renderer(renderer ? std::move(renderer) : std::make_shared<controls::ColourRenderer>())
{
    build();
    applyColours();
    connect(m_renderer.get(), &controls::ColourRenderer::FactorsChanged, this, &frmMoveCopyCart::applyColours);
    load();
}

frmMoveCopyCart::~frmMoveCopyCart() = default;

std::shared_ptr<audiostore::DuzoRazAudio> frmMoveCopyCart::store() const
{
    return desk::programObjects().DuzoRazAudio;
}

bool frmMoveCopyCart::numericCarts() const
{
    const auto audio = store();
    return audio && (audio->Options() & audiostore::soWholeNumbersOnly);
}

void frmMoveCopyCart::build()
{
    setWindowTitle(QStringLiteral("Move/Copy Cart"));

    auto *fromCaption = new QLabel(QStringLiteral("From:"), this);
    lblSourceCartNumber = new QLabel(QStringLiteral("12345678"), this);
    QFont bold = lblSourceCartNumber->font();
    bold.setBold(true);
    lblSourceCartNumber->setFont(bold);
    hdSource = new controls::uHDItem(this);
    waveSource = new controls::uWaveform(this);

    picDestination = new QFrame(this);
    picDestination->setFrameShape(QFrame::StyledPanel);
    picDestination->setAutoFillBackground(true);
    auto *toCaption = new QLabel(QStringLiteral("To:"), picDestination);
    txtDestinationCartNumber = new QLineEdit(QStringLiteral("87654321"), picDestination);
    txtDestinationCartNumber->setFont(bold);
    cmdFindNextEmptyCart = new controls::uHoverButton(picDestination);
    cmdFindNextEmptyCart->setIcon(style()->standardIcon(QStyle::SP_MediaSeekForward));
    cmdFindNextEmptyCart->setToolTip(QStringLiteral("Find the next empty cart"));
    cmdFindNextPersonal = new controls::uHoverButton(QStringLiteral("Find next Personal Cart"), picDestination);
    hdDest = new controls::uHDItem(picDestination);
    waveDestination = new controls::uWaveform(picDestination);

    optMove = new controls::uHoverButton(QStringLiteral("Move"), this);
    optCopy = new controls::uHoverButton(QStringLiteral("Copy"), this);
    for (controls::uHoverButton *option : {optMove, optCopy}) {
        option->setStyle(controls::uHoverButton::ButtonStyle::Option);
        option->setOptionGroup(1);
        option->setMinimumWidth(80);
    }
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdOK->setDefault(true);

    for (controls::uHDItem *display : {hdSource, hdDest})
        display->setMinimumHeight(44);
    for (controls::uWaveform *wave : {waveSource, waveDestination})
        wave->setMinimumHeight(70);

    auto *source = new QGridLayout;
    source->addWidget(fromCaption, 0, 0);
    source->addWidget(lblSourceCartNumber, 0, 1);
    source->addWidget(hdSource, 1, 0, 1, 3);
    source->addWidget(waveSource, 2, 0, 1, 3);
    source->setColumnStretch(2, 1);

    auto *destination = new QGridLayout(picDestination);
    destination->addWidget(toCaption, 0, 0);
    destination->addWidget(txtDestinationCartNumber, 0, 1);
    destination->addWidget(cmdFindNextEmptyCart, 0, 2);
    destination->addWidget(cmdFindNextPersonal, 0, 4);
    destination->addWidget(hdDest, 1, 0, 1, 5);
    destination->addWidget(waveDestination, 2, 0, 1, 5);
    destination->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(optMove);
    buttons->addWidget(optCopy);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(source);
    layout->addWidget(picDestination);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(optMove, &QAbstractButton::clicked, this, [this] { m_moveMode = true; });
    connect(optCopy, &QAbstractButton::clicked, this, [this] { m_moveMode = false; });
    connect(cmdFindNextEmptyCart, &QAbstractButton::clicked, this, &frmMoveCopyCart::FindNextEmptyCart);
    connect(cmdFindNextPersonal, &QAbstractButton::clicked, this, &frmMoveCopyCart::FindNextPersonalCart);
    connect(cmdOK, &QPushButton::clicked, this, &frmMoveCopyCart::Confirm);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMoveCopyCart::CancelDialog);
    connect(txtDestinationCartNumber, &QLineEdit::textChanged, this, [this](const QString &cart) {
        showSide(cart, hdDest, waveDestination, true);
    });
    // The dialog sees every key first.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
}

void frmMoveCopyCart::applyColours()
{
    const QColor back = m_renderer->BackColour();
    QPalette own = palette();
    own.setColor(QPalette::Window, back);
    setPalette(own);
    setAutoFillBackground(true);
    optMove->setBackColor(back);
    optCopy->setBackColor(back);
    // The destination part stands out from the form; its buttons share its colour.
    const QColor destination = back.lightness() > 128 ? back.darker(108) : back.lighter(125);
    QPalette part = picDestination->palette();
    part.setColor(QPalette::Window, destination);
    picDestination->setPalette(part);
    cmdFindNextEmptyCart->setBackColor(destination);
    cmdFindNextPersonal->setBackColor(destination);
    const QColor wave(tinted(kWaveRed, m_renderer->ColourFactor(0)), tinted(kWaveGreen, m_renderer->ColourFactor(1)),
                      tinted(kWaveBlue, m_renderer->ColourFactor(2)));
    for (controls::uWaveform *view : {waveSource, waveDestination}) {
        view->setWaveColour(wave);
        view->setWaveColourOutside(wave);
        view->setBackColour(Qt::white);
    }
    hdSource->setBackgroundColour(back);
    hdDest->setBackgroundColour(destination);
}

void frmMoveCopyCart::load()
{
    const auto audio = store();
    if (numericCarts()) {
        txtDestinationCartNumber->setMaxLength(int(audio->GetMaxCartNumber().size()));
        // Only digits reach a box of numeric carts.
        txtDestinationCartNumber->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtDestinationCartNumber));
    }
    const std::shared_ptr<directory::DirectoryUser> user = desk::loggedOnUser();
    if (!user)
        return;
    const bool showNumbers = user->AudioWallPreferences().GetPreference(kShowCartNumbers, true).toBool();
    hdSource->setDisplayOption(controls::uHDItem::doCartNumber, showNumbers);
    hdDest->setDisplayOption(controls::uHDItem::doCartNumber, showNumbers);
    txtDestinationCartNumber->setText(QString::number(user->CartRights().PersonalAreaFirst()));
    FindNextEmptyCart();
}

void frmMoveCopyCart::setMoveMode(bool move)
{
    m_moveMode = move;
    (move ? optMove : optCopy)->setPressed(true);
    (move ? optCopy : optMove)->setPressed(false);
}

QString frmMoveCopyCart::SourceCartNumber() const
{
    return lblSourceCartNumber->text();
}

void frmMoveCopyCart::setSourceCartNumber(const QString &cart)
{
    lblSourceCartNumber->setText(cart);
    showSide(cart, hdSource, waveSource, false);
}

void frmMoveCopyCart::showSide(const QString &cart, controls::uHDItem *display, controls::uWaveform *wave,
                               bool destination)
{
    wave->setHDItem(nullptr);
    wave->setPeakData(nullptr);
    const auto audio = store();
    const QString number = cart.trimmed();
    const bool valid = audio && audio->IsValidCartNumber(number);
    const std::shared_ptr<audiostore::HDItem> item = valid ? audiostore::GetStoredCart(audio.get(), number, kReadMode)
                                                           : nullptr;
    display->setText(valid ? QStringLiteral("Cart %1 is empty").arg(audio->NormaliseCart(number)) : QString());
    display->setHDItem(item);
    if (destination) {
        const bool mayEditDestination = valid && CanEditCart(number, false);
        optCopy->setEnabled(mayEditDestination);
        optMove->setEnabled(mayEditDestination && CanEditCart(lblSourceCartNumber->text().trimmed(), false));
    }
    const auto settings = audio ? audio->DarirarerSettings() : nullptr;
    if (!item || !settings || !settings->DisplayWaveforms())
        return;
    auto peaks = std::make_shared<audiostore::PeakFile>();
    const QString file = audio->AudioFileOf(number);
    if (!file.isEmpty() && peaks->Load(file, true) && peaks->Frames() > 0) {
        wave->setHDItem(item);
        wave->setPeakData(peaks);
    }
}

void frmMoveCopyCart::FindNextEmptyCart()
{
    const auto audio = store();
    if (!audio)
        return;
    const qint64 start = txtDestinationCartNumber->text().trimmed().toLongLong() + 1;
    // A proposal: the cart is taken only by the move or copy itself.
    const QString next = audio->FindNextEmptyCart(QString::number(start));
    if (!next.isEmpty())
        txtDestinationCartNumber->setText(next);
}

void frmMoveCopyCart::FindNextPersonalCart()
{
    const QString next = FindNextFreePersonalCart();
    if (!next.isEmpty())
        txtDestinationCartNumber->setText(next);
}

bool frmMoveCopyCart::Confirm()
{
    const auto audio = store();
    if (!audio)
        return false;
    const QString source = lblSourceCartNumber->text().trimmed();
    const QString destination = txtDestinationCartNumber->text().trimmed();
    const QString range = audio->GetMinCartNumber() + QStringLiteral(" to ") + audio->GetMaxCartNumber().trimmed();
    if (!audio->IsValidCartNumber(source)) {
        services::msgBox(QStringLiteral("The Original Cart must be from ") + range, services::vbExclamation);
        return false;
    }
    if (!audio->IsValidCartNumber(destination)) {
        services::msgBox(QStringLiteral("The Destination Cart must be from ") + range, services::vbExclamation);
        return false;
    }
    if (!CanEditCart(destination, true))
        return false;
    if (const std::shared_ptr<audiostore::Players> players = AudioPlayer_FN::Players()) {
        if (m_moveMode && players->FindPlayerNumber(source) > 0) {
            services::msgBox(QStringLiteral("The Original Cart is currently in a player - you must wait for it to "
                                            "finish before it can be moved"),
                             services::vbExclamation);
            return false;
        }
        if (players->FindPlayerNumber(destination) > 0) {
            services::msgBox(QStringLiteral("The Destination Cart is currently in a player - you must wait for it "
                                            "to finish before it can be overwritten"),
                             services::vbExclamation);
            return false;
        }
    }
    // "0123" and "123" are one cart of this store: compared in its one form.
    if (audio->NormaliseCart(source) == audio->NormaliseCart(destination)) {
        services::msgBox(QStringLiteral("You cannot copy an item onto itself"), services::vbInformation);
        return false;
    }
    const QString description = QStringLiteral("Cart ") + source + QStringLiteral(" to Cart ") + destination;
    QString question;
    if (m_moveMode) {
        if (!CanEditCart(source, true))
            return false;
        QString warning;
        if (m_confirmMove && m_confirmMove(source, warning) &&
            services::msgBox(warning + QStringLiteral("\n\nAre you sure you want to move it?"),
                             services::vbYesNo | services::vbQuestion | services::vbDefaultButton2) != services::vbYes)
            return false;
        question = QStringLiteral("Do you definitely want to MOVE \n") + description;
    } else {
        question = QStringLiteral("Do you definitely want to COPY \n") + description;
    }
    if (!DontAskForConfirmation &&
        services::msgBox(question, services::vbYesNo | services::vbQuestion) != services::vbYes)
        return false;

    bool done = false;
    {
        services::BusyPointer busy;
        // The person has agreed to overwrite the destination.
        if (m_moveMode) {
            done = audio->MoveHDItem(source, destination, audiostore::cmfReplace);
        } else {
            done = audio->CopyHDItem(source, destination, audiostore::cmfReplace);
            setSourceCartNumber(lblSourceCartNumber->text());
            showSide(txtDestinationCartNumber->text(), hdDest, waveDestination, true);
        }
    }
    services::interaction().setMousePointer(services::vbDefault);
    if (!done) {
        services::msgBox(QStringLiteral("The cart could not be %1: %2")
                             .arg(m_moveMode ? QStringLiteral("moved") : QStringLiteral("copied"), audio->LastError()),
                         services::vbExclamation);
        return false;
    }
    m_tag = destination;
    if (audiostore::IAudioCallback *receiver = UpdateRequestForm) {
        if (JumpToDestinationOnMove) {
            tell(receiver, kEventShowCart, destination);
        } else {
            if (m_moveMode)
                tell(receiver, audiostore::kEventCartSaved, source);
            tell(receiver, audiostore::kEventCartSaved, destination);
        }
    }
    release();
    emptyWaveforms();
    accept();
    return true;
}

void frmMoveCopyCart::CancelDialog()
{
    reject();
}

void frmMoveCopyCart::reject()
{
    // Cancel, Escape and the close box.
    m_tag.clear();
    release();
    emptyWaveforms();
    QDialog::reject();
}

void frmMoveCopyCart::release()
{
    UpdateRequestForm = nullptr;
    JumpToDestinationOnMove = false;
    DontAskForConfirmation = false;
}

void frmMoveCopyCart::emptyWaveforms()
{
    for (controls::uWaveform *wave : {waveSource, waveDestination}) {
        wave->setHDItem(nullptr);
        wave->setPeakData(nullptr);
    }
}

void frmMoveCopyCart::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On top of the other windows; being modal, it also takes the keys.
    raise();
}

void frmMoveCopyCart::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        services::interaction().setMousePointer(services::vbDefault);
    QDialog::changeEvent(event);
}

bool frmMoveCopyCart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return handleKey(watched, static_cast<QKeyEvent *>(event));
    // The whole destination is selected when the box takes the focus.
    if (event->type() == QEvent::FocusIn && watched == txtDestinationCartNumber)
        QTimer::singleShot(0, txtDestinationCartNumber, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

bool frmMoveCopyCart::handleKey(QObject *watched, QKeyEvent *event)
{
    // A key reaches the focused control and every parent's filter: the
    // dialog takes it once, at the control.
    if (watched == this && focusWidget() && focusWidget() != this)
        return false;
    const int pressed = ql::qtKeyToVirtualKey(event->key(), event->modifiers());
    if (pressed != 0) {
        if (ql::MainWindowServices *services = ql::mainWindowServices()) {
            if (services->ProcessGlobalKey(int16_t(pressed), shiftStateOf(event->modifiers()), QString(), false,
                                           false) == 0)
                return true;
        }
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // The letters choose; a destination box that takes letters (carts that
    // are not only numbers) keeps them for the cart number.
    if (watched == txtDestinationCartNumber && !numericCarts())
        return false;
    const QString text = event->text().toLower();
    if (text == QLatin1String("m")) {
        setMoveMode(true);
        return true;
    }
    if (text == QLatin1String("c")) {
        setMoveMode(false);
        return true;
    }
    if (text == QLatin1String("n")) {
        FindNextEmptyCart();
        return true;
    }
    return false;
}

} // namespace AudioManipulation_FN
