#include "cNewsBulletinDisplay.h"

#include "ReaderGeometry.h"
#include "ReaderPlayerCell.h"
#include "ReaderTextView.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "newscore/items/cNewsAdvert.h"
#include "newscore/items/cNewsAudio.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/items/cNewsStory.h"
#include "trace/Trace.h"
#include "utility/HTMLCleaner.h"
#include "utility/TimeText.h"

#include <QEvent>
#include <QUrl>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace desk {

namespace {

const QString kMarker = QStringLiteral("&lt;AUDIO&gt;");
const QColor kHighlight(198, 215, 246);
const QColor kWhite(255, 255, 255);

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont pageFont(int16_t zoom, double points = 12, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(std::max(1.0, points * zoom / 100.0));
    font.setBold(bold);
    return font;
}

} // namespace

QString PlayerLetter(int k)
{
    return QString(QChar(char16_t(u'a' + std::max(1, k) - 1)));
}

StoryBodyPlan PlanStoryBody(const QString &body, int carts)
{
    StoryBodyPlan plan;
    plan.pieces = body.split(kMarker, Qt::KeepEmptyParts, Qt::CaseSensitive);
    const int markers = int(plan.pieces.size()) - 1;
    for (int k = 1; k <= carts; ++k)
        plan.cartMarker.append(k <= markers ? k : 0);
    return plan;
}

cNewsBulletinDisplay::cNewsBulletinDisplay(QObject *parent)
    : QObject(parent)
{
}

cNewsBulletinDisplay::~cNewsBulletinDisplay()
{
    if (m_reader)
        m_reader->removeEventFilter(this);
}

QWidget *cNewsBulletinDisplay::Element(const QString &name) const
{
    if (!m_page || name.isEmpty())
        return nullptr;
    return m_page->findChild<QWidget *>(name);
}

void cNewsBulletinDisplay::WriteHeader(int16_t zoom, QWidget *page, QVBoxLayout *layout)
{
    page->setFont(pageFont(zoom));
    setBackground(page, kWhite);
    const int padding = Zoomed(5, zoom);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    auto *top = new QWidget(page);
    top->setObjectName(QStringLiteral("topSpacer"));
    top->setFixedHeight(Zoomed(70, zoom));
    layout->addWidget(top);
}

void cNewsBulletinDisplay::WriteFooter(int16_t zoom, QWidget *page, QVBoxLayout *layout)
{
    // A screen's height below the last row lets it scroll up to the line.
    const QScreen *screen = page->screen() ? page->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    auto *bottom = new QWidget(page);
    bottom->setObjectName(QStringLiteral("bottomSpacer"));
    bottom->setFixedHeight(Zoomed(screenHeight, zoom));
    layout->addWidget(bottom);
    layout->addStretch(1);
}

void cNewsBulletinDisplay::Display(const std::shared_ptr<newscore::cNewsBulletin> &bulletin, QScrollArea *reader,
                                   int16_t zoom)
{
    qlGeneral::WriteTrace(QStringLiteral("Start cNewsBulletinDisplay:Display"));
    if (!reader) {
        qlGeneral::WriteTrace(QStringLiteral("Exit cNewsBulletinDisplay:Display - No Browser Object"));
        return;
    }
    if (!bulletin) {
        qlGeneral::WriteTrace(QStringLiteral("Exit cNewsBulletinDisplay:Display - No Bulletin Object"));
        return;
    }
    if (m_reader && m_reader != reader) {
        m_reader->removeEventFilter(this);
        m_reader->viewport()->removeEventFilter(this);
        m_reader->verticalScrollBar()->disconnect(this);
    }
    if (m_reader != reader) {
        m_reader = reader;
        reader->installEventFilter(this);
        reader->viewport()->installEventFilter(this);
        connect(reader->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateActiveRow(); });
    }
    m_bulletin = bulletin;
    m_zoom = zoom > 0 ? zoom : 100;
    const double twipsPerPixelY = 1440.0 / std::max(1, reader->logicalDpiY());
    m_readingLine = int16_t(ReadingLinePixels(m_zoom, twipsPerPixelY));

    m_rowNumber = 1;
    m_playerCount = 0;
    m_playerTags = QStringList{QString()};
    m_rows.clear();
    m_activeRow = 0;

    reader->setWidgetResizable(true);
    reader->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("idBody"));
    auto *layout = new QVBoxLayout(page);
    WriteHeader(m_zoom, page, layout);
    m_page = page;

    qlGeneral::WriteTrace(QStringLiteral("Checking Bulletin Item Count %1").arg(bulletin->NumberItems()));
    if (bulletin->NumberItems() == 0) {
        auto *notice = new QLabel(QString::fromLatin1(kNoItemsText), page);
        notice->setObjectName(QStringLiteral("noItems"));
        notice->setTextFormat(Qt::PlainText);
        layout->addWidget(notice);
        WriteFooter(m_zoom, page, layout);
        reader->setWidget(page);
        qlGeneral::WriteTrace(QStringLiteral("Finish cNewsBulletinDisplay:Display - Nothing to display"));
        return;
    }

    auto *table = new QFrame(page);
    table->setObjectName(QStringLiteral("focus"));
    table->setFrameShape(QFrame::Box);
    table->setLineWidth(1);
    table->setStyleSheet(QStringLiteral("QFrame#focus { border: 1px solid #000000; }"));
    auto *tableLayout = new QVBoxLayout(table);
    tableLayout->setContentsMargins(1, 1, 1, 1);
    tableLayout->setSpacing(0);
    for (int16_t i = 1; i <= bulletin->NumberItems(); ++i)
        writeItem(bulletin->NewsItem(i), tableLayout);
    layout->addWidget(table);
    WriteFooter(m_zoom, page, layout);
    reader->setWidget(page);
    qlGeneral::WriteTrace(QStringLiteral("Finish cNewsBulletinDisplay:Display"));
}

