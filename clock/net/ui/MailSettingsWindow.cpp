/*
 * Edits the mail check settings: general switches, the check interval in minutes, and
 * MailSettings::kAccounts mailbox forms laid out three per row. fill() copies the current settings
 * into the boxes and records in m_shown the host, login and password it showed. save() then takes
 * over only the boxes the user changed, so values the mail check opened later are not overwritten.
 * Saving validates the interval and every account, seals new passwords (possibly after waiting for
 * the key), applies the settings and writes them through the saveSettings callback. The window
 * closes only when all of that succeeds.
 */
#include "clock/net/ui/MailSettingsWindow.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/net/logic/MailCheck.h"
#include "common/CredentialCodec.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/platform/DataProtection.h"
#include "common/ui/Controls.h"
#include "common/ui/SealKeyWait.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vremix::net {

// `protection` may be null; save() then has no key to seal with.
MailSettingsWindow::MailSettingsWindow(MailCheck &mail, DataProtection *protection,
                                       Prompts &prompts, QChar decimalSeparator,
                                       std::function<bool()> saveSettings,
                                       std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_mail(mail), m_protection(protection), m_prompts(prompts),
      m_decimalSeparator(decimalSeparator), m_saveSettings(std::move(saveSettings))
{
    setWindowTitle(windowName());

    QGroupBox *general = ui::groupBox(this, "general", QStringLiteral("Общие параметры"));
    m_enabled = ui::checkBox(general, "enabled", QStringLiteral("Выключатель"));
    m_notify = ui::checkBox(general, "notify", QStringLiteral("Оповещение"));
    m_onlyOnSizeChange =
        ui::checkBox(general, "onlyOnSizeChange", QStringLiteral("Только при изменении объёма"));
    m_interval = ui::lineEdit(general, "interval", QStringLiteral("Проверять каждые, минут"));
    auto *generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(m_enabled);
    generalLayout->addWidget(m_notify);
    generalLayout->addWidget(m_onlyOnSizeChange);
    auto *intervalRow = new QHBoxLayout;
    intervalRow->addWidget(ui::buddyLabel(QStringLiteral("Проверять каждые"), m_interval, general));
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(new QLabel(QStringLiteral("минут"), general));
    intervalRow->addStretch();
    generalLayout->addLayout(intervalRow);

    auto *accountsGrid = new QGridLayout;
    // Account i goes to row i / 3, column i % 3; account 4, for example, lands in row 1, column 1.
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        const QString caption = accountCaption(i);
        // The object names come out as "account0Host", "account0Port" and so on, one set per
        // account.
        const QByteArray prefix = "account" + QByteArray::number(i);
        QGroupBox *g = ui::groupBox(this, prefix, caption);
        AccountBoxes &b = m_accounts[i];
        b.enabled = ui::checkBox(g, prefix + "Enabled", QStringLiteral("Выключатель"));
        b.host = ui::lineEdit(g, prefix + "Host", QStringLiteral("Хост"));
        b.port = ui::lineEdit(g, prefix + "Port", QStringLiteral("Порт"));
        b.login = ui::lineEdit(g, prefix + "Login", QStringLiteral("Логин"));
        b.password = ui::lineEdit(g, prefix + "Password", QStringLiteral("Пароль"));
        b.password->setEchoMode(QLineEdit::Password);
        b.name = ui::lineEdit(g, prefix + "Name", QStringLiteral("Название"));
        auto *form = new QGridLayout(g);
        form->addWidget(b.enabled, 0, 0, 1, 2);
        int row = 1;
        for (QLineEdit *e : {b.host, b.port, b.login, b.password, b.name}) {
            form->addWidget(ui::buddyLabel(e->accessibleName(), e, g), row, 0);
            form->addWidget(e, row, 1);
            ++row;
        }
        accountsGrid->addWidget(g, i / 3, i % 3);
    }

    auto *save = ui::button(this, "save", QStringLiteral("Сохранить "));
    auto *cancel = ui::button(this, "cancel", QStringLiteral("Отмена"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));
    // As the default button, Save also answers Enter in the line edits.
    save->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addLayout(accountsGrid);
    ui::addButtonRow(layout, {save, cancel, help});

    connect(save, &QPushButton::clicked, this, &MailSettingsWindow::saveClicked);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(20); });

    // The boxes are filled before statusChanged is connected, so m_shown is set before
    // refreshCredentials() can first compare against it.
    fill();
    // Sealed passwords opened after the window came show up in their boxes.
    connect(&m_mail, &MailCheck::statusChanged, this, &MailSettingsWindow::refreshCredentials);
    adjustSize();
    ui::centreOnScreen(this);
}

void MailSettingsWindow::fill()
{
    const MailSettings &s = m_mail.settings();
    m_enabled->setChecked(s.checkEnabled);
    m_notify->setChecked(s.notify);
    m_onlyOnSizeChange->setChecked(s.onlyOnSizeChange);
    // Integer division drops part minutes: 90000 ms shows as 1.
    m_interval->setText(QString::number(s.intervalMs / 60000));
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        const MailAccount &a = s.accounts[i];
        AccountBoxes &b = m_accounts[i];
        b.enabled->setChecked(a.enabled);
        b.host->setText(a.host);
        b.port->setText(QString::number(a.port));
        b.login->setText(a.login);
        b.password->setText(a.password);
        b.name->setText(a.name);
        // A snapshot of host, login and password as displayed; refreshCredentials() and save()
        // compare against it to tell typed text from untouched text.
        m_shown[i] = {a.host, a.login, a.password};
    }
}

