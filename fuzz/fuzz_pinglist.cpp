// The ping monitor's host list: any bytes give pairs, none of whose texts
// holds a line break, and the results file lists every pair. The settings
// window shows the same file as text and writes it back line by line.
#include "clock/core/logic/SettingsForm.h"
#include "clock/net/logic/PingList.h"
#include "common/Cp1251.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<PingHost> hosts = parsePingList(bytes);
    FUZZ_CHECK(hosts.size() * 2 <= bytes.count('\n'));
    for (const PingHost &host : hosts) {
        FUZZ_CHECK(!host.name.contains(u'\n') && !host.address.contains(u'\n'));
        FUZZ_CHECK(host.result.isEmpty());
    }
    const QByteArray results = pingResultsFileBytes(QStringLiteral("15.12.2026 9:00:00"), hosts);
    FUZZ_CHECK(results.count('\n') == 2 + 4 * hosts.size());

    const QString text = clock::pingListText(bytes);
    FUZZ_CHECK(!text.contains(u'\r'));
    const QByteArray written = clock::pingListFileBytes(text);
    FUZZ_CHECK(written.isEmpty() || written.endsWith("\r\n"));
    const QString again = clock::pingListText(written);
    FUZZ_CHECK(again == (text.isEmpty() || text.endsWith(u'\n') ? text : text + u'\n'));
    FUZZ_CHECK(parsePingList(written) == parsePingList(clock::pingListFileBytes(again)));
    return 0;
}
