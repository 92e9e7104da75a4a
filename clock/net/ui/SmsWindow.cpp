/*
 * Builds the three-page window for sending mail or SMS by mail: a send page with the message and
 * its transliteration, the SMTP settings, and the address book with its gateways. fill loads the
 * stored settings into the boxes; a sealed password is opened later, once the key is at hand.
 * settingsFromBoxes turns the boxes back into settings for both saving and sending. Sends go
 * through one SmtpClient, one at a time under m_sending. A text sent in parts is split up front
 * and sent piece by piece with a one-second pause, and the memo gets the written text back at the
 * end. Closing saves first, and the window stays open if the save fails or waits for the key.
 */
#include "clock/net/ui/SmsWindow.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/net/logic/MessageParts.h"
#include "clock/net/logic/SmtpClient.h"
#include "clock/net/logic/Transliteration.h"
#include "common/CredentialCodec.h"
#include "common/CredentialFiles.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/platform/DataProtection.h"
#include "common/ui/Controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vremix::net {

namespace {

// An empty memo gives an empty list rather than one empty line, so callers can tell that nothing
// was typed; "a\nb" gives two lines.
QStringList linesOf(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    return text.split(u'\n');
}

QPlainTextEdit *memoBox(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *memo = ui::named(new QPlainTextEdit(parent), name, accessibleName);
    // Tab moves the focus on instead of typing a tab into the memo.
    memo->setTabChangesFocus(true);
    return memo;
}

// Runs `choose` for the row a person picks in `list`, by the arrow keys as
// well as by the mouse: every newly selected row, and a click on the row that
// was selected already (which shows it again over what was typed since).
// Selection rather than the current row: the list makes its first row current
// on mere focus, and that is no choice.
class ListChoice : public QObject
{
public:
    // The helper is parented to the list, so it lives and dies with it. The filter sits on the
    // viewport, because that is where mouse presses arrive.
    ListChoice(QListWidget *list, std::function<void(const QString &)> choose)
        : QObject(list), m_list(list)
    {
        list->viewport()->installEventFilter(this);
        // A selection that was cleared chooses nothing; otherwise the first selected row's text is
        // chosen.
        connect(list, &QListWidget::itemSelectionChanged, this, [list, choose] {
            const QList<QListWidgetItem *> selected = list->selectedItems();
            if (!selected.isEmpty())
                choose(selected.first()->text());
        });
        // A click that selected its row was answered by that change.
        connect(list, &QListWidget::itemClicked, this, [this, choose](QListWidgetItem *item) {
            // Only a click on the row that was already selected at the press chooses again.
            // Example: with row 2 selected, a click on row 2 chooses here, while a click on row 3
            // was chosen by the selection change and is skipped here, since 3 is not 2.
            if (m_list->row(item) == m_selectedAtPress)
                choose(item->text());
        });
    }

protected:
    // Records which row was selected before the press changes the selection; returning false lets
    // the list handle the press as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const QList<QListWidgetItem *> selected = m_list->selectedItems();
            m_selectedAtPress = selected.isEmpty() ? -1 : m_list->row(selected.first());
        }
        return false;
    }

private:
    QListWidget *m_list;
    // -1 means that nothing was selected at the last press.
    int m_selectedAtPress = -1;
};

} // namespace

