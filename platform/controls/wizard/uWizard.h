#pragma once
// A wizard of stacked pages: the control's own welcome page (numbered 0,
// with a headline, a text, a side picture and a box to skip it from then
// on), the host's numbered pages in the order added, and the control's own
// finish page (numbered 1000). Back and Next move to the adjacent page by
// default; the host's BeforePageChange may send the move elsewhere or keep
// the page, so Back follows the host's page rules rather than a history.
//
// Cancel only raises CancelClicked: the host decides whether and how it
// closes, and calls Close. The finish page's Finish closes with Cancelled
// False.
#include "WizardPage.h"

#include "config/RegistryUtility.h"

#include <QPixmap>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace controls {

class uWizard : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t kWelcomePage = 0;
    static constexpr int32_t kFinishPage = 1000;
    // Directions of a move.
    static constexpr int32_t kNext = 0;
    static constexpr int32_t kBack = 1;

    explicit uWizard(QWidget *parent = nullptr);
    ~uWizard() override;

    // --- The welcome and finish pages -----------------------------------
    QString WelcomeHeadline() const;
    void setWelcomeHeadline(const QString &text);
    QString WelcomeText() const;
    void setWelcomeText(const QString &text);
    QString FinishHeadline() const;
    void setFinishHeadline(const QString &text);
    QString FinishText() const;
    void setFinishText(const QString &text);
    // The banner beside the welcome and finish pages.
    void setSidePicture(const QPixmap &picture);
    // Where the welcome page's skip flag is kept: a key path whose last part
    // is the value's name, in the user scope unless the host names the
    // machine scope (a wizard that sets up the machine for everyone). Setting
    // either reads the flag.
    QString SkipIntroKey() const { return m_skipIntroKey; }
    void setSkipIntroKey(const QString &key);
    config::RegistryRoot SkipIntroScope() const { return m_skipIntroScope; }
    void setSkipIntroScope(config::RegistryRoot scope);
    // The stored flag; writing it stores it at once.
    bool SkipIntro() const;
    void setSkipIntro(bool skip);

    // The wizard's title, shown above the welcome page's headline.
    QString Title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // --- The buttons -------------------------------------------------------
    bool NextEnabled() const;
    void setNextEnabled(bool enabled);
    bool BackEnabled() const;
    void setBackEnabled(bool enabled);
    bool CancelEnabled() const;
    void setCancelEnabled(bool enabled);

    // --- Pages -------------------------------------------------------------
    void ClearPages();
    // Adds a page after the others and answers the wizard's own copy.
    WizardPage *AddPage(const WizardPage &page);
    // Shows the welcome page, or the first numbered page when the welcome
    // page is skipped.
    void Start();
    // The page of that number (0 the welcome, 1000 the finish page); null
    // for a number no page has. The name is not used.
    WizardPage *GetPage(int32_t number, const QString &name = {}) const;
    // Makes the page current and raises PageShown (reached by Next). The
    // flags are not used.
    void ShowPage(WizardPage *page, int32_t flags = 0);
    // Always a page, the welcome and finish pages included.
    WizardPage *CurrentPage() const { return m_current; }
    WizardPage *FinishPage() const { return m_finish.get(); }
    WizardPage *WelcomePage() const { return m_welcome.get(); }

    // What the buttons do.
    void Next();
    void Back();
    void Cancel();
    // Raises Closed; the host hides or unloads its window.
    void Close(bool cancelled);

signals:
    // Before a move: `newPage` is the adjacent page (null when there is
    // none); the handler may replace it or set `cancel` to stay.
    void BeforePageChange(controls::WizardPage *page, controls::WizardPage *&newPage, int direction, bool &cancel);
    void PageShown(controls::WizardPage *page, int direction);
    void CancelClicked();
    void Closed(bool cancelled);

private:
    std::vector<WizardPage *> order() const;
    WizardPage *adjacent(int direction) const;
    void move(int direction);
    void display(WizardPage *page, int direction);
    QWidget *buildEndPage(QLabel *&headline, QLabel *&text, QLabel *&picture, QCheckBox *skip);

    std::unique_ptr<WizardPage> m_welcome;
    std::unique_ptr<WizardPage> m_finish;
    std::vector<std::unique_ptr<WizardPage>> m_pages;
    WizardPage *m_current = nullptr;
    QString m_skipIntroKey;
    config::RegistryRoot m_skipIntroScope = config::RegistryRoot::CurrentUser;
    QString m_title;

    QStackedWidget *m_stack = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_pageTitle = nullptr;
    QLabel *m_pageDescription = nullptr;
    QLabel *m_welcomeHeadline = nullptr;
    QLabel *m_welcomeText = nullptr;
    QLabel *m_welcomePicture = nullptr;
    QLabel *m_finishHeadline = nullptr;
    QLabel *m_finishText = nullptr;
    QLabel *m_finishPicture = nullptr;
    QCheckBox *m_skip = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace controls
