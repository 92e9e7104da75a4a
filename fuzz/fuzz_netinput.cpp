// The network services' readers of outside input: a TIME server's answer and
// the informer file, with the page made of it.
#include "clock/net/logic/InformerFile.h"
#include "clock/net/logic/InformerPage.h"
#include "clock/net/logic/TimeAnswer.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <QTimeZone>

using namespace vremix;
using namespace vremix::fuzz;
using namespace vremix::net;

namespace {

void checkTimeAnswer(QByteArrayView bytes)
{
    const auto time = timeFromAnswer(bytes);
    // Any answer of four or more bytes must give a time, and a shorter one must give none.
    FUZZ_CHECK(time.has_value() == (bytes.size() >= 4));
    if (!time)
        return;
    // Every answer lies in the 136 years the era rule reaches.
    static const QDateTime first(QDate(1968, 1, 20), QTime(3, 14, 8), QTimeZone::utc());
    // The time must fall within 2^32 seconds of the fixed start.
    FUZZ_CHECK(*time >= first && *time < first.addSecs(qint64(1) << 32));
    const quint32 count = timeCount(*time);
    // The count is turned back into four bytes, most significant first, and decoding them must
    // give the same time again.
    const char again[4] = {char(count >> 24), char(count >> 16), char(count >> 8), char(count)};
    FUZZ_CHECK(timeFromAnswer(QByteArrayView(again, 4)) == time);
}

void checkInformers(const std::uint8_t *data, std::size_t size)
{
    // The input becomes the informer file, read as INI.
    const QString path = fileWith("fuzz informer.ini", data, size);
    const IniFile ini(path);
    const QList<Informer> informers = InformerPage::informersOf(ini);
    // The list of informers must have an even length and be no shorter than the file's list of
    // sections.
    FUZZ_CHECK(informers.size() % 2 == 0);
    FUZZ_CHECK(informers.size() >= ini.sections().size());
    for (const Informer &i : informers) {
        FUZZ_CHECK(i.lines.size() <= InformerFile::kMaxLines);
        // A graphic informer holds exactly one line.
        FUZZ_CHECK(!i.graphic || i.lines.size() == 1);
    }
    const QByteArray page = InformerPage::build(informers);
    // Whatever the file holds, the page starts and ends with the same fixed HTML.
    FUZZ_CHECK(page.startsWith("<HTML> <HEAD>"));
    FUZZ_CHECK(page.endsWith(" </table> </center> </div> </body> </html>"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkTimeAnswer(bytesOf(data, size));
    checkInformers(data, size);
    return 0;
}
