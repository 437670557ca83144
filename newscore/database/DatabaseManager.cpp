#include "DatabaseManager.h"

#include "services/Interaction.h"

namespace newscore {

std::shared_ptr<DatabaseServer> DatabaseManager::Server(const QString &location, const QString &connectText) const
{
    return std::make_shared<DatabaseServer>(location, connectText);
}

QString DatabaseManager::ChooseDatabase(int32_t, const QString &location, const QString &connectText,
                                        bool mayChoose, const QString &preselected) const
{
    const QStringList names = Server(location, connectText)->ListDatabases();
    if (names.isEmpty())
        return {};
    if (names.size() == 1 && !mayChoose)
        return names.first();
    int offered = -1;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).compare(preselected, Qt::CaseInsensitive) == 0)
            offered = i;
    const std::optional<int> chosen = services::interaction().chooseFromList(
        QStringLiteral("Choose the News Database to open:"), QStringLiteral("Choose News Database"), names, offered);
    if (!chosen || *chosen < 0 || *chosen >= names.size())
        return {};
    return names.at(*chosen);
}

} // namespace newscore
