// What the fields and editors do besides taking edits: the toolbar's "spell"
// and "redo" states that follow the focus, the format buttons that follow the
// body's selection, the author list read anew on each drop-down, links in the
// body and on the hyperlink label, and the body's context menu.
#include "frmStory.h"

#include "dispatch/Desk4_FN.h"
#include "frmMain/frmMain.h"
#include "run/ProgramObjects.h"
#include "startup/NewsProgram.h"

#include "widgets/ui/UserInterfaceUtility.h"

#include "database/Connection.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/newsdb/cNewsDB.h"
#include "services/Interaction.h"
#include "webbrowser/uWebBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalBlocker>
#include <QUrl>

namespace desk {

namespace {

// The format button's look for the mixed state: the button's own picture
// with a half-filled square over its corner.
QIcon partialIcon(const QIcon &icon)
{
    QPixmap picture = icon.pixmap(16, 16);
    if (picture.isNull()) {
        picture = QPixmap(16, 16);
        picture.fill(Qt::transparent);
    }
    QPainter painter(&picture);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(9, 9, 6, 6);
    painter.fillRect(10, 12, 5, 3, QColor(96, 96, 96));
    return QIcon(picture);
}

} // namespace

void frmStory::FieldFocusChanged(QWidget *field, bool focused)
{
    QAction *spell = Button(QStringLiteral("spell"));
    auto *box = qobject_cast<QLineEdit *>(field);
    if (box && (box == txtItemTitle || box == txtWebTitle || box == txtWebSubTitle)) {
        if (focused)
            ql::userInterfaceUtility().SelectAllText(box);
        else
            box->setSelection(box->cursorPosition(), 0);
        if (spell)
            spell->setEnabled(focused);
    } else if (field == comboAuthor) {
        if (focused)
            ql::userInterfaceUtility().SelectAllText(comboAuthor);
    }
}

void frmStory::EditorFocusChanged(controls::uWebBrowser *editor, bool focused)
{
    if (QAction *spell = Button(QStringLiteral("spell")))
        spell->setEnabled(focused);
    if (editor != wbBody)
        return;
    if (QAction *redo = Button(QStringLiteral("redo"))) {
        if (!focused) {
            redo->setEnabled(false);
        } else {
            const int status = wbBody->QueryStatusWB(controls::uWebBrowser::CmdRedo);
            redo->setEnabled((status & controls::uWebBrowser::StatusEnabled) != 0);
        }
    }
}

void frmStory::UpdateFormatButtons()
{
    const std::pair<const char *, int> states[] = {{"bold", wbBody->Bold()},
                                                   {"italic", wbBody->Italic()},
                                                   {"underline", wbBody->Underline()},
                                                   {"strikethrough", wbBody->StrikeThrough()}};
    for (const auto &[key, state] : states) {
        QAction *button = Button(QString::fromLatin1(key));
        if (!button)
            continue;
        button->setCheckable(true);
        // The button's own picture is kept once, for the mixed look to go.
        if (!button->property("ownIcon").isValid())
            button->setProperty("ownIcon", button->icon());
        const QIcon plain = button->property("ownIcon").value<QIcon>();
        button->setChecked(state == 1);
        button->setProperty("mixed", state == -1);
        button->setIcon(state == -1 ? partialIcon(plain) : plain);
    }
}

void frmStory::comboAuthor_DropDown()
{
    const QString typed = comboAuthor->currentText();
    const QSignalBlocker quiet(comboAuthor);
    comboAuthor->clear();
    const std::shared_ptr<newscore::cNewsDB> db = newsDB();
    const auto connection = db ? db->ADOConnection() : nullptr;
    if (connection) {
        namespace S = newscore::schema::Stories;
        using database::Connection;
        database::Query query =
            connection->query(QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY %1")
                                  .arg(Connection::quote(S::Author), Connection::quote(S::Table)));
        while (query.isOk() && query.next())
            comboAuthor->addItem(query.value(0).isNull() ? QString() : query.value(0).toString());
    }
    comboAuthor->setEditText(typed);
}

// Only web addresses leave the editor, for a web-site window; the editor
// itself never follows a link.
void frmStory::wbBody_BeforeNavigate(const QString &URL, bool &Cancel)
{
    const QString scheme = QUrl(URL.trimmed()).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    Cancel = true;
    Desk4_FN::OpenURL(URL.trimmed(), Cancel);
}

void frmStory::wbBody_ContextMenu(bool &show)
{
    show = false;
    frmMain *main = MainWindow();
    if (QMenu *menu = main ? main->Menus().menu(QStringLiteral("mnuStoryEdit")) : nullptr)
        menu->popup(QCursor::pos());
}

void frmStory::lblHyperlink_Click()
{
    services::interaction().setMousePointer(services::vbHourglass);
    bool cancel = false;
    Desk4_FN::OpenURL(lblHyperlink->text(), cancel);
    services::interaction().setMousePointer(services::vbDefault);
}

} // namespace desk
