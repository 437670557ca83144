// The bulletin control's title box: typing renames the held bulletin, the
// list is read afresh from the database each time it opens, and choosing a
// title switches to that bulletin after offering to save the edited one.

#include "uBulletin.h"

#include "BulletinTitleBox.h"

#include "newscore/EngineError.h"
#include "newscore/database/NewsSchema.h"
#include "newscore/items/cNewsBulletin.h"
#include "newscore/newsdb/cNewsDB.h"

#include "database/Connection.h"
#include "services/Interaction.h"
#include "trace/Trace.h"
#include "widgets/ui/UserInterfaceUtility.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace newscore {

void uBulletin::comboTitle_GotFocus()
{
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, this, [self = QPointer<uBulletin>(this)] {
        if (self)
            ql::userInterfaceUtility().SelectAllText(self->comboTitle);
    });
}

void uBulletin::comboTitle_Change(const QString &text)
{
    // Only the user's own edits: a title chosen from the list changes the
    // box's text too, and must not rename the bulletin before the switch.
    guarded("comboTitle_Change", [&] {
        if (bLoadingBulletin || !clsBulletin)
            return;
        clsBulletin->setTitle(text);
    });
}

void uBulletin::comboTitle_DropDown()
{
    if (!mclsDatabase)
        return;
    const std::shared_ptr<database::Connection> connection = mclsDatabase->ADOConnection();
    if (!connection)
        return;
    namespace B = schema::Bulletins;
    const QString kept = comboTitle->currentText();
    // Whatever happens to the reading, the typed text and the switch stay.
    struct Restore {
        uBulletin &control;
        QString text;
        ~Restore()
        {
            const QSignalBlocker block(control.comboTitle);
            control.comboTitle->setCurrentIndex(control.comboTitle->findText(text, Qt::MatchExactly));
            control.comboTitle->setEditText(text);
            control.bLoadingBulletin = false;
        }
    } restore{*this, kept};
    bLoadingBulletin = true;
    const QSignalBlocker block(comboTitle);
    comboTitle->clear();
    database::Query titles =
        connection->query(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %2")
                              .arg(database::Connection::quote(B::Reference), database::Connection::quote(B::Title),
                                   database::Connection::quote(B::Table)));
    if (!titles.isOk())
        throw EngineError(connection->lastErrorNumber(), titles.error());
    while (titles.next())
        comboTitle->addItem(titles.value(1).toString(), titles.value(0).toInt());
    if (titles.readFailed())
        throw EngineError(connection->lastErrorNumber(), titles.error());
}

void uBulletin::comboTitle_Click(int index)
{
    guarded("comboTitle_Click", [&] {
        if (bLoadingBulletin || !mclsDatabase || index < 0)
            return;
        const int32_t reference = comboTitle->itemData(index).toInt();
        const auto keepTitle = [this] {
            const QSignalBlocker block(comboTitle);
            comboTitle->setEditText(clsBulletin->Title());
        };
        if (clsBulletin && clsBulletin->IsEdited()) {
            const int answer = services::msgBox(QStringLiteral("Do you want to save the current bulletin?"),
                                                services::vbYesNoCancel | services::vbQuestion);
            if (answer == services::vbCancel) {
                keepTitle();
                return;
            }
            // A failed save has been reported by the save itself.
            if (answer == services::vbYes && !mclsDatabase->SaveBulletin(clsBulletin)) {
                keepTitle();
                return;
            }
        }
        try {
            setBulletin(mclsDatabase->GetBulletin(reference));
        } catch (...) {
            keepTitle();
            throw;
        }
    });
}

} // namespace newscore
