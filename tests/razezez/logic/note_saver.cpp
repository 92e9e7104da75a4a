// Saves notes `count` times, for the test of notes saving at once: note
// `first`, then first + step, and so on (step 0 saves one note over and over).
#include "razezez/logic/NoteFiles.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5)
        return 2;
    const vremix::Profile profile(args[1], args[1], QString(), QStringLiteral("ivan"));
    const int first = args[2].toInt();
    const int step = args[3].toInt();
    const int count = args[4].toInt();
    const QDateTime now(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        vremix::razezez::NoteFiles note(profile, first + i * step);
        note.load();
        vremix::razezez::NotePlacement p;
        p.width = 100 + i;
        if (!note.save(p, QStringLiteral("текст"), now).isEmpty())
            return 1;
    }
    return 0;
}
