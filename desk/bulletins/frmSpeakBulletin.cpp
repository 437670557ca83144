#include "frmSpeakBulletin.h"

#include "SpokenVoices.h"
#include "cNewsSpeech.h"

#include "dispatch/CartBrowsing.h"

#include "carts/AudioManipulation_FN.h"
#include "interfaces/WindowKinds.h"
#include "players/AudioPlayer_FN.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "audiofile/AudioFormat.h"
#include "audiostore/DuzoRazAudio.h"
#include "config/RegistryUtility.h"
#include "services/Interaction.h"
#include "speech/SpeechRenderer.h"
#include "trace/Trace.h"
#include "utility/UtilityObjects.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

namespace desk {

namespace {

constexpr config::RegistryRoot kUser = config::RegistryRoot::CurrentUser;

const QString kVoices = QStringLiteral("Voices");
const QString kVoiceRate = QStringLiteral("VoiceRate");
const QString kPreRoll = QStringLiteral("PreRoll");
const QString kAndFinally = QStringLiteral("AndFinally");
const QString kPostRoll = QStringLiteral("PostRoll");
const QString kIntHDReference = QStringLiteral("IntHDReference");
const QString kDestHDReference = QStringLiteral("DestHDReference");

audiostore::DuzoRazAudio *store() { return programObjects().DuzoRazAudio.get(); }

bool isValidCart(const QString &cart)
{
    audiostore::DuzoRazAudio *s = store();
    return s && s->IsValidCartNumber(cart);
}

QPushButton *button(const QString &caption, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *cartBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(32);
    box->setMaximumWidth(110);
    return box;
}

// An option's check box and text box, shown from its stored text: empty is
// off with the default text in the box.
void showOption(QCheckBox *check, QLineEdit *box, const QString &stored, const QString &defaultText)
{
    check->setChecked(!stored.isEmpty());
    box->setText(stored.isEmpty() ? defaultText : stored);
}

void enableTextBox(QLineEdit *box, bool enabled)
{
    box->setEnabled(enabled);
}

} // namespace

const QString frmSpeakBulletin::kDefaultPreRoll =
    QStringLiteral("These are the latest headlines from the Quenlow Newsroom.");
const QString frmSpeakBulletin::kDefaultAndFinally = QStringLiteral("And finally,");
const QString frmSpeakBulletin::kDefaultPostRoll =
    QStringLiteral("That's you up to date with the latest news from the Quenlow Newsroom.");

QString frmSpeakBulletin::SettingsKey()
{
    return QString::fromLatin1(kNewsKey) + QStringLiteral("\\News\\Bulletins\\TextToSpeech");
}

frmSpeakBulletin::frmSpeakBulletin(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QString::fromLatin1(WindowKinds::frmSpeakBulletin));
    setWindowTitle(QStringLiteral("\"Text to Speech\" the Bulletin to a Cart"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);

    fraCart = new QGroupBox(QStringLiteral("Destination Cart:"), this);
    lblDestHDRef = new QLabel(QStringLiteral("Cart Number:"), fraCart);
    txtDestHDRef = cartBox("txtDestHDRef", fraCart);
    lblDestHDRef->setBuddy(txtDestHDRef);
    cmdNextEmptyCart = button(QString(), "cmdNextEmptyCart", fraCart);
    cmdNextEmptyCart->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    cmdNextEmptyCart->setToolTip(QStringLiteral("Find first empty cart"));
    cmdPlayDestCart = button(QStringLiteral("Play"), "cmdPlayDestCart", fraCart);
    cmdBrowseDestCart = button(QStringLiteral("Browse..."), "cmdBrowseDestCart", fraCart);
    cmdBrowseDestCart->setToolTip(QStringLiteral("Browse for a Cart"));
    auto *cartRow = new QHBoxLayout(fraCart);
    cartRow->addWidget(lblDestHDRef);
    cartRow->addWidget(txtDestHDRef);
    cartRow->addWidget(cmdNextEmptyCart);
    cartRow->addStretch(1);
    cartRow->addWidget(cmdPlayDestCart);
    cartRow->addWidget(cmdBrowseDestCart);

    fraVoiceOptions = new QGroupBox(QStringLiteral("Voice Options:"), this);
    lblVoiceDesc = new QLabel(QStringLiteral("Voice to use:"), fraVoiceOptions);
    listVoices = new QListWidget(fraVoiceOptions);
    listVoices->setObjectName(QStringLiteral("listVoices"));
    // A click chooses one voice; Ctrl or Shift with it adds voices, which
    // then take turns piece by piece.
    listVoices->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listVoices->setMinimumHeight(110);
    lblVoiceDesc->setBuddy(listVoices);
    lblRate = new QLabel(QStringLiteral("Speech Rate:"), fraVoiceOptions);
    sldRate = new QSlider(Qt::Horizontal, fraVoiceOptions);
    sldRate->setObjectName(QStringLiteral("sldRate"));
    sldRate->setRange(-10, 10);
    sldRate->setSingleStep(1);
    sldRate->setPageStep(5);
    sldRate->setTickInterval(1);
    sldRate->setTickPosition(QSlider::TicksBelow);
    lblRate->setBuddy(sldRate);
    auto *voiceGrid = new QGridLayout(fraVoiceOptions);
    voiceGrid->addWidget(lblVoiceDesc, 0, 0, Qt::AlignTop);
    voiceGrid->addWidget(listVoices, 0, 1);
    voiceGrid->addWidget(lblRate, 1, 0);
    voiceGrid->addWidget(sldRate, 1, 1);
    voiceGrid->setColumnStretch(1, 1);

    fraContent = new QGroupBox(QStringLiteral("Content:"), this);
    chkPreRoll = new QCheckBox(QStringLiteral("Start the Bulletin by saying:"), fraContent);
    chkPreRoll->setObjectName(QStringLiteral("chkPreRoll"));
    txtPreroll = new QLineEdit(fraContent);
    txtPreroll->setObjectName(QStringLiteral("txtPreroll"));
    chkInterstitial = new QCheckBox(QStringLiteral("Play this Cart between Stories:"), fraContent);
    chkInterstitial->setObjectName(QStringLiteral("chkInterstitial"));
    txtIntHDRef = cartBox("txtIntHDRef", fraContent);
    cmdBrowseIntCart = button(QStringLiteral("Browse..."), "cmdBrowseIntCart", fraContent);
    cmdBrowseIntCart->setToolTip(QStringLiteral("Browse for a Cart"));
    cmdPlayIntCart = button(QStringLiteral("Play"), "cmdPlayIntCart", fraContent);
    chkAndFinally = new QCheckBox(QStringLiteral("Prefix the final Story with:"), fraContent);
    chkAndFinally->setObjectName(QStringLiteral("chkAndFinally"));
    txtAndFinally = new QLineEdit(fraContent);
    txtAndFinally->setObjectName(QStringLiteral("txtAndFinally"));
    // It stands for the bulletin's own stories and audio, always spoken.
    chkIncludeBulletin = new QCheckBox(QStringLiteral("Then include the Bulletin's Stories and Audio"), fraContent);
    chkIncludeBulletin->setObjectName(QStringLiteral("chkIncludeBulletin"));
    chkIncludeBulletin->setChecked(true);
    chkIncludeBulletin->setEnabled(false);
    chkPostRoll = new QCheckBox(QStringLiteral("Finish the Bulletin by saying:"), fraContent);
    chkPostRoll->setObjectName(QStringLiteral("chkPostRoll"));
    txtPostRoll = new QLineEdit(fraContent);
    txtPostRoll->setObjectName(QStringLiteral("txtPostRoll"));
    auto *content = new QVBoxLayout(fraContent);
    content->addWidget(chkPreRoll);
    content->addWidget(txtPreroll);
    auto *between = new QHBoxLayout;
    between->addWidget(chkInterstitial);
    between->addWidget(txtIntHDRef);
    between->addStretch(1);
    between->addWidget(cmdPlayIntCart);
    between->addWidget(cmdBrowseIntCart);
    content->addLayout(between);
    content->addWidget(chkAndFinally);
    content->addWidget(txtAndFinally);
    content->addWidget(chkIncludeBulletin);
    content->addWidget(chkPostRoll);
    content->addWidget(txtPostRoll);

    cmdCustomSpeech = button(QStringLiteral("Edit Speech Corrections"), "cmdCustomSpeech", this);
    cmdCreateSpeech = button(QStringLiteral("Create the Bulletin"), "cmdCreateSpeech", this);
    auto *commands = new QHBoxLayout;
    commands->addWidget(cmdCustomSpeech);
    commands->addStretch(1);
    commands->addWidget(cmdCreateSpeech);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraCart);
    layout->addWidget(fraVoiceOptions, 1);
    layout->addWidget(fraContent);
    layout->addLayout(commands);
    resize(560, 600);

