#pragma once
// The cart browser window, "Audio Browser": one for the whole run, made and
// loaded hidden at start-up and hidden, not unloaded, between uses. It hosts
// the cart browser control and carries out its requests. While a caller
// waits for a choice (shown modally, or with Choosing set, as
// AudioManipulation_FN::BrowseForCart does) a double click or Enter on a
// cart chooses it: the window hides with Cancelled False. Otherwise they
// open the cart in the audio editor as F2 does, and the window stays.
// Escape and the close box hide it with Cancelled True. A right click offers
// the main window's cart menu for the cart under the pointer. Callers preset
// HDReference, show it and read Cancelled and HDReference afterwards.
//
// The window's size follows the browser's display mode: fixed at 10950 by
// 9000 twips for the list with details (1), 5610 to 90000 wide and 7060 high
// for the list (2), and 5610 by 2000 up to 90000 by 90000 for the report
// layout (3).

#include "forms/Form.h"
#include "interfaces/IfrmAudioBrowser.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace audiostore {
class HDItemList;
}
namespace controls {
class uAudioBrowser;
}

namespace desk {

class frmAudioBrowser : public QDialog, public Form, public IfrmAudioBrowser {
    Q_OBJECT
public:
    // The application and section the browser keeps its settings under.
    static const QString kSettingsApplication;
    static const QString kSettingsSection;

    explicit frmAudioBrowser(QWidget *owner = nullptr);
    ~frmAudioBrowser() override;

    // The caption: the description, or "Audio Browser" when it is empty.
    QString Description() const { return m_description; }
    void setDescription(const QString &text);

    // IfrmAudioBrowser
    void Show() override;
    void ShowModal() override;
    bool Visible() const override { return isVisible(); }
    bool Cancelled() const override { return m_cancelled; }
    void setCancelled(bool cancelled) { m_cancelled = cancelled; }
    QString HDReference() const override;
    void setHDReference(const QString &cart) override;
    int DisplayMode() const override;
    void setDisplayMode(int mode) override;
    void setCurrentUser(const std::shared_ptr<directory::DirectoryUser> &user) override;
    void setChoosing(bool choosing) override;

    controls::uAudioBrowser *ctlBrowser;

    // Where the window's speech goes: the main window's Speak and
    // StopSpeaking unless replaced (tests). Gives back the one replaced.
    struct Speech {
        std::function<void(const QString &text)> speak;
        std::function<void()> stop;
    };
    static Speech setSpeech(Speech speech);

    // The browser control's requests, as the window carries them out.
    void ctlBrowser_ItemsToPad(const std::shared_ptr<audiostore::HDItemList> &items);
    void ctlBrowser_DisplayModeChanged(int mode);
    void ctlBrowser_EditCart(const QString &cart);
    void ctlBrowser_ImportCD(const QString &cart);
    void ctlBrowser_ImportFiles(const QString &cart);
    void ctlBrowser_CartSelected(const QString &cart);
    void ctlBrowser_CartChosen(const QString &cart);
    void ctlBrowser_PlayCart(const QString &cart);
    void ctlBrowser_Command(const QString &key, bool &Handled);
    void ctlBrowser_CartMouseUp(int Button, int Shift, int X, int Y);

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool deleteOnUnload() const override { return true; }
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void reject() override;

private:
    // Hides the window as a cancel (Escape, the close box).
    void cancelAndHide();
    void Form_Activate();

    // Enter and a double click choose rather than open.
    bool choosing() const { return m_choosing; }
    void showHint();

    QString m_description;
    bool m_cancelled = false;
    bool m_choosing = false;
};

} // namespace desk
