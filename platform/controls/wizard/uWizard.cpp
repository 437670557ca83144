/*
 * Builds a wizard out of a heading band, a stack of page frames and a button row, and steps
 * through them in a fixed order: welcome page, added pages, finish page. The button clicks reach
 * `move`, which works out the neighbour, lets the host's BeforePageChange handler alter or stop
 * the step, then calls `display` and raises PageShown. `m_current` is the shared state that ties
 * these together, and `display` alone changes it. The skip flag is kept in the registry once a key
 * is set, and `Start` reads it to choose the opening page.
 */
#include "uWizard.h"

#include "config/RegistryUtility.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace controls {

namespace {

// The key and the value's name of a skip-flag path.
std::pair<QString, QString> splitKey(const QString &path)
{
    // Splits at the last backslash: `Software\App\Skip` gives the key `Software\App` and the value
    // name `Skip`. Without a backslash the key is empty and the whole path is the value name.
    const int slash = path.lastIndexOf(QLatin1Char('\\'));
    if (slash < 0)
        return {QString(), path};
    return {path.left(slash), path.mid(slash + 1)};
}

QFrame *line(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

} // namespace

// The order matters: `buildEndPage` parents its pages to `m_stack`, so the stack comes first, and
// the closing `display` touches the header, labels and buttons, so it comes last.
uWizard::uWizard(QWidget *parent)
    : QWidget(parent)
    , m_welcome(std::make_unique<WizardPage>())
    , m_finish(std::make_unique<WizardPage>())
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The heading band of the numbered pages.
    m_header = new QWidget(this);
    // Without the fill, the band's own Window colour would not be painted.
    m_header->setAutoFillBackground(true);
    QPalette band = m_header->palette();
    band.setColor(QPalette::Window, band.color(QPalette::Base));
    m_header->setPalette(band);
    auto *heading = new QVBoxLayout(m_header);
    heading->setContentsMargins(16, 10, 16, 10);
    m_pageTitle = new QLabel(m_header);
    QFont bold = m_pageTitle->font();
    bold.setBold(true);
    m_pageTitle->setFont(bold);
    m_pageDescription = new QLabel(m_header);
    m_pageDescription->setWordWrap(true);
    m_pageDescription->setIndent(16);
    heading->addWidget(m_pageTitle);
    heading->addWidget(m_pageDescription);
    outer->addWidget(m_header);
    outer->addWidget(line(this));

    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);

    m_skip = new QCheckBox(tr("&Skip this page in future"));
    m_welcome->Container = buildEndPage(m_welcomeHeadline, m_welcomeText, m_welcomePicture, m_skip);
    m_welcome->PageNumber = kWelcomePage;
    m_finish->Container = buildEndPage(m_finishHeadline, m_finishText, m_finishPicture, nullptr);
    m_finish->PageNumber = kFinishPage;
    m_stack->addWidget(m_welcome->Container);
    m_stack->addWidget(m_finish->Container);
    // A click on the box stores the flag at once through `setSkipIntro`; code that sets the box
    // itself has to block this signal.
    connect(m_skip, &QCheckBox::toggled, this, &uWizard::setSkipIntro);

    outer->addWidget(line(this));
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 8, 10, 8);
    buttons->addStretch(1);
    m_back = new QPushButton(tr("< &Back"), this);
    m_next = new QPushButton(tr("&Next >"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_back->setObjectName(QStringLiteral("cmdBack"));
    m_next->setObjectName(QStringLiteral("cmdNext"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_next->setDefault(true);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addSpacing(10);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    connect(m_back, &QPushButton::clicked, this, &uWizard::Back);
    connect(m_next, &QPushButton::clicked, this, &uWizard::Next);
    connect(m_cancel, &QPushButton::clicked, this, &uWizard::Cancel);

    // PageShown is not raised here, since no host can be connected yet; `Start` raises it.
    display(m_welcome.get(), kNext);
}

uWizard::~uWizard() = default;

// The three references are members of the wizard, filled here so that the text and picture setters
// can reach the labels. `skip` is null for the finish page, which has no box.
QWidget *uWizard::buildEndPage(QLabel *&headline, QLabel *&text, QLabel *&picture, QCheckBox *skip)
{
    auto *page = new QWidget(m_stack);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    picture = new QLabel(page);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setMinimumWidth(160);
    picture->setAutoFillBackground(true);
    QPalette banner = picture->palette();
    banner.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x79));
    picture->setPalette(banner);
    row->addWidget(picture);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 20, 20, 12);
    headline = new QLabel(page);
    QFont big = headline->font();
    big.setBold(true);
    // Scales the default font, so 10 points become 16.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    headline->setFont(big);
    headline->setWordWrap(true);
    text = new QLabel(page);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    body->addWidget(headline);
    body->addSpacing(14);
    body->addWidget(text, 1);
    if (skip) {
        skip->setParent(page);
        body->addWidget(skip);
    }
    row->addLayout(body, 1);
    return page;
}

