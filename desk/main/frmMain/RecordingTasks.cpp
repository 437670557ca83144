#include "RecordingTasks.h"

#include <QHash>

namespace desk {

namespace {
QHash<QString, QString> &waiting()
{
    static QHash<QString, QString> lists;
    return lists;
}
} // namespace

void RegisterRecordingTasks(const QString &cart, const QString &taskList)
{
    if (!cart.isEmpty())
        waiting().insert(cart, taskList);
}

std::optional<QString> TakeRecordingTasks(const QString &cart)
{
    const auto found = waiting().constFind(cart);
    if (cart.isEmpty() || found == waiting().constEnd())
        return std::nullopt;
    const QString list = found.value();
    waiting().remove(cart);
    return list;
}

void ClearRecordingTasks()
{
    waiting().clear();
}

} // namespace desk
