#include "clock/net/ui/PingReporter.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/net/logic/Notice.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/ui/SmsSender.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "common/Prompts.h"
#include "common/platform/DataProtection.h"
#include "common/platform/Sound.h"

namespace vremix::net {

PingReporter::PingReporter(const clock::ClockContext &ctx, Notice &box) : m_ctx(ctx), m_box(box) {}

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
    QStringList problems;
    SmsSettings s = loadSmsSettings(IniFile(SmsSender::files(m_ctx).settings),
                                    CredentialCodec(m_ctx.platform.protection), &problems, false);
    // A sealed password needs the key, which is asked for without waiting.
    if (s.waitsForKey() && m_ctx.platform.protection) {
        m_ctx.platform.protection->prepareKey(
            DataProtection::KeyNeed::Open, &m_client,
            [this, s, problems, recipients, report, done]() mutable {
                openSealedPassword(s, CredentialCodec(m_ctx.platform.protection), &problems);
                sendReport(s, problems, recipients, report, done);
            });
        return;
    }
    openSealedPassword(s, CredentialCodec(m_ctx.platform.protection), &problems);
    sendReport(s, problems, recipients, report, std::move(done));
}

void PingReporter::sendReport(const SmsSettings &s, const QStringList &problems,
                              const QString &recipients, const QString &report,
                              std::function<void(bool)> done)
{
    if (!s.hasServer()) {
        error(QStringLiteral("Отчёт о пинге не отправлен по почте: в окне «Отправка SMS/E-Mail» "
                             "не указан сервер SMTP.") +
              (problems.isEmpty() ? QString() : u'\n' + problems.join(u'\n')));
        done(false);
        return;
    }
    MailMessage m;
    m.senderName = s.senderName;
    m.senderAddress = s.senderAddress;
    m.recipients = recipients;
    m.subject = QStringLiteral("Ping");
    m.bodyLines = report.split(u'\n');
    m.date = m_ctx.now();
    m_client.disconnect();
    QObject::connect(
        &m_client, &SmtpClient::finished, &m_client, [this, done](const SmtpResult &r) {
            if (!r.ok)
                error(QStringLiteral("Отчёт о пинге не отправлен по почте.\n") + r.error);
            done(r.ok);
        });
    m_client.send(s.server, m, QString(), m_options);
}

void PingReporter::announceReport(const QString &report)
{
    const QString ding = QStringLiteral("DING.WAV");
    const auto show = [this, report] { m_box.show(QStringLiteral("Ping"), report); };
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