void MailSettingsWindow::refreshCredentials()
{
    const MailSettings &s = m_mail.settings();
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        const MailAccount &a = s.accounts[i];
        AccountBoxes &b = m_accounts[i];
        QLineEdit *boxes[3] = {b.host, b.login, b.password};
        const QString values[3] = {a.host, a.login, a.password};
        for (int k = 0; k < 3; ++k) {
            // Never over what the person typed.
            if (boxes[k]->text() == m_shown[i][k] && values[k] != m_shown[i][k]) {
                boxes[k]->setText(values[k]);
                m_shown[i][k] = values[k];
            }
        }
    }
}

void MailSettingsWindow::saveClicked()
{
    save(true);
}

void MailSettingsWindow::save(bool mayAskKey)
{
    // A copy of the current settings: fields with no box here keep their values.
    MailSettings s = m_mail.settings();
    const auto refuse = [this](const QString &message) {
        m_prompts.message(clock::applicationTitle(), message, MessageIcon::Error);
    };
    // The switches before the interval take effect even when a box fails.
    s.checkEnabled = m_enabled->isChecked();
    s.notify = m_notify->isChecked();
    // A separate copy that gets only the two switches, applied right away, so a refusal further
    // down still leaves them in effect.
    MailSettings early = m_mail.settings();
    early.checkEnabled = s.checkEnabled;
    early.notify = s.notify;
    m_mail.apply(early);

    // Parsed with the clock's decimal separator, so fractional minutes are accepted.
    const std::optional<double> minutes = tryStrToFloat(m_interval->text(), m_decimalSeparator);
    if (!minutes)
        return refuse(invalidFloatMessage(m_interval->text()));
    // Rounded to whole milliseconds: 1.5 minutes gives 90000.
    const double ms = std::round(*minutes * 60000.0);
    // The upper bound is the largest int: 35791 minutes is 2147460000 ms and passes, while 35792
    // minutes is 2147520000 ms and is refused.
    if (ms < 0 || ms > 2147483647.0)
        return refuse(QStringLiteral("Интервал проверки должен быть от 0 до 35791 минуты."));
    s.intervalMs = int(ms);
    s.onlyOnSizeChange = m_onlyOnSizeChange->isChecked();

    // Set when any account's password box holds new text that CredentialCodec counts as secret.
    bool typedSecret = false;
    for (int i = 0; i < MailSettings::kAccounts; ++i) {
        AccountBoxes &b = m_accounts[i];
        MailAccount &a = s.accounts[i];
        const QString texts[3] = {b.host->text(), b.login->text(), b.password->text()};
        const QStringView keys[3] = {mailkeys::host, mailkeys::login, mailkeys::password};
        // Only host and login (k = 0 and 1) are checked here; the encoded result is discarded, and
        // any failure stops the save with its message.
        for (int k = 0; k < 2; ++k) {
            const CredentialCodec::Result r =
                CredentialCodec::encodeText(texts[k], mailFieldName(i, keys[k]));
            if (!r)
                return refuse(r.error);
        }
        const std::optional<int> port = tryStrToInt(b.port->text());
        if (!port)
            return refuse(invalidIntegerMessage(b.port->text()));
        // The port is checked after the host and login, so the first failing field of the lowest
        // account is the one reported.
        if (*port < 1 || *port > 65535)
            return refuse(QStringLiteral("Порт ящика «%1» должен быть от 1 до 65535.")
                              .arg(accountCaption(i)));
        // A box left as it was shown keeps the value the mail check holds
        // (a sealed password may have been opened since).
        QString *fields[3] = {&a.host, &a.login, &a.password};
        // Only boxes that differ from m_shown replace the value in `s`; an untouched box keeps
        // what the mail check holds, even if it changed after fill().
        for (int k = 0; k < 3; ++k) {
            if (texts[k] != m_shown[i][k])
                *fields[k] = texts[k];
        }
        // Only a password that was actually typed counts; an unchanged one never makes typedSecret
        // true.
        if (texts[2] != m_shown[i][2] && CredentialCodec::isSecret(texts[2]))
            typedSecret = true;
        a.port = *port;
        a.name = b.name->text();
        a.enabled = b.enabled->isChecked();
    }
    // A new password is sealed before anything is taken over; getting the
    // key may ask the person (the keyring), here where they typed it. So are
    // passwords an earlier release left in the text form.
    const CredentialCodec codec(m_protection);
    // Sealing is needed for a typed secret, or for clear passwords already in the settings. The
    // key check is skipped when neither is present.
    if ((typedSecret || hasClearPasswords(s)) && !codec.canSealNow()) {
        if (m_protection && mayAskKey) {
            // The wait calls save(false) when it ends, so the second pass cannot start another
            // wait and either proceeds or refuses.
            m_keyWait.start(*m_protection, this, [this] { save(false); });
            return;
        }
        // Old passwords without a key stay as they were; a typed one may not.
        if (typedSecret)
            return refuse(QStringLiteral("Пароль не может быть сохранён: %1. Остальные настройки "
                                         "тоже не сохранены; окно остаётся открытым.")
                              .arg(m_protection ? m_protection->problem()
                                                : QStringLiteral("нет ключа защиты")));
    }
    // The full settings are applied before the write, so the mail check uses them even if writing
    // fails.
    m_mail.apply(s);
    if (!m_saveSettings()) {
        // The mail check's own save problem is preferred; the general message stands in only when
        // it is empty.
        const QString why = m_mail.saveProblem().isEmpty()
                                ? QStringLiteral("Настройки не удалось сохранить.")
                                : m_mail.saveProblem();
        return refuse(why);
    }
    // Reached only after the settings were applied and written.
    close();
}

} // namespace vremix::net
