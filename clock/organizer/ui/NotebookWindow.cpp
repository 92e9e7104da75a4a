/*
 * A notebook window with five plain pages, each kept in its own file, and a sixth secret page that
 * is read and written encrypted only through its Open and Save buttons. The plain pages are loaded
 * in the constructor and written back once, on close or else on destruction, skipping any page
 * whose file could not be read. The secret tab's password options are copied into the shared
 * SecretPasswords each time they are used and on saving, so the next window starts from them. Date
 * and time stamps go in through the clipboard at the caret of the current tab.
 */
#include "clock/organizer/ui/NotebookWindow.h"

#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vremix::organizer {

NotebookWindow::NotebookWindow(Files files, SecretPasswords &passwords, BlockCrypt &crypt,
                               QString userName, std::function<QDateTime()> now,
                               FormatSettings display, Prompts &prompts,
                               std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_files(std::move(files)), m_passwords(passwords),
      m_crypt(crypt), m_userName(std::move(userName)), m_now(std::move(now)),
      m_display(std::move(display)), m_prompts(prompts),
      m_tabs(ui::named(new QTabWidget(this), "tabs", windowName()))
{
    setWindowTitle(windowName());
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setPixelSize(13);

    // Pages 0 to 4 are plain and page 5 is the secret one; each page's index in m_pages equals its
    // tab index, which activePage relies on.
    for (int i = 0; i < 6; ++i) {
        const QString caption =
            i < 5 ? QStringLiteral("Страница %1").arg(i + 1) : QStringLiteral("Секрет");
        auto *box = ui::named(new QPlainTextEdit(this), "", caption);
        box->setObjectName(QStringLiteral("page%1").arg(i + 1));
        box->setFont(courier);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_pages[size_t(i)] = box;
        if (i < 5) {
            m_tabs->addTab(box, caption);
            continue;
        }
        // The secret tab wraps its box with the password controls, yet stays tab 5, matching
        // kSecretTab.
        auto *secret = new QWidget(this);
        m_userNameBox =
            ui::checkBox(secret, "userNameAsPassword", QStringLiteral("Пароль - имя пользователя"));
        m_remember = ui::checkBox(secret, "rememberPassword",
                                  QStringLiteral("Помнить пароль в течении сеанса"));
        m_password = ui::lineEdit(secret, "password", QStringLiteral("Пароль"));
        m_password->setEchoMode(QLineEdit::Password);
        QPushButton *open = ui::button(secret, "openSecret", QStringLiteral("Открыть"));
        QPushButton *save = ui::button(secret, "saveSecret", QStringLiteral("Сохранить"));
        connect(open, &QPushButton::clicked, this, &NotebookWindow::openSecret);
        connect(save, &QPushButton::clicked, this, &NotebookWindow::saveSecret);
        connect(m_userNameBox, &QCheckBox::toggled, this, &NotebookWindow::userNameToggled);
        // Two rows, so the password field keeps its room in a narrow window.
        auto *options = new QHBoxLayout;
        options->addWidget(m_userNameBox);
        options->addWidget(m_remember);
        options->addStretch();
        auto *bar = new QHBoxLayout;
        bar->addWidget(ui::buddyLabel(QStringLiteral("Пароль:"), m_password, secret));
        bar->addWidget(m_password, 1);
        bar->addWidget(open);
        bar->addWidget(save);
        auto *layout = new QVBoxLayout(secret);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addLayout(options);
        layout->addLayout(bar);
        layout->addWidget(box, 1);
        m_tabs->addTab(secret, caption);
    }

    auto *toolbar = new QHBoxLayout;
    // A null slot marks the close button, which is wired to QWidget::close below and so goes
    // through closeEvent and savePages(true).
    const std::array<std::tuple<const char *, QString, void (NotebookWindow::*)()>, 4> actions = {{
        {"insertDate", QStringLiteral("Вставить текущую дату"), &NotebookWindow::insertDate},
        {"insertTime", QStringLiteral("Вставить текущее время"), &NotebookWindow::insertTime},
        {"clearPage", QStringLiteral("Очистить"), &NotebookWindow::clearPage},
        {"closeWindow", QStringLiteral("Закрыть "), nullptr},
    }};
    for (const auto &[name, caption, slot] : actions) {
        QPushButton *b = ui::button(this, name, caption);
        b->setAutoDefault(false);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        else
            connect(b, &QPushButton::clicked, this, &QWidget::close);
        toolbar->addWidget(b);
    }
    QPushButton *help = ui::button(this, "help", QStringLiteral("Help"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });
    toolbar->addWidget(help);
    toolbar->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(m_tabs, 1);
    // The tool bar's captions are never cut: the window starts wide enough
    // for them where 468 pixels is too little.
    resize(std::max(468, sizeHint().width()), 480);

    // userNameToggled is called by hand because setChecked emits toggled only when the state
    // changes, and an unchanged box would leave the fields' enabled state unset.
    m_userNameBox->setChecked(m_passwords.userNameAsPassword);
    m_remember->setChecked(m_passwords.remember);
    userNameToggled(m_userNameBox->isChecked());
    loadPages();
}

// closeEvent sets m_saved, so a window already closed is not written twice; here no messages are
// shown.
NotebookWindow::~NotebookWindow()
{
    // The program may end with the notebook open: the pages are kept.
    if (!m_saved)
        savePages(false);
}

QPushButton *NotebookWindow::button(const char *objectName) const
{
    // Looks up the buttons named in the constructor; returns null for a name that none has.
    return findChild<QPushButton *>(QString::fromLatin1(objectName));
}

void NotebookWindow::loadPages()
{
    QStringList problems;
    for (size_t i = 0; i < 5; ++i) {
        const PageText page = readPage(m_files.pages[i]);
        m_pages[i]->setPlainText(page.text);
        // A page that failed to read is marked kept, so savePages will not overwrite its file with
        // what the box now holds.
        m_keep[i] = page.problem.has_value();
        if (page.problem)
            problems << *page.problem;
    }
    if (!problems.isEmpty()) {
        problems << QStringLiteral("Эти страницы не будут записаны при закрытии, чтобы не "
                                   "потерять то, что в файлах.");
        // Queued to the event loop, so the warning is not shown from inside the constructor before
        // the host has the window.
        QMetaObject::invokeMethod(
            this,
            [this, text = problems.join(u'\n')] {
                m_prompts.message(windowName(), text, MessageIcon::Warning);
            },
            Qt::QueuedConnection);
    }
}

void NotebookWindow::savePages(bool sayProblems)
{
    // Set first, so the destructor skips saving even if some writes failed here.
    m_saved = true;
    QStringList problems;
    for (size_t i = 0; i < 5; ++i) {
        if (m_keep[i])
            continue;
        if (const auto problem = writePage(m_files.pages[i], m_pages[i]->toPlainText()))
            problems << *problem;
    }
    // The options go back into the shared SecretPasswords, which outlive this window.
    m_passwords.userNameAsPassword = m_userNameBox->isChecked();
    m_passwords.remember = m_remember->isChecked();
    // An older release kept the secret page in the clear here for a moment.
    QFile::remove(m_files.secretClearText);
    if (sayProblems && !problems.isEmpty())
        m_prompts.message(windowName(), problems.join(u'\n'), MessageIcon::Error);
}

void NotebookWindow::closeEvent(QCloseEvent *event)
{
    savePages(true);
    ToolWindow::closeEvent(event);
}

QPlainTextEdit *NotebookWindow::activePage() const
{
    // Clamped to 0..5, so an index of -1 with no current tab still yields page 0.
    return m_pages[size_t(qBound(0, m_tabs->currentIndex(), 5))];
}

void NotebookWindow::pasteAtCaret(const QString &text)
{
    // The stamp replaces whatever the clipboard held, then paste puts it at the caret, over any
    // selection.
    QGuiApplication::clipboard()->setText(text);
    QPlainTextEdit *box = activePage();
    box->paste();
    box->setFocus();
}

void NotebookWindow::insertDate()
{
    // The stamp is padded with a space on each side so it does not run into the text around the
    // caret.
    pasteAtCaret(formatDateTime(u" dddddd ", m_now(), m_display));
}

void NotebookWindow::insertTime()
{
    pasteAtCaret(formatDateTime(u" tt ", m_now(), m_display));
}

void NotebookWindow::clearPage()
{
    activePage()->clear();
}

void NotebookWindow::userNameToggled(bool on)
{
    // With the user name as password, neither a typed password nor remembering one applies.
    m_remember->setEnabled(!on);
    m_password->setEnabled(!on);
}

void NotebookWindow::openSecret()
{
    // The options are stored before forOpening, which may change the field text; that text is then
    // put back into the field.
    m_passwords.userNameAsPassword = m_userNameBox->isChecked();
    m_passwords.remember = m_remember->isChecked();
    QString field = m_password->text();
    const std::optional<QString> password = m_passwords.forOpening(field, m_userName);
    m_password->setText(field);
    if (!password) {
        m_prompts.message(windowName(), QStringLiteral("Введите пароль"), MessageIcon::Information);
        return;
    }
    // On a problem the secret page keeps what it showed before.
    const PageText page = openSecretPage(m_crypt, m_files.secret, *password);
    if (page.problem) {
        m_prompts.message(windowName(), *page.problem, MessageIcon::Error);
        return;
    }
    m_pages[kSecretTab]->setPlainText(page.text);
}

void NotebookWindow::saveSecret()
{
    m_passwords.userNameAsPassword = m_userNameBox->isChecked();
    m_passwords.remember = m_remember->isChecked();
    QString field = m_password->text();
    // forSaving gets the same option state and may change the field the same way; no password
    // means nothing is written.
    const std::optional<QString> password = m_passwords.forSaving(field, m_userName);
    m_password->setText(field);
    if (!password) {
        m_prompts.message(windowName(), QStringLiteral("Введите пароль"), MessageIcon::Information);
        return;
    }
    if (const auto problem =
            saveSecretPage(m_crypt, m_files.secret, *password, m_pages[kSecretTab]->toPlainText()))
        m_prompts.message(windowName(), *problem, MessageIcon::Error);
}

} // namespace vremix::organizer
