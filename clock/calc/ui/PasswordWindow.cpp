/*
 * Builds a password window. Checkboxes choose the character classes and a slider chooses the
 * length. Buttons generate one password, copy it, append it with its name to the list, or replace
 * the list with a numbered batch. All generation goes through one PasswordGenerator built from the
 * given random source. Actions that need classes first run classesChosen, which writes or clears
 * the status line. Count parse errors go to the showError callback, while the class and cap
 * messages go to the status label.
 */
#include "clock/calc/ui/PasswordWindow.h"

#include "common/NumberText.h"
#include "common/ui/Controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace vremix::calc {
namespace {

const QString kRule = QStringLiteral("------------------------");
// Upper bound for one generateList call; larger counts are cut to it and the status says so.
constexpr int kMaxListed = 10000;

} // namespace

PasswordWindow::PasswordWindow(PasswordGenerator::Random random,
                               std::function<void(const QString &)> showError,
                               std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_generator(std::move(random)),
      m_showError(std::move(showError))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    auto *layout = new QVBoxLayout(this);
    QGroupBox *box = ui::groupBox(this, "passwordGroup", QStringLiteral("Пароль"));
    auto *boxLayout = new QVBoxLayout(box);
    layout->addWidget(box);

    auto *options = new QHBoxLayout;
    boxLayout->addLayout(options);
    QGroupBox *classesBox = ui::groupBox(box, "classesGroup", QStringLiteral("Состав"));
    auto *classesLayout = new QVBoxLayout(classesBox);
    m_letters = ui::checkBox(classesBox, "letters", QStringLiteral("Буквы"));
    m_digits = ui::checkBox(classesBox, "digits", QStringLiteral("Цифры"));
    m_symbols = ui::checkBox(classesBox, "symbols", QStringLiteral("Символы"));
    // Letters start checked, so the first "Генерировать" produces a password without touching the
    // options.
    m_letters->setChecked(true);
    for (QCheckBox *c : {m_letters, m_digits, m_symbols})
        classesLayout->addWidget(c);
    options->addWidget(classesBox);

    QGroupBox *lengthBox = ui::groupBox(box, "lengthGroup", QStringLiteral("Длина"));
    auto *lengthLayout = new QHBoxLayout(lengthBox);
    m_length = ui::named(new QSlider(Qt::Horizontal, lengthBox), "length", QStringLiteral("Длина"));
    // setRange clamps the slider's default 0 up to 3 before valueChanged is connected. That is why
    // the label is given "3" by hand.
    m_length->setRange(3, 30);
    m_lengthLabel = ui::named(new QLabel(QStringLiteral("3"), lengthBox), "lengthValue",
                              QStringLiteral("Длина пароля"));
    // Wide enough for two digits, so the layout does not shift when the length goes from 9 to 10.
    m_lengthLabel->setMinimumWidth(
        m_lengthLabel->fontMetrics().horizontalAdvance(QStringLiteral("30")));
    lengthLayout->addWidget(m_length, 1);
    lengthLayout->addWidget(m_lengthLabel);
    options->addWidget(lengthBox, 1);
    connect(m_length, &QSlider::valueChanged, this,
            [this](int v) { m_lengthLabel->setText(QString::number(v)); });

    m_password = ui::lineEdit(box, "password", QStringLiteral("Пароль"));
    // "Добавить" pressed before any generation records this single space as the password.
    m_password->setText(QStringLiteral(" "));
    boxLayout->addWidget(m_password);
    QPushButton *generateButton = ui::button(box, "generate", QStringLiteral("Генерировать"));
    QPushButton *copyButton = ui::button(box, "copy", QStringLiteral("Копировать"));
    QPushButton *help = ui::button(box, "help", QStringLiteral("Help"));
    ui::addButtonRow(boxLayout, {generateButton, copyButton, help});

    auto *nameRow = new QHBoxLayout;
    boxLayout->addLayout(nameRow);
    QPushButton *addButton = ui::button(box, "add", QStringLiteral("Добавить"));
    QGroupBox *nameBox = ui::groupBox(box, "nameGroup", QStringLiteral("Имя пароля"));
    auto *nameLayout = new QHBoxLayout(nameBox);
    m_name = ui::lineEdit(nameBox, "name", QStringLiteral("Имя пароля"));
    m_name->setText(QStringLiteral("Безымянный"));
    nameLayout->addWidget(m_name);
    nameRow->addWidget(addButton);
    nameRow->addWidget(nameBox, 1);

    auto *listRow = new QHBoxLayout;
    boxLayout->addLayout(listRow);
    QPushButton *generateList = ui::button(box, "generateList", QStringLiteral("Генерировать ->"));
    m_count = ui::lineEdit(box, "count", QStringLiteral("Сколько паролей"));
    m_count->setText(QStringLiteral("1"));
    m_count->setMaximumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                             12);
    listRow->addWidget(generateList);
    listRow->addWidget(m_count);
    listRow->addWidget(new QLabel(QStringLiteral("паролей "), box));
    listRow->addStretch();

    m_list = ui::named(new QPlainTextEdit(box), "list", QStringLiteral("Пароли"));
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setTabChangesFocus(true);
    boxLayout->addWidget(m_list, 1);
    m_status = ui::named(new QLabel(box), "status", QStringLiteral("Состояние"));
    m_status->setWordWrap(true);
    boxLayout->addWidget(m_status);

    connect(generateButton, &QPushButton::clicked, this, &PasswordWindow::generate);
    connect(copyButton, &QPushButton::clicked, this, &PasswordWindow::copy);
    connect(addButton, &QPushButton::clicked, this, &PasswordWindow::add);
    connect(generateList, &QPushButton::clicked, this, &PasswordWindow::generateList);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });
    resize(440, 520);
    ui::centreOnScreen(this);
}

