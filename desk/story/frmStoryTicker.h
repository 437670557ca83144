#pragma once
// The floating story ticker: while the main window is minimised, the latest
// stories scroll past in a thin strip that floats above every other window.
// The main window loads it, gives it the ticker's HTML, shows it and unloads
// it again when it leaves the minimised state. A story link restores the
// main window and opens the story; a click elsewhere opens a small menu; the
// strip can be dragged and snaps to the screen's edges. A logged-in user's
// last place of the strip is kept in the preference "StoryTicker.Position".

#include "TickerPlacement.h"

#include "forms/Form.h"
#include "interfaces/IfrmStoryTicker.h"

#include <QFrame>
#include <QString>

class QAction;
class QLabel;
class QMenu;

namespace controls {
class uHTMLScroller;
}

namespace desk {

class frmStoryTicker : public QFrame, public Form, public IfrmStoryTicker {
    Q_OBJECT
public:
    static const QString kPositionPreference;

    // Makes the strip and runs its loading (Form_Load).
    explicit frmStoryTicker(QWidget *parent = nullptr);

    void setStoryTickerHTML(const QString &html) override;

    // Places the strip at the top of the desktop's work area.
    void PositionFloatingTicker();
    // Positions inside the window, in twips; the logo and the label pass
    // theirs on shifted by their own place.
    void Form_MouseDown(double X, double Y);
    void Form_MouseMove(bool ButtonHeld, double X, double Y);
    void Form_MouseUp(double X, double Y);
    void StoryTicker_BeforeNavigate(const QString &URL, bool &Cancel);
    void mnuQLXWebsite_Click();
    void mnuShowMinimised_Click();
    void mnuRestoreOrvellaNews_Click();
    void mnuClose_Click();

    QFrame *fraLogo;
    QLabel *imgQLXLogo;
    QLabel *lblLatestStoriesDesc;
    controls::uHTMLScroller *StoryTicker;
    QMenu *mnuFile;
    // The menu's entries by name ("mnuClose" ...), null for none.
    QAction *MenuEntry(const QString &name) const;

protected:
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void Form_Resize();
    // The strip's place on the screen and size, in twips.
    tickerplacement::TwipsPoint placeInTwips() const;
    double toTwipsX(double pixels) const;
    double toTwipsY(double pixels) const;

    tickerplacement::TickerDrag m_drag;
};

} // namespace desk