SmsWindow::SmsWindow(SmsFiles files, DataProtection *protection, Prompts &prompts,
                     std::function<QDateTime()> now, std::function<void(int)> showHelp,
                     QWidget *parent)
    : ToolWindow(windowName(), parent), m_files(std::move(files)), m_protection(protection),
      m_prompts(prompts), m_now(std::move(now)),
      m_book(m_files.book, m_files.gateways, m_files.deliveredGateways, m_files.userSettings),
      m_client(new SmtpClient(this))
{
    setWindowTitle(windowName());
    // A single-shot timer of 1000 ms spaces out the parts of a text sent in parts; each timeout
    // sends the next part.
    m_partPause.setSingleShot(true);
    m_partPause.setInterval(1000);
    connect(&m_partPause, &QTimer::timeout, this, &SmsWindow::sendNextPart);

    m_tabs = ui::named(new QTabWidget(this), "pages", QStringLiteral("Страницы"));
    m_tabs->addTab(buildSendPage(), QStringLiteral("Отправка"));
    m_tabs->addTab(buildSmtpPage(std::move(showHelp)), QStringLiteral("Настройки SMTP"));
    m_tabs->addTab(buildBookPage(), QStringLiteral("Адресная книга / шлюзы"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);

    // fill runs after all three pages exist, since it writes to boxes on each of them.
    fill();
    adjustSize();
    ui::centreOnScreen(this);
}

SmsWindow::~SmsWindow() = default;

QWidget *SmsWindow::buildSendPage()
{
    auto *page = new QWidget(this);
    m_to = ui::named(new QComboBox(page), "to", QStringLiteral("Кому"));
    m_address = ui::lineEdit(page, "address", QStringLiteral("Адрес получателя"));
    m_address->setReadOnly(true);
    m_subject = ui::lineEdit(page, "subject", QStringLiteral("Тема"));
    m_senderName = ui::lineEdit(page, "senderName", QStringLiteral("От кого"));
    m_senderAddress = ui::lineEdit(page, "senderAddress", QStringLiteral("С адреса"));
    m_memo[0] = memoBox(page, "message", QStringLiteral("Сообщение"));
    m_memo[1] = memoBox(page, "translit", QStringLiteral("Транслитерация"));
    m_scheme = ui::named(new QComboBox(page), "scheme", QStringLiteral("Схема транслитерации"));
    m_scheme->setEditable(true);
    m_fontSize = ui::named(new QSpinBox(page), "fontSize", QStringLiteral("Размер шрифта"));
    m_fontSize->setRange(1, 99);
    m_attachment = ui::lineEdit(page, "attachment", QStringLiteral("Вложение"));

    auto *form = new QGridLayout;
    int row = 0;
    const auto field = [&](const QString &caption, QWidget *w) {
        form->addWidget(ui::buddyLabel(caption, w, page), row, 0);
        form->addWidget(w, row++, 1, 1, 3);
    };
    field(QStringLiteral("Кому"), m_to);
    // The read-only address sits under "Кому" without a caption of its own; recipientChosen fills
    // it from the book.
    form->addWidget(m_address, row++, 1, 1, 3);
    field(QStringLiteral("Тема"), m_subject);
    field(QStringLiteral("От кого"), m_senderName);
    field(QStringLiteral("С адреса"), m_senderAddress);

    auto *memos = new QGridLayout;
    // Memo 0 holds the message and memo 1 its transliteration; their part lengths default to 64
    // and 120.
    const char *partNames[2] = {"partLength1", "partLength2"};
    const char *partButtons[2] = {"sendParts1", "sendParts2"};
    const QString defaults[2] = {QStringLiteral("64"), QStringLiteral("120")};
    for (int i = 0; i < 2; ++i) {
        m_counter[i] =
            ui::named(new QLabel(QStringLiteral("0"), page), i == 0 ? "counter1" : "counter2",
                      QStringLiteral("Число символов"));
        memos->addWidget(ui::buddyLabel(m_memo[i]->accessibleName(), m_memo[i], page), 0, i);
        memos->addWidget(m_memo[i], 1, i);
        memos->addWidget(m_counter[i], 2, i);
        m_partLength[i] = ui::lineEdit(page, partNames[i], QStringLiteral("Длина части"));
        m_partLength[i]->setText(defaults[i]);
        m_partLength[i]->setMaximumWidth(60);
        auto *parts = ui::button(page, partButtons[i], QStringLiteral("Отправить частями по"));
        auto *partRow = new QHBoxLayout;
        partRow->addWidget(parts);
        partRow->addWidget(m_partLength[i]);
        partRow->addWidget(new QLabel(QStringLiteral("символа"), page));
        partRow->addStretch();
        memos->addLayout(partRow, 3, i);
        // The part buttons join m_sendButtons, so setSending disables them during a send along
        // with the whole-text buttons.
        m_sendButtons.append(parts);
        connect(parts, &QPushButton::clicked, this, [this, i] { sendInParts(i); });
        connect(m_memo[i], &QPlainTextEdit::textChanged, this, [this, i] { updateCounter(i); });
    }
    auto *sendText = ui::button(page, "sendText", QStringLiteral("Отправить этот текст"));
    auto *translit = ui::button(page, "transliterate", QStringLiteral("Транслитерация "));
    auto *sendTranslit = ui::button(page, "sendTranslit", QStringLiteral("Отправить транслит"));
    m_sendButtons << sendText << sendTranslit;
    auto *choose = ui::button(page, "chooseAttachment", QStringLiteral("Выбрать"));

    auto *schemeRow = new QHBoxLayout;
    schemeRow->addWidget(ui::buddyLabel(QStringLiteral("Схема транслитерации"), m_scheme, page));
    schemeRow->addWidget(m_scheme, 1);
    schemeRow->addWidget(ui::buddyLabel(QStringLiteral("Размер шрифта"), m_fontSize, page));
    schemeRow->addWidget(m_fontSize);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(sendText);
    buttons->addWidget(translit);
    buttons->addWidget(sendTranslit);
    buttons->addStretch();
    auto *attachRow = new QHBoxLayout;
    attachRow->addWidget(ui::buddyLabel(QStringLiteral("Вложение"), m_attachment, page));
    attachRow->addWidget(m_attachment, 1);
    attachRow->addWidget(choose);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(memos, 1);
    layout->addLayout(schemeRow);
    layout->addLayout(buttons);
    layout->addLayout(attachRow);

    // textActivated answers only a person's choice, not the list being refilled in code.
    connect(m_to, &QComboBox::textActivated, this, &SmsWindow::recipientChosen);
    connect(sendText, &QPushButton::clicked, this, [this] { sendWhole(0); });
    connect(sendTranslit, &QPushButton::clicked, this, [this] { sendWhole(1); });
    connect(translit, &QPushButton::clicked, this, &SmsWindow::transliterate);
    connect(choose, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QString(), m_attachment->text(),
                                                          QStringLiteral("Все фйалы (*)"));
        // An empty path means the dialog was cancelled, so the previous attachment stays.
        if (!path.isEmpty())
            m_attachment->setText(path);
    });
    // The size applies to both memos together.
    connect(m_fontSize, &QSpinBox::valueChanged, this, [this](int size) {
        for (QPlainTextEdit *memo : m_memo) {
            QFont f = memo->font();
            f.setPointSize(size);
            memo->setFont(f);
        }
    });
    return page;
}

