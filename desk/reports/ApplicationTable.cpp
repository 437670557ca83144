#include "ApplicationTable.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace desk {

const QList<HistoryApplication> &HistoryApplications()
{
    static const QList<HistoryApplication> table = {
        {"All Applications", 0, "", ""},
        {"Directory Contacts/Users", 1, "Directory", "directoryv3"},
        {"DarirArer", 2, "Vedovidav", "audiowallv3"},
        {"Feldrune", 64, "Feldrune", "feldrunev3"},
        {"Orvella", 4, "Orvella", "orvellav3"},
        {"Corvane", 8, "Corvane", "corvanev4"},
        {"Tarrow/Orvella News", 16, "Tarrow/Orvella News", "tarrowv3"},
    };
    return table;
}

namespace {

const HistoryApplication *find(int32_t code)
{
    if (code == 0)
        return nullptr;
    for (const HistoryApplication &application : HistoryApplications())
        if (application.code == code)
            return &application;
    return nullptr;
}

} // namespace

QString HistoryApplicationName(int32_t code)
{
    const HistoryApplication *application = find(code);
    return application ? QString::fromLatin1(application->name) : QStringLiteral("<Other>");
}

QString HistoryApplicationIconKey(int32_t code)
{
    const HistoryApplication *application = find(code);
    return application ? QString::fromLatin1(application->iconKey) : QString();
}

QIcon HistoryApplicationIcon(const QString &key)
{
    // Our own pictures: a rounded tile in the program's colour with its
    // initial.
    struct Tile {
        const char *key;
        QColor colour;
        QChar letter;
    };
    static const Tile tiles[] = {
        {"directoryv3", QColor(46, 110, 178), QLatin1Char('D')}, {"audiowallv3", QColor(196, 98, 26), QLatin1Char('V')},
        {"feldrunev3", QColor(58, 140, 68), QLatin1Char('F')},   {"orvellav3", QColor(128, 60, 160), QLatin1Char('O')},
        {"corvanev4", QColor(170, 40, 60), QLatin1Char('C')},    {"tarrowv3", QColor(30, 130, 140), QLatin1Char('T')},
    };
    for (const Tile &tile : tiles) {
        if (key != QLatin1String(tile.key))
            continue;
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile.colour);
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        QFont font;
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(tile.letter));
        return QIcon(pixmap);
    }
    return {};
}

} // namespace desk