PasswordGenerator::Classes PasswordWindow::classes() const
{
    return {m_letters->isChecked(), m_digits->isChecked(), m_symbols->isChecked()};
}

bool PasswordWindow::classesChosen()
{
    if (classes().any()) {
        m_status->clear();
        return true;
    }
    m_status->setText(QStringLiteral("Отметьте хотя бы одно: буквы, цифры или символы."));
    return false;
}

void PasswordWindow::generate()
{
    if (!classesChosen()) {
        // Clearing the old password means a copy or add afterwards takes an empty text.
        m_password->clear();
        return;
    }
    m_password->setText(m_generator.generate(m_length->value(), classes()));
}

void PasswordWindow::copy()
{
    // The whole field is copied either way; the selection shows what went to the clipboard.
    m_password->selectAll();
    QApplication::clipboard()->setText(m_password->text());
}

void PasswordWindow::add()
{
    // Appends after the existing list, unlike generateList, which replaces it.
    m_list->appendPlainText(kRule);
    m_list->appendPlainText(QStringLiteral("Имя пароля: ") + m_name->text());
    m_list->appendPlainText(QStringLiteral("Пароль: ") + m_password->text());
    m_list->appendPlainText(kRule);
}

void PasswordWindow::generateList()
{
    const std::optional<int> count = tryStrToInt(m_count->text());
    if (!count) {
        m_showError(invalidIntegerMessage(m_count->text()));
        return;
    }
    // The list is cleared once the count parses, even when nothing is then made.
    m_list->clear();
    // For a count of zero or below, classesChosen is not called, so the status line keeps its
    // earlier text.
    if (*count <= 0 || !classesChosen())
        return;
    // More than a list can usefully hold would only freeze the window.
    const int made = std::min(*count, kMaxListed);
    // A count of 25000 makes 10000 passwords. classesChosen has just cleared the status, so only
    // the cap message shows.
    if (made < *count)
        m_status->setText(QStringLiteral("За один раз — не больше %1 паролей.").arg(kMaxListed));
    // Each entry is four lines, so a count of 2 gives 8 lines, named "name 1" and "name 2". The
    // lines are set in one call rather than appended one by one.
    QStringList lines;
    for (int i = 1; i <= made; ++i) {
        // One arg() call: a "%1" the user typed in the name is not filled in again.
        lines << kRule
              << QStringLiteral("Имя пароля: %1 %2").arg(m_name->text(), QString::number(i))
              << QStringLiteral("Пароль: ") + m_generator.generate(m_length->value(), classes())
              << kRule;
    }
    m_list->setPlainText(lines.join(u'\n'));
}

} // namespace vremix::calc