    connect(chkPreRoll, &QCheckBox::clicked, this, &frmSpeakBulletin::chkPreRoll_Click);
    connect(chkInterstitial, &QCheckBox::clicked, this, &frmSpeakBulletin::chkInterstitial_Click);
    connect(chkAndFinally, &QCheckBox::clicked, this, &frmSpeakBulletin::chkAndFinally_Click);
    connect(chkPostRoll, &QCheckBox::clicked, this, &frmSpeakBulletin::chkPostRoll_Click);
    connect(txtDestHDRef, &QLineEdit::textChanged, this, &frmSpeakBulletin::txtDestHDRef_Change);
    connect(txtIntHDRef, &QLineEdit::textChanged, this, &frmSpeakBulletin::txtIntHDRef_Change);
    connect(cmdPlayDestCart, &QPushButton::clicked, this, &frmSpeakBulletin::cmdPlayDestCart_Click);
    connect(cmdPlayIntCart, &QPushButton::clicked, this, &frmSpeakBulletin::cmdPlayIntCart_Click);
    connect(cmdBrowseDestCart, &QPushButton::clicked, this, &frmSpeakBulletin::cmdBrowseDestCart_Click);
    connect(cmdBrowseIntCart, &QPushButton::clicked, this, &frmSpeakBulletin::cmdBrowseIntCart_Click);
    connect(cmdNextEmptyCart, &QPushButton::clicked, this, &frmSpeakBulletin::cmdNextEmptyCart_Click);
    connect(cmdCustomSpeech, &QPushButton::clicked, this, &frmSpeakBulletin::cmdCustomSpeech_Click);
    connect(cmdCreateSpeech, &QPushButton::clicked, this, &frmSpeakBulletin::cmdCreateSpeech_Click);
    for (QWidget *w : {static_cast<QWidget *>(txtDestHDRef), static_cast<QWidget *>(txtIntHDRef),
                       static_cast<QWidget *>(cmdBrowseDestCart), static_cast<QWidget *>(cmdBrowseIntCart)})
        w->installEventFilter(this);