QWidget *SmsWindow::buildSmtpPage(std::function<void(int)> showHelp)
{
    auto *page = new QWidget(this);
    m_server = ui::lineEdit(page, "server", QStringLiteral("Сервер"));
    m_port = ui::lineEdit(page, "port", QStringLiteral("Порт"));
    m_authenticate = ui::checkBox(page, "authenticate", QStringLiteral("Аутентификация"));
    m_login = ui::lineEdit(page, "login", QStringLiteral("Логин"));
    m_password = ui::lineEdit(page, "password", QStringLiteral("Пароль"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *disconnectButton = ui::button(page, "disconnect", QStringLiteral("Disconnect"));
    auto *help = ui::button(page, "help", QStringLiteral("Help"));

    auto *form = new QGridLayout;
    int row = 0;
    for (QLineEdit *e : {m_server, m_port}) {
        form->addWidget(ui::buddyLabel(e->accessibleName(), e, page), row, 0);
        form->addWidget(e, row++, 1);
    }
    form->addWidget(m_authenticate, row++, 1);
    for (QLineEdit *e : {m_login, m_password}) {
        form->addWidget(ui::buddyLabel(e->accessibleName(), e, page), row, 0);
        form->addWidget(e, row++, 1);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();
    ui::addButtonRow(layout, {disconnectButton, help});
    // The button drops the SMTP connection at once.
    connect(disconnectButton, &QPushButton::clicked, m_client, &SmtpClient::disconnectNow);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(21); });
    return page;
}

QWidget *SmsWindow::buildBookPage()
{
    auto *page = new QWidget(this);
    m_recipients = ui::named(new QListWidget(page), "recipients", QStringLiteral("Адресаты"));
    m_gateways = ui::named(new QListWidget(page), "gateways", QStringLiteral("Шлюзы"));

    QGroupBox *person = ui::groupBox(page, "recipientGroup", QStringLiteral("Адресат "));
    m_name = ui::lineEdit(person, "name", QStringLiteral("Имя"));
    m_recipientAddress = ui::lineEdit(person, "recipientAddress", QStringLiteral("Адрес"));
    QGroupBox *gate = ui::groupBox(page, "gatewayGroup", QStringLiteral("Шлюз"));
    m_gatewayName = ui::lineEdit(gate, "gatewayName", QStringLiteral("Название"));
    m_gatewaySuffix = ui::lineEdit(gate, "gatewaySuffix", QStringLiteral("Шлюз"));
    m_gatewayInfo = ui::lineEdit(gate, "gatewayInfo", QStringLiteral("Инфо"));

    // Lays the fields out with captions and puts four buttons under them, named after the prefix.
    // They are returned in the order Save, Replace, Add, Remove, which the connections below pick
    // out by index 0 to 3.
    const auto group = [](QGroupBox *box, std::initializer_list<QLineEdit *> fields,
                          const QByteArray &prefix) {
        auto *form = new QGridLayout(box);
        int row = 0;
        for (QLineEdit *e : fields) {
            form->addWidget(ui::buddyLabel(e->accessibleName(), e, box), row, 0);
            form->addWidget(e, row++, 1, 1, 4);
        }
        QList<QPushButton *> buttons;
        const char *names[4] = {"Save", "Replace", "Add", "Remove"};
        const QString captions[4] = {QStringLiteral("Сохранить"), QStringLiteral("Заменить"),
                                     QStringLiteral("Добавить"), QStringLiteral("Удалить")};
        for (int i = 0; i < 4; ++i) {
            buttons.append(ui::button(box, prefix + names[i], captions[i]));
            form->addWidget(buttons.last(), row, 1 + i);
        }
        return buttons;
    };
    const QList<QPushButton *> r =
        group(person, {m_name, m_recipientAddress}, QByteArrayLiteral("recipient"));
    const QList<QPushButton *> g =
        group(gate, {m_gatewayName, m_gatewaySuffix, m_gatewayInfo}, QByteArrayLiteral("gateway"));

    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(ui::buddyLabel(m_recipients->accessibleName(), m_recipients, page));
    left->addWidget(m_recipients, 1);
    left->addWidget(person);
    auto *right = new QVBoxLayout;
    right->addWidget(ui::buddyLabel(m_gateways->accessibleName(), m_gateways, page));
    right->addWidget(m_gateways, 1);
    right->addWidget(gate);
    lists->addLayout(left);
    lists->addLayout(right);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(lists);

    // Every book edit shows any problem it returns and then refills the lists, since names may
    // have been added, renamed or removed.
    const auto afterChange = [this](const QString &problem) {
        report(problem);
        refreshLists();
    };
    connect(r[0], &QPushButton::clicked, this, [this, afterChange] {
        afterChange(m_book.saveRecipient(m_name->text(), m_recipientAddress->text(),
                                         m_gatewayName->text()));
    });
    connect(r[1], &QPushButton::clicked, this, [this, afterChange] {
        // Replace goes by the name last picked in the list, not by the name box, so the box can
        // carry a new name for that entry.
        afterChange(m_book.replaceRecipient(m_selectedRecipient, m_name->text(),
                                            m_recipientAddress->text(), m_gatewayName->text()));
    });
    connect(r[2], &QPushButton::clicked, this,
            [this, afterChange] { afterChange(m_book.addRecipient()); });
    // Remove goes by the name box, not by the list's selection.
    connect(r[3], &QPushButton::clicked, this,
            [this, afterChange] { afterChange(m_book.removeRecipient(m_name->text())); });
    // Builds a gateway from the suffix and info boxes as they stand when a button is clicked.
    const auto boxes = [this] { return Gateway{m_gatewaySuffix->text(), m_gatewayInfo->text()}; };
    connect(g[0], &QPushButton::clicked, this, [this, afterChange, boxes] {
        afterChange(m_book.saveGateway(m_gatewayName->text(), boxes()));
    });
    connect(g[1], &QPushButton::clicked, this, [this, afterChange, boxes] {
        afterChange(m_book.replaceGateway(m_selectedGateway, m_gatewayName->text(), boxes()));
    });
    connect(g[2], &QPushButton::clicked, this,
            [this, afterChange] { afterChange(m_book.addGateway()); });
    connect(g[3], &QPushButton::clicked, this,
            [this, afterChange] { afterChange(m_book.removeGateway(m_gatewayName->text())); });
    // Each ListChoice is owned by its list through the QObject parent.
    new ListChoice(m_recipients, [this](const QString &name) { showRecipient(name); });
    new ListChoice(m_gateways, [this](const QString &name) { showGateway(name); });
    return page;
}

void SmsWindow::fill()
{
    const CredentialCodec codec(m_protection);
    QStringList problems;
    // Problems found while reading are gathered in problems and shown together once the boxes are
    // filled.
    m_loaded = loadSmsSettings(IniFile(m_files.settings), codec, &problems, false);
    m_senderName->setText(m_loaded.senderName);
    m_senderAddress->setText(m_loaded.senderAddress);
    m_server->setText(m_loaded.server.host);
    m_port->setText(QString::number(m_loaded.server.port));
    m_authenticate->setChecked(m_loaded.server.authenticate);
    m_login->setText(m_loaded.server.login);
    m_password->setText(m_loaded.server.password);
    // The schemes are the section names of the transliteration file. Index -1 leaves none chosen,
    // so transliterate falls back to the default scheme.
    m_scheme->addItems(IniFile(m_files.transliteration).sections());
    m_scheme->setCurrentIndex(-1);
    // The spin box starts at the memo's own font size, so the first change only moves it from
    // there.
    m_fontSize->setValue(m_memo[0]->font().pointSize());
    refreshLists();
    if (!problems.isEmpty())
        report(problems.join(u'\n'));
    // The sealed password comes once the key is at hand; the window is
    // usable meanwhile.
    whenPasswordOpened([] {});
}

void SmsWindow::whenPasswordOpened(std::function<void()> then)
{
    // With nothing sealed, or no protection to open it with, the password is handled and then runs
    // at once; otherwise both wait for prepareKey's callback.
    if (!m_loaded.waitsForKey() || !m_protection) {
        passwordOpened();
        then();
        return;
    }
    m_protection->prepareKey(DataProtection::KeyNeed::Open, this, [this, then = std::move(then)] {
        passwordOpened();
        then();
    });
}

void SmsWindow::passwordOpened()
{
    // Returns early when the password is no longer sealed, so a later call opens nothing twice.
    if (!m_loaded.waitsForKey())
        return;
    QStringList problems;
    // Remembers what the box showed before opening, to tell an untouched box from one the person
    // has typed into.
    const QString shown = m_loaded.server.password;
    openSealedPassword(m_loaded, CredentialCodec(m_protection), &problems);
    // What the person typed meanwhile stays.
    if (m_password->text() == shown)
        m_password->setText(m_loaded.server.password);
    if (!problems.isEmpty())
        report(problems.join(u'\n'));
}

void SmsWindow::refreshLists()
{
    const QStringList names = m_book.recipients();
    const QString chosen = m_to->currentText();
    m_to->clear();
    m_to->addItems(names);
    // The "Кому" choice is kept by name; if that name is gone, indexOf gives -1 and the combo is
    // left with nothing chosen.
    m_to->setCurrentIndex(int(names.indexOf(chosen)));
    m_recipients->clear();
    m_recipients->addItems(names);
    m_gateways->clear();
    m_gateways->addItems(m_book.gateways());
}

void SmsWindow::recipientChosen(const QString &name)
{
    QString problem;
    // The address comes from the book; any problem in working it out is shown through report.
    m_address->setText(m_book.emailAddress(name, &problem));
    report(problem);
}

void SmsWindow::showRecipient(const QString &name)
{
    QString problem;
    const Recipient r = m_book.recipient(name, &problem);
    m_name->setText(name);
    // The name picked in the list is remembered for "Заменить", whatever the name box later holds.
    m_selectedRecipient = name;
    m_recipientAddress->setText(r.address);
    m_gatewayName->setText(r.gatewayName);
    m_gatewaySuffix->setText(r.gateway.suffix);
    m_gatewayInfo->setText(r.gateway.info);
    report(problem);
}

void SmsWindow::showGateway(const QString &name)
{
    const Gateway g = m_book.gateway(name);
    m_gatewayName->setText(name);
    // The picked gateway name is remembered for the gateway's "Заменить".
    m_selectedGateway = name;
    m_gatewaySuffix->setText(g.suffix);
    m_gatewayInfo->setText(g.info);
}

void SmsWindow::updateCounter(int memo)
{
    const QStringList lines = linesOf(m_memo[memo]);
    // The count comes from messageLength over the memo's lines, and the label is only set when the
    // memo has lines.
    if (!lines.isEmpty())
        m_counter[memo]->setText(QString::number(messageLength(lines)));
}

void SmsWindow::report(const QString &problem)
{
    // An empty problem shows nothing, so callers can pass results on without checking them.
    if (!problem.isEmpty())
        m_prompts.message(clock::applicationTitle(), problem, MessageIcon::Error);
}

void SmsWindow::transliterate()
{
    // With no scheme chosen, the default is written into the box, so the person sees which scheme
    // was used.
    if (m_scheme->currentText().isEmpty())
        m_scheme->setEditText(Transliteration::defaultScheme());
    const IniFile schemes(m_files.transliteration);
    const Transliteration t(schemes, m_scheme->currentText());
    // The subject and the sender's name are transliterated too, not only the message.
    m_subject->setText(t.apply(m_subject->text()));
    m_senderName->setText(t.apply(m_senderName->text()));
    const QStringList lines = linesOf(m_memo[0]);
    // With an empty message, the transliteration memo keeps whatever it already held.
    if (lines.isEmpty())
        return;
    QStringList out;
    for (const QString &line : lines)
        out.append(t.apply(line));
    m_memo[1]->setPlainText(out.join(u'\n'));
    updateCounter(1);
}

std::optional<int> SmsWindow::number(QLineEdit *box)
{
    try {
        // strToInt throws ConvertError on text that is not a number; its message is shown and no
        // value is returned.
        return strToInt(box->text());
    } catch (const ConvertError &e) {
        report(e.message());
        return std::nullopt;
    }
}

std::optional<SmsSettings> SmsWindow::settingsFromBoxes()
{
    // The port must convert before anything else is taken over; a bad port stops both saving and
    // sending.
    const std::optional<int> port = number(m_port);
    if (!port)
        return std::nullopt;
    // Starting from the loaded settings keeps every stored field that has no box on this window.
    SmsSettings s = m_loaded;
    s.senderName = m_senderName->text();
    s.senderAddress = m_senderAddress->text();
    s.server.port = *port;
    s.server.authenticate = m_authenticate->isChecked();
    // A box left as it was shown keeps the stored value as it was.
    s.server.host = m_server->text();
    s.server.login = m_login->text();
    s.server.password = m_password->text();
    return s;
}

bool SmsWindow::saveSettings(std::function<void()> afterKey)
{
    std::optional<SmsSettings> s = settingsFromBoxes();
    if (!s)
        return false;
    const CredentialCodec codec(m_protection);
    // A password typed anew is sealed here, where the person is: the key may
    // have to be asked for first.
    const QString typed = s->server.password;
    // The key wait begins only when all of these hold: the password was changed, it counts as a
    // secret, it cannot be sealed now, protection exists, and a retry was passed in. The retry
    // call passes none, so it goes on to write and lets the codec decide.
    if (typed != m_loaded.server.password && CredentialCodec::isSecret(typed) &&
        !codec.canSealNow() && m_protection && afterKey) {
        m_keyWait.start(*m_protection, this, std::move(afterKey));
        return false;
    }
    // The settings are written through writeCredentialFile, which returns a problem text; an empty
    // text means the write went through.
    const QString problem =
        writeCredentialFile(m_files.settings, credentialfiles::kSms, m_files.userSettings,
                            [&](IniFile &ini, CredentialTally &tally) {
                                return storeSmsSettings(*s, codec, ini, tally);
                            });
    if (!problem.isEmpty()) {
        report(problem);
        return false;
    }
    // After a good write the boxes become the loaded state, so the next save compares the password
    // against what was saved.
    m_loaded = *s;
    return true;
}

void SmsWindow::closeEvent(QCloseEvent *event)
{
    // A failed save, or one waiting for the key, keeps the window open. The retry saves once more
    // without a callback and closes only if that save succeeds.
    if (!saveSettings([this] {
            // The key is at hand now, or the save says why not.
            if (saveSettings())
                close();
        })) {
        event->ignore();
        return;
    }
    // A send under way ends quietly with the window.
    m_partPause.stop();
    // Disconnecting the client's signals from this window stops a send's finished handler from
    // running after the close.
    m_client->disconnect(this);
    m_client->disconnectNow();
    ToolWindow::closeEvent(event);
}

void SmsWindow::setSending(bool on)
{
    m_sending = on;
    // All four send buttons are switched together, which keeps a second send from starting while
    // one runs.
    for (QPushButton *b : std::as_const(m_sendButtons))
        b->setEnabled(!on);
}

void SmsWindow::startSend(const QStringList &lines, std::function<void(bool)> done)
{
    // The stored password first, when it still waits for the key.
    if (m_loaded.waitsForKey() && m_protection) {
        // The same lines are sent again once the password is opened; the retry passes this check,
        // since the password no longer waits.
        whenPasswordOpened(
            [this, lines, done = std::move(done)]() mutable { startSend(lines, std::move(done)); });
        return;
    }
    // Sending uses the boxes as they stand, unsaved edits included; a bad port answers done with
    // false.
    const std::optional<SmsSettings> s = settingsFromBoxes();
    if (!s) {
        done(false);
        return;
    }
    MailMessage m;
    m.senderName = s->senderName;
    m.senderAddress = s->senderAddress;
    m.recipients = m_address->text();
    m.subject = m_subject->text();
    m.bodyLines = lines;
    m.date = m_now();
    // The connection lives in a shared pointer so the handler can disconnect itself; each send
    // then gets exactly one answer from finished, and handlers from earlier sends do not stack up.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(m_client, &SmtpClient::finished, this,
                          [this, connection, done](const SmtpResult &r) {
                              disconnect(*connection);
                              report(r.error);
                              done(r.ok);
                          });
    // The attachment box's text goes along as the attachment path.
    m_client->send(s->server, m, m_attachment->text(), m_options);
}

