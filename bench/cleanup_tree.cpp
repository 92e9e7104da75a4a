// The big cleanup on one folder, for bench/cleanup.sh:
//   cleanup_tree FOLDER EXTENSION...
// runs the rule "FOLDER$sclear EXTENSION..." as the clock's menu would.
#include "clock/systools/logic/CleanupWalk.h"

#include <QString>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: cleanup_tree FOLDER EXTENSION...\n");
        return 2;
    }
    QString rule = QString::fromLocal8Bit(argv[1]) + QStringLiteral("$sclear");
    for (int i = 2; i < argc; ++i)
        rule += u' ' + QString::fromLocal8Bit(argv[i]);
    // No home folder of the bench lies in the tree.
    vremix::systools::CleanupWalk walk(QStringLiteral("/nonexistent-home"));
    walk.bigCleanup({rule});
    return 0;
}
