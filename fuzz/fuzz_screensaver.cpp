// xscreensaver's settings file over any bytes: read, the resources the clock
// sets, and the saver list rewritten, each read back.
#include "common/XScreenSaverResources.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;

namespace {

QByteArray trimmedBlanks(QByteArray v)
{
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v.remove(0, 1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

QList<QByteArray> entriesOf(const XScreenSaverResources &r)
{
    QList<QByteArray> out;
    for (const XScreenSaverResources::Program &p : r.programs()) {
        FUZZ_CHECK(!p.entry.isEmpty());
        p.program();
        out.append(p.entry);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = bytesOf(data, size).toByteArray();
    XScreenSaverResources r(bytes);
    // Reading loses nothing.
    FUZZ_CHECK(r.text() == bytes);
    const QList<QByteArray> entries = entriesOf(r);
    const std::optional<QByteArray> timeout = r.rawValue("timeout");

    // The clock's own resources, each as it reads back.
    const QString text = QString::fromUtf8(bytes.left(300));
    r.setRawValue("textLiteral", XScreenSaverResources::escape(text));
    r.setRawValue("mode", "off");
    r.setRawValue("selected", QByteArray::number(int(size)));
    const XScreenSaverResources back(r.text());
    FUZZ_CHECK(back.text() == r.text());
    FUZZ_CHECK(XScreenSaverResources::unescape(back.rawValue("textLiteral").value_or("?")) ==
               XScreenSaverResources::unescape(trimmedBlanks(XScreenSaverResources::escape(text))));
    FUZZ_CHECK(back.rawValue("mode") == QByteArray("off"));
    FUZZ_CHECK(back.rawValue("selected") == QByteArray::number(int(size)));
    // What the clock does not set stays as it was.
    FUZZ_CHECK(back.rawValue("timeout") == timeout);
    FUZZ_CHECK(entriesOf(back) == entries);

    // The list rewritten with one more saver, whose program reads back.
    QList<QByteArray> more = entries;
    const QString program = QString::fromUtf8(bytes.left(100)).remove(u'\n').remove(u'\r');
    more.append(XScreenSaverResources::escape(
        QString::fromUtf8(XScreenSaverResources::shellQuote(program) + " -root")));
    XScreenSaverResources listed(back.text());
    listed.setPrograms(more);
    const XScreenSaverResources again(listed.text());
    const QList<XScreenSaverResources::Program> programs = again.programs();
    FUZZ_CHECK(entriesOf(again) == more);
    FUZZ_CHECK(programs.last().program() == program);
    FUZZ_CHECK(again.rawValue("mode") == QByteArray("off"));

    // The same saver added and the others switched on in place.
    const QByteArray added = more.last();
    XScreenSaverResources inPlace(back.text());
    inPlace.appendProgram(added);
    const XScreenSaverResources appended(inPlace.text());
    FUZZ_CHECK(entriesOf(appended) == more);
    FUZZ_CHECK(appended.rawValue("timeout") == timeout);
    // Each switch reads the list again: a few dozen show the same as all.
    const qsizetype switched = std::min<qsizetype>(more.size(), 24);
    XScreenSaverResources enabled(appended.text());
    for (qsizetype i = 0; i < switched; ++i)
        enabled.enableProgram(i);
    const XScreenSaverResources on(enabled.text());
    const QList<XScreenSaverResources::Program> all = on.programs();
    FUZZ_CHECK(all.size() == more.size());
    // Each loses one mark; only an entry marked twice (or a lone mark) stays off.
    const QList<XScreenSaverResources::Program> was = appended.programs();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QByteArray &before = was[i].entry;
        if (i < switched)
            FUZZ_CHECK(all[i].enabled || before == "-" ||
                       trimmedBlanks(before.mid(1)).startsWith('-'));
        else
            FUZZ_CHECK(all[i].entry == before);
    }
    FUZZ_CHECK(all.last().program() == program);
    FUZZ_CHECK(on.rawValue("mode") == QByteArray("off"));
    return 0;
}
