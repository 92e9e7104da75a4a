/*
 * Answers whether the machine is online. It uses Qt's reachability backend when one loads;
 * otherwise it scans the interfaces for a usable address.
 */
#include "common/platform/linux/NetworkOnlineState.h"

#include <QNetworkInformation>
#include <QNetworkInterface>

namespace vremix {

bool NetworkOnlineState::isOnline()
{
    // The backend is loaded at most once. A failed load is remembered, so later calls go straight
    // to the interface scan.
    if (!m_tried) {
        m_tried = true;
        m_haveBackend =
            QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    }
    if (m_haveBackend) {
        const auto reach = QNetworkInformation::instance()->reachability();
        // Unknown falls through to the interface scan. Any other state except Disconnected counts
        // as online.
        if (reach != QNetworkInformation::Reachability::Unknown)
            return reach != QNetworkInformation::Reachability::Disconnected;
    }
    return hasNonLoopbackAddress();
}

bool NetworkOnlineState::hasNonLoopbackAddress()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &i : interfaces) {
        const auto flags = i.flags();
        // An interface counts only when it is up, running and not loopback. Then any one of its
        // addresses that is neither loopback nor null is enough.
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : i.addressEntries()) {
            if (!entry.ip().isLoopback() && !entry.ip().isNull())
                return true;
        }
    }
    return false;
}

} // namespace vremix