QString uWizard::WelcomeHeadline() const
{
    return m_welcomeHeadline->text();
}
void uWizard::setWelcomeHeadline(const QString &text)
{
    m_welcomeHeadline->setText(text);
}
QString uWizard::WelcomeText() const
{
    return m_welcomeText->text();
}
void uWizard::setWelcomeText(const QString &text)
{
    m_welcomeText->setText(text);
}
QString uWizard::FinishHeadline() const
{
    return m_finishHeadline->text();
}
void uWizard::setFinishHeadline(const QString &text)
{
    m_finishHeadline->setText(text);
}
QString uWizard::FinishText() const
{
    return m_finishText->text();
}
void uWizard::setFinishText(const QString &text)
{
    m_finishText->setText(text);
}

void uWizard::setSidePicture(const QPixmap &picture)
{
    m_welcomePicture->setPixmap(picture);
    m_finishPicture->setPixmap(picture);
}

void uWizard::setSkipIntroKey(const QString &key)
{
    m_skipIntroKey = key;
    // Unblocked, ticking the box to match the stored flag would run `setSkipIntro` and write back
    // what was just read.
    const QSignalBlocker quiet(m_skip);
    m_skip->setChecked(SkipIntro());
}

// The flag is read again from the new scope; a value stored under the old one is not carried over.
// With no key set yet, the box ends up unticked.
void uWizard::setSkipIntroScope(config::RegistryRoot scope)
{
    m_skipIntroScope = scope;
    const QSignalBlocker quiet(m_skip);
    m_skip->setChecked(SkipIntro());
}

// Reads the registry at each call rather than the box, and takes a nonzero number as true. Without
// a key it is false, even when the box is ticked.
bool uWizard::SkipIntro() const
{
    if (m_skipIntroKey.isEmpty())
        return false;
    const auto [key, value] = splitKey(m_skipIntroKey);
    return config::RegistryUtility().ReadNumber(m_skipIntroScope, key, value, 0) != 0;
}

void uWizard::setSkipIntro(bool skip)
{
    {
        // The box's signal leads back to this method, so it is blocked to keep one change from
        // storing the flag twice.
        const QSignalBlocker quiet(m_skip);
        m_skip->setChecked(skip);
    }
    if (m_skipIntroKey.isEmpty())
        return;
    const auto [key, value] = splitKey(m_skipIntroKey);
    config::RegistryUtility().WriteNumber(m_skipIntroScope, key, value, skip ? 1 : 0);
}

bool uWizard::NextEnabled() const
{
    return m_next->isEnabled();
}
// Lasts only until the next page is displayed, which enables Next again.
void uWizard::setNextEnabled(bool enabled)
{
    m_next->setEnabled(enabled);
}
bool uWizard::BackEnabled() const
{
    return m_back->isEnabled();
}
void uWizard::setBackEnabled(bool enabled)
{
    m_back->setEnabled(enabled);
}
bool uWizard::CancelEnabled() const
{
    return m_cancel->isEnabled();
}
// Unlike Next and Back, this state survives a page change.
void uWizard::setCancelEnabled(bool enabled)
{
    m_cancel->setEnabled(enabled);
}

// Pointers handed out by `AddPage` are invalid afterwards. The frames are taken out of the stack
// and hidden, not deleted.
void uWizard::ClearPages()
{
    for (const auto &page : m_pages)
        if (page->Container) {
            m_stack->removeWidget(page->Container);
            page->Container->hide();
        }
    m_pages.clear();
    // `m_current` may point at a page just freed, so the welcome page has to become current before
    // anything reads it. PageShown is not raised.
    display(m_welcome.get(), kNext);
}

