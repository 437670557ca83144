#pragma once
// The dialog that moves or copies one cart of the run's audio store to
// another cart number. It shows the source cart and the destination the
// person types or finds (each with its item display and waveform), checks
// the range, the person's rights and the players, asks for confirmation
// and then asks the store to move or copy. A caller sets it up through its
// public members, sets the source cart and runs it modally; afterwards Tag
// holds the destination (empty after Cancel) and the UpdateRequestForm
// has heard which carts changed.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QFrame;
class QPushButton;

namespace audiostore {
class DuzoRazAudio;
class IAudioCallback;
} // namespace audiostore

namespace controls {
class ColourRenderer;
class uHDItem;
class uHoverButton;
class uWaveform;
} // namespace controls

namespace AudioManipulation_FN {

class frmMoveCopyCart : public QDialog {
    Q_OBJECT
public:
    // The colours come from `renderer` (the main window's; a default one
    // when none is given).
    explicit frmMoveCopyCart(std::shared_ptr<controls::ColourRenderer> renderer = nullptr, QWidget *parent = nullptr);
    ~frmMoveCopyCart() override;

    // True selects Move, False Copy; reads the mode last set.
    bool MoveMode() const { return m_moveMode; }
    void setMoveMode(bool move);
    // The window told which carts changed (not owned; may be none).
    audiostore::IAudioCallback *UpdateRequestForm = nullptr;
    bool JumpToDestinationOnMove = false;
    bool DontAskForConfirmation = false;
    // The destination after a move or copy, empty after Cancel.
    QString Tag() const { return m_tag; }

    // The source cart, which fills the source side.
    QString SourceCartNumber() const;
    void setSourceCartNumber(const QString &cart);

    // Asked before a move with the source cart: True with a warning has the
    // person confirm the move after reading it. None answers False.
    using MoveConfirmation = std::function<bool(const QString &cart, QString &warning)>;
    void setMoveConfirmation(MoveConfirmation confirmation) { m_confirmMove = std::move(confirmation); }

    // The buttons' actions, as the keys and clicks run them.
    void FindNextEmptyCart();
    void FindNextPersonalCart();
    // OK: false when the dialog stays open.
    bool Confirm();
    void CancelDialog();
    void reject() override;

    // The controls.
    QLabel *lblSourceCartNumber = nullptr;
    QLineEdit *txtDestinationCartNumber = nullptr;
    controls::uHoverButton *optMove = nullptr;
    controls::uHoverButton *optCopy = nullptr;
    controls::uHoverButton *cmdFindNextEmptyCart = nullptr;
    controls::uHoverButton *cmdFindNextPersonal = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    controls::uHDItem *hdSource = nullptr;
    controls::uHDItem *hdDest = nullptr;
    controls::uWaveform *waveSource = nullptr;
    controls::uWaveform *waveDestination = nullptr;
    QFrame *picDestination = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void build();
    void applyColours();
    void load();
    void showSide(const QString &cart, controls::uHDItem *display, controls::uWaveform *wave, bool destination);
    void emptyWaveforms();
    void release();
    bool handleKey(QObject *watched, QKeyEvent *event);
    std::shared_ptr<audiostore::DuzoRazAudio> store() const;
    bool numericCarts() const;

    std::shared_ptr<controls::ColourRenderer> m_renderer;
    MoveConfirmation m_confirmMove;
    bool m_moveMode = false;
    QString m_tag;
};

} // namespace AudioManipulation_FN
