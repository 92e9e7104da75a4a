/*
 * Sends one message as a state machine driven by the Qt event loop. send() checks its input,
 * builds the whole DATA payload up front, creates a checked socket and arms the timeout. Bytes
 * from readyRead go into an SmtpReplyReader, and each complete reply goes to onReply(). onReply()
 * checks the code the current state expects and calls command() to write the next line and enter
 * the next state. Each result reaches the caller through finish(), which returns early when
 * already Idle, so a timeout, a socket error, a queued refusal and the reply path cannot emit
 * finished() twice for one send. m_run counts sends so that a refusal queued by an older send is
 * dropped.
 */
#include "clock/net/logic/SmtpClient.h"

#include "clock/net/logic/CheckedSocket.h"
#include "common/Cp1251.h"
#include "common/FileRead.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

namespace vremix::net {

namespace {

// The name this machine gives in EHLO: its host name where that is a plain
// domain name, else an address literal.
QByteArray helloName()
{
    // toLatin1 turns characters outside Latin-1 into '?', which the loop below then rejects like
    // any other character outside letters, digits, '-' and '.'.
    const QByteArray name = QSysInfo::machineHostName().toLatin1();
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok)
            return QByteArrayLiteral("[127.0.0.1]");
    }
    // An empty host name also falls back to the address literal.
    return name.isEmpty() ? QByteArrayLiteral("[127.0.0.1]") : name;
}

QByteArray randomBoundary()
{
    // Twelve random bytes give 24 hex digits after the "=_vremix_" prefix.
    QByteArray bytes(12, '\0');
    for (char &b : bytes)
        b = char(QRandomGenerator::system()->bounded(256));
    return "=_vremix_" + bytes.toHex();
}

} // namespace

SmtpClient::SmtpClient(QObject *parent) : QObject(parent)
{
    // Single-shot and restarted by each command, so it limits the wait for one reply, not the
    // whole send.
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // The timeout shows in seconds: 30000 ms gives 30.
        fail(QStringLiteral("Сервер %1 не ответил за %2 с.")
                 .arg(m_server.host)
                 .arg(m_options.timeoutMs / 1000.0));
    });
}

SmtpClient::~SmtpClient()
{
    // Idle first: errors the socket reports while being deleted then return early in the handler,
    // and finish() emits nothing from the destructor.
    m_state = State::Idle;
    delete m_socket;
}

void SmtpClient::disconnectNow()
{
    // Nothing happens when no send is under way.
    if (m_state != State::Idle)
        fail(QStringLiteral("Соединение с %1 закрыто.").arg(m_server.host));
}

