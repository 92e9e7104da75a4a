#pragma once

#include "common/ui/SealKeyWait.h"
#include "common/ui/ToolWindow.h"

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace vremix {
class DataProtection;
class Prompts;
} // namespace vremix

namespace vremix::net {

class MailCheck;

// "Настройка проверки E-Mail ": the general switches and interval, and five
// accounts with host, port, login, masked password and name.
class MailSettingsWindow : public ToolWindow
{
    Q_OBJECT
public:
    MailSettingsWindow(MailCheck &mail, DataProtection *protection, Prompts &prompts,
                       QChar decimalSeparator, std::function<bool()> saveSettings,
                       std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Настройка проверки E-Mail "); }

    // "Сохранить ": takes the boxes over in order, saves and closes; a box that
    // does not convert stops it with a message and the window stays open. A
    // password typed anew needs the key: the save goes on once it is at hand.
    void saveClicked();

private:
    struct AccountBoxes
    {
        QCheckBox *enabled;
        QLineEdit *host;
        QLineEdit *port;
        QLineEdit *login;
        QLineEdit *password;
        QLineEdit *name;
    };
    void fill();
    // The save; the key is asked for once at most.
    void save(bool mayAskKey);
    void refreshCredentials();

    MailCheck &m_mail;
    DataProtection *m_protection;
    Prompts &m_prompts;
    SealKeyWait m_keyWait;
    QChar m_decimalSeparator;
    std::function<bool()> m_saveSettings;
    QCheckBox *m_enabled;
    QCheckBox *m_notify;
    QCheckBox *m_onlyOnSizeChange;
    QLineEdit *m_interval;
    std::array<AccountBoxes, 5> m_accounts;
    // What each credential box showed, to tell an edit from an unread value.
    std::array<std::array<QString, 3>, 5> m_shown;
};

} // namespace vremix::net