QWidget *cNewsBulletinDisplay::startRow(QVBoxLayout *table, bool whiteContainer, QVBoxLayout *&content)
{
    const QString n = QString::number(m_rowNumber);
    auto *row = new QFrame;
    row->setObjectName(QStringLiteral("story_") + n);
    auto *rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);

    auto *cell = new QWidget(row);
    cell->setObjectName(QStringLiteral("storyTD_") + n);
    auto *cellLayout = new QVBoxLayout(cell);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    cellLayout->setSpacing(0);
    rowLayout->addWidget(cell);

    auto *numberBar = new QLabel(n, cell);
    numberBar->setObjectName(QStringLiteral("storyNumber_") + n);
    numberBar->setFont(pageFont(m_zoom, 10));
    numberBar->setMinimumHeight(Zoomed(10, m_zoom));
    QPalette palette = numberBar->palette();
    palette.setColor(QPalette::Window, QColor(0x55, 0x55, 0x55));
    palette.setColor(QPalette::WindowText, kWhite);
    numberBar->setPalette(palette);
    numberBar->setAutoFillBackground(true);
    cellLayout->addWidget(numberBar);

    auto *container = new QWidget(cell);
    container->setObjectName(QStringLiteral("storycontainer_") + n);
    if (whiteContainer)
        setBackground(container, kWhite);
    container->setMinimumHeight(Zoomed(100, m_zoom));
    content = new QVBoxLayout(container);
    const int padding = Zoomed(16, m_zoom);
    content->setContentsMargins(padding, padding, padding, padding);
    content->setSpacing(0);
    cellLayout->addWidget(container);

    table->addWidget(row);
    m_rows.append(row);
    return row;
}

