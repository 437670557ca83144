#include "ImportPageRules.h"

namespace desk::importwizard {

namespace {

PageMove goTo(int32_t page) { return {PageMove::GoTo, page, {}, {}, false}; }
PageMove refuse(const QString &text) { return {PageMove::Refuse, 0, text, {}, false}; }

// Back from the summary or the run: to the source's list when the other
// pages were skipped.
PageMove backFromSummary(const PageState &s)
{
    if (s.skip && s.source == Source::Files)
        return goTo(2);
    if (s.skip && s.source == Source::CD)
        return goTo(3);
    return {};
}

// Next from a list: straight to the run when nothing is left to ask and
// every item can be imported, to the summary to show what cannot.
PageMove afterList(const PageState &s)
{
    if (!s.skip)
        return goTo(4);
    return goTo(s.allImportable ? 7 : 6);
}

} // namespace

PageMove NextPage(const PageState &s)
{
    const bool next = s.direction == 0;
    switch (s.page) {
    case 1:
        if (!next)
            return {};
        switch (s.source) {
        case Source::Files:
            return goTo(2);
        case Source::CD:
            return goTo(3);
        case Source::OnlineStore:
            return {PageMove::OpenStore, 0, {}, {}, false};
        case Source::None:
            return refuse(QStringLiteral("You must select the type of Audio to Import!"));
        }
        return {};
    case 2:
        if (!next)
            return goTo(1);
        if (!s.anyTicked)
            return refuse(QStringLiteral("You must select at least one file to be imported"));
        return afterList(s);
    case 3: {
        if (!next)
            return goTo(1);
        if (!s.anyTicked)
            return refuse(QStringLiteral("You must select at least one track to be 'ripped'"));
        PageMove move = afterList(s);
        move.untickOffset = true;
        return move;
    }
    case 4:
        if (!next) {
            if (s.source == Source::Files)
                return goTo(2);
            if (s.source == Source::CD)
                return goTo(3);
            return {};
        }
        if (s.inSequence && s.firstCart.trimmed().isEmpty())
            return refuse(QStringLiteral("You must enter the first Cart Number to import into"));
        if (!s.inSequence && s.offsetTicked && s.offsetValue == 0)
            return refuse(QStringLiteral("You must enter an amount to add or subtract from the cart number"));
        return {};
    case 5: {
        if (!next)
            return {};
        if (s.source == Source::CD && s.formatLeave)
            return refuse(QStringLiteral("You cannot 'Import the audio in it's current format' when ripping from cd"));
        QString notice;
        if (s.source == Source::Files && !s.formatLeave && s.transportFile)
            notice = QStringLiteral("Audio imported from Transport Files cannot be converted and will be left in it's "
                                    "original format");
        PageMove move;
        if (s.fileAutoCrop && s.fileAutoTop)
            move = refuse(QStringLiteral("You cannot automatically trim silence from the start of the Audio Files as "
                                         "well as crop using Trim Points"));
        move.notice = notice;
        return move;
    }
    case 6:
        if (next)
            return {PageMove::Ask, 0, QStringLiteral("Are you sure you want to import this audio?"), {}, false};
        return backFromSummary(s);
    case 7:
        if (next)
            return {};
        return backFromSummary(s);
    default:
        return {};
    }
}

} // namespace desk::importwizard
