// The SMS window's files over any bytes: translit.ini's schemes, the gateways
// of shluz.ini and the recipients of book.ini, and the sender of sms.ini.
// A scheme replaces one character at a time; every recipient and gateway the
// lists show reads, a change touches only what it names, and the sender's
// settings saved as read read back the same.
#include "clock/net/logic/AddressBook.h"
#include "clock/net/logic/SmsSettings.h"
#include "clock/net/logic/Transliteration.h"
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

#include <algorithm>

using namespace vremix;
using namespace vremix::fuzz;
using namespace vremix::net;

namespace {

void checkTransliteration(const IniFile &schemes, const QString &text)
{
    QStringList names = schemes.sections();
    names.append(Transliteration::defaultScheme());
    for (qsizetype i = 0; i < names.size() && i < 4; ++i) {
        const Transliteration t(schemes, names[i]);
        // Character by character: the text in two pieces gives the same.
        const qsizetype cut = text.size() / 2;
        FUZZ_CHECK(t.apply(text) == t.apply(text.left(cut)) + t.apply(text.mid(cut)));
        FUZZ_CHECK(t.apply(QString()).isEmpty());
    }
    // A scheme the file lacks changes nothing.
    const Transliteration none(schemes, QStringLiteral("нет такой схемы \x01"));
    if (!schemes.sectionExists(QStringLiteral("нет такой схемы \x01")))
        FUZZ_CHECK(none.apply(text) == text);
}

bool sortedNames(const QStringList &names)
{
    return std::is_sorted(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

void checkBook(AddressBook &book)
{
    const QStringList names = book.recipients();
    FUZZ_CHECK(sortedNames(names));
    FUZZ_CHECK(sortedNames(book.gateways()));
    QList<Recipient> before;
    for (qsizetype i = 0; i < names.size() && i < 6; ++i) {
        QString error;
        const Recipient r = book.recipient(names[i], &error);
        FUZZ_CHECK(error.isEmpty() || error.contains(names[i]));
        FUZZ_CHECK(book.emailAddress(names[i]).endsWith(r.gateway.suffix));
        before.append(r);
    }
    // A new recipient is listed and reads as written; the others stay.
    const QString added = QStringLiteral("Новый адресат");
    const bool had = names.contains(added, Qt::CaseInsensitive);
    FUZZ_CHECK(book.addRecipient().isEmpty());
    const QStringList now = book.recipients();
    FUZZ_CHECK(now.contains(added, Qt::CaseInsensitive));
    FUZZ_CHECK(now.size() == names.size() + (had ? 0 : 1));
    FUZZ_CHECK(book.recipient(added).address == QStringLiteral("нет"));
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (names[i].compare(added, Qt::CaseInsensitive) == 0)
            continue;
        const Recipient r = book.recipient(names[i]);
        FUZZ_CHECK(r.address == before[i].address && r.gatewayName == before[i].gatewayName);
    }
    const Gateway g{QStringLiteral("@sms.example.ru"), QStringLiteral("тест")};
    FUZZ_CHECK(book.saveGateway(QStringLiteral("Тестовый шлюз"), g).isEmpty());
    const Gateway back = book.gateway(QStringLiteral("Тестовый шлюз"));
    FUZZ_CHECK(back.suffix == g.suffix && back.info == g.info);
}

void checkSender(const QString &path)
{
    static ScrambleProtection protection;
    const CredentialCodec codec(&protection);
    QStringList problems;
    SmsSettings first = loadSmsSettings(IniFile(path), codec, &problems);
    for (const QString &p : problems)
        FUZZ_CHECK(p.contains(QStringLiteral(" настроек SMS")));
    FUZZ_CHECK(!first.waitsForKey());
    {
        IniFile ini(path);
        CredentialTally tally;
        FUZZ_CHECK(storeSmsSettings(first, codec, ini, tally).isEmpty());
        FUZZ_CHECK(!tally.wroteTyped);
        FUZZ_CHECK(ini.save());
    }
    const SmsSettings second = loadSmsSettings(IniFile(path), codec);
    FUZZ_CHECK(second.senderName == first.senderName);
    FUZZ_CHECK(second.senderAddress == first.senderAddress);
    FUZZ_CHECK(second.server.host == first.server.host);
    FUZZ_CHECK(second.server.login == first.server.login);
    FUZZ_CHECK(second.server.password == first.server.password);
    FUZZ_CHECK(second.server.port == first.server.port);
    FUZZ_CHECK(second.server.authenticate == first.server.authenticate);
    FUZZ_CHECK(second.hasServer() == first.hasServer());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString translit = fileWith("translit.ini", data, size);
    checkTransliteration(IniFile(translit),
                         fromCp1251(bytesOf(data, std::min<std::size_t>(size, 160))));

    // The same bytes as the gateways and as the book; the delivered
    // gateways are copied on the first change.
    QFile::remove(folder().filePath(QStringLiteral("fuzz shluz.ini")));
    const QString delivered = fileWith("shluz.ini", data, size);
    const QString bookPath = fileWith("fuzz book.ini", data, size);
    const QString settings = fileWith("fuzz Vremix.ini", data, 0);
    AddressBook book(bookPath, folder().filePath(QStringLiteral("fuzz shluz.ini")), delivered,
                     settings);
    checkBook(book);

    checkSender(fileWith("fuzz sms.ini", data, size));
    return 0;
}