void cNewsBulletinDisplay::writeHeading(QVBoxLayout *content, const QString &text)
{
    // Titles are shown as they are typed, never read as markup.
    auto *heading = new QLabel(text);
    heading->setObjectName(QStringLiteral("heading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setFont(pageFont(m_zoom, 18, true));
    heading->setContentsMargins(0, Zoomed(4, m_zoom), 0, Zoomed(12, m_zoom));
    content->addWidget(heading);
}

void cNewsBulletinDisplay::writeItem(const std::shared_ptr<newscore::iNewsItem> &item, QVBoxLayout *table)
{
    if (!item)
        return;
    QVBoxLayout *content = nullptr;
    switch (item->ItemType()) {
    case newscore::nitStory: {
        auto *story = dynamic_cast<newscore::cNewsStory *>(item.get());
        if (!story || story->Reference() == 0)
            return;
        startRow(table, false, content);
        writeHeading(content, story->Title());
        writeStoryBody(*story, content);
        break;
    }
    case newscore::nitAudio: {
        auto *audio = dynamic_cast<newscore::cNewsAudio *>(item.get());
        if (!audio || audio->Reference() == 0)
            return;
        startRow(table, true, content);
        writeHeading(content, audio->Title());
        std::shared_ptr<audiostore::HDItem> cart;
        if (m_audio && !audio->HDReference().isEmpty())
            cart = m_audio->GetHDItem(audio->HDReference(), audiostore::kLoadForReading);
        content->addWidget(makePlayer(cart, 1, audio->AudioDuration(), true), 0, Qt::AlignLeft);
        break;
    }
    case newscore::nitAdvert: {
        auto *advert = dynamic_cast<newscore::cNewsAdvert *>(item.get());
        if (!advert)
            return;
        startRow(table, true, content);
        const float time = advert->ReferenceTime();
        writeHeading(content,
                     QStringLiteral("Advert Break ") + (time >= 0 ? ql::formatSeconds(time, ql::tsHMS) : QString()));
        break;
    }
    default:
        return;
    }
    content->addStretch(1);
    ++m_rowNumber;
}

void cNewsBulletinDisplay::writeStoryBody(newscore::cNewsStory &story, QVBoxLayout *content)
{
    // Wire stories among others reach the studio screen: only the cleaned,
    // simple tags of a stored story are shown.
    bool ok = false;
    ql::HTMLCleaner cleaner;
    QString body = cleaner.Filter(story.Body(), true, true, ok);
    if (!ok)
        body = story.Body().toHtmlEscaped();

    audiostore::HDItemList *carts = story.HDItems();
    const int count = carts ? carts->Count() : 0;
    const StoryBodyPlan plan = PlanStoryBody(body, count);

    // Cart k sits at marker k; the pieces between markers are text.
    for (int piece = 0; piece < plan.pieces.size(); ++piece) {
        writeBodyText(plan.pieces[piece], content);
        const int marker = piece + 1;
        const int k = int(plan.cartMarker.indexOf(marker)) + 1;
        if (k > 0 && marker < plan.pieces.size())
            content->addWidget(makePlayer(carts->Item(k), k, 0, false), 0, Qt::AlignLeft);
    }
    for (int k = 1; k <= count; ++k) {
        if (plan.cartMarker[k - 1] != 0)
            continue;
        content->addWidget(makePlayer(carts->Item(k), k, 0, false), 0, Qt::AlignLeft);
        content->addSpacing(Zoomed(16, m_zoom));
    }
}

void cNewsBulletinDisplay::writeBodyText(const QString &html, QVBoxLayout *content)
{
    if (html.trimmed().isEmpty())
        return;
    auto *view = new ReaderTextView(html);
    view->setObjectName(QStringLiteral("storyText"));
    view->setFont(pageFont(m_zoom));
    // A link in the story goes where the page's own links go: the display
    // decides, and the reader never leaves the bulletin.
    connect(view, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &address) { emit NavigationRequested(address.toString()); });
    content->addWidget(view);
}

QWidget *cNewsBulletinDisplay::makePlayer(const std::shared_ptr<audiostore::HDItem> &cart, int position,
                                          float fallbackLength, bool audioItemForm)
{
    const QString n = QString::number(m_rowNumber);
    const QString letter = audioItemForm ? QStringLiteral("a") : PlayerLetter(position);
    const QString suffix = n + '_' + letter;
    const QString link = QStringLiteral("audioclick:ItemReference=") + n + QStringLiteral("&AudioIndex=") + letter;

    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("player_") + suffix);
    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    auto *cellWidget = new ReaderPlayerCell(link, frame);
    cellWidget->setObjectName(QStringLiteral("playerImage_") + suffix);
    // As wide as its picture, narrower in a narrow reader so that the page
    // never grows wider than the reader and the text stays whole.
    cellWidget->setMinimumSize(Zoomed(172, m_zoom), Zoomed(51, m_zoom));
    cellWidget->setMaximumSize(Zoomed(436, m_zoom), Zoomed(51, m_zoom));
    cellWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    cellWidget->SetPicture(QString::fromLatin1(m_playerCount == 0 ? kPlayerNextPicture : kPlayerPicture));
    connect(cellWidget, &ReaderPlayerCell::LinkRequested, this, &cNewsBulletinDisplay::NavigationRequested);
    frameLayout->addWidget(cellWidget);

    const QString title = cart && !cart->Title().isEmpty() ? cart->Title() : QString::fromLatin1(kUntitledCart);
    const float seconds = cart && cart->Length(1) >= 0 ? cart->Length(1) : std::max(0.0f, fallbackLength);
    const QString length = ql::formatSeconds(seconds, ql::tsPlayerTime);

    auto *titleLabel = new QLabel(cellWidget);
    titleLabel->setObjectName(QStringLiteral("playerTitle_") + suffix);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(pageFont(m_zoom));
    // Across the cell from the play button to its right edge, on the
    // cell's own face.
    const int titleWidth = Zoomed(436 - 44 - 8, m_zoom);
    titleLabel->setText(QFontMetrics(titleLabel->font()).elidedText(title, Qt::ElideRight, titleWidth));
    titleLabel->setToolTip(title);
    titleLabel->setGeometry(Zoomed(44, m_zoom), Zoomed(2, m_zoom), titleWidth, Zoomed(22, m_zoom));
    titleLabel->setAttribute(Qt::WA_TranslucentBackground);
    titleLabel->setAutoFillBackground(false);

    auto *progressFrame = new QFrame(cellWidget);
    progressFrame->setObjectName(QStringLiteral("progressFrame_") + suffix);
    progressFrame->setGeometry(Zoomed(45, m_zoom), Zoomed(audioItemForm ? 27 : 26, m_zoom), Zoomed(127, m_zoom),
                               Zoomed(20, m_zoom));
    progressFrame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #646464; background-color: #F0F0F0; }"));
    auto *progress = new QFrame(progressFrame);
    progress->setObjectName(QStringLiteral("pbProgress") + suffix);
    progress->setStyleSheet(QStringLiteral("QFrame { border: none; background-color: #39C832; }"));
    progress->setGeometry(2, 2, 0, std::max(1, progressFrame->height() - 4));
    progress->setProperty("percent", 0);

    auto *time = new QLabel(length, cellWidget);
    time->setObjectName(QStringLiteral("lblTime") + suffix);
    time->setTextFormat(Qt::PlainText);
    time->setFont(pageFont(m_zoom, 14));
    time->setGeometry(Zoomed(45 + 127 + 50, m_zoom), Zoomed(22, m_zoom), Zoomed(200, m_zoom), Zoomed(26, m_zoom));

    auto *hiddenLength = new QLabel(length, frame);
    hiddenLength->setObjectName(QStringLiteral("lblLength") + suffix);
    hiddenLength->setTextFormat(Qt::PlainText);
    hiddenLength->hide();

    ++m_playerCount;
    m_playerTags.append(QStringLiteral("playerImage_") + suffix);
    return frame;
}

