// The option "Синхронизация по NTP" in the assembled clock: off at first,
// turned on in the settings dialog, then the synchronisation items speak NTP.
#include "clock/core/logic/ClockSettings.h"
#include "clock/core/ui/SettingsDialog.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "clock/net/logic/TimeSync.h"
#include "common/IniFile.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/SntpServer.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>

using namespace vremix;
using namespace vremix::clock;

namespace {

// Adds two helpers to the clock fixture: one opens the settings dialog through its menu item, the
// other reads the saved NTP flag.
class NtpOptionTest : public test::ClockFixture
{
protected:
    SettingsDialog *openSettings(test::ClockUnderTest &w)
    {
        w.action(QStringLiteral("settings"))->trigger();
        // qobject_cast yields null if no window of that name exists or it is not a SettingsDialog;
        // callers assert on the result.
        return qobject_cast<SettingsDialog *>(w.tools().find(SettingsDialog::windowName()));
    }
    QString iniValue() const
    {
        // Returns "(none)" when the key is absent, so an unwritten option is told apart from a
        // written "0".
        return IniFile(settingsFile()).readString(keys::advanced, u"NTP", QStringLiteral("(none)"));
    }
};

} // namespace

// Starts with NTP off and the built-in server list, then turns the option on in the dialog. It
// checks that choosing a server afterwards measures through the local SNTP server and sets the
// clock.
TEST_F(NtpOptionTest, TurnedOnInTheSettingsTheChosenServerIsAskedByNtp)
{
    test::SntpServer server;
    ASSERT_TRUE(server.isListening());
    auto w = start();
    net::TimeSync &sync = w->program.timeSync();
    EXPECT_FALSE(sync.usesNtp());
    EXPECT_EQ(sync.servers(), net::TimeSync::builtInServers());

    SettingsDialog *dialog = openSettings(*w);
    ASSERT_TRUE(dialog);
    auto *tabs = dialog->findChild<QTabWidget *>(QStringLiteral("tabs"));
    auto *box = dialog->findChild<QCheckBox *>(QStringLiteral("ntp"));
    ASSERT_TRUE(tabs && box);
    // A group of its own on the tab "Дополнительно".
    const int tab = tabs->indexOf(box->parentWidget()->parentWidget());
    EXPECT_EQ(tabs->tabText(tab), QStringLiteral("Дополнительно"));
    EXPECT_EQ(qobject_cast<QGroupBox *>(box->parentWidget())->title(),
              QStringLiteral("Синхронизация времени"));
    EXPECT_FALSE(box->isChecked());
    // Saved while off, the file gains no section.
    dialog->findChild<QPushButton *>(QStringLiteral("apply"))->click();
    EXPECT_EQ(iniValue(), QStringLiteral("(none)"));

    box->setChecked(true);
    dialog->findChild<QPushButton *>(QStringLiteral("ok"))->click();
    EXPECT_TRUE(w->settings().advanced.ntp);
    EXPECT_EQ(iniValue(), QStringLiteral("1"));
    // Saving with the option on switches the synchronisation to the built-in NTP server list.
    EXPECT_EQ(sync.servers(), net::TimeSync::builtInNtpServers());

    // The server an hour ahead of a clock of the test's own.
    const qint64 ours = now.toMSecsSinceEpoch();
    // The client's clock is fixed at ours, and the server answers ours + 3600000 ms in both
    // stamps. The offset therefore comes out as +3600000 ms, and the system clock is set one hour
    // ahead.
    sync.sntpClient().setClock([ours] { return ours; });
    server.receiveMs = ours + 3600000;
    server.transmitMs = server.receiveMs;
    sync.setNtpPort(server.port());
    // The syncChoose item asks for a server address; this queued answer points it at the local
    // server on the port set above.
    prompts.inputAnswers.push_back(QStringLiteral("127.0.0.1"));
    QSignalSpy finished(&sync, &net::TimeSync::finished);
    w->action(QStringLiteral("syncChoose"))->trigger();
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(server.requests.size(), 1);
    ASSERT_EQ(systemClock.set.size(), 1);
    ASSERT_FALSE(prompts.messages.isEmpty());
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("Синхронизация времени произведена.\nПоправка часов: +3600000 мс."));
    EXPECT_EQ(systemClock.set.first().toMSecsSinceEpoch(), ours + 3600000);
}
