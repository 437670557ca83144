// The effect dialog's window: its frames and fields, the frame shown for one
// effect, and OK and Cancel with their checks.
#include "frmVelourEditTransform.h"

#include "VelourEditFields.h"

#include "forms/ModalShow.h"
#include "graphics/ColourRenderer.h"
#include "graphics/GraphicsRenderServices.h"
#include "services/Interaction.h"
#include "vb/OleColour.h"
#include "widgets/windows/WindowPlacement.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace desk {

namespace {

// Builds one fixed-size modal dialog holding a frame for each audio effect and shows a single
// frame at a time. The constructor makes all the controls, taking most rows from a shared field
// table and registering boxes, sliders and frames by name. A caller fills the boxes, calls
// PrepareFrame to pick the frame and size the window, then calls showAndConfirm to run it. OK
// picks its checks by the frame that is showing, and the dialog result together with bCancelled
// tells the caller whether to take the values back.
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);

// The name becomes the frame's object name, and buildFieldRows compares it with the frame name in
// the field table. A name changed here must change there and in the lookups of buildFrames too.
struct FrameDesign {
    const char *name;
    int width, height; // twips
};

// Each frame's design colour only tells them apart while designing; the one
// shown always takes the colour of button faces.
constexpr FrameDesign kFrames[] = {
    {"fraNormalise", 3255, 735},  {"fraRMSNormalise", 3255, 495}, {"fraAmplify", 5175, 1455},
    {"fraMixPaste", 5115, 2415},  {"fraDeleteSilence", 6855, 1215}, {"fraTimeStretch", 6015, 1995},
    {"fraCompand", 3495, 1275},   {"fraVibrato", 5115, 1215},     {"fraPitch", 5115, 855},
    {"fraFlanger", 5655, 3735},   {"fraDelay", 5655, 1995},
};

constexpr int kBoxWidth = 555;
constexpr int kBoxHeight = 315;

// Counts bytes, not characters, so a unit with a non-ASCII sign reaches the wide column sooner. A
// unit of up to 3 bytes gets 360 twips, a longer one 1050.
int unitWidth(const char *unit)
{
    return QByteArray(unit).size() > 3 ? 1050 : 360;
}

} // namespace

// The order matters: the frames are children of tbsTransform and their rows attach to m_rules, so
// both must exist before buildFrames runs.
frmVelourEditTransform::frmVelourEditTransform(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmVelourEditTransform"));
    setWindowTitle(QStringLiteral("Audio Transformation"));
    QFont small = font();
    small.setPointSizeF(8.0);
    setFont(small);
    m_rules = new EffectFieldRules(this);

    tbsTransform = new QTabWidget(this);
    tbsTransform->setObjectName(QStringLiteral("tbsTransform"));
    // The single tab has an empty page and serves as a border with a caption. The effect frames
    // are not pages; they are laid over it as children of the tab control.
    tbsTransform->addTab(new QWidget, QStringLiteral("Transform Audio"));
    tbsTransform->move(px(120), px(120));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without auto-default, Cancel does not take over Enter when it has the focus, so Enter still
    // presses OK.
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmVelourEditTransform::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmVelourEditTransform::cmdCancel_Click);

    buildFrames();
    // The preset list starts with one default entry rather than empty.
    mStretchPresets.assign(1, StretchPreset{});
}

frmVelourEditTransform::~frmVelourEditTransform() = default;

// A twip is 1/1440 inch, so 120 twips come to 8 pixels at 96 dpi.
int frmVelourEditTransform::px(int twips) const
{
    return ql::twips(this, twips);
}

// The position is relative to the control's parent, as with setGeometry, so controls in a frame
// count from the frame's corner.
void frmVelourEditTransform::placeTwips(QWidget *control, int left, int top, int width, int height) const
{
    control->setGeometry(px(left), px(top), px(width), px(height));
}

