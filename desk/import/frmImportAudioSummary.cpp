// The import wizard's summary page: every ticked item with the cart it will
// be imported into, the items that cannot be imported marked in red, the
// sort and the explanation of a row; and the start of the run with the
// finish page that follows it.
#include "frmImportAudio.h"

#include "carts/AudioManipulation_FN.h"
#include "text/Parameters.h"
#include "vb/VbMath.h"

#include "audiostore/DuzoRazAudio.h"
#include "audiostore/HDItem.h"
#include "audiostore/StoreFlags.h"
#include "services/Interaction.h"
#include "wizard/uWizard.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace desk {

namespace {

using importwizard::KeyedList;

// The values of a summary row that no column shows, by key.
constexpr int kSummaryValuesRole = Qt::UserRole + 20;

// The source row's values a summary row carries, in this order.
const char *const kCopiedKeys[] = {"TITLE",      "ARTIST",   "DESC",       "CUTID",    "CUTIDSORT",   "CONTENTTYPE",
                                   "CATEGORY",   "LENGTH",   "INTROSTART", "INTROEND", "EXTRO",       "ENDTYPE",
                                   "AUDIOSTART", "AUDIOEND", "HOOKSTART",  "HOOKEND",  "LASTMODIFIED"};

const QColor kProblemColour(255, 0, 0);

const QString kLineEnd = QStringLiteral("\r\n");

void setSummaryValue(const KeyedList &list, QTreeWidgetItem *row, const QString &key, const QString &text)
{
    QVariantMap values = row->data(0, kSummaryValuesRole).toMap();
    values.insert(key.toUpper(), text);
    row->setData(0, kSummaryValuesRole, values);
    list.setSubItem(row, key, text);
}

// A named value of an item's record, as the file list writes it.
QString recordValue(const QString &record, const QString &name)
{
    return qlGeneral::ExtractParameterEx(record, name, QStringLiteral("="), true, QStringLiteral(" "), true);
}

// The first group of digits, as a decimal number without leading zeros;
// "0" when there is none.
QString firstNumber(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else if (!digits.isEmpty())
            break;
    }
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

// A whole number as text, as the cart numbers of the summary are written.
QString wholeText(double value)
{
    return QString::number(static_cast<long long>(std::llround(value)));
}

QString finishText(bool tracks)
{
    const QString what = tracks ? QStringLiteral("tracks") : QStringLiteral("files");
    const QString done = tracks ? QStringLiteral("ripped") : QStringLiteral("imported");
    const QStringList sentences = {
        QStringLiteral("Your %1 have now been %2 into Orvella using the cart numbers given earlier.").arg(what, done),
        QStringLiteral("You should now check that they have %1 correctly and the titles and timing information is "
                       "correct.")
            .arg(done),
        QStringLiteral("Remember that you will now need to add these to your Scheduling system if you want them to be "
                       "automatically included in your scheduled Log."),
    };
    return sentences.join(kLineEnd + kLineEnd) + kLineEnd;
}

} // namespace

void frmImportAudio::setSummaryCart(QTreeWidgetItem *row, const QString &cart)
{
    setSummaryValue(summary, row, QStringLiteral("DEST"), cart);
    seeSummaryCart(row);
}

void frmImportAudio::seeSummaryCart(QTreeWidgetItem *row)
{
    // What the cart holds as the person is shown it: the run replaces only
    // that.
    const QString cart = SummaryValue(row, QStringLiteral("DEST"));
    setSummaryValue(summary, row, QStringLiteral("SEEN"), ql::vbVal(cart) > 0 ? m_store->CartState(cart) : QString());
}

QString frmImportAudio::SummaryValue(const QTreeWidgetItem *Row, const QString &Key) const
{
    if (!Row)
        return QString();
    const QVariantMap values = Row->data(0, kSummaryValuesRole).toMap();
    const auto found = values.constFind(Key.toUpper());
    return found != values.constEnd() ? found->toString() : summary.SubItem(Row, Key);
}