void cNewsBulletinDisplay::ScrollToStory(int16_t n)
{
    qlGeneral::WriteTrace(QStringLiteral("ScrollToStory:%1").arg(n));
    if (!m_reader || !m_page || m_reader->widget() != m_page)
        return;
    QWidget *row = Element(QStringLiteral("story_") + QString::number(n));
    if (!row)
        return;
    if (QLayout *layout = m_page->layout())
        layout->activate();
    QScrollBar *bar = m_reader->verticalScrollBar();
    // The row to the top edge first, then down by the zoom's margin.
    bar->setValue(row->mapTo(m_page, QPoint(0, 0)).y());
    const int margin = ScrollToStoryMargin(m_zoom);
    if (margin != 0)
        bar->setValue(bar->value() - margin);
}

void cNewsBulletinDisplay::updateActiveRow()
{
    // Scrolls while a new page replaces the old one count for neither.
    if (!m_reader || !m_page || m_reader->widget() != m_page)
        return;
    QWidget *viewport = m_reader->viewport();
    int32_t found = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        QWidget *row = m_rows[i];
        if (!row)
            continue;
        const int top = row->mapTo(viewport, QPoint(0, 0)).y();
        const int bottom = top + row->height();
        if (top < m_readingLine && m_readingLine < bottom) {
            found = row->objectName().mid(6).toInt();
            break;
        }
    }
    SetActiveStory(found);
}

void cNewsBulletinDisplay::SetActiveStory(int32_t n)
{
    if (QWidget *old = Element(QStringLiteral("storycontainer_") + QString::number(m_activeRow)))
        setBackground(old, kWhite);
    m_activeRow = n;
    if (QWidget *now = Element(QStringLiteral("storycontainer_") + QString::number(n)))
        setBackground(now, kHighlight);
    emit StoryActive(n);
}

bool cNewsBulletinDisplay::eventFilter(QObject *watched, QEvent *event)
{
    if (m_reader && (watched == m_reader || watched == m_reader->viewport())) {
        if (event->type() == QEvent::Resize && watched == m_reader->viewport())
            updateActiveRow();
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            // F5 never reloads or refreshes anything from the reader.
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
                event->accept();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desk
