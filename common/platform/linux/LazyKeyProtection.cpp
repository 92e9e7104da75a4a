/*
 * Forwards DataProtection calls to an implementation made from a module with the key file path,
 * loaded once on first use through real(). A failed load is kept in m_loadProblem, which problem()
 * then returns. In that case canSeal is false, and protect and unprotect return nothing.
 */
#include "common/platform/linux/LazyKeyProtection.h"

#include "common/platform/linux/ModuleFactory.h"

#include <QDir>
#include <QTimer>

namespace vremix {

using CreateKeyProtection = DataProtection *(*)(const QString &);

LazyKeyProtection::LazyKeyProtection(QString modulePath, QString keyFile)
    : m_modulePath(std::move(modulePath)), m_keyFile(std::move(keyFile))
{
}

LazyKeyProtection::~LazyKeyProtection() = default;

QString LazyKeyProtection::modulePath(const Profile &profile)
{
    return profile.moduleFile(u"libvremix_keys.so");
}

DataProtection *LazyKeyProtection::real() const
{
    // real() is const so that canSeal and problem can trigger the load; the mutable members hold
    // its outcome.
    if (!m_real && m_loadProblem.isEmpty()) {
        QString problem;
        if (const auto create = moduleFactory<CreateKeyProtection>(
                m_modulePath, "vremixCreateKeyProtection", &problem))
            m_real.reset(create(m_keyFile));
        if (!m_real)
            m_loadProblem = QStringLiteral("не загружен модуль ключа %1 (%2)")
                                .arg(QDir::toNativeSeparators(m_modulePath), problem);
    }
    return m_real.get();
}

void LazyKeyProtection::prepareKey(KeyNeed need, QObject *context, std::function<void()> done)
{
    if (DataProtection *p = real()) {
        p->prepareKey(need, context, std::move(done));
        return;
    }
    // No key can come: the answer is at once, yet never inside the call.
    QTimer::singleShot(0, context, [done = std::move(done)] {
        if (done)
            done();
    });
}

bool LazyKeyProtection::canSeal() const
{
    const DataProtection *p = real();
    return p && p->canSeal();
}

std::optional<QByteArray> LazyKeyProtection::protect(const QByteArray &plain)
{
    DataProtection *p = real();
    return p ? p->protect(plain) : std::nullopt;
}

std::optional<QByteArray> LazyKeyProtection::unprotect(const QByteArray &sealed)
{
    DataProtection *p = real();
    return p ? p->unprotect(sealed) : std::nullopt;
}

QString LazyKeyProtection::problem() const
{
    const DataProtection *p = real();
    return p ? p->problem() : m_loadProblem;
}

} // namespace vremix