bool frmImportAudio::BuildSummary(bool ShowProblems)
{
    const bool fromFiles = optImportFiles->isChecked();
    if (!fromFiles && !optRipCD->isChecked()) {
        ctlWizard->setNextEnabled(false);
        return false;
    }
    const KeyedList &source = fromFiles ? files : tracks;
    services::BusyPointer busy;
    // The carts of an earlier summary go back before new ones are taken.
    GiveBackCarts();
    lvwSummary->clear();
    SummarySortKey = -1;
    chkFilesDeleteOriginal->setVisible(fromFiles);

    const bool inSequence = optAssignHDRefs->isChecked();
    const bool overwrite = chkOverwriteHDItems->isChecked();
    const bool wholeNumbers = (m_store->Options() & audiostore::soWholeNumbersOnly) != 0;
    QString cart = txtInitialHDRef->text();
    bool problem = false;
    QStringList given;

    for (int i = 0; i < source.RowCount(); ++i) {
        QTreeWidgetItem *from = source.Row(i);
        if (!KeyedList::Ticked(from))
            continue;
        QString marks;
        const QString record = source.SubItem(from, QStringLiteral("RAW"));
        if (inSequence) {
            // Without overwriting, the store gives the next empty cart and
            // keeps it for this wizard until the run fills it.
            cart = overwrite ? m_store->GetValidCart(cart) : m_store->GetNextEmptyCart(cart, 0);
            if (!overwrite)
                takeSummaryCart(cart);
        } else {
            QString number = optReadHDRefs->isChecked()
                                 ? QFileInfo(recordValue(record, QStringLiteral("Filename"))).completeBaseName()
                                 : recordValue(record, QStringLiteral("ItemCutID"));
            if (wholeNumbers && !number.isEmpty())
                number = firstNumber(number);
            // An item without a number gets none, rather than the cart of
            // the row before it.
            cart = number;
        }
        if (!inSequence && !cart.isEmpty()) {
            if (chkHDRefOffset->isChecked())
                cart = wholeText(ql::vbVal(cart) + ql::vbVal(txtHDOffset->text()));
            if (!cart.isEmpty()) {
                const auto item = m_store->GetHDItem(cart, audiostore::kLoadForReading);
                if (item && item->AudioFileLength() >= 0 && !overwrite)
                    marks += QStringLiteral("-In Use");
                // An empty cart this wizard names is kept for it too; one
                // another wizard keeps is in use.
                else if (item && item->Length() < 0 && !overwrite && !claimSummaryCart(cart))
                    marks += QStringLiteral("-In Use");
            }
        }

        QTreeWidgetItem *row =
            summary.AddRow(KeyedList::RowKey(from),
                           source.SubItem(from, fromFiles ? QStringLiteral("FILENAME") : QStringLiteral("TRACK")));
        row->setFlags(row->flags() & ~Qt::ItemIsUserCheckable);
        row->setData(0, Qt::CheckStateRole, QVariant());
        row->setToolTip(0, KeyedList::RowKey(from).mid(1));
        setSummaryValue(summary, row, QStringLiteral("DEST"), cart);
        for (const char *key : kCopiedKeys)
            setSummaryValue(summary, row, QString::fromLatin1(key), source.SubItem(from, QString::fromLatin1(key)));
        setSummaryValue(summary, row, QStringLiteral("RAW"), record);
        seeSummaryCart(row);

        if (ql::vbVal(cart) > 0) {
            if (!AudioManipulation_FN::CanEditCart(cart, false))
                marks += QStringLiteral("-Not allowed to edit");
            // Two items for one cart: the second would replace the first.
            const QString normal = m_store->NormaliseCart(cart);
            if (given.contains(normal))
                marks += QStringLiteral("-Duplicate Cart");
            given << normal;
        } else {
            marks += QStringLiteral("-No Cart Number");
        }
        if (fromFiles && !KeyedList::Damage(from).isEmpty())
            marks += QStringLiteral("-Damaged");
        if (!marks.isEmpty()) {
            KeyedList::setColour(row, kProblemColour);
            KeyedList::setBold(row, true);
            KeyedList::setTag(row, marks);
            problem = true;
        }
        if (inSequence)
            cart = m_store->GetNextCart(cart);
    }

    if (!problem)
        return true;
    if (ShowProblems) {
        ctlWizard->setNextEnabled(false);
        services::msgBox(QStringLiteral("One or more items cannot be imported because they have not been assigned a "
                                        "Cart Number,\nor they are set to use a cart that already exists and you "
                                        "have chosen not to overwrite existing carts.\n\nThese items have been "
                                        "highlighted in RED, and double clicking on them will show the specific "
                                        "problem"),
                         services::vbOKOnly | services::vbExclamation);
    }
    return false;
}

void frmImportAudio::lvwSummary_ColumnClick(int Column)
{
    const QString key = summary.ColumnKey(Column);
    // The cut ID sorts by its padded partner to its right.
    const int sortKey = summary.ColumnTag(key) == QLatin1String("~") ? Column + 1 : Column;
    if (sortKey == SummarySortKey)
        SummarySortOrder = SummarySortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    SummarySortKey = sortKey;
    const bool byCart = summary.ColumnKey(sortKey) == QLatin1String("DEST");

    QList<QTreeWidgetItem *> rows;
    while (lvwSummary->topLevelItemCount() > 0)
        rows << lvwSummary->takeTopLevelItem(0);
    const auto before = [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        if (byCart) {
            const double x = ql::vbVal(a->text(sortKey)), y = ql::vbVal(b->text(sortKey));
            if (x != y)
                return x < y;
        }
        return a->text(sortKey).compare(b->text(sortKey), Qt::CaseInsensitive) < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return SummarySortOrder == Qt::AscendingOrder ? before(a, b) : before(b, a);
    });
    lvwSummary->addTopLevelItems(rows);
}

void frmImportAudio::lvwSummary_DblClick()
{
    QTreeWidgetItem *row = lvwSummary->currentItem();
    if (!row || !row->isSelected())
        return;
    const QString marks = KeyedList::Tag(row).toString();
    if (marks.isEmpty())
        return;
    services::msgBox(row->text(0) + QStringLiteral(" will not be imported because: ") + marks,
                     services::vbOKOnly | services::vbExclamation);
}

void frmImportAudio::StartImport()
{
    ctlWizard->setCancelEnabled(false);
    ctlWizard->setNextEnabled(false);
    ctlWizard->setBackEnabled(false);
    prgCurrent->setValue(0);
    prgOverall->setValue(0);
    lblCurrentStatus->clear();
    txtResults->clear();
    const bool tracks = optRipCD->isChecked();
    const bool imported = tracks ? RipCDTracks() : ImportFiles();
    if (imported) {
        ctlWizard->setFinishHeadline(QStringLiteral("Finished Importing"));
        ctlWizard->setFinishText(finishText(tracks));
        ctlWizard->ShowPage(ctlWizard->FinishPage(), 0);
        return;
    }
    ctlWizard->setCancelEnabled(true);
    ctlWizard->setNextEnabled(false);
    ctlWizard->setBackEnabled(true);
}

} // namespace desk
