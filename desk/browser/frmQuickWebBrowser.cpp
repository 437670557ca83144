#include "frmQuickWebBrowser.h"

#include "EditWatchPage.h"
#include "GlobalKeyForwarder.h"

#include "errors/ErrorReporting.h"
#include "utility/WebEngineSandbox.h"
#include "widgets/windows/WindowPlacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSaveFile>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEngineView>

namespace desk {

namespace {

constexpr int32_t kPathFileAccessError = 75;
constexpr int16_t kEscape = 27;
const QString kNothingInThisDocument = QStringLiteral("There is nothing in this document");

// The local file an address names: an absolute path or a "file:" address.
QString localFileOf(const QString &address)
{
    if (QFileInfo(address).isAbsolute() && !address.contains(QLatin1String("://")))
        return QFileInfo(address).absoluteFilePath();
    const QUrl url(address);
    return url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath() : QString();
}

} // namespace

frmQuickWebBrowser::frmQuickWebBrowser(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmQuickWebBrowser"));
    setWindowTitle(QStringLiteral("Quenlow Quick Web Browser"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    resize(ql::twips(this, 12225), ql::twips(this, 7560));
    setMinimumSize(ql::twips(this, 5000), ql::twips(this, 5000));

    auto *layout = new QVBoxLayout(this);
    const int margin = ql::twips(this, 60);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);

    // Band 1 carries the caption; band 2 the toolbar, shown only in edit mode.
    CoolBar1 = new QFrame(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    CoolBar1->setFrameShape(QFrame::StyledPanel);
    auto *bands = new QHBoxLayout(CoolBar1);
    bands->setContentsMargins(margin, 0, margin, 0);
    lblCaption = new QLabel(CoolBar1);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setMinimumHeight(ql::twips(this, 390));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    bands->addWidget(lblCaption, 1);
    toolButtons = new QToolBar(CoolBar1);
    toolButtons->setObjectName(QStringLiteral("toolButtons"));
    toolButtons->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    cmdSave = toolButtons->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), tr("Save"));
    cmdSave->setObjectName(QStringLiteral("save"));
    cmdSave->setToolTip(tr("Save the edited page"));
    cmdEdit = toolButtons->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), tr("Edit"));
    cmdEdit->setObjectName(QStringLiteral("edit"));
    cmdEdit->setToolTip(tr("Edit the page"));
    cmdEdit->setCheckable(true);
    bands->addWidget(toolButtons);
    connect(cmdSave, &QAction::triggered, this, [this] { toolButtons_ButtonClick(QStringLiteral("save")); });
    connect(cmdEdit, &QAction::triggered, this, [this] { toolButtons_ButtonClick(QStringLiteral("edit")); });
    layout->addWidget(CoolBar1);

    ql::PrepareWebEngineSandbox();
    wbBrowser = new QWebEngineView(this);
    wbBrowser->setObjectName(QStringLiteral("wbBrowser"));
    m_page = new EditWatchPage(wbBrowser);
    wbBrowser->setPage(m_page);
    layout->addWidget(wbBrowser, 1);
    connect(m_page, &EditWatchPage::Edited, this, [this] {
        if (m_editable)
            cmdSave->setEnabled(true);
    });
    connect(wbBrowser, &QWebEngineView::loadStarted, this, &frmQuickWebBrowser::loadStarted);
    connect(wbBrowser, &QWebEngineView::loadFinished, this, &frmQuickWebBrowser::loadFinished);

    m_keys = new GlobalKeyForwarder(this, wbBrowser,
                                    {QString(), [this] { return !cmdEdit->isChecked(); },
                                     [this](int16_t left) {
                                         if (left != kEscape)
                                             return false;
                                         close();
                                         return true;
                                     }});
    Load();
}

frmQuickWebBrowser::~frmQuickWebBrowser()
{
    // The page's last signals, raised while the children are deleted, must
    // not reach this part of the window.
    wbBrowser->disconnect(this);
    m_page->disconnect(this);
}

void frmQuickWebBrowser::Load()
{
    m_editable = false;
    cmdSave->setEnabled(false);
    toolButtons->setVisible(false);
    m_loaded = true;
    ql::placeOnTopWithoutActivating(this);
    ql::centreWindow(this, true);
}

void frmQuickWebBrowser::Unload()
{
    m_loaded = false;
    m_busy.reset();
    wbBrowser->stop();
}

void frmQuickWebBrowser::showEvent(QShowEvent *event)
{
    // A window closed earlier and shown again starts afresh, as a new one.
    if (!m_loaded)
        Load();
    QWidget::showEvent(event);
}