    Form_Load();
}

frmSpeakBulletin::~frmSpeakBulletin() = default;

void frmSpeakBulletin::Form_Load()
{
    qlGeneral::TraceScope trace("frmSpeakBulletin", "Form_Load");
    const QString key = SettingsKey();
    const auto &registry = ql::registryUtility();
    m_speech = std::make_unique<cNewsSpeech>();

    // A renderer of its own for the list, so the speaking one keeps its voice.
    const auto lister = speech::CreateSpeechRenderer();
    const QString chosen = registry.ReadString(kUser, key, kVoices);
    const QString ownVoice = lister->VoiceName();
    listVoices->clear();
    for (const SpokenVoice &voice : VoicesByName(*lister)) {
        auto *entry = new QListWidgetItem(voice.name, listVoices);
        entry->setData(Qt::UserRole, voice.number);
        entry->setSelected(chosen.contains(QLatin1Char('|') + voice.name + QLatin1Char('|'), Qt::CaseInsensitive));
    }
    // Nothing remembered that is installed: the renderer's own voice, else
    // the first, so the bulletin can be made at once.
    if (listVoices->selectedItems().isEmpty() && listVoices->count() > 0) {
        const QList<QListWidgetItem *> own = listVoices->findItems(ownVoice, Qt::MatchExactly);
        (own.isEmpty() ? listVoices->item(0) : own.first())->setSelected(true);
    }
    if (const QList<QListWidgetItem *> selected = listVoices->selectedItems(); !selected.isEmpty()) {
        listVoices->setCurrentItem(selected.first(), QItemSelectionModel::NoUpdate);
        listVoices->scrollToItem(selected.first());
    }
    sldRate->setValue(registry.ReadNumber(kUser, key, kVoiceRate, lister->Rate()));

    showOption(chkPreRoll, txtPreroll, registry.ReadString(kUser, key, kPreRoll, kDefaultPreRoll), kDefaultPreRoll);
    showOption(chkAndFinally, txtAndFinally, registry.ReadString(kUser, key, kAndFinally, kDefaultAndFinally),
               kDefaultAndFinally);
    showOption(chkPostRoll, txtPostRoll, registry.ReadString(kUser, key, kPostRoll, kDefaultPostRoll),
               kDefaultPostRoll);
    chkPreRoll_Click();
    chkAndFinally_Click();
    chkPostRoll_Click();

    const QString between = registry.ReadString(kUser, key, kIntHDReference);
    chkInterstitial->setChecked(!between.isEmpty());
    txtIntHDRef->setText(between);
    chkInterstitial_Click();
    txtIntHDRef_Change();

    txtDestHDRef->setText(registry.ReadString(kUser, key, kDestHDReference));
    txtDestHDRef_Change();
}

