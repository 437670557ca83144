#include "uAudioPreferences.h"

#include "listsettings/uListSettings.h"

#include <QLabel>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kShowLengths = QStringLiteral("ShowLengths");
const QString kBoldPersonalArea = QStringLiteral("BoldPersonalArea");

} // namespace

uAudioPreferences::uAudioPreferences(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctlDorededad3Preferences"));
    ctlOptions = new controls::uListSettings(this);
    ctlOptions->setObjectName(QStringLiteral("ctlOptions"));
    auto *note = new QLabel(tr("The cart browser shows these options the next time it opens on this computer."));
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ctlOptions);
    layout->addWidget(note);
    layout->addStretch(1);
    setUserPreferences(UserAudioPreferences());
    // The list as tall as its rows, so the page does not show an empty box.
    int rows = 0;
    for (QTreeWidgetItemIterator it(ctlOptions); *it; ++it)
        ++rows;
    const int row = ctlOptions->fontMetrics().height() + 4;
    ctlOptions->setFixedHeight(rows * row + 2 * ctlOptions->frameWidth() + row / 2);
}

UserAudioPreferences uAudioPreferences::UserPreferences() const
{
    UserAudioPreferences preferences;
    preferences.ShowLengths = ctlOptions->ItemState(kShowLengths) > 0;
    preferences.BoldPersonalArea = ctlOptions->ItemState(kBoldPersonalArea) > 0;
    return preferences;
}

void uAudioPreferences::setUserPreferences(const UserAudioPreferences &preferences)
{
    ctlOptions->Clear();
    QTreeWidgetItem *group = ctlOptions->AddGroup(QStringLiteral("CARTBROWSER"), tr("Cart Browser Options:"));
    ctlOptions->AddItem(group, kShowLengths, tr("Show the length of each cart"), preferences.ShowLengths ? 1 : 0);
    ctlOptions->AddItem(group, kBoldPersonalArea, tr("Show the carts of my personal edit area in bold"),
                        preferences.BoldPersonalArea ? 1 : 0);
}

bool uAudioPreferences::Apply()
{
    return UserPreferences().Save();
}

} // namespace setup
