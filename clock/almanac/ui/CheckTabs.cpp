/*
 * Three tabs, each taking text from its fields, passing it to a converter and showing the result.
 * The code tab decodes on every text change, while the weight and euro tabs wait for their button.
 * Any ConvertError thrown is caught in the tab and shown as an error message under the application
 * title, and fields already filled are left as they were.
 */
#include "clock/almanac/ui/CheckTabs.h"

#include "clock/almanac/logic/Checks.h"
#include "clock/core/logic/ClockApp.h"
#include "common/NumberText.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vremix::almanac {

namespace {

// Under the program's title, as the platform's own error box would be.
void sayConvertError(Prompts &prompts, const ConvertError &e)
{
    // The message goes through the tab's Prompts and carries the error's own text.
    prompts.message(clock::applicationTitle(), e.message(), MessageIcon::Error);
}

QPlainTextEdit *readOnlyMemo(QWidget *parent, const char *name, const QString &accessible)
{
    // The memo is display-only; only the tab's code writes to it.
    auto *memo = ui::named(new QPlainTextEdit(parent), name, accessible);
    memo->setReadOnly(true);
    return memo;
}

} // namespace

TaxCodeTab::TaxCodeTab(Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_prompts(prompts),
      m_code(ui::lineEdit(this, "code", QStringLiteral("Код"))),
      m_birthDate(ui::named(new QDateEdit(this), "birthDate", QStringLiteral("День рождения"))),
      m_memo(readOnlyMemo(this, "decoded", QStringLiteral("Расшифровка")))
{
    auto *title = new QLabel(
        QStringLiteral("Расшифровка налогового идентификационного кода граждан Украины"), this);
    title->setWordWrap(true);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);

    // The field takes at most ten characters.
    m_code->setMaxLength(10);
    // A fixed day.month.year format is used here, not the locale's.
    m_birthDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The popup, buttons and editing are all turned off, so the date can only be shown, as decode
    // sets it.
    m_birthDate->setCalendarPopup(false);
    m_birthDate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_birthDate->setReadOnly(true);

    QGroupBox *codeBox = ui::groupBox(this, "codeBox", QStringLiteral("Код"));
    auto *codeLayout = new QVBoxLayout(codeBox);
    codeLayout->addWidget(m_code);
    QGroupBox *decodedBox = ui::groupBox(this, "decodedBox", QStringLiteral("Расшифровка"));
    auto *decodedLayout = new QFormLayout(decodedBox);
    ui::addField(decodedLayout, QStringLiteral("День рождения"), m_birthDate);
    decodedLayout->addRow(m_memo);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(codeBox);
    layout->addWidget(decodedBox, 1);

    connect(m_code, &QLineEdit::textChanged, this, &TaxCodeTab::decode);
    // The text is set after the connection, so the first decode runs here and the tab opens
    // already filled.
    m_code->setText(QStringLiteral("1234567890"));
}

void TaxCodeTab::decode()
{
    // The memo is cleared first, so an error leaves it empty. The birth date is not cleared,
    // though: it keeps its last value when decoding fails or the code gives no date.
    m_memo->clear();
    try {
        const TaxCode code = decodeTaxCode(m_code->text());
        if (code.birthDate)
            m_birthDate->setDate(*code.birthDate);
        // The memo's lines are joined with newlines, one per row.
        m_memo->setPlainText(code.memo.join(u'\n'));
    } catch (const ConvertError &e) {
        sayConvertError(m_prompts, e);
    }
}

