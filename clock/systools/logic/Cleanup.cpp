#include "clock/systools/logic/Cleanup.h"

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/systools/logic/CleanupWalk.h"
#include "common/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace vremix::systools {

Cleanup::Cleanup(const clock::ClockContext &ctx, QString homeDir, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_home(std::move(homeDir))
{
    m_pool.setMaxThreadCount(1);
    m_ctx.menu.bind(QStringLiteral("cleanup"), [this] { run(Kind::Quick); });
    m_ctx.menu.bind(QStringLiteral("bigCleanup"), [this] { run(Kind::Big); });
}

Cleanup::~Cleanup()
{
    m_stop = true;
    m_pool.waitForDone();
}

void Cleanup::run(Kind kind)
{
    // The same cleanup asked for twice before its turn runs once.
    if (!m_queue.contains(kind))
        m_queue.append(kind);
    startNext();
}

CleanupCounters Cleanup::counters() const
{
    return readCleanupCounters(m_ctx.store.readFile());
}

void Cleanup::startNext()
{
    if (m_running || m_queue.isEmpty())
        return;
    const Kind kind = m_queue.takeFirst();
    const QStringList rules = readCleanupRules(m_ctx.store.readFile());
    const QByteArray settingsDir = QFile::encodeName(QFileInfo(m_ctx.store.path()).absolutePath());
    m_running = true;
    m_pool.start([this, kind, rules, settingsDir] {
        CleanupWalk walk(m_home, &m_stop);
        qint64 deleted = 0;
        if (kind == Kind::Quick)
            deleted = walk.quickCleanup(rules);
        else
            walk.bigCleanup(rules);
        // The counters are saved on the GUI thread, and a save syncs its file:
        // right after thousands of deletions that sync would wait for the
        // journal that holds them. Flushed here, it has nothing large to wait for.
        if (const int fd = ::open(settingsDir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
        QMetaObject::invokeMethod(
            this, [this, kind, deleted] { finish(kind, deleted); }, Qt::QueuedConnection);
    });
}

void Cleanup::finish(Kind kind, qint64 deleted)
{
    const bool written = m_ctx.store.writeKeys([deleted](IniFile &ini) {
        CleanupCounters c = readCleanupCounters(ini);
        c.runs = addToCleanupCounter(c.runs, 1);
        c.deleted = addToCleanupCounter(c.deleted, deleted);
        writeCleanupCounters(ini, c);
    });
    if (!written)
        qWarning("clock: the cleanup counters could not be written");
    m_running = false;
    emit finished(kind);
    startNext();
}

} // namespace vremix::systools
