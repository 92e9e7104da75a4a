// The journal viewer sizes itself to what the journal holds, within the screen.
#include "clock/core/ui/JournalWindow.h"
#include "common/Cp1251.h"
#include "tests/support/TestSupport.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

// Builds journal text: a Statistics section, then one section per day named DD.01.2026 from d % 28
// + 1 zero-padded, so up to 28 days get distinct names, each with events keyed 0:00:00, 1:00:00
// and so on.
QString journalWith(int days, int eventsPerDay, const QString &event)
{
    QString text = QStringLiteral("[Statistics]\r\nRuns=1\r\n");
    for (int d = 0; d < days; ++d) {
        text += QStringLiteral("[%1.01.2026]\r\n").arg(d % 28 + 1, 2, 10, QChar(u'0'));
        for (int e = 0; e < eventsPerDay; ++e)
            text += QStringLiteral("%1:00:00=%2\r\n").arg(e).arg(event);
    }
    return text;
}

} // namespace

TEST(JournalWindow, SizedToItsContentWithinTheScreen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ClockLog.ini"));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();

    const QString longEvent =
        QStringLiteral("Выключение компьютера >очень-длинное-имя-пользователя<");
    // Two days of three events each, all with the long text, so the width is set by that text.
    test::writeAll(path, toCp1251(journalWith(2, 3, longEvent)));
    JournalWindow small(path);
    const QFontMetrics fm(small.lineList()->font());
    // The window must be wider than the section list plus the longest event text, yet no wider
    // than the screen's available area.
    EXPECT_GT(small.width(), small.sectionList()->width() + fm.horizontalAdvance(longEvent));
    EXPECT_LE(small.width(), screen.width());

    // Hundreds of entries: as tall as the screen allows, not taller.
    test::writeAll(path, toCp1251(journalWith(28, 24, QStringLiteral("Старт >ivan<"))));
    JournalWindow big(path);
    EXPECT_GT(big.height(), small.height());
    EXPECT_LE(big.height(), screen.height());
    EXPECT_LE(big.width(), screen.width());
}
