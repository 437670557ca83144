#include "frmSpeechPreview.h"

#include "SpokenVoices.h"
#include "cNewsSpeech.h"

#include "interfaces/WindowKinds.h"

#include "files/TempFiles.h"
#include "trace/Trace.h"

#include "playout/uVelourPlayer4.h"
#include "services/Interaction.h"
#include "speech/SpeechRenderer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace desk {

frmSpeechPreview::frmSpeechPreview(QWidget *owner)
    : QDialog(owner)
    , Form(static_cast<QWidget &>(*this))
{
    setObjectName(QString::fromLatin1(WindowKinds::frmSpeechPreview));
    setWindowTitle(QStringLiteral("Speech Preview"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(520, 380);

    fraText = new QGroupBox(QStringLiteral("Text to Preview:"), this);
    txtPreview = new QPlainTextEdit(fraText);
    txtPreview->setObjectName(QStringLiteral("txtPreview"));
    auto *textLayout = new QVBoxLayout(fraText);
    textLayout->addWidget(txtPreview);

    fraVoiceOptions = new QGroupBox(QStringLiteral("Voice"), this);
    lblVoiceDesc = new QLabel(QStringLiteral("Voice:"), fraVoiceOptions);
    comboVoice = new QComboBox(fraVoiceOptions);
    comboVoice->setObjectName(QStringLiteral("comboVoice"));
    lblVoiceDesc->setBuddy(comboVoice);
    lblRate = new QLabel(QStringLiteral("Rate:"), fraVoiceOptions);
    sldRate = new QSlider(Qt::Horizontal, fraVoiceOptions);
    sldRate->setObjectName(QStringLiteral("sldRate"));
    sldRate->setRange(-10, 10);
    sldRate->setSingleStep(1);
    sldRate->setPageStep(5);
    sldRate->setTickInterval(1);
    sldRate->setTickPosition(QSlider::TicksBelow);
    sldRate->setValue(0);
    lblRate->setBuddy(sldRate);
    auto *voiceLayout = new QGridLayout(fraVoiceOptions);
    voiceLayout->addWidget(lblVoiceDesc, 0, 0);
    voiceLayout->addWidget(comboVoice, 0, 1);
    voiceLayout->addWidget(lblRate, 1, 0);
    voiceLayout->addWidget(sldRate, 1, 1);
    voiceLayout->setColumnStretch(1, 1);

    cmdPreview = new QPushButton(QStringLiteral("Preview"), this);
    cmdPreview->setObjectName(QStringLiteral("cmdPreview"));
    cmdStop = new QPushButton(QStringLiteral("Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdCustomSpeech = new QPushButton(QStringLiteral("Edit Speech Corrections"), this);
    cmdCustomSpeech->setObjectName(QStringLiteral("cmdCustomSpeech"));
    for (QPushButton *button : {cmdPreview, cmdStop, cmdCustomSpeech})
        button->setAutoDefault(false);
    // Preview and Stop share one place; one of them shows at a time.
    auto *playPlace = new QWidget(this);
    auto *playStack = new QStackedLayout(playPlace);
    playStack->setStackingMode(QStackedLayout::StackAll);
    playStack->addWidget(cmdStop);
    playStack->addWidget(cmdPreview);
    cmdStop->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdCustomSpeech);
    buttons->addStretch(1);
    buttons->addWidget(playPlace);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraText, 1);
    layout->addWidget(fraVoiceOptions);
    layout->addLayout(buttons);

    vlPlayer = new playout::uVelourPlayer4(this);

    Form_Load();

    connect(cmdPreview, &QPushButton::clicked, this, &frmSpeechPreview::cmdPreview_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmSpeechPreview::cmdStop_Click);
    connect(cmdCustomSpeech, &QPushButton::clicked, this, &frmSpeechPreview::cmdCustomSpeech_Click);
    connect(comboVoice, &QComboBox::activated, this, &frmSpeechPreview::comboVoice_Click);
    // Only the person's moves set the rate: until then the renderer keeps
    // its own.
    connect(sldRate, &QSlider::valueChanged, this, &frmSpeechPreview::sldRate_Change);
    connect(vlPlayer, &playout::uVelourPlayer4::PlayEnded, this, &frmSpeechPreview::vlPlayer_PlayEnded);
}

frmSpeechPreview::~frmSpeechPreview() = default;

void frmSpeechPreview::Form_Load()
{
    qlGeneral::TraceScope trace("frmSpeechPreview", "Form_Load");
    m_speech = std::make_unique<cNewsSpeech>();
    speech::SpeechRenderer *renderer = m_speech->SpeechRenderer();
    comboVoice->clear();
    for (const SpokenVoice &voice : VoicesByName(*renderer))
        comboVoice->addItem(voice.name, voice.number);
    if (comboVoice->count() > 0) {
        comboVoice->setCurrentIndex(0);
        comboVoice_Click();
    }
    // In a folder of its own (0700): each render writes the file anew, and a
    // new file in the shared temporary folder would be readable by others.
    m_previewFolder = qlGeneral::GetTempFolder();
    if (!m_previewFolder.isEmpty())
        m_previewFile = QDir(m_previewFolder).filePath(QStringLiteral("preview.wav"));
}

void frmSpeechPreview::setPreviewText(const QString &text)
{
    txtPreview->setPlainText(text);
}

void frmSpeechPreview::comboVoice_Click()
{
    if (comboVoice->currentIndex() >= 0)
        m_speech->SpeechRenderer()->SelectVoiceByName(comboVoice->currentText());
}

void frmSpeechPreview::sldRate_Change()
{
    m_speech->SpeechRenderer()->setRate(sldRate->value());
}

void frmSpeechPreview::cmdPreview_Click()
{
    cmdPreview->setEnabled(false);
    {
        const services::BusyPointer busy;
        if (m_speech->RenderSpeech(txtPreview->toPlainText(), m_previewFile)) {
            if (vlPlayer->OpenFile(m_previewFile) == 0)
                vlPlayer->Play();
            cmdStop->show();
            cmdStop->raise();
            cmdPreview->hide();
        }
    }
    cmdPreview->setEnabled(true);
}

void frmSpeechPreview::cmdStop_Click()
{
    cmdPreview->show();
    cmdPreview->raise();
    cmdStop->hide();
    vlPlayer->Stop();
}

void frmSpeechPreview::vlPlayer_PlayEnded()
{
    cmdStop_Click();
}

void frmSpeechPreview::cmdCustomSpeech_Click()
{
    m_speech->EditCustomSpeechFile();
}

void frmSpeechPreview::Form_Unload(bool &Cancel)
{
    Q_UNUSED(Cancel);
    // The player lets go of the file before it is deleted.
    vlPlayer->Stop();
    vlPlayer->CloseFile();
    if (!m_previewFile.isEmpty() && QFile::exists(m_previewFile))
        QFile::remove(m_previewFile);
    if (!m_previewFolder.isEmpty())
        QDir().rmdir(m_previewFolder);
    m_speech.reset();
}

} // namespace desk
