/*
 * Runs the informer viewer as a child process and talks to it over its standard streams. A line on
 * its input asks the running viewer to show itself, and lines on its output report back as
 * signals. Its error output is kept as a bounded tail to explain a failed exit. Each fresh start
 * replaces m_process. m_closing marks an exit that close() asked for, so finished() then reports
 * nothing.
 */
#include "clock/net/logic/InformerViewerProcess.h"

#include "clock/net/logic/ViewerLines.h"

#include <QDir>
#include <QFileInfo>

namespace vremix::net {

namespace {

// Enough of the viewer's error output to name why it ended.
constexpr qsizetype kErrorTail = viewerlines::kMaxLine;

} // namespace

InformerViewerProcess::InformerViewerProcess(QString program, QObject *parent)
    : QObject(parent), m_program(std::move(program))
{
}

InformerViewerProcess::~InformerViewerProcess()
{
    if (!m_process)
        return;
    // Disconnecting first keeps the kill and deletion below from reaching finished() or the
    // lambdas while this object is being destroyed.
    m_process->disconnect(this);
    // The viewer was asked to end when the clock stopped (close()); one still
    // running then is not waited for.
    if (m_process->state() != QProcess::NotRunning)
        m_process->kill();
    delete m_process;
}

bool InformerViewerProcess::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void InformerViewerProcess::open(const QStringList &arguments)
{
    if (isRunning()) {
        // A second open() sends the show line to the running viewer instead of starting another
        // process.
        m_process->write(QByteArray(viewerlines::kShow) + '\n');
        return;
    }
    const QFileInfo program(m_program);
    // Checked before starting, so a missing program gives this plain message instead of a
    // FailedToStart error.
    if (!program.isFile() || !program.isExecutable()) {
        emit failed(QStringLiteral("Просмотр информеров недоступен: не найдена программа "
                                   "просмотра %1.")
                        .arg(QDir::toNativeSeparators(m_program)));
        return;
    }
    // Drops the previous process, which is no longer running here; on the first open m_process is
    // null and delete does nothing.
    delete m_process;
    m_errors.clear();
    // Cleared so that a failure of the new viewer is reported again after an earlier close().
    m_closing = false;
    m_process = new QProcess(this);
    m_process->setProgram(m_program);
    m_process->setArguments(arguments);
    connect(m_process, &QProcess::readyReadStandardOutput, this,
            &InformerViewerProcess::readOutput);
    connect(m_process, &QProcess::readyReadStandardError, this, [this] {
        m_errors += m_process->readAllStandardError();
        // Keeps only the last kErrorTail bytes, so a long error stream cannot grow the buffer
        // without bound.
        if (m_errors.size() > kErrorTail)
            m_errors = m_errors.right(kErrorTail);
    });
    connect(m_process, &QProcess::finished, this, &InformerViewerProcess::finished);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is reported here; a crash or an error exit arrives through
        // finished().
        if (error == QProcess::FailedToStart)
            emit failed(QStringLiteral("Не удалось запустить просмотр информеров %1: %2")
                            .arg(QDir::toNativeSeparators(m_program), m_process->errorString()));
    });
    m_process->start();
}

void InformerViewerProcess::close()
{
    if (!isRunning())
        return;
    m_closing = true;
    // Closing the viewer's input is the request to end; nothing is killed, and finished() follows
    // later with m_closing set.
    m_process->closeWriteChannel();
}

void InformerViewerProcess::readOutput()
{
    using namespace viewerlines;
    while (m_process->canReadLine()) {
        // A line longer than kMaxLine comes back in pieces, and these match none of the lines
        // below.
        const QByteArray line = m_process->readLine(kMaxLine).trimmed();
        if (line == kShown) {
            emit shown(true);
        } else if (line == kShownWithoutView) {
            emit shown(false);
        } else if (line.startsWith(kHelp)) {
            bool ok = false;
            // sizeof kHelp - 1 is the prefix length without its terminating null, so the rest of
            // the line is parsed as the topic; text that is not a number is ignored.
            const int topic = line.mid(qsizetype(sizeof kHelp) - 1).toInt(&ok);
            if (ok)
                emit helpRequested(topic);
        }
    }
    // Whatever else it prints is no line of the channel.
    if (m_process->bytesAvailable() > kMaxLine)
        m_process->readAllStandardOutput();
}

QString InformerViewerProcess::lastErrorLine() const
{
    // Searches from the end and skips blank lines, such as the empty piece after a trailing
    // newline.
    const QList<QByteArray> lines = m_errors.split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QByteArray line = it->trimmed();
        if (!line.isEmpty())
            return QString::fromLocal8Bit(line);
    }
    return {};
}

void InformerViewerProcess::finished(int exitCode, QProcess::ExitStatus status)
{
    if (m_closing)
        return;
    // A normal exit with code 0 is no failure and is not reported.
    if (status == QProcess::NormalExit && exitCode == 0)
        return;
    QString why =
        status == QProcess::CrashExit
            ? QStringLiteral("Просмотр информеров аварийно завершился.")
            : QStringLiteral("Просмотр информеров завершился с ошибкой (код %1).").arg(exitCode);
    const QString detail = lastErrorLine();
    if (!detail.isEmpty())
        why += QStringLiteral("\n\n") + detail;
    emit failed(why);
}

} // namespace vremix::net
