#include "common/IniFile.h"
#include "clock/core/logic/Journal.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;

namespace {

class JournalTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(Journal::fileName()); }
    int counter(const char16_t *key) const
    {
        return IniFile(path()).readInteger(Journal::statisticsSection(), QStringView(key), -1);
    }
    QTemporaryDir dir;
    const QDateTime t0{QDate(2026, 12, 14), QTime(9, 5, 3)};
};

} // namespace

TEST_F(JournalTest, FirstStartCreatesTheFile)
{
    Journal(path(), QStringLiteral("Ivan")).write(QStringLiteral("Старт"), t0);
    const IniFile ini(path());
    EXPECT_EQ(ini.keys(Journal::statisticsSection()),
              (QStringList{QStringLiteral("Starts"), QStringLiteral("Reboots"), QStringLiteral("Exits"),
                           QStringLiteral("Logoffs"), QStringLiteral("Runs-(Starts+Reboots+Exits+Logoffs)"),
                           QStringLiteral("Starts-(Reboots+Exits+Logoffs)"), QStringLiteral("Runs")}));
    EXPECT_EQ(counter(u"Starts"), 1);
    EXPECT_EQ(counter(u"Runs"), 1);
    EXPECT_EQ(counter(u"Exits"), 0);
    EXPECT_EQ(counter(u"Runs-(Starts+Reboots+Exits+Logoffs)"), 0);
    EXPECT_EQ(counter(u"Starts-(Reboots+Exits+Logoffs)"), 1);
    EXPECT_EQ(ini.readString(u"14.12.2026", u"9:05:03", {}), QStringLiteral("Старт >Ivan<"));
}

TEST_F(JournalTest, EventsCountUnderTheirKinds)
{
    const Journal j(path(), QStringLiteral("u"));
    const char16_t *events[] = {u"Старт", u"Неизвестное выключение", u"Старт", u"Выход из программы",
                                u"Старт", u"Выключение компьютера", u"Старт", u"Перезагрузка",
                                u"Старт", u"Завершение сеанса", u"старт"};
    int i = 0;
    for (const char16_t *e : events)
        j.write(QString::fromUtf16(e), t0.addSecs(i++));
    EXPECT_EQ(counter(u"Runs"), 11);
    EXPECT_EQ(counter(u"Starts"), 5); // the comparison is exact: "старт" counts as nothing
    EXPECT_EQ(counter(u"Exits"), 2);
    EXPECT_EQ(counter(u"Reboots"), 1);
    EXPECT_EQ(counter(u"Logoffs"), 1);
    EXPECT_EQ(counter(u"Runs-(Starts+Reboots+Exits+Logoffs)"), 2);
    EXPECT_EQ(counter(u"Starts-(Reboots+Exits+Logoffs)"), 1);

    // Two events in one second share a key; the later one stays.
    j.write(QStringLiteral("Старт"), t0);
    EXPECT_EQ(IniFile(path()).readString(u"14.12.2026", u"9:05:03", {}), QStringLiteral("Старт >u<"));
}

TEST_F(JournalTest, TwoClocksWritingAtOnceLoseNoCount)
{
    QProcess a;
    QProcess b;
    const QStringList args{path(), QStringLiteral("a"), QStringLiteral("200")};
    a.start(QStringLiteral(JOURNAL_WRITER), args);
    b.start(QStringLiteral(JOURNAL_WRITER), {path(), QStringLiteral("b"), QStringLiteral("200")});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    EXPECT_EQ(a.exitCode(), 0);
    EXPECT_EQ(b.exitCode(), 0);
    EXPECT_EQ(counter(u"Runs"), 400);
    EXPECT_EQ(counter(u"Starts"), 400);
}