WeightTab::WeightTab(QChar decimalSeparator, Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_separator(decimalSeparator), m_prompts(prompts),
      m_height(ui::lineEditFor(this, "height", QStringLiteral("Рост"),
                               {QStringLiteral("в сантиметрах")})),
      m_age(
          ui::lineEditFor(this, "age", QStringLiteral("Возраст"), {QStringLiteral("полных лет")})),
      m_weight(ui::lineEditFor(this, "weight", QStringLiteral("Вес"),
                               {QStringLiteral("в килограммах")})),
      m_male(ui::named(new QRadioButton(QStringLiteral("Мужской"), this), "male",
                       QStringLiteral("Мужской"))),
      m_female(ui::named(new QRadioButton(QStringLiteral("Женский"), this), "female",
                         QStringLiteral("Женский"))),
      m_compute(ui::button(this, "compute", QStringLiteral("Считать"))),
      m_result(readOnlyMemo(this, "result", QStringLiteral("Результат")))
{
    // Male is checked at the start, so exactly one of the two radio buttons is always checked and
    // compute always gets a sex.
    m_male->setChecked(true);
    m_height->setPlaceholderText(QStringLiteral("в сантиметрах"));
    m_age->setPlaceholderText(QStringLiteral("полных лет"));
    m_weight->setPlaceholderText(QStringLiteral("в килограммах"));
    QGroupBox *input = ui::groupBox(this, "input", QStringLiteral("Исходные данные"));
    auto *form = new QFormLayout(input);
    // The fields keep their size hints instead of stretching across the box.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    ui::addField(form, QStringLiteral("Рост"), m_height);
    ui::addField(form, QStringLiteral("Возраст"), m_age);
    ui::addField(form, QStringLiteral("Вес"), m_weight);
    auto *sex = new QHBoxLayout;
    sex->addWidget(m_male);
    sex->addWidget(m_female);
    form->addRow(QStringLiteral("Пол"), sex);
    QGroupBox *result = ui::groupBox(this, "resultBox", QStringLiteral("Результат"));
    auto *resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(m_result);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(input);
    ui::addButtonRow(layout, {m_compute});
    layout->addWidget(result, 1);
    connect(m_compute, &QPushButton::clicked, this, &WeightTab::compute);
}

void WeightTab::compute()
{
    try {
        // All three numbers are parsed before anything is shown. If any one fails, the previous
        // result stays.
        const double h = strToFloat(m_height->text(), m_separator);
        const double a = strToFloat(m_age->text(), m_separator);
        const double w = strToFloat(m_weight->text(), m_separator);
        // The same separator is used for reading the numbers and writing the report.
        m_result->setPlainText(weightReport(h, a, w, m_male->isChecked(), m_separator).join(u'\n'));
    } catch (const ConvertError &e) {
        sayConvertError(m_prompts, e);
    }
}

EuroCheckTab::EuroCheckTab(Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_prompts(prompts),
      m_letter(ui::lineEdit(this, "letter", QStringLiteral("Буква"))),
      m_digits(ui::lineEditFor(this, "digits", QStringLiteral("11 цифр"),
                               {QStringLiteral("00000000000")})),
      m_compute(ui::button(this, "compute", QStringLiteral("Считать"))),
      m_result(ui::lineEdit(this, "result", QStringLiteral("Результат")))
{
    m_letter->setMaxLength(1);
    // The field takes at most eleven characters and starts as eleven zeros, matching its sample
    // text.
    m_digits->setMaxLength(11);
    m_digits->setText(QStringLiteral("00000000000"));
    m_result->setReadOnly(true);

    QGroupBox *serial = ui::groupBox(this, "serial", QStringLiteral("Серийный номер купюры"));
    auto *form = new QFormLayout(serial);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    // One letter needs no more room than the widest one.
    m_letter->setMaximumWidth(m_digits->sizeHint().width() / 3);
    ui::addField(form, QStringLiteral("Буква"), m_letter);
    ui::addField(form, QStringLiteral("11 цифр"), m_digits);
    QGroupBox *result = ui::groupBox(this, "resultBox", QStringLiteral("Результат"));
    auto *resultLayout = new QVBoxLayout(result);
    resultLayout->addWidget(m_result);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(serial);
    ui::addButtonRow(layout, {m_compute});
    layout->addWidget(result);
    layout->addStretch(1);
    connect(m_compute, &QPushButton::clicked, this, &EuroCheckTab::compute);
}

void EuroCheckTab::compute()
{
    try {
        // euroCheck gets the raw text of both fields, so any check of their contents happens
        // there.
        m_result->setText(euroCheck(m_letter->text(), m_digits->text()));
    } catch (const ConvertError &e) {
        sayConvertError(m_prompts, e);
    }
}

} // namespace vremix::almanac