// Works in three steps: create the frames, fetch the member pointers by name, then fill the
// frames. buildFieldRows compares its argument with those pointers to choose a row height, so they
// must be set first.
void frmVelourEditTransform::buildFrames()
{
    for (const FrameDesign &design : kFrames) {
        auto *frame = new QFrame(tbsTransform);
        frame->setObjectName(QString::fromLatin1(design.name));
        frame->setFrameShape(QFrame::NoFrame);
        // Lets the frame paint the Window colour that PrepareFrame puts in its palette; otherwise
        // the tab control behind would show through.
        frame->setAutoFillBackground(true);
        frame->resize(px(design.width), px(design.height));
        m_frames.insert(frame->objectName(), frame);
        // Keeps the size in twips, because the later layout sums are done in twips and not in the
        // rounded pixels of the widget.
        m_frameSizes.insert(frame, QSize(design.width, design.height));
    }
    // The lookup gives null for an unknown name, so these strings must match kFrames exactly.
    fraNormalise = frame(QStringLiteral("fraNormalise"));
    fraRMSNormalise = frame(QStringLiteral("fraRMSNormalise"));
    fraAmplify = frame(QStringLiteral("fraAmplify"));
    fraMixPaste = frame(QStringLiteral("fraMixPaste"));
    fraDeleteSilence = frame(QStringLiteral("fraDeleteSilence"));
    fraTimeStretch = frame(QStringLiteral("fraTimeStretch"));
    fraCompand = frame(QStringLiteral("fraCompand"));
    fraVibrato = frame(QStringLiteral("fraVibrato"));
    fraPitch = frame(QStringLiteral("fraPitch"));
    fraFlanger = frame(QStringLiteral("fraFlanger"));
    fraDelay = frame(QStringLiteral("fraDelay"));

    const QString description = QStringLiteral("Description");
    // The text is a placeholder; Amplify and MixPaste put the real explanation in before they show
    // their frames.
    lblAmplifyDescriptionDesc = new QLabel(description, fraAmplify);
    lblAmplifyDescriptionDesc->setObjectName(QStringLiteral("lblAmplifyDescriptionDesc"));
    placeTwips(lblAmplifyDescriptionDesc, 120, 600, 4935, 795);
    lblMixPasteDescriptionDesc = new QLabel(description, fraMixPaste);
    lblMixPasteDescriptionDesc->setObjectName(QStringLiteral("lblMixPasteDescriptionDesc"));
    placeTwips(lblMixPasteDescriptionDesc, 120, 1560, 4875, 795);

    chkNormaliseBias = new QCheckBox(QStringLiteral("Remove any DC-Bias"), fraNormalise);
    chkNormaliseBias->setObjectName(QStringLiteral("chkNormaliseBias"));

    buildFieldRows(fraNormalise, 60);
    // With the first row at 60 and 420 high, the box runs from 112 to 427, which ends just above
    // this check box at 435.
    placeTwips(chkNormaliseBias, 120, 435, 3015, 255);
    buildFieldRows(fraRMSNormalise, 60);
    buildFieldRows(fraAmplify, 60);
    buildFieldRows(fraMixPaste, 60);
    buildFieldRows(fraDeleteSilence, 0);
    buildFieldRows(fraCompand, 60);
    buildFieldRows(fraVibrato, 60);
    buildFieldRows(fraPitch, 0);
    buildFieldRows(fraFlanger, 60);
    buildFieldRows(fraDelay, 60);
    // These labels are made by buildFieldRows, so they can be looked up only after it has run for
    // this frame. Compand rewords them for compressing or expanding.
    lblCompandPercentDesc = fraCompand->findChild<QLabel *>(QStringLiteral("lblCompandPercentDesc"));
    lblCompandThresholdDesc = fraCompand->findChild<QLabel *>(QStringLiteral("lblCompandThresholdDesc"));
    buildTimeStretch();

    // The pitch slider's two ends.
    QSlider *pitch = slider(QStringLiteral("sldPitchRate"));
    auto *lower = new QLabel(QStringLiteral("Lower"), fraPitch);
    auto *higher = new QLabel(QStringLiteral("Higher"), fraPitch);
    higher->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // This rectangle is already in pixels, so the two labels use setGeometry directly instead of
    // placeTwips. They hang below the slider, each half its width; the pitch row is 480 high in a
    // frame of 855, which leaves room for their 240.
    const QRect sliderRect = pitch->geometry();
    lower->setGeometry(sliderRect.left(), sliderRect.bottom(), sliderRect.width() / 2, px(240));
    higher->setGeometry(sliderRect.center().x(), sliderRect.bottom(), sliderRect.width() / 2, px(240));
}