// Pages are held by pointer, so the answered address stays valid as more are added, until
// `ClearPages`. Position follows the order of adding; PageNumber is neither sorted nor checked for
// duplicates.
WizardPage *uWizard::AddPage(const WizardPage &page)
{
    m_pages.push_back(std::make_unique<WizardPage>(page));
    if (page.Container)
        m_stack->addWidget(page.Container);
    return m_pages.back().get();
}

void uWizard::Start()
{
    // With the flag set but no pages added, the welcome page is still shown.
    WizardPage *first = (SkipIntro() && !m_pages.empty()) ? m_pages.front().get() : m_welcome.get();
    display(first, kNext);
    emit PageShown(first, kNext);
}

// Searches in display order, so the first of several pages with the same number wins, and a host
// page numbered 0 is hidden behind the welcome page.
WizardPage *uWizard::GetPage(int32_t number, const QString &) const
{
    for (WizardPage *page : order())
        if (page->PageNumber == number)
            return page;
    return nullptr;
}

// Jumps without raising BeforePageChange, and reports the direction as next even when the page
// lies earlier. A null page is ignored.
void uWizard::ShowPage(WizardPage *page, int32_t)
{
    if (!page)
        return;
    display(page, kNext);
    emit PageShown(page, kNext);
}

std::vector<WizardPage *> uWizard::order() const
{
    std::vector<WizardPage *> pages{m_welcome.get()};
    for (const auto &page : m_pages)
        pages.push_back(page.get());
    pages.push_back(m_finish.get());
    return pages;
}

// With pages A and B the order is welcome, A, B, finish: from B, next gives finish and back gives
// A. Null at either end, or when the current page is not in the list.
WizardPage *uWizard::adjacent(int direction) const
{
    const auto pages = order();
    for (size_t i = 0; i < pages.size(); ++i)
        if (pages[i] == m_current) {
            if (direction == kNext)
                return i + 1 < pages.size() ? pages[i + 1] : nullptr;
            return i > 0 ? pages[i - 1] : nullptr;
        }
    return nullptr;
}

void uWizard::Next()
{
    // The finish page has no next page, so the same button closes the wizard there without asking
    // BeforePageChange.
    if (m_current == m_finish.get()) {
        Close(false);
        return;
    }
    move(kNext);
}

void uWizard::Back()
{
    move(kBack);
}

void uWizard::Cancel()
{
    emit CancelClicked();
}

void uWizard::Close(bool cancelled)
{
    emit Closed(cancelled);
}

void uWizard::move(int direction)
{
    // Remembered before the signal, so that a page change made inside the handler can be noticed
    // afterwards.
    WizardPage *from = m_current;
    WizardPage *to = adjacent(direction);
    bool cancel = false;
    // `to` and `cancel` go by reference and are read right after, so the handler must run
    // directly, not queued. It is asked even when `to` is null and may supply a page.
    emit BeforePageChange(from, to, direction, cancel);
    // The handler may have moved the wizard itself (a run that ends on the
    // finish page); then its move stands.
    if (cancel || !to || m_current != from)
        return;
    // Displayed before PageShown is raised, so button states the handler sets are not overwritten.
    display(to, direction);
    emit PageShown(to, direction);
}

// Needs a non-null page, and raises no signal: callers do that where it is wanted.
void uWizard::display(WizardPage *page, int)
{
    m_current = page;
    const bool numbered = page != m_welcome.get() && page != m_finish.get();
    m_header->setVisible(numbered);
    // Copied at this moment; a later change to the page's Title or Description shows only when it
    // is displayed again.
    m_pageTitle->setText(page->Title);
    m_pageDescription->setText(page->Description);
    // A page with no frame, or whose frame has been destroyed, leaves the previous frame in view.
    if (page->Container)
        m_stack->setCurrentWidget(page->Container);
    m_back->setEnabled(page != m_welcome.get() && page != m_finish.get());
    m_next->setText(page == m_finish.get() ? tr("&Finish") : tr("&Next >"));
    m_next->setEnabled(true);
}

} // namespace controls