void SmtpClient::send(const SmtpServer &server, const MailMessage &message,
                      const QString &attachmentPath, const SmtpOptions &options)
{
    // A send still running ends with this error first, so each send() still gets its own
    // finished().
    if (m_state != State::Idle)
        fail(QStringLiteral("Соединение с %1 закрыто.").arg(m_server.host));
    // A new run number makes any refusal still queued from an earlier send do nothing.
    ++m_run;
    m_server = server;
    m_options = options;
    m_reader.clear();
    m_triedStartTls = false;
    m_nextRecipient = 0;
    // The state leaves Idle before the checks, or the queued refusal's finish() would return early
    // and finished() would never come.
    m_state = State::Greeting;

    const std::optional<QStringList> recipients = smtpMailboxes(message.recipients);
    const std::optional<QStringList> sender = smtpMailboxes(message.senderAddress);
    // refuse() rather than fail(): the error arrives through the event loop after send() has
    // returned, like every other result.
    if (server.host.trimmed().isEmpty())
        return refuse(QStringLiteral("Не указан сервер SMTP."));
    if (server.port < 1 || server.port > 65535)
        return refuse(
            QStringLiteral("Порт %1 неверен: он должен быть от 1 до 65535.").arg(server.port));
    if (!recipients || recipients->isEmpty())
        return refuse(QStringLiteral("Адрес получателя «%1» неверен.").arg(message.recipients));
    // Exactly one sender mailbox is allowed: "a@x, b@y" is refused.
    if (!sender || sender->size() != 1)
        return refuse(QStringLiteral("Адрес отправителя «%1» неверен.").arg(message.senderAddress));
    m_recipients = *recipients;
    m_sender = sender->first().toUtf8();

    std::optional<MailAttachment> attachment;
    // A path that is not a regular file is ignored and the message goes without an attachment.
    if (!attachmentPath.isEmpty() && QFileInfo(attachmentPath).isFile()) {
        const FileRead read = readRegularFile(attachmentPath, options.maxAttachmentBytes);
        if (read.status == FileRead::Status::TooLarge)
            return refuse(QStringLiteral("Вложение «%1» больше %2 МБ.")
                              .arg(attachmentPath)
                              .arg(options.maxAttachmentBytes / (1024 * 1024)));
        if (read.status != FileRead::Status::Ok)
            return refuse(QStringLiteral("Вложение «%1» не прочитано.").arg(attachmentPath));
        attachment = MailAttachment{QFileInfo(attachmentPath).fileName(), read.bytes};
    }
    // The payload is built once before connecting and already ends with the DATA terminator.
    m_payload = smtpDataPayload(composeMailMessage(message, attachment, randomBoundary()));

    // &m_sslProblem is passed along, and connectionError() reads it when building the error text.
    m_socket = checkedSocket(this, options.extraCaCertificates, &m_sslProblem);
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpClient::onReadyRead);
    // encrypted also fires for implicit TLS, in state Greeting; there nothing is sent and the
    // client waits for the server's greeting.
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        // After STARTTLS the server has forgotten the first EHLO.
        if (m_state == State::StartTls)
            command("EHLO " + helloName(), State::Ehlo);
    });
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_state == State::Idle)
            return;
        // An error after QUIT was sent comes after the message was accepted, so it counts as
        // success.
        if (m_state == State::Quit) {
            finish({true, {}});
            return;
        }
        fail(connectionError(m_server.host, m_server.port, m_sslProblem, *m_socket));
    });
    // This first arming covers connecting and the greeting.
    m_timeout.start(m_options.timeoutMs);
    // Only the implicit TLS port (465 by default) encrypts from the start; any other port starts
    // in plain text and may upgrade by STARTTLS.
    if (server.port == options.implicitTlsPort)
        m_socket->connectToHostEncrypted(server.host, quint16(server.port));
    else
        m_socket->connectToHost(server.host, quint16(server.port));
}

void SmtpClient::refuse(const QString &error)
{
    // Delivered through the event loop like every other result, unless a
    // newer send came first.
    const quint64 run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, error, run] {
            if (run == m_run)
                fail(error);
        },
        Qt::QueuedConnection);
}

void SmtpClient::onReadyRead()
{
    m_reader.append(m_socket->readAll());
    // Several replies in one read are each handled; the loop stops once a reply ends the send, so
    // later ones are ignored.
    while (m_state != State::Idle) {
        const std::optional<SmtpReply> reply = m_reader.nextReply();
        if (!reply)
            break;
        onReply(*reply);
    }
    // The reader is checked only after complete replies are handled, so a good reply followed by
    // garbage is still processed first.
    if (m_state != State::Idle && m_reader.broken())
        fail(QStringLiteral("Сервер %1 прислал ответ, который не похож на ответ SMTP.")
                 .arg(m_server.host));
}

void SmtpClient::command(const QByteArray &line, State next)
{
    // The state changes before the write so the reply is matched against the state that expects
    // it; the timeout restarts for each command.
    m_state = next;
    m_socket->write(line + "\r\n");
    m_timeout.start(m_options.timeoutMs);
}