// The fields of a frame, one row each in the order of the field table: the
// label at the left, the slider (when there is one), the box and its unit.
void frmVelourEditTransform::buildFieldRows(QFrame *frame, int top)
{
    // Twips, like the other numbers in this method up to the calls of placeTwips.
    const QSize size = m_frameSizes.value(frame);
    std::vector<const EffectField *> fields;
    for (const EffectField &field : effectFields())
        if (frame->objectName() == QLatin1String(field.frame))
            fields.push_back(&field);
    const bool describedBelow = frame == fraAmplify || frame == fraMixPaste;
    const bool withCheckBelow = frame == fraNormalise;
    // Frames with something below their rows use a fixed height; the others share out the space
    // under top evenly. Three rows in the delay frame, 1995 high from 60 down, would get (1995 -
    // 60) / 3 = 645 each. The division needs at least one table field for such a frame.
    const int rowHeight = frame == fraPitch ? 480
                          : describedBelow || withCheckBelow
                              ? 420
                              : (size.height() - top) / int(fields.size());
    int row = top;
    for (const EffectField *field : fields) {
        // Drops the three-letter prefix, so the box txtCompandPercent gets the label
        // lblCompandPercentDesc. Other code finds the labels by this pattern.
        const QString name = QString::fromLatin1(field->box).mid(3);
        // The row is laid out from the right edge inwards. In the pitch frame, 5115 wide with a
        // short unit, the unit starts at 5115 - 120 - 360 = 4635 and the box at 4635 - 60 - 555 =
        // 4020.
        const int unitLeft = size.width() - 120 - unitWidth(field->unit);
        const int boxLeft = unitLeft - 60 - kBoxWidth;
        // Centres the box in its row: a row of 420 leaves 105 over, so the box starts 52 below the
        // row's top.
        const int boxTop = row + (rowHeight - kBoxHeight) / 2;

        auto *label = new QLabel(QString::fromUtf8(field->label), frame);
        label->setObjectName(QStringLiteral("lbl") + name + QStringLiteral("Desc"));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

        auto *box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(field->box));
        placeTwips(box, boxLeft, boxTop, kBoxWidth, kBoxHeight);
        auto *unit = new QLabel(QString::fromUtf8(field->unit), frame);
        placeTwips(unit, unitLeft, boxTop, unitWidth(field->unit), kBoxHeight);

        QSlider *sld = nullptr;
        // A field without a slider has a null name here. Its label then stretches to 60 short of
        // the box, and the rules are attached with a null slider.
        if (field->slider) {
            sld = new QSlider(Qt::Horizontal, frame);
            sld->setObjectName(QString::fromLatin1(field->slider));
            placeTwips(label, 120, row, 1635, rowHeight);
            placeTwips(sld, 1815, row, boxLeft - 60 - 1815, rowHeight);
            m_sliders.insert(sld->objectName(), sld);
        } else {
            placeTwips(label, 120, row, boxLeft - 180, rowHeight);
        }
        // The object name is the key by which box() finds this field, so box names must be unique
        // across all the frames, not just within one.
        m_boxes.insert(box->objectName(), box);
        m_rules->attach(box, sld, *field);
        row += rowHeight;
    }
}

