// The OK checks of the database settings dialog, in their order: the first
// that fails shows its message on its tab and keeps the dialog open.

#include "frmDatabaseSettings.h"

#include "newscore/newsdb/cNewsDB.h"
#include "newscore/publisher/cRSSWriter.h"

#include "audiostore/DuzoRazAudio.h"
#include "listsettings/uListSettings.h"
#include "services/Interaction.h"
#include "utility/GlobalUtility.h"
#include "utility/UtilityObjects.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace newscore::admin {

namespace {

// These numbers reach tbsOptions through failCheck as page indexes, so they must follow the order
// of its pages: moving or inserting a page there means renumbering here.
enum Tab { Categories = 0, StoriesText = 1, Audio = 2, Web = 3, Bulletins = 4, Advanced = 5 };
// The RSS Feed page of the Web (WKX) tab.
constexpr int kRSSFeedPage = 3;

// A partly checked box counts as ticked, the same test StoreFields uses for the image boxes, so a
// box is checked here whenever it would be stored as on.
bool ticked(const QCheckBox *box)
{
    return box->checkState() != Qt::Unchecked;
}

// A tree that was never set counts as one without categories, so the check fails instead of
// reading through a null pointer.
bool hasCategory(const directory::DirectoryTree::Ptr &tree)
{
    return tree && tree->ChildCount() > 0;
}

// Reading stops at the first character that is not a digit, after outer spaces are dropped: "
// 12px" gives 12, while "-5", "abc" and an empty box give 0. CheckFields takes 0 as "no usable
// number".
int64_t leadingDigits(const QString &text)
{
    int64_t value = 0;
    for (QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        // The cap is applied at every digit, so the value is at most 2147483647 before the next
        // multiplication by 10 and a long row of digits cannot overflow the 64-bit value.
        value = qMin<int64_t>(value * 10 + c.digitValue(), std::numeric_limits<int32_t>::max());
    }
    return value;
}

} // namespace

// A tab or innerTab of -1 leaves that page as it is, and a null focus leaves the focus alone. It
// only reports: the caller still has to return false itself.
void frmDatabaseSettings::failCheck(int tab, int innerTab, const QString &message, QWidget *focus)
{
    // The page is switched before the message, so the field concerned is already in view; the
    // focus is set last, after msgBox returns.
    if (tab >= 0)
        tbsOptions->setCurrentIndex(tab);
    if (innerTab >= 0)
        tbsWKX->setCurrentIndex(innerTab);
    services::msgBox(message, services::vbExclamation, ql::globalUtility().ApplicationTitle());
    if (focus)
        focus->setFocus();
}

