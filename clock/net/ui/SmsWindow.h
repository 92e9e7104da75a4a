#pragma once

#include "clock/net/logic/AddressBook.h"
#include "clock/net/logic/SmsSettings.h"
#include "common/ui/SealKeyWait.h"
#include "common/ui/ToolWindow.h"

#include <QStringList>
#include <QTimer>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vremix {
class DataProtection;
class Prompts;
} // namespace vremix

namespace vremix::net {

class SmtpClient;

// Where the window keeps and finds its files.
struct SmsFiles
{
    QString settings;          // " sms.ini" of the user
    QString book;              // " book.ini" of the user
    QString gateways;          // shluz.ini of the data folder
    QString deliveredGateways; // shluz.ini as delivered
    QString transliteration;   // translit.ini as delivered
    QString userSettings;      // the user's settings file: the files' marks
};

// "Отправка SMS/E-Mail": texts sent as e-mail, mostly to phones through
// e-mail-to-SMS gateways. The recipient's address is its number in the
// address book followed by its gateway's domain; a text goes whole or cut
// into numbered parts, as typed or transliterated. Sending runs through the
// event loop: the window stays alive and its send buttons wait meanwhile.
class SmsWindow : public ToolWindow
{
    Q_OBJECT
public:
    SmsWindow(SmsFiles files, DataProtection *protection, Prompts &prompts,
              std::function<QDateTime()> now, std::function<void(int)> showHelp,
              QWidget *parent = nullptr);
    ~SmsWindow() override;

    static QString windowName() { return QStringLiteral("Отправка SMS/E-Mail"); }

    // For tests: a local test server's certificate, short time-outs.
    SmtpOptions &smtpOptions() { return m_options; }
    QTimer &partPause() { return m_partPause; }
    bool isSending() const { return m_sending; }

    void transliterate();
    // The first memo (0) or the transliterated one (1), whole or in parts.
    void sendWhole(int memo);
    void sendInParts(int memo);
    // Writes sms.ini; false (and a message) when a box does not convert.
    // A password typed anew is sealed, which may first need the key: then
    // it is asked for, false is returned, and `afterKey` runs once the key
    // is at hand or cannot be had.
    bool saveSettings(std::function<void()> afterKey = {});

signals:
    // A message, or the last part of a text, went out (true) or failed.
    void sendingFinished(bool ok);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildSendPage();
    QWidget *buildSmtpPage(std::function<void(int)> showHelp);
    QWidget *buildBookPage();
    void fill();
    void refreshLists();
    void recipientChosen(const QString &name);
    void showRecipient(const QString &name);
    void showGateway(const QString &name);
    void updateCounter(int memo);
    void report(const QString &problem);
    std::optional<SmsSettings> settingsFromBoxes();
    std::optional<int> number(QLineEdit *box);
    void startSend(const QStringList &lines, std::function<void(bool)> done);
    void sendNextPart();
    void setSending(bool on);
    void passwordOpened();
    // Runs `then` once the stored password is opened (or cannot be).
    void whenPasswordOpened(std::function<void()> then);

    SmsFiles m_files;
    DataProtection *m_protection;
    Prompts &m_prompts;
    std::function<QDateTime()> m_now;
    AddressBook m_book;
    SmsSettings m_loaded;
    SmtpOptions m_options;
    SmtpClient *m_client;
    bool m_sending = false;
    SealKeyWait m_keyWait;

    // Sending in parts: what waits and what to put back afterwards.
    QTimer m_partPause;
    QList<QStringList> m_parts;
    QStringList m_savedLines;
    int m_partsMemo = 0;

    QString m_selectedRecipient;
    QString m_selectedGateway;

    QTabWidget *m_tabs;
    QComboBox *m_to;
    QLineEdit *m_address;
    QLineEdit *m_subject;
    QLineEdit *m_senderName;
    QLineEdit *m_senderAddress;
    QPlainTextEdit *m_memo[2];
    QLabel *m_counter[2];
    QLineEdit *m_partLength[2];
    QComboBox *m_scheme;
    QSpinBox *m_fontSize;
    QLineEdit *m_attachment;
    QList<QPushButton *> m_sendButtons;

    QLineEdit *m_server;
    QLineEdit *m_port;
    QCheckBox *m_authenticate;
    QLineEdit *m_login;
    QLineEdit *m_password;

    QListWidget *m_recipients;
    QListWidget *m_gateways;
    QLineEdit *m_name;
    QLineEdit *m_recipientAddress;
    QLineEdit *m_gatewayName;
    QLineEdit *m_gatewaySuffix;
    QLineEdit *m_gatewayInfo;
};

} // namespace vremix::net