// Only the new-length field comes from the field table; the rest is placed by hand, with the
// length settings at the left and the presets at the right.
void frmVelourEditTransform::buildTimeStretch()
{
    QFrame *f = fraTimeStretch;
    lblStretchCurrentLengthDesc = new QLabel(QStringLiteral("Current length of the audio:"), f);
    placeTwips(lblStretchCurrentLengthDesc, 120, 60, 2475, 315);
    lblStretchCurrentLength = new QLabel(f);
    lblStretchCurrentLength->setObjectName(QStringLiteral("lblStretchCurrentLength"));
    placeTwips(lblStretchCurrentLength, 2610, 60, 1035, 315);

    // Places the row by the general scheme first; the label and box are then moved to line up with
    // the current length above them.
    buildFieldRows(f, 0);
    QLineEdit *newLength = box(QStringLiteral("txtStretchNewLength"));
    auto *newLengthDesc = f->findChild<QLabel *>(QStringLiteral("lblStretchNewLengthDesc"));
    placeTwips(newLengthDesc, 120, 405, 2475, 315);
    placeTwips(newLength, 2610, 405, 1035, 315);
    // Unit labels are the ones without an object name, so an unnamed label with no text is a unit
    // that has nothing to show. The caption of the current length is unnamed too but has text, and
    // so stays.
    for (QLabel *unit : f->findChildren<QLabel *>())
        if (unit->objectName().isEmpty() && unit->text().isEmpty() && unit != lblStretchCurrentLength)
            unit->hide();
    // textChanged also fires when the program sets the text, so filling the box in Stretch runs
    // this handler just as typing does. The check box below shares the handler, since both
    // settings bear on the caution.
    connect(newLength, &QLineEdit::textChanged, this, &frmVelourEditTransform::chkTimeStretchPreservePitch_Click);

    chkTimeStretchPreservePitch = new QCheckBox(QStringLiteral("Preserve the Pitch of the audio"), f);
    chkTimeStretchPreservePitch->setObjectName(QStringLiteral("chkTimeStretchPreservePitch"));
    placeTwips(chkTimeStretchPreservePitch, 120, 780, 3525, 285);
    connect(chkTimeStretchPreservePitch, &QCheckBox::stateChanged, this,
            &frmVelourEditTransform::chkTimeStretchPreservePitch_Click);

    lblTimeStretchNoteDesc = new QLabel(QStringLiteral("Note:"), f);
    placeTwips(lblTimeStretchNoteDesc, 120, 1125, 480, 255);
    lblTimeStretchCaution = new QLabel(
        QStringLiteral("Changing the length of a piece of audio by more than 5% while preserving the pitch can "
                       "produce odd results!"),
        f);
    lblTimeStretchCaution->setObjectName(QStringLiteral("lblTimeStretchCaution"));
    lblTimeStretchCaution->setWordWrap(true);
    lblTimeStretchCaution->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    placeTwips(lblTimeStretchCaution, 600, 1125, 3195, 855);
    setCautionColour(ql::oleColourToQColor(static_cast<int32_t>(0x80000012)));

    lblTimeStretchPresets = new QLabel(QStringLiteral("Presets:"), f);
    placeTwips(lblTimeStretchPresets, 3960, 60, 1455, 255);
    listStretchPresets = new QListWidget(f);
    listStretchPresets->setObjectName(QStringLiteral("listStretchPresets"));
    listStretchPresets->setSortingEnabled(false); // sorted by hand, without regard to case
    placeTwips(listStretchPresets, 3960, 345, 1455, 1560);
    // This signal follows the selection however it changes, by mouse, by keyboard or by clearing,
    // so the handler must cope with nothing being selected.
    connect(listStretchPresets, &QListWidget::itemSelectionChanged, this,
            &frmVelourEditTransform::listStretchPresets_Click);

    cmdStretchAddPreset = new QToolButton(f);
    cmdStretchAddPreset->setObjectName(QStringLiteral("cmdStretchAddPreset"));
    cmdStretchAddPreset->setToolTip(QStringLiteral("Save the current settings as a Preset"));
    cmdStretchAddPreset->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    placeTwips(cmdStretchAddPreset, 5490, 345, 405, 405);
    cmdStretchDeletePreset = new QToolButton(f);
    cmdStretchDeletePreset->setObjectName(QStringLiteral("cmdStretchDeletePreset"));
    cmdStretchDeletePreset->setToolTip(QStringLiteral("Delete the highlit Preset"));
    cmdStretchDeletePreset->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    // A new list has no selection, so there is nothing to delete yet.
    cmdStretchDeletePreset->setEnabled(false);
    placeTwips(cmdStretchDeletePreset, 5490, 825, 405, 405);
    connect(cmdStretchAddPreset, &QToolButton::clicked, this, &frmVelourEditTransform::cmdStretchAddPreset_Click);
    connect(cmdStretchDeletePreset, &QToolButton::clicked, this,
            &frmVelourEditTransform::cmdStretchDeletePreset_Click);
}

