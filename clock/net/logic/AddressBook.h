#pragma once

#include <QString>
#include <QStringList>

namespace vremix {
class IniFile;
}

namespace vremix::net {

struct Gateway
{
    QString suffix = QStringLiteral("нету"); // "шлюз": appended to a recipient's address
    QString info = QStringLiteral("нету");   // "инфа"
};

struct Recipient
{
    QString address = QStringLiteral("нету"); // "Адрес", decoded
    QString gatewayName = QStringLiteral("нету");
    Gateway gateway;
};

// The address book of the SMS window: book.ini (per user; a recipient's own
// part of the address in the credential text form and the name of its
// gateway) and shluz.ini (the gateways, shared by the users of the data
// folder). The delivered shluz.ini is read until the first change is saved
// beside the user files. Every change is written at once.
class AddressBook
{
public:
    // `settingsPath` is the user's settings file, which keeps the book's mark.
    AddressBook(QString bookPath, QString gatewaysPath, QString deliveredGatewaysPath,
                QString settingsPath);

    QStringList recipients() const; // sorted, letter case aside
    QStringList gateways() const;

    // The e-mail address: the decoded "Адрес" followed at once by the
    // gateway's "шлюз" (or "нету" when that gateway is missing). `error`
    // names the field when the stored address does not decode.
    QString emailAddress(const QString &name, QString *error = nullptr) const;
    Recipient recipient(const QString &name, QString *error = nullptr) const;
    Gateway gateway(const QString &name) const;

    // Each returns an empty text, or why nothing was written.
    QString saveRecipient(const QString &name, const QString &address, const QString &gatewayName);
    QString replaceRecipient(const QString &oldName, const QString &name, const QString &address,
                             const QString &gatewayName);
    QString addRecipient();
    QString removeRecipient(const QString &name);
    QString saveGateway(const QString &name, const Gateway &gateway);
    QString replaceGateway(const QString &oldName, const QString &name, const Gateway &gateway);
    QString addGateway();
    QString removeGateway(const QString &name);

private:
    // The decoded "Адрес" of a recipient; `missing` when it has none.
    static QString decodedAddress(const IniFile &book, const QString &name, const QString &missing,
                                  QString *error);
    QString readableGatewaysPath() const;
    bool ensureOwnGateways() const;
    QString writeRecipient(const QString &erase, const QString &name, const QString &address,
                           const QString &gatewayName);
    QString writeGateway(const QString &erase, const QString &name, const Gateway &gateway);

    QString m_bookPath;
    QString m_gatewaysPath;
    QString m_deliveredGatewaysPath;
    QString m_settingsPath;
};

} // namespace vremix::net
