/*
 * Reads and writes the SMS address book and the gateway list, two ini files opened afresh on every
 * call. A recipient's address is stored through CredentialCodec and written by
 * writeCredentialFile, which also gets the settings path. Gateways are plain keys saved directly,
 * after ensureOwnGateways has copied the delivered list to the user's path on the first change.
 * Until that copy exists, reads fall back to the delivered list. Save, replace and add share one
 * writer per file, which can erase an old section before writing the new one.
 */
#include "clock/net/logic/AddressBook.h"

#include "clock/net/logic/StoredCredential.h"
#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"

#include <QFile>

#include <algorithm>

namespace vremix::net {

namespace {

const QString kAddress = QStringLiteral("Адрес");
const QString kGateway = QStringLiteral("Шлюз");
const QString kSuffix = QStringLiteral("шлюз");
const QString kInfo = QStringLiteral("инфа");
// kMissing is both the default for absent keys and the marker decodedAddress compares against.
const QString kMissing = QStringLiteral("нету");

QStringList sorted(QStringList names)
{
    // A stable sort keeps names that differ only in letter case, such as "anna" and "Anna", in the
    // order the file lists them.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QString fieldName(const QString &recipient)
{
    return QStringLiteral("«Адрес» адресата «%1»").arg(recipient);
}

QString notWritten(const QString &path)
{
    return QStringLiteral("Файл «%1» не записан.").arg(path);
}

} // namespace

AddressBook::AddressBook(QString bookPath, QString gatewaysPath, QString deliveredGatewaysPath,
                         QString settingsPath)
    : m_bookPath(std::move(bookPath)), m_gatewaysPath(std::move(gatewaysPath)),
      m_deliveredGatewaysPath(std::move(deliveredGatewaysPath)),
      m_settingsPath(std::move(settingsPath))
{
}

QString AddressBook::readableGatewaysPath() const
{
    // The user's own list wins once it exists; with no delivered path given, the user path is read
    // even while it does not exist.
    return QFile::exists(m_gatewaysPath) || m_deliveredGatewaysPath.isEmpty()
               ? m_gatewaysPath
               : m_deliveredGatewaysPath;
}

QStringList AddressBook::recipients() const
{
    QStringList names = IniFile(m_bookPath).sections();
    // The mark earlier builds left in the book is no recipient.
    names.removeIf([](const QString &n) {
        return n.compare(credentialfiles::kMarkSection, Qt::CaseInsensitive) == 0;
    });
    return sorted(names);
}

QStringList AddressBook::gateways() const
{
    return sorted(IniFile(readableGatewaysPath()).sections());
}

Gateway AddressBook::gateway(const QString &name) const
{
    const IniFile ini(readableGatewaysPath());
    // A gateway or key that is not in the file reads as kMissing, so an unknown name yields a
    // Gateway whose two fields are both that marker.
    return {ini.readString(name, kSuffix, kMissing), ini.readString(name, kInfo, kMissing)};
}

QString AddressBook::decodedAddress(const IniFile &book, const QString &name,
                                    const QString &missing, QString *error)
{
    // No encoded address can read "нету": the XXE alphabet is Latin.
    const QString stored = book.readString(name, kAddress, kMissing);
    // An absent key returns the caller's fallback: recipient() passes kMissing, while
    // emailAddress() passes an empty text so the result is just the gateway's suffix.
    if (stored == kMissing)
        return missing;
    // An empty stored address stays empty and is never handed to the decoder.
    if (stored.isEmpty())
        return {};
    const CredentialCodec::Result decoded = CredentialCodec::decodeText(stored, fieldName(name));
    // *error is filled only when the caller passed a pointer; a decode with no value gives an
    // empty address either way.
    if (!decoded && error)
        *error = decoded.error;
    return decoded.value.value_or(QString());
}

Recipient AddressBook::recipient(const QString &name, QString *error) const
{
    const IniFile book(m_bookPath);
    Recipient r;
    r.address = decodedAddress(book, name, kMissing, error);
    // An absent gateway name reads as kMissing and is then looked up as a section name like any
    // other.
    r.gatewayName = book.readString(name, kGateway, kMissing);
    r.gateway = gateway(r.gatewayName);
    return r;
}

QString AddressBook::emailAddress(const QString &name, QString *error) const
{
    const IniFile book(m_bookPath);
    return decodedAddress(book, name, QString(), error) +
           gateway(book.readString(name, kGateway, kMissing)).suffix;
}

QString AddressBook::writeRecipient(const QString &erase, const QString &name,
                                    const QString &address, const QString &gatewayName)
{
    // Blank names are refused before any encoding, so the file is not touched.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Укажите имя адресата.");
    // Encoding happens before the file is opened; if it fails, the codec's error text is returned
    // and nothing is written.
    const CredentialCodec::Result encoded = CredentialCodec::encodeText(address, fieldName(name));
    if (!encoded)
        return encoded.error;
    return writeCredentialFile(m_bookPath, credentialfiles::kBook, m_settingsPath,
                               [&](IniFile &book, CredentialTally &tally) {
                                   // The old section is erased before the new keys are written
                                   // inside the same write. If a replace keeps the same name, the
                                   // section is emptied first and then refilled; the reverse order
                                   // would delete the fresh entry.
                                   if (!erase.isEmpty())
                                       book.eraseSection(erase);
                                   book.writeString(name, kAddress, *encoded.value);
                                   book.writeString(name, kGateway, gatewayName);
                                   tally.wroteTyped = true;
                                   return QString();
                               });
}

QString AddressBook::saveRecipient(const QString &name, const QString &address,
                                   const QString &gatewayName)
{
    return writeRecipient({}, name, address, gatewayName);
}

QString AddressBook::replaceRecipient(const QString &oldName, const QString &name,
                                      const QString &address, const QString &gatewayName)
{
    return writeRecipient(oldName, name, address, gatewayName);
}

QString AddressBook::addRecipient()
{
    // Add uses a fixed name, so adding twice writes into the same section instead of creating a
    // second one.
    return writeRecipient({}, QStringLiteral("Новый адресат"), QStringLiteral("нет"),
                          QStringLiteral("нет"));
}

QString AddressBook::removeRecipient(const QString &name)
{
    // Removal goes through the same credential writer as saving, so the settings path is involved
    // here too, but the tally is left alone.
    return writeCredentialFile(m_bookPath, credentialfiles::kBook, m_settingsPath,
                               [&](IniFile &book, CredentialTally &) {
                                   book.eraseSection(name);
                                   return QString();
                               });
}

bool AddressBook::ensureOwnGateways() const
{
    // The first change starts from the delivered list.
    if (QFile::exists(m_gatewaysPath) || m_deliveredGatewaysPath.isEmpty() ||
        !QFile::exists(m_deliveredGatewaysPath))
        return true;
    // QFile::copy never overwrites, but the existence check above has already ruled that case out;
    // a failed copy makes the callers return notWritten.
    return QFile::copy(m_deliveredGatewaysPath, m_gatewaysPath);
}

QString AddressBook::writeGateway(const QString &erase, const QString &name, const Gateway &g)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Укажите название шлюза.");
    // The own copy is made before opening, so an edit starts from the delivered entries instead of
    // an empty file.
    if (!ensureOwnGateways())
        return notWritten(m_gatewaysPath);
    IniFile ini(m_gatewaysPath);
    if (!erase.isEmpty())
        ini.eraseSection(erase);
    ini.writeString(name, kSuffix, g.suffix);
    ini.writeString(name, kInfo, g.info);
    return ini.save() ? QString() : notWritten(m_gatewaysPath);
}

QString AddressBook::saveGateway(const QString &name, const Gateway &gateway)
{
    return writeGateway({}, name, gateway);
}

QString AddressBook::replaceGateway(const QString &oldName, const QString &name,
                                    const Gateway &gateway)
{
    return writeGateway(oldName, name, gateway);
}

QString AddressBook::addGateway()
{
    return writeGateway({}, QStringLiteral("Новый шлюз"),
                        {QStringLiteral("нет"), QStringLiteral("нет")});
}

QString AddressBook::removeGateway(const QString &name)
{
    // Removing also copies the delivered list first, so deleting one gateway keeps all the others.
    if (!ensureOwnGateways())
        return notWritten(m_gatewaysPath);
    IniFile ini(m_gatewaysPath);
    ini.eraseSection(name);
    return ini.save() ? QString() : notWritten(m_gatewaysPath);
}

} // namespace vremix::net