// The name must be one that buildFieldRows registered: box() returns null for any other, and the
// result is used unchecked.
void frmVelourEditTransform::setWhole(const QString &boxName, int32_t value)
{
    box(boxName)->setText(wholeText(value));
}

int32_t frmVelourEditTransform::whole(const QString &boxName) const
{
    return wholeValue(box(boxName)->text());
}

// Colours the dialog and the tab control but not the frames; the shown frame has its own Window
// colour, which wins over the one inherited from the tab control.
void frmVelourEditTransform::setBackground(const QColor &colour)
{
    for (QWidget *widget : {static_cast<QWidget *>(this), static_cast<QWidget *>(tbsTransform)}) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, colour);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

// Needed as an overload of its own: a plain integer would otherwise convert silently to QColor as
// an RGB value, and OLE system colours would come out wrong.
void frmVelourEditTransform::setBackground(int32_t oleColour)
{
    setBackground(ql::oleColourToQColor(oleColour));
}

// Must run before showAndConfirm, as it settles the window size used for centring and the visible
// frame that OK goes by. A null frame resets the flag and leaves the window as it was.
void frmVelourEditTransform::PrepareFrame(QFrame *frame, const QString &tabCaption, int32_t BackColour)
{
    bCancelled = false;
    if (!frame)
        return;
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, ql::oleColourToQColor(kButtonFace));
    frame->setPalette(palette);
    setBackground(BackColour);
    tbsTransform->setTabText(0, tabCaption);
    // Leaves exactly one frame showing. cmdOK_Click relies on this to choose its checks.
    for (QFrame *other : frames())
        other->setVisible(other == frame);

    const QSize size = m_frameSizes.value(frame);
    constexpr int frameLeft = 120, frameTop = 420, tabLeft = 120, tabTop = 120;
    frame->move(px(frameLeft), px(frameTop));
    // Puts the frame above the tab control's own empty page, which would otherwise cover it.
    frame->raise();
    // The sizes grow outwards from the frame. For the pitch frame, 5115 by 855, the tab control is
    // 5325 by 1365, the client width 5565 and the button top 1575; Cancel lands at 4230, OK at
    // 2895, and the window is 2040 high.
    const int tabWidth = frameLeft + size.width() + 90;
    const int tabHeight = frameTop + size.height() + 90;
    placeTwips(tbsTransform, tabLeft, tabTop, tabWidth, tabHeight);
    const int clientWidth = tabLeft + tabWidth + 120;
    constexpr int buttonWidth = 1215, buttonHeight = 375;
    const int buttonTop = tabTop + tabHeight + 90;
    const int cancelLeft = clientWidth - 120 - buttonWidth;
    placeTwips(cmdCancel, cancelLeft, buttonTop, buttonWidth, buttonHeight);
    placeTwips(cmdOK, cancelLeft - 120 - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    setFixedSize(px(clientWidth), px(buttonTop + buttonHeight + 90));
}

