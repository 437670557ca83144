// Stands in for the support file program: records the folder it was started
// in and its arguments, one to a line, in the file NEWSROOM_STANDIN_RECORD
// names (written beside it and renamed, so a reader never sees half).
#include <QByteArray>
#include <QDir>
#include <QFile>

int main(int argc, char **argv)
{
    const QString record = QString::fromLocal8Bit(qgetenv("NEWSROOM_STANDIN_RECORD"));
    if (record.isEmpty())
        return 2;
    QFile file(record + ".part");
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QDir::currentPath().toUtf8() + '\n');
    for (int i = 1; i < argc; ++i)
        file.write(QByteArray(argv[i]) + '\n');
    file.close();
    return QFile::rename(record + ".part", record) ? 0 : 1;
}