void SmtpClient::onReply(const SmtpReply &reply)
{
    // The message carries the code and the server's own text from reply.text().
    const auto refused = [&] {
        fail(QStringLiteral("Сервер %1 отказал: %2").arg(m_server.host, reply.text()));
    };
    switch (m_state) {
    case State::Idle:
        return;
    case State::Greeting:
        if (reply.code != 220)
            return refused();
        return command("EHLO " + helloName(), State::Ehlo);
    case State::Ehlo:
        // On the first EHLO a refusal falls back to HELO; after STARTTLS m_triedStartTls is set,
        // so the refusal ends the send.
        if (reply.code != 250) {
            if (m_triedStartTls)
                return refused();
            return command("HELO " + helloName(), State::Helo);
        }
        // STARTTLS is tried at most once and never on an encrypted socket; a server that does not
        // offer it is used in plain text.
        if (!m_socket->isEncrypted() && !m_triedStartTls && smtpOffers(reply, "STARTTLS")) {
            m_triedStartTls = true;
            return command("STARTTLS", State::StartTls);
        }
        return afterHello();
    case State::Helo:
        if (reply.code != 250)
            return refused();
        return afterHello();
    case State::StartTls:
        if (reply.code != 220)
            return refused();
        // The timeout restarts to cover the TLS handshake; the encrypted handler then sends EHLO
        // again.
        m_timeout.start(m_options.timeoutMs);
        m_socket->startClientEncryption();
        return;
    case State::Auth:
        // 334 is the server's prompt for the login; login and password go as base64 on lines of
        // their own.
        if (reply.code != 334)
            return refused();
        // In code page 1251 like everything the settings hold, and like the
        // mail check's USER and PASS, so one login reaches both servers alike.
        return command(toCp1251(m_server.login).toBase64(), State::AuthLogin);
    case State::AuthLogin:
        if (reply.code != 334)
            return refused();
        // A second 334 prompts for the password.
        return command(toCp1251(m_server.password).toBase64(), State::AuthPassword);
    case State::AuthPassword:
        if (reply.code != 235)
            return fail(QStringLiteral("Сервер %1 не принял логин или пароль: %2")
                            .arg(m_server.host, reply.text()));
        // Only 235 means the login and password were accepted.
        return command("MAIL FROM:<" + m_sender + '>', State::MailFrom);
    case State::MailFrom:
        if (reply.code != 250)
            return refused();
        // MAIL was accepted; recipients start at index 0.
        return nextRecipient();
    case State::RcptTo:
        if (reply.code != 250 && reply.code != 251)
            return fail(QStringLiteral("Сервер %1 не принял получателя %2: %3")
                            .arg(m_server.host, m_recipients[m_nextRecipient - 1], reply.text()));
        return nextRecipient();
    case State::Data:
        if (reply.code != 354)
            return refused();
        // The state becomes Body before the write; the payload ends with ".\r\n", and the server's
        // reply to it is handled under Body.
        m_state = State::Body;
        m_socket->write(m_payload);
        m_timeout.start(m_options.timeoutMs);
        return;
    case State::Body:
        if (reply.code != 250)
            return refused();
        return command("QUIT", State::Quit);
    case State::Quit:
        // The message is accepted: whatever the goodbye says.
        return finish({true, {}});
    }
}

void SmtpClient::afterHello()
{
    // AUTH LOGIN is sent whenever the settings ask for it, whatever EHLO listed.
    if (m_server.authenticate)
        return command("AUTH LOGIN", State::Auth);
    command("MAIL FROM:<" + m_sender + '>', State::MailFrom);
}

void SmtpClient::nextRecipient()
{
    if (m_nextRecipient < m_recipients.size()) {
        // Post-increment sends the current recipient and moves on; after the last one DATA
        // follows. Two recipients give RCPT, RCPT, DATA.
        command("RCPT TO:<" + m_recipients[m_nextRecipient++].toUtf8() + '>', State::RcptTo);
        return;
    }
    command("DATA", State::Data);
}

void SmtpClient::fail(const QString &error)
{
    finish({false, error});
}

void SmtpClient::finish(SmtpResult result)
{
    // Returning early when Idle makes finish() run at most once for each send.
    if (m_state == State::Idle)
        return;
    m_state = State::Idle;
    m_timeout.stop();
    if (m_socket) {
        // Disconnecting first keeps the signals that abort() raises away from this object's
        // handlers; deleteLater() is used because this may run inside one of the socket's own
        // slots.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // Emitted last, with the state already Idle, so a slot may call send() again at once.
    emit finished(result);
}

} // namespace vremix::net
