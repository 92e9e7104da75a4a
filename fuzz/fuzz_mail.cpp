// mail.ini over any bytes: each credential reads to its value or leaves the
// field empty and says which field; a save of what was read changes no value
// and needs nothing typed; what the person types then reads back.
#include "clock/net/logic/MailSettings.h"
#include "common/CredentialCodec.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::fuzz;
using namespace vremix::net;

namespace {

const QStringView kCredentials[] = {mailkeys::host, mailkeys::login, mailkeys::password};

QString &fieldOf(MailAccount &a, QStringView key)
{
    return key == mailkeys::host ? a.host : key == mailkeys::login ? a.login : a.password;
}

void checkRead(MailSettings &s, const QStringList &problems)
{
    for (const QString &p : problems)
        FUZZ_CHECK(p.contains(QStringLiteral(" ящика «")));
    for (MailAccount &a : s.accounts) {
        FUZZ_CHECK(a.stored.size() == 3);
        FUZZ_CHECK(!a.waitsForKey());
        for (const QStringView key : kCredentials) {
            const StoredCredential c = a.stored.value(key.toString());
            FUZZ_CHECK(fieldOf(a, key) == (c.readable ? c.read : QString()));
        }
    }
}

// Everything but what the file held as it was read.
void checkSame(MailSettings a, MailSettings b)
{
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        MailAccount &x = a.accounts[i];
        MailAccount &y = b.accounts[i];
        FUZZ_CHECK(x.host == y.host && x.login == y.login && x.password == y.password);
        FUZZ_CHECK(x.name == y.name && x.enabled == y.enabled && x.port == y.port);
        FUZZ_CHECK(x.hasUnreadable() == y.hasUnreadable());
    }
    FUZZ_CHECK(a.checkEnabled == b.checkEnabled && a.intervalMs == b.intervalMs);
    FUZZ_CHECK(a.notify == b.notify && a.onlyOnSizeChange == b.onlyOnSizeChange);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static ScrambleProtection protection;
    const CredentialCodec codec(&protection);
    const QString path = fileWith("fuzz mail.ini", data, size);

    QStringList problems;
    MailSettings first = loadMailSettings(IniFile(path), codec, &problems);
    checkRead(first, problems);

    // Saved as read: nothing counts as typed, and every value reads the same.
    {
        IniFile ini(path);
        CredentialTally tally;
        FUZZ_CHECK(storeMailSettings(first, codec, ini, tally).isEmpty());
        FUZZ_CHECK(!tally.wroteTyped);
        FUZZ_CHECK(ini.save());
    }
    QStringList again;
    MailSettings second = loadMailSettings(IniFile(path), codec, &again);
    checkRead(second, again);
    checkSame(first, second);
    FUZZ_CHECK(again.size() == problems.size());

    // A typed host and password, and a login the text form cannot hold.
    MailSettings typed = second;
    typed.accounts[0].host = QStringLiteral("pop.example.ru");
    typed.accounts[0].password = QStringLiteral("пароль 1");
    {
        IniFile ini(path);
        CredentialTally tally;
        FUZZ_CHECK(storeMailSettings(typed, codec, ini, tally).isEmpty());
        FUZZ_CHECK(tally.wroteTyped);
        FUZZ_CHECK(ini.save());
    }
    const MailSettings third = loadMailSettings(IniFile(path), codec);
    FUZZ_CHECK(third.accounts[0].host == QStringLiteral("pop.example.ru"));
    FUZZ_CHECK(third.accounts[0].password == QStringLiteral("пароль 1"));
    FUZZ_CHECK(CredentialCodec::isPasswordForm(
        third.accounts[0].stored.value(mailkeys::password.toString()).stored));
    typed.accounts[1].login = QString(64, u'ж');
    {
        IniFile ini(path);
        CredentialTally tally;
        const QString error = storeMailSettings(typed, codec, ini, tally);
        FUZZ_CHECK(error.contains(mailFieldName(1, mailkeys::login)));
    }
    return 0;
}
