/*
 * Runs a POP3 check as a state machine driven by socket signals. start() opens the connection,
 * onReadyRead splits the incoming bytes into lines, and onLine handles each line by m_state. It
 * sends the next command through send(), which sets the state and rearms the time-out. Every
 * ending goes through fail() or succeed() into finish(), which returns to Idle before it emits, so
 * finished comes once per start.
 */
#include "clock/net/logic/Pop3Client.h"

#include "clock/net/logic/CheckedSocket.h"
#include "clock/net/logic/ServerText.h"
#include "common/Cp1251.h"

#include <limits>

namespace vremix::net {

namespace {
// A capability list is a dozen lines; thousands are no POP3 server.
constexpr qsizetype kMaxCapabilities = 1000;
} // namespace

Pop3Client::Pop3Client(QObject *parent) : QObject(parent)
{
    m_timeout.setSingleShot(true);
    // A single shot, armed on connect, after each command and on each arrival of data. Its firing
    // ends the run, naming the host and the time-out in seconds.
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("Сервер %1 не ответил за %2 с.")
                 .arg(m_account.host)
                 .arg(m_options.readTimeoutMs / 1000.0));
    });
}

Pop3Client::~Pop3Client()
{
    abort();
}

void Pop3Client::start(const Pop3Account &account, const Pop3Options &options)
{
    abort();
    m_account = account;
    m_options = options;
    m_result = {};
    m_reader.clear();
    m_listing.clear();

    m_socket = checkedSocket(this, options.extraCaCertificates, &m_sslProblem);
    connect(m_socket, &QSslSocket::readyRead, this, &Pop3Client::onReadyRead);
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        // After STLS the dialogue goes on where it stopped.
        if (m_state == State::Stls)
            sendUser();
    });
    // Socket errors end the run. After QUIT, any socket error counts as success, such as the
    // server closing the connection.
    connect(m_socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_state == State::Idle)
            return;
        if (m_state == State::Quit) {
            succeed();
            return;
        }
        fail(connectionError(m_account.host, m_account.port, m_sslProblem, *m_socket));
    });

    // A line break would smuggle a command of its own to the server.
    QString refusal;
    if (m_account.login.contains(u'\r') || m_account.login.contains(u'\n') ||
        m_account.password.contains(u'\r') || m_account.password.contains(u'\n'))
        refusal = QStringLiteral("Логин или пароль содержит перевод строки.");
    else if (m_account.port < 1 || m_account.port > 65535)
        refusal =
            QStringLiteral("Порт %1 неверен: он должен быть от 1 до 65535.").arg(m_account.port);
    if (!refusal.isEmpty()) {
        // Set to a running state; otherwise finish() would drop the refusal as coming from an idle
        // client.
        m_state = State::Greeting;
        // Delivered through the event loop like every other result.
        QMetaObject::invokeMethod(
            this, [this, refusal] { fail(refusal); }, Qt::QueuedConnection);
        return;
    }

    m_state = State::Greeting;
    // Once connected, the handshake and every reply have the read time-out;
    // the connect itself has none of its own.
    connect(m_socket, &QSslSocket::connected, this, [this] { armTimeout(); });
    // Only the POP3S port starts with TLS. Any other port begins in clear text and may switch with
    // STLS.
    if (m_account.port == m_options.implicitTlsPort)
        m_socket->connectToHostEncrypted(m_account.host, quint16(m_account.port));
    else
        m_socket->connectToHost(m_account.host, quint16(m_account.port));
}

