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
// "Ping", which a later cycle closes if it is still open.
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
    void error(const QString &text);
    // Sends the report with the sender's settings as read (`problems`: what
    // of them did not read).
    void sendReport(const SmsSettings &settings, const QStringList &problems,
                    const QString &recipients, const QString &report,
                    std::function<void(bool sent)> done);

    const clock::ClockContext &m_ctx;
    Notice &m_box;
    SmtpClient m_client;
    SmtpOptions m_options;
};

} // namespace vremix::net