void frmQuickWebBrowser::Navigate(const QString &Caption, const QString &URL, const QString &PostHeaders)
{
    if (!m_loaded)
        return;
    lblCaption->setText(Caption);
    m_localFile = localFileOf(URL);
    m_showingPlaceholder = false;
    if (!m_localFile.isEmpty()) {
        const QFileInfo file(m_localFile);
        const QUrl address = QUrl::fromLocalFile(m_localFile);
        if (!file.isFile() || file.size() <= 0) {
            // Said in the view only: the file is the person's, and stays as it was.
            m_showingPlaceholder = true;
            wbBrowser->setHtml(QStringLiteral("<html><body>%1</body></html>").arg(kNothingInThisDocument), address);
        } else {
            wbBrowser->load(address);
        }
    } else {
        const QUrl address = QUrl::fromUserInput(URL);
        if (PostHeaders.isEmpty()) {
            wbBrowser->load(address);
        } else {
            QWebEngineHttpRequest request(address, QWebEngineHttpRequest::Post);
            request.setHeader("Content-Type", "application/x-www-form-urlencoded");
            request.setPostData(PostHeaders.toUtf8());
            wbBrowser->load(request);
        }
    }
    cmdEdit->setChecked(false);
    cmdEdit->setEnabled(!m_localFile.isEmpty());
}

void frmQuickWebBrowser::setEditable(bool editable)
{
    m_editable = editable;
    if (!m_loaded)
        return;
    toolButtons->setVisible(editable);
    if (!editable)
        cmdSave->setEnabled(false);
}

bool frmQuickWebBrowser::onOpenedFile() const
{
    if (m_localFile.isEmpty())
        return false;
    const QUrl shown = wbBrowser->url();
    return shown.isLocalFile() && QFileInfo(shown.toLocalFile()).absoluteFilePath() == m_localFile;
}

void frmQuickWebBrowser::toolButtons_ButtonClick(const QString &key)
{
    const QString command = key.toLower();
    if (command == QLatin1String("edit")) {
        m_page->setDesignMode(cmdEdit->isChecked() && onOpenedFile());
    } else if (command == QLatin1String("save")) {
        savePage();
    }
}

bool frmQuickWebBrowser::savePage()
{
    const QString extension = QFileInfo(m_localFile).suffix().toLower();
    QString text;
    if (!onOpenedFile()) {
        // The view has left the opened file: its edits were not made there.
        return true;
    }
    // The page answers while the events run; the window may be gone then.
    const QPointer<frmQuickWebBrowser> alive(this);
    if (extension == QLatin1String("txt")) {
        text = plainTextAndWait(m_page);
    } else if (extension == QLatin1String("html") || extension == QLatin1String("htm")) {
        text = runScriptAndWait(m_page, QStringLiteral("document.body ? document.body.innerHTML : ''")).toString();
    } else {
        cmdSave->setEnabled(false);
        return true;
    }
    if (!alive)
        return false;
    // Written beside the file and renamed into place, so a failed save leaves
    // the file as it was.
    QSaveFile file(m_localFile);
    const QByteArray bytes = (text + QStringLiteral("\r\n")).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qlGeneral::ErrorMessage(QStringLiteral("saving the file to ") + m_localFile, kPathFileAccessError, false);
        return false;
    }
    cmdSave->setEnabled(false);
    return true;
}

void frmQuickWebBrowser::loadStarted()
{
    m_busy.emplace(services::vbHourglass);
}

void frmQuickWebBrowser::loadFinished(bool)
{
    m_busy.reset();
    m_currentLocation = wbBrowser->url().toString();
    m_keys->followFocusProxy();
    const bool editing = cmdEdit->isChecked() && onOpenedFile();
    if (cmdEdit->isChecked() && !editing)
        cmdEdit->setChecked(false);
    cmdEdit->setEnabled(onOpenedFile());
    if (editing)
        m_page->setDesignMode(true);
}

void frmQuickWebBrowser::closeEvent(QCloseEvent *event)
{
    if (m_loaded && cmdSave->isEnabled()) {
        const int answer = services::msgBox(QStringLiteral("Do you want to save your changes?"),
                                            services::vbYesNoCancel | services::vbQuestion);
        if (answer == services::vbCancel) {
            event->ignore();
            return;
        }
        const QPointer<frmQuickWebBrowser> alive(this);
        if (answer == services::vbYes)
            savePage();
        if (!alive)
            return;
    }
    Unload();
    QWidget::closeEvent(event);
}

} // namespace desk
