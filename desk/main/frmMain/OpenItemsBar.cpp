#include "OpenItemsBar.h"

#include "newscore/general/CoreTextRoutines.h"

#include <algorithm>

namespace desk::openitems {

BarLayout LayOutBar(int buttons, int barHeight, bool mainTabsVisible, int mainTabsWidth, int innerLeft)
{
    BarLayout layout;
    layout.buttonHeight = barHeight;
    int left = mainTabsVisible ? mainTabsWidth : 0;
    for (int k = 0; k < buttons; ++k) {
        layout.buttonLefts.append(left);
        left += kButtonWidth + kButtonGap;
    }
    layout.latestLeft = 30;
    layout.latestTop = 0;
    layout.latestWidth = std::max(360, mainTabsWidth - 105);
    layout.latestInnerWidth = std::max(360, layout.latestWidth - innerLeft - 60);
    return layout;
}

ClickOutcome ButtonClick(ShowState window, bool ownOrNone, bool activeMaximised)
{
    // The window in front stays as it is (only a minimised one comes back):
    // a click on its button never sends it away under the person's hands.
    if (ownOrNone)
        return {window == ShowState::Minimised ? ShowState::Normal : window, true};
    if (window == ShowState::Minimised)
        return {activeMaximised ? ShowState::Maximised : ShowState::Normal, true};
    return {window, true};
}

PopupEntries PopupEntriesFor(ShowState window)
{
    return {window != ShowState::Normal, window != ShowState::Minimised, window != ShowState::Maximised};
}

QString FitCaption(const QFontMetrics &metrics, const QString &caption, int width)
{
    const QString whole = caption + QLatin1Char(' ');
    QString fitted = newscore::FitTextToWidth(metrics, whole, width);
    if (fitted != whole && fitted.size() >= 4)
        fitted = fitted.left(fitted.size() - 4) + QStringLiteral("...");
    return fitted;
}

} // namespace desk::openitems
