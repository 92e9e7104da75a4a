/*
 * Carries out the ping monitor's report at the desktop. It mails the report through the SMTP
 * server stored for the SMS window, plays three chimes before showing the notice box, and reports
 * failures as error messages. Mail jobs queue in m_jobs. sendNext starts the first job unless
 * m_sending is set, and the client's finished signal, or a missing server, ends that job through
 * reportDone, which answers it and starts the next.
 */
#include "clock/net/ui/PingReporter.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/Speech.h"
#include "clock/net/logic/Notice.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/ui/SmsSender.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Prompts.h"
#include "common/platform/DataProtection.h"
#include "common/platform/Sound.h"

namespace vremix::net {

PingReporter::PingReporter(const clock::ClockContext &ctx, Notice &box) : m_ctx(ctx), m_box(box)
{
    // This one handler serves every send; a failure's message carries the client's error text, and
    // the job is answered either way.
    QObject::connect(&m_client, &SmtpClient::finished, &m_client, [this](const SmtpResult &r) {
        if (!r.ok)
            error(QStringLiteral("Отчёт о пинге не отправлен по почте.\n") + r.error);
        reportDone(r.ok);
    });
}

PingReporter::~PingReporter() = default;

void PingReporter::closeReportBox()
{
    m_box.close();
}

void PingReporter::error(const QString &text)
{
    m_ctx.prompts.message(clock::applicationTitle(), text, MessageIcon::Error, true);
}

void PingReporter::mailReport(const QString &recipients, const QString &report,
                              std::function<void(bool)> done)
{
    // A report whose mail is still under way when the next cycle ends is not
    // dropped: each goes out, and is answered, in turn.
    m_jobs.append({recipients, report, std::move(done)});
    sendNext();
}

void PingReporter::sendNext()
{
    // A call while a report is under way returns at once; the finished handler later picks up the
    // rest of the queue.
    if (m_sending || m_jobs.isEmpty())
        return;
    m_sending = true;
    QStringList problems;
    // The sender's settings are read afresh for each report, so changes made in the SMS window
    // take effect on the next report.
    SmsSettings s = loadSmsSettings(IniFile(SmsSender::files(m_ctx).settings),
                                    CredentialCodec(m_ctx.platform.protection), &problems, false);
    // A sealed password needs the key, which is asked for without waiting.
    if (s.waitsForKey() && m_ctx.platform.protection) {
        // The callback copies the settings and the problems, since this call returns before the
        // key is at hand.
        m_ctx.platform.protection->prepareKey(
            DataProtection::KeyNeed::Open, &m_client, [this, s, problems]() mutable {
                openSealedPassword(s, CredentialCodec(m_ctx.platform.protection), &problems);
                sendReport(s, problems);
            });
        return;
    }
    openSealedPassword(s, CredentialCodec(m_ctx.platform.protection), &problems);
    sendReport(s, problems);
}

void PingReporter::sendReport(const SmsSettings &s, const QStringList &problems)
{
    const MailJob &job = m_jobs.first();
    // Without a server the report fails with the load problems appended; the job is still
    // answered, so the queue moves on.
    if (!s.hasServer()) {
        error(QStringLiteral("Отчёт о пинге не отправлен по почте: в окне «Отправка SMS/E-Mail» "
                             "не указан сервер SMTP.") +
              (problems.isEmpty() ? QString() : u'\n' + problems.join(u'\n')));
        reportDone(false);
        return;
    }
    MailMessage m;
    m.senderName = s.senderName;
    m.senderAddress = s.senderAddress;
    m.recipients = job.recipients;
    m.subject = QStringLiteral("Ping");
    m.bodyLines = job.report.split(u'\n');
    m.date = m_ctx.now();
    // An empty attachment path sends the report with no attachment.
    m_client.send(s.server, m, QString(), m_options);
}

void PingReporter::reportDone(bool sent)
{
    if (m_jobs.isEmpty())
        return;
    // The job leaves the queue and m_sending is cleared before done runs, so done may queue
    // another report; the sendNext that follows then returns at once if done already started one.
    const MailJob job = m_jobs.takeFirst();
    m_sending = false;
    job.done(sent);
    sendNext();
}

void PingReporter::announceReport(const QString &report)
{
    const QString ding = clock::chimePiece();
    const auto show = [this, report] { m_box.show(QStringLiteral("Ping"), report); };
    // The box appears after the three chimes have played; without sound it appears at once.
    if (m_ctx.platform.sound)
        m_ctx.platform.sound->play({ding, ding, ding}, show);
    else
        show();
}

void PingReporter::resultsNotWritten(const QString &path)
{
    error(QStringLiteral("Файл «%1» не записан.").arg(path));
}

} // namespace vremix::net