// Returns false at the first failure, so the order of the blocks decides which message the user
// sees when several fields are wrong. It reads the controls and writes no setting.
bool frmDatabaseSettings::CheckFields()
{
    // The two lengths count together: 100 and 39 make 139 and pass, 100 and 40 make 140 and fail,
    // so at least one character is left for the story. The 4 below is a page index of tbsWKX.
    if (txtTwitterPrefix->text().size() + txtTwitterSuffix->text().size() >= 140) {
        failCheck(Web, 4,
                  tr("The combined Twitter Prefix and Suffix values constitute or exceed the maximum length for a "
                     "Tweet (140 characters).  Reduce the length of one or both values."),
                  txtTwitterPrefix);
        return false;
    }
    const struct {
        TreeKind kind;
        const char *message;
    } trees[] = {{StoryCategories, "You must create at least 1 Story Category!"},
                 {AudioCategories, "You must create at least 1 Audio Category!"},
                 {BulletinCategories, "You must create at least 1 Bulletin Category!"}};
    // The kind of each row indexes m_trees, so another required tree needs only another row in the
    // table above.
    for (const auto &tree : trees)
        if (!hasCategory(m_trees[tree.kind].copy)) {
            failCheck(-1, -1, tr(tree.message), nullptr);
            return false;
        }
    bool priority = false;
    // Row 0 is not counted, so a name there alone does not satisfy the check. item() gives null
    // for a cell that was never filled, and the search ends at the first name found.
    for (int row = 1; row < kPriorityRows && !priority; ++row)
        if (const QTableWidgetItem *name = gridPriorities->item(row, 0))
            priority = !name->text().isEmpty();
    if (!priority) {
        failCheck(-1, -1, tr("You must create at least 1 Priority!"), nullptr);
        return false;
    }

    // A destination without a username passes, as do two empty boxes; only a username without a
    // destination is refused.
    if (!txtWKXUsername->text().isEmpty() && txtWKXDestination->text().isEmpty()) {
        failCheck(-1, -1, tr("You must enter a Destination for the WKX Publisher"), nullptr);
        return false;
    }
    const QString notify = txtWKXPublishNotifyEmailAddress->text();
    if (!notify.isEmpty() && (!notify.contains(QLatin1Char('@')) || !notify.contains(QLatin1Char('.')))) {
        failCheck(-1, -1,
                  tr("The e-mail address you have entered to send a notice e-mail to when a bulletin is published is "
                     "not valid"),
                  nullptr);
        return false;
    }

    if (ticked(chkEnableEmail)) {
        if (txtEmailServer->text().trimmed().isEmpty()) {
            failCheck(Advanced, -1, tr("You must enter the name or IP address of an SMTP e-mail server"), nullptr);
            return false;
        }
        // The username is asked for only when the server needs a login.
        if (ticked(chkEmailLogin) && txtEmailUsername->text().trimmed().isEmpty()) {
            failCheck(-1, -1, tr("You must enter the Username required by your e-mail server"), nullptr);
            return false;
        }
    } else if (!notify.trimmed().isEmpty()) {
        // This is a notice and not a failure: there is no return, so the remaining checks still
        // run and the dialog can be accepted.
        services::msgBox(tr("Warning: No emails will be sent when bulletins are published because you have not "
                            "entered the details of an email server"),
                         services::vbInformation, ql::globalUtility().ApplicationTitle());
    }

    // Without a database or an audio store there is nothing to measure cart numbers against, so
    // the whole range check is skipped.
    const std::shared_ptr<audiostore::DuzoRazAudio> store = m_newsDB ? m_newsDB->PlayoutSysAudio() : nullptr;
    // The range matters only while one of the two options that work on it is on. The keys must
    // stay equal to those in kAudioSettings, which fills this list.
    if (store && (listAudioSettings->ItemState(QStringLiteral("Audio.UpdateAudioWithStoryDetails")) > 0 ||
                  listAudioSettings->ItemState(QStringLiteral("Audio.DeleteStoryAudio")) > 0)) {
        const QString highest = store->GetMaxCartNumber();
        const QString start = txtUpdateCartRangeStart->text().trimmed();
        const QString end = txtUpdateCartRangeEnd->text().trimmed();
        if (!store->IsValidCartNumber(start)) {
            failCheck(Audio, -1, tr("Your Start Cart for your update range must be from 1 to ") + highest, nullptr);
            return false;
        }
        if (!store->IsValidCartNumber(end)) {
            failCheck(Audio, -1, tr("Your End Cart for your update range must be from 1 to ") + highest, nullptr);
            return false;
        }
        // Both ends have been accepted as cart numbers by now, so this comparison deals only with
        // their order.
        if (!store->IsHDReferenceInRange(end, start, highest)) {
            failCheck(Audio, -1, tr("Your End Cart in your update range must be higher than your Start Cart"),
                      nullptr);
            return false;
        }
    }

    // The number is asked for only if images are shown and limited; "0" or a text without leading
    // digits is then refused.
    if (ticked(chkDisplayImages) && ticked(chkMaxNumberImages) && leadingDigits(txtImagesMax->text()) <= 0) {
        failCheck(Advanced, -1,
                  tr("You have not specified the maximum number of images allowed to be attached to Stories."),
                  txtImagesMax);
        return false;
    }
    // A restricted size asks for a real size: both above 0.
    if (ticked(chkRestrictImageSize) &&
        (leadingDigits(txtImageWidth->text()) <= 0 || leadingDigits(txtImageHeight->text()) <= 0)) {
        failCheck(Advanced, -1, tr("You must specify a width and height for images"), nullptr);
        return false;
    }

    // An empty result means no problem; otherwise the text says what is wrong and is added to the
    // end of the message.
    const QString authorsProblem =
        cRSSWriter::AuthorsProblem(txtWKXRSSAuthorName->text(), txtWKXRSSAuthorEmail->text());
    if (!authorsProblem.isEmpty()) {
        failCheck(Web, kRSSFeedPage, tr("You must have an e-mail address for each WKX Web Author: ") + authorsProblem,
                  txtWKXRSSAuthorEmail);
        return false;
    }
    // A station that publishes and asks for a feed gets one only with its
    // channel filled in: said now, not after a publication without a feed.
    if (!txtWKXDestination->text().trimmed().isEmpty() && !txtWKXRSSDestinationFilename->text().trimmed().isEmpty()) {
        const QString feedProblem =
            cRSSWriter::ChannelProblem(txtWKXRSSTitle->text(), txtWKXRSSDescription->text(), txtWKXRSSSiteURL->text(),
                                       txtWKXRSSAuthorName->text(), txtWKXRSSAuthorEmail->text());
        if (!feedProblem.isEmpty()) {
            failCheck(Web, kRSSFeedPage,
                      tr("The RSS feed cannot be written: ") + feedProblem +
                          tr(". Clear its \"Destination filename\" if the station wants no feed."),
                      txtWKXRSSTitle);
            return false;
        }
    }
    return true;
}

} // namespace newscore::admin