void Pop3Client::abort()
{
    m_timeout.stop();
    m_state = State::Idle;
    if (m_socket) {
        // Disconnected first, so no late signal of the dropped socket reaches this client.
        // deleteLater defers the deletion to the event loop.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void Pop3Client::armTimeout()
{
    m_timeout.start(m_options.readTimeoutMs);
}

void Pop3Client::onReadyRead()
{
    if (!m_socket)
        return;
    m_reader.append(m_socket->readAll());
    // Data came: the wait starts again.
    if (m_state != State::Idle)
        armTimeout();
    // finish() sets Idle, which stops the loop; lines still buffered after a failure are never
    // handled.
    while (m_state != State::Idle) {
        std::optional<QByteArray> line = m_reader.nextLine();
        if (!line)
            break;
        onLine(*line);
        // STLS: the rest of the bytes belong to the TLS handshake.
        if (m_state == State::Stls && m_socket && m_socket->isEncrypted() == false &&
            m_socket->mode() != QSslSocket::UnencryptedMode)
            break;
    }
    if (m_reader.overflowed() && m_state != State::Idle)
        fail(QStringLiteral("Сервер %1 прислал ответ, который не похож на POP3.")
                 .arg(m_account.host));
}

QString Pop3Client::serverSays(const Pop3Status &status) const
{
    return QStringLiteral("Сервер %1 ответил: -ERR %2")
        .arg(m_account.host, readableServerText(status.text))
        .trimmed();
}

void Pop3Client::send(const QByteArray &command, State next)
{
    // The state is set before the write, so the reply is read in the state that expects it.
    m_state = next;
    m_socket->write(command + "\r\n");
    armTimeout();
}

void Pop3Client::sendUser()
{
    send("USER " + toCp1251(m_account.login), State::User);
}

void Pop3Client::onLine(const QByteArray &line)
{
    // LIST: the sizes are summed as they come, so a listing of any length
    // takes no memory.
    if (m_state == State::ListLines) {
        if (line == ".") {
            send("QUIT", State::Quit);
            return;
        }
        const std::optional<qint64> size =
            parsePop3ListLine(line.startsWith('.') ? line.mid(1) : line);
        // A line that does not parse, or a size that would overflow the running qint64 sum, fails
        // the run. Sizes of 100 and 200 octets sum to 300.
        if (!size || *size > std::numeric_limits<qint64>::max() - m_result.size) {
            fail(QStringLiteral("Сервер %1 прислал неверный список писем.").arg(m_account.host));
            return;
        }
        m_result.size += *size;
        return;
    }
    if (m_state == State::CapaList) {
        // Until add() reports the listing complete, lines are only gathered; more than
        // kMaxCapabilities of them fail the run.
        if (!m_listing.add(line)) {
            if (m_listing.lines().size() > kMaxCapabilities)
                fail(QStringLiteral("Сервер %1 прислал ответ, который не похож на POP3.")
                         .arg(m_account.host));
            return;
        }
        // STLS is asked for only when the server lists it and the connection is not POP3S already.
        if (pop3OffersStls(m_listing.lines()) && m_account.port != m_options.implicitTlsPort)
            send("STLS", State::Stls);
        else
            sendUser();
        return;
    }

    const std::optional<Pop3Status> status = parsePop3Status(line);
    if (!status) {
        fail(QStringLiteral("Сервер %1 прислал ответ, который не похож на POP3: %2")
                 .arg(m_account.host, readableServerText(QString::fromLatin1(line.left(80)))));
        return;
    }
    switch (m_state) {
    case State::Greeting:
        if (!status->ok)
            return fail(serverSays(*status));
        // POP3S is encrypted already, so CAPA is skipped and the login starts at once.
        if (m_account.port == m_options.implicitTlsPort)
            return sendUser();
        m_listing.clear();
        return send("CAPA", State::Capa);
    case State::Capa:
        if (!status->ok)
            return sendUser(); // no capabilities to tell: no STLS either
        m_listing.clear();
        m_state = State::CapaList;
        return;
    case State::Stls:
        if (!status->ok)
            return fail(serverSays(*status));
        // The timer restarts so the TLS handshake has the full time-out; the encrypted signal then
        // sends USER.
        m_timeout.start(m_options.readTimeoutMs);
        m_socket->startClientEncryption();
        return;
    case State::User:
        if (!status->ok)
            return fail(serverSays(*status));
        return send("PASS " + toCp1251(m_account.password), State::Pass);
    case State::Pass:
        if (!status->ok)
            return fail(serverSays(*status));
        return send("STAT", State::Stat);
    case State::Stat: {
        if (!status->ok)
            return fail(serverSays(*status));
        const auto stat = parsePop3Stat(status->text.toLatin1());
        if (!stat)
            return fail(
                QStringLiteral("Сервер %1 прислал неверный ответ на STAT.").arg(m_account.host));
        m_result.count = stat->first;
        if (m_result.count > 0)
            return send("LIST", State::List);
        return send("QUIT", State::Quit);
    }
    case State::List:
        if (!status->ok)
            return fail(serverSays(*status));
        // Reset here, then summed over the listing lines that follow.
        m_result.size = 0;
        m_state = State::ListLines;
        return;
    case State::Quit:
        // A server that could not end the session cleanly (an update it could
        // not make) says so like any other refusal.
        if (!status->ok)
            return fail(serverSays(*status));
        return succeed();
    // Idle, CapaList and ListLines never reach here. Idle has stopped the line loop, and the other
    // two return above.
    default:
        return;
    }
}

void Pop3Client::fail(const QString &error)
{
    // A failure carries only the error, with count and size 0.
    Pop3Result result;
    result.error = error;
    finish(result);
}

void Pop3Client::succeed()
{
    Pop3Result result = m_result;
    result.ok = true;
    finish(result);
}

void Pop3Client::finish(Pop3Result result)
{
    if (m_state == State::Idle)
        return;
    // Aborts before the signal, so a slot may call start() again at once. The Idle check makes any
    // second ending do nothing.
    abort();
    emit finished(result);
}

} // namespace vremix::net