void SmsWindow::sendWhole(int memo)
{
    // A click while a send is under way is ignored.
    if (m_sending)
        return;
    setSending(true);
    startSend(linesOf(m_memo[memo]), [this](bool ok) {
        setSending(false);
        emit sendingFinished(ok);
    });
}

void SmsWindow::sendInParts(int memo)
{
    if (m_sending)
        return;
    // A part length that does not convert stops the send after its message, before anything is
    // split.
    const std::optional<int> length = number(m_partLength[memo]);
    if (!length)
        return;
    m_partsMemo = memo;
    // The whole text is kept so it can be put back when the parts are done.
    m_savedLines = linesOf(m_memo[memo]);
    m_parts = splitIntoParts(m_savedLines, *length);
    // A text that splits into no parts sends nothing and leaves the buttons enabled.
    if (m_parts.isEmpty())
        return;
    setSending(true);
    sendNextPart();
}

void SmsWindow::sendNextPart()
{
    // Only called with at least one part waiting: sendInParts checks for that, and the timer is
    // started only while parts remain.
    const QStringList part = m_parts.takeFirst();
    // The memo shows the part under way, as the text goes out piece by piece.
    m_memo[m_partsMemo]->setPlainText(part.join(u'\n'));
    startSend(part, [this](bool ok) {
        // After a good part with more to come, the timer sends the next one a second later. A
        // failure, or the last part, ends the run.
        if (ok && !m_parts.isEmpty()) {
            m_partPause.start();
            return;
        }
        // Whatever happened, the text the user wrote comes back.
        m_parts.clear();
        m_memo[m_partsMemo]->setPlainText(m_savedLines.join(u'\n'));
        setSending(false);
        emit sendingFinished(ok);
    });
}

} // namespace vremix::net
