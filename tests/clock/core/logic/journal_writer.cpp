// Writes N journal events, for the test of two clocks writing at once.
#include "clock/core/logic/Journal.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    const vremix::clock::Journal journal(args[1], args[2]);
    const int count = args[3].toInt();
    const QDateTime base(QDate(2026, 12, 14), QTime(9, 0, 0));
    for (int i = 0; i < count; ++i)
        journal.write(QStringLiteral("Старт"), base.addSecs(i));
    return 0;
}