void frmSpeakBulletin::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel);
    m_speech.reset();
    m_bulletin.reset();
}

void frmSpeakBulletin::chkPreRoll_Click() { enableTextBox(txtPreroll, chkPreRoll->isChecked()); }
void frmSpeakBulletin::chkAndFinally_Click() { enableTextBox(txtAndFinally, chkAndFinally->isChecked()); }
void frmSpeakBulletin::chkPostRoll_Click() { enableTextBox(txtPostRoll, chkPostRoll->isChecked()); }

void frmSpeakBulletin::chkInterstitial_Click()
{
    const bool on = chkInterstitial->isChecked();
    enableTextBox(txtIntHDRef, on);
    cmdBrowseIntCart->setEnabled(on);
    cmdPlayIntCart->setEnabled(on && isValidCart(txtIntHDRef->text()));
}

void frmSpeakBulletin::txtDestHDRef_Change() { cmdPlayDestCart->setEnabled(isValidCart(txtDestHDRef->text())); }

void frmSpeakBulletin::txtIntHDRef_Change()
{
    cmdPlayIntCart->setEnabled(chkInterstitial->isChecked() && isValidCart(txtIntHDRef->text()));
}

void frmSpeakBulletin::playCart(const QString &cart)
{
    const services::BusyPointer busy;
    const auto players = AudioPlayer_FN::Players();
    audiostore::DuzoRazAudio *s = store();
    if (!players || !s || players->FindPlayerNumber(cart, 0) > 0)
        return;
    if (const auto item = s->GetHDItem(cart, audiostore::kLoadForReading))
        players->PlayHDItem(*item, 0, 0);
}

void frmSpeakBulletin::cmdPlayDestCart_Click() { playCart(txtDestHDRef->text()); }
void frmSpeakBulletin::cmdPlayIntCart_Click() { playCart(txtIntHDRef->text()); }

void frmSpeakBulletin::browseInto(QLineEdit *box)
{
    QString start = box->text();
    // The window may be closed while the person chooses.
    const QPointer<QLineEdit> alive(box);
    const QString cart = AudioManipulation_FN::BrowseForCart(start, 0);
    if (alive && !cart.isEmpty())
        box->setText(cart);
}

void frmSpeakBulletin::cmdBrowseDestCart_Click() { browseInto(txtDestHDRef); }
void frmSpeakBulletin::cmdBrowseIntCart_Click() { browseInto(txtIntHDRef); }

void frmSpeakBulletin::cmdNextEmptyCart_Click()
{
    const QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (!cart.isEmpty())
        txtDestHDRef->setText(cart);
}

void frmSpeakBulletin::cmdBrowseIntCart_RightClick()
{
    const QString cart = AudioManipulation_FN::GetNextFreePersonalCart();
    if (!cart.isEmpty())
        txtIntHDRef->setText(cart);
}

void frmSpeakBulletin::cmdCustomSpeech_Click() { m_speech->EditCustomSpeechFile(); }

