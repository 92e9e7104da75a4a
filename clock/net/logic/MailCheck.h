#pragma once

#include "clock/net/logic/MailSettings.h"
#include "clock/net/logic/Notice.h"
#include "clock/net/logic/Pop3Client.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::net {

// What the last check found in one mailbox, for the information window.
struct MailStatus
{
    QString name;
    bool enabled = false;
    qint64 count = 0;
    qint64 size = 0;
    std::optional<QDateTime> lastCheck;
};

// The mail check: timer 4, the menu's "Проверить", the five accounts of
// mail.ini and the status of each. A run looks into every enabled mailbox in
// turn, a second apart, through the event loop, so the clock keeps ticking;
// only one run is under way at a time.
class MailCheck : public QObject
{
    Q_OBJECT
public:
    static constexpr QStringView kNoticeTitle = u"Проверка почты от Vremix";
    static constexpr QStringView kNoticeStart = u"У Вас есть неполученная почта !!!";

    // Reads mail.ini and joins the settings save. `openSettings` opens the
    // settings window (menu "Настроить").
    MailCheck(const clock::ClockContext &ctx, Notice &notice, std::function<void()> openSettings,
              QObject *parent = nullptr);

    void run();
    bool isRunning() const { return m_running; }

    const MailSettings &settings() const { return m_settings; }
    // Takes over the values of the settings window; the timer follows at once.
    void apply(const MailSettings &settings);
    // Writes mail.ini (part of the settings save). False when a value could
    // not be written; saveProblem() then says which and why.
    bool save();
    const QString &saveProblem() const { return m_saveProblem; }
    // Credentials of mail.ini that could not be read, not told yet; the
    // caller tells them. problemsFound() says more came (sealed passwords
    // are opened once the key is at hand, after the start).
    QStringList takeProblems() { return std::exchange(m_loadProblems, {}); }
    // Sealed passwords wait for the key; a run asked for meanwhile follows it.
    bool waitsForKey() const;

    QList<MailStatus> status() const;
    QTimer &timer() { return m_timer; }

    // For tests: shorter waits and a test's own certificate authority.
    void setPop3Options(const Pop3Options &options) { m_options = options; }
    void setAccountPause(int ms) { m_pauseMs = ms; }

signals:
    void statusChanged();
    void runFinished();
    void problemsFound();

private:
    void followSettings();
    void checkAccount(int index);
    void accountDone(int index, const Pop3Result &result);
    void nextAccount(int after);
    void endRun();
    void keyReady();

    const clock::ClockContext &m_ctx;
    Notice &m_notice;
    QString m_path;
    MailSettings m_settings;
    QStringList m_loadProblems;
    QString m_saveProblem;
    QTimer m_timer;
    Pop3Client m_client;
    Pop3Options m_options;
    int m_pauseMs = 1000;
    bool m_runWhenKey = false;

    struct Runtime
    {
        qint64 count = 0;
        qint64 size = 0;
        qint64 announced = 0;
        // The size this run will have announced once it ends; a run that
        // fails at a later mailbox announces nothing, so the next one still does.
        std::optional<qint64> announcing;
        std::optional<QDateTime> lastCheck;
    };
    std::array<Runtime, MailSettings::kAccounts> m_runtime;
    bool m_running = false;
    int m_current = -1; // the account the client is looking into
    bool m_news = false;
    QString m_text;
};

} // namespace vremix::net
