#pragma once

#include "clock/net/logic/PingMonitor.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/logic/SmtpClient.h"

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::net {

class Notice;

// What the ping monitor's report does at the desktop: the report by mail
// through the SMTP server of the SMS window, three "DING.WAV", then the box
// "Ping", which a later cycle closes if it is still open. Reports go out by
// mail one after another, in the order the cycles ended.
class PingReporter : public PingReportEffects
{
public:
    PingReporter(const clock::ClockContext &ctx, Notice &box);
    ~PingReporter() override;

    void closeReportBox() override;
    void mailReport(const QString &recipients, const QString &report,
                    std::function<void(bool sent)> done) override;
    void announceReport(const QString &report) override;
    void resultsNotWritten(const QString &path) override;

    // For tests: a local test server's certificate, short time-outs.
    SmtpOptions &smtpOptions() { return m_options; }

private:
    struct MailJob
    {
        QString recipients;
        QString report;
        std::function<void(bool sent)> done;
    };

    void error(const QString &text);
    // Starts the first waiting report unless one is under way.
    void sendNext();
    // Sends the first waiting report with the sender's settings as read
    // (`problems`: what of them did not read).
    void sendReport(const SmsSettings &settings, const QStringList &problems);
    // The report under way is done: it is answered, then the next one goes.
    void reportDone(bool sent);

    const clock::ClockContext &m_ctx;
    Notice &m_box;
    SmtpClient m_client;
    SmtpOptions m_options;
    // The first one is under way while m_sending is set.
    QList<MailJob> m_jobs;
    bool m_sending = false;
};

} // namespace vremix::net