bool frmSpeakBulletin::optionText(QCheckBox *check, QLineEdit *box, const QString &message, QString &text)
{
    text.clear();
    if (!check->isChecked())
        return true;
    text = box->text();
    if (!text.isEmpty())
        return true;
    services::msgBox(message, services::vbExclamation);
    return false;
}

void frmSpeakBulletin::cmdCreateSpeech_Click()
{
    qlGeneral::TraceScope trace("frmSpeakBulletin", "cmdCreateSpeech_Click");
    const QString destination = txtDestHDRef->text().trimmed();
    if (!isValidCart(destination)) {
        services::msgBox(QStringLiteral("You must enter a valid Cart Number"), services::vbExclamation);
        return;
    }
    // The cart is overwritten: only a cart the person may edit.
    if (!AudioManipulation_FN::CanEditCart(destination, true))
        return;
    QString preRoll, andFinally, postRoll;
    if (!optionText(chkPreRoll, txtPreroll,
                    QStringLiteral("You have not entered the text to start the bulletin with"), preRoll) ||
        !optionText(chkAndFinally, txtAndFinally,
                    QStringLiteral("You have not entered the text to prefix the final story with"), andFinally) ||
        !optionText(chkPostRoll, txtPostRoll,
                    QStringLiteral("You have not entered the text to finish the bulletin with"), postRoll))
        return;
    QString between;
    if (chkInterstitial->isChecked()) {
        between = txtIntHDRef->text();
        if (!isValidCart(between)) {
            services::msgBox(QStringLiteral("You have not selected the Cart to use in between stories"),
                             services::vbExclamation);
            return;
        }
    }
    QString voicesText;
    QList<int32_t> voices;
    for (int row = 0; row < listVoices->count(); ++row) {
        const QListWidgetItem *entry = listVoices->item(row);
        if (!entry->isSelected())
            continue;
        voicesText += QLatin1Char('|') + entry->text();
        voices << entry->data(Qt::UserRole).toInt();
    }
    if (voices.isEmpty()) {
        services::msgBox(QStringLiteral("You must select at least one voice to use for the Bulletin"),
                         services::vbExclamation);
        listVoices->setFocus();
        return;
    }
    voicesText += QLatin1Char('|');

    // Kept before the render, so they stay even when it fails.
    const QString key = SettingsKey();
    auto &registry = ql::registryUtility();
    registry.WriteString(kUser, key, kIntHDReference, between);
    registry.WriteString(kUser, key, kDestHDReference, destination);
    registry.WriteString(kUser, key, kVoices, voicesText);
    registry.WriteNumber(kUser, key, kVoiceRate, sldRate->value());
    registry.WriteString(kUser, key, kPreRoll, preRoll);
    registry.WriteString(kUser, key, kAndFinally, andFinally);
    registry.WriteString(kUser, key, kPostRoll, postRoll);

    cmdCreateSpeech->setEnabled(false);
    m_speech->SpeechRenderer()->setRate(sldRate->value());
    std::shared_ptr<audiofile::AudioFormat> format;
    const bool made = m_speech->RenderBulletinToFile(m_bulletin, voices, destination, preRoll, between, andFinally,
                                                     postRoll, format);
    if (made && services::msgBox(QStringLiteral("Would you like to hear the Bulletin?"),
                                 services::vbQuestion | services::vbYesNo) == services::vbYes) {
        const auto players = AudioPlayer_FN::Players();
        if (const auto item = store() ? store()->GetHDItem(destination, audiostore::kLoadForReading) : nullptr)
            if (players)
                players->PlayHDItem(*item, 0, 0);
    }
    cmdCreateSpeech->setEnabled(true);
}

bool frmSpeakBulletin::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == txtDestHDRef || watched == txtIntHDRef) && event->type() == QEvent::FocusIn) {
        ql::userInterfaceUtility().SelectAllText(static_cast<QWidget *>(watched));
    } else if ((watched == cmdBrowseDestCart || watched == cmdBrowseIntCart) &&
               event->type() == QEvent::MouseButtonPress &&
               static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        if (static_cast<QWidget *>(watched)->isEnabled()) {
            if (watched == cmdBrowseDestCart)
                cmdNextEmptyCart_Click();
            else
                cmdBrowseIntCart_RightClick();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace desk