namespace {

void warn(const QString &text)
{
    services::msgBox(text, services::vbExclamation | services::vbOKOnly, services::applicationTitle());
}

} // namespace

// A failed check warns and returns with the dialog still open, so the user can correct the entry.
// Frames without a branch here are accepted as they stand.
void frmVelourEditTransform::cmdOK_Click()
{
    // Asks isHidden rather than isVisible, because a frame counts as not visible whenever its
    // window is off the screen, even if it is the chosen one.
    const auto visible = [](const QFrame *frame) { return !frame->isHidden(); };
    if (visible(fraNormalise) || visible(fraRMSNormalise)) {
        const QString name = visible(fraNormalise) ? QStringLiteral("txtNormaliseLevel")
                                                   : QStringLiteral("txtRMSNormaliseLevel");
        const double level = numericValue(box(name)->text());
        // 0 is refused and 100 accepted.
        if (!(level > 0 && level <= 100)) {
            warn(QStringLiteral("You must enter a number from 1 to 100"));
            return;
        }
    } else if (visible(fraMixPaste)) {
        struct Check {
            const char *box, *slider, *what;
        };
        // The checks run in this order and stop at the first failure, so one warning appears at a
        // time.
        for (const Check &check : {Check{"txtMixPasteOriginal", "sldMixPasteOriginal", "the original audio"},
                                   Check{"txtMixPasteNewAudio", "sldMixPasteNewAudio", "the new audio"}}) {
            const QSlider *sld = slider(QString::fromLatin1(check.slider));
            const double level = numericValue(box(QString::fromLatin1(check.box))->text());
            // The slider's range is the limit, both ends included, and the message quotes the same
            // range, so changing the slider changes both.
            if (level < sld->minimum() || level > sld->maximum()) {
                warn(QStringLiteral("You must enter a number for %1 from %2 to %3")
                         .arg(QString::fromLatin1(check.what), wholeText(sld->minimum()), wholeText(sld->maximum())));
                return;
            }
        }
    } else if (visible(fraTimeStretch)) {
        const double length = numericValue(box(QStringLiteral("txtStretchNewLength"))->text());
        if (!(length > 0)) {
            warn(QStringLiteral("You must enter a new length for the audio"));
            return;
        }
        // The current length is read back from its label, so the limit follows the figure the user
        // sees. With 10 shown, 40 passes and 40.5 is refused.
        if (length > 4 * numericValue(lblStretchCurrentLength->text())) {
            warn(QStringLiteral("You cannot stretch the audio to more than 4 times its original length"));
            return;
        }
    }
    bCancelled = false;
    accept();
}

void frmVelourEditTransform::cmdCancel_Click()
{
    reject();
}

// Escape, Cancel and the close box all end here.
void frmVelourEditTransform::reject()
{
    // Set before the base call, which ends the modal run, so the flag is in place when
    // showAndConfirm reads it.
    bCancelled = true;
    QDialog::reject();
}

// Takes the background colour afresh from the renderer; without a renderer the present colour
// stays.
void frmVelourEditTransform::Form_LostFocus()
{
    controls::GraphicsRenderServices services;
    const auto renderer = services.CreateRenderer();
    if (renderer)
        setBackground(renderer->BackgroundColour());
}

void frmVelourEditTransform::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes both on gaining and on losing activation, so isActiveWindow picks out the
    // loss. Recolouring raises palette events that arrive here too, and the type test keeps them
    // from calling back in.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        Form_LostFocus();
}

// Centring uses the window's present size, so PrepareFrame has to come first. Without a parent
// there is nothing to centre over and the placement is left alone.
bool frmVelourEditTransform::showAndConfirm()
{
    if (parentWidget())
        ql::centreWindow(this, true);
    const int result = ShowModal(*this);
    return result == QDialog::Accepted && !bCancelled;
}

} // namespace desk
