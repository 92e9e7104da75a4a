// The mail notice and the ping report as desktop notifications: with the
// option on they go to the desktop, and to their box when it is off or no
// service takes them.
#include "clock/net/logic/DesktopFirstNotice.h"
#include "tests/support/FeatureFixture.h"

#include <QCoreApplication>

using namespace vremix;
using namespace vremix::test;

namespace {

class RecordedNotice : public net::Notice
{
public:
    void show(const QString &title, const QString &text) override
    {
        shown.append(title + u'|' + text);
    }
    void close() override { ++closes; }
    QStringList shown;
    int closes = 0;
};

class DesktopFirstNoticeTest : public FeatureFixture
{
protected:
    DesktopFirstNoticeTest() { loadSettings(); }
    void turnOn()
    {
        store.update([](clock::ClockSettings &s) { s.advanced.desktopNotifications = true; });
    }
    RecordedNotice box;
    net::DesktopFirstNotice notice{ctx, box};
    const QString title = QStringLiteral("Проверка почты от Vremix");
    const QString text = QStringLiteral("У Вас есть неполученная почта !!! \n Работа");
};

} // namespace

TEST_F(DesktopFirstNoticeTest, OffTheBoxAsBefore)
{
    notice.show(title, text);
    EXPECT_EQ(box.shown, QStringList{title + u'|' + text});
    EXPECT_TRUE(notifications.sent.isEmpty());
}

TEST_F(DesktopFirstNoticeTest, OnTheDesktopTellsAndTheOldBoxGoes)
{
    turnOn();
    notice.show(title, text);
    QCoreApplication::processEvents();
    ASSERT_EQ(notifications.sent.size(), 1);
    EXPECT_EQ(notifications.sent[0], (FakeNotifications::Sent{title, text}));
    EXPECT_TRUE(box.shown.isEmpty());
    EXPECT_EQ(box.closes, 1); // a box left from a run before this one
    notice.close();
    EXPECT_EQ(box.closes, 2);
}

TEST_F(DesktopFirstNoticeTest, OnWithNoServiceTheBox)
{
    turnOn();
    notifications.answers = false;
    notice.show(QStringLiteral("Ping"), QStringLiteral("Хост 127.0.0.1 не отвечает"));
    EXPECT_TRUE(box.shown.isEmpty()); // not before the desktop's answer
    QCoreApplication::processEvents();
    EXPECT_EQ(box.shown, QStringList{QStringLiteral("Ping|Хост 127.0.0.1 не отвечает")});
}
