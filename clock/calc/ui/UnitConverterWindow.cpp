/*
 * Builds a two-tab tool window: one tab converts a value between two units of a chosen area, and
 * the other keeps amounts of a base currency and kCurrencyRows more currencies in step through
 * their rates. Key releases are caught by eventFilter and routed to one handler per field. Each
 * handler runs its arithmetic through attempt, which shows a ConvertError in the status line. Unit
 * factors go into the caller's ChosenUnits. Closing writes the names and rates through SaveRates
 * and is refused while a rate cannot be read.
 */
#include "clock/calc/ui/UnitConverterWindow.h"

#include "common/NumberText.h"
#include "common/ui/Controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vremix::calc {
namespace {

// The longest texts the general number format writes, in each digit: fifteen
// significant digits with a sign and a three-digit exponent, or behind
// "-0,0000". The number fields are sized for them.
QStringList longestNumbers(QChar separator)
{
    // Ten digits in two shapes give twenty samples of 22 characters each; with ',' and '9' the
    // first is "-9,99999999999999E-999" and the second is "-0,00009" followed by fourteen nines.
    QStringList out;
    for (char16_t c = u'0'; c <= u'9'; ++c) {
        const QChar digit(c);
        const QString fourteen(14, digit);
        out << QStringLiteral("-") + digit + separator + fourteen + QStringLiteral("E-") +
                   QString(3, digit)
            << QStringLiteral("-0") + separator + QStringLiteral("0000") + digit + fourteen;
    }
    return out;
}

} // namespace

// m_units can be built from m_unitsFile here only because m_unitsFile is declared before it in the
// class; m_tabs must exist before the builders run, as they parent their pages to it.
UnitConverterWindow::UnitConverterWindow(const QString &unitsFile, ChosenUnits &chosen,
                                         const CurrencyRates &rates, QChar decimalSeparator,
                                         SaveRates saveRates,
                                         std::function<void(const QString &)> showError,
                                         std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_unitsFile(unitsFile), m_units(m_unitsFile),
      m_chosen(chosen), m_separator(decimalSeparator), m_saveRates(std::move(saveRates)),
      m_showError(std::move(showError)), m_showHelp(std::move(showHelp)),
      m_tabs(ui::named(new QTabWidget(this), "tabs", QStringLiteral("Вкладки"))),
      m_status(new QLabel(this))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    ui::named(m_status, "status", QStringLiteral("Состояние"));
    m_status->setStyleSheet(QStringLiteral("color: #c62828;"));
    m_status->setWordWrap(true);
    m_tabs->addTab(buildUnitTab(), QStringLiteral("Перевод едениц измерения"));
    m_tabs->addTab(buildCurrencyTab(rates), QStringLiteral("Валютный калькулятор"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_status);
    ui::centreOnScreen(this);
}

UnitConverterWindow::~UnitConverterWindow() = default;

QWidget *UnitConverterWindow::buildUnitTab()
{
    auto *page = new QWidget(m_tabs);
    auto *layout = new QVBoxLayout(page);
    // An editable list lets a unit be typed. NoInsert stops typed text from becoming a new entry,
    // and an editable list also gets the placeholder on its line edit.
    auto list = [page](QWidget *parent, const char *name, const QString &accessible,
                       bool editable) {
        auto *combo = ui::named(new QComboBox(parent), name, accessible);
        combo->setEditable(editable);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setPlaceholderText(QStringLiteral("Выбери"));
        if (editable)
            combo->lineEdit()->setPlaceholderText(QStringLiteral("Выбери"));
        combo->setMinimumContentsLength(24);
        Q_UNUSED(page);
        return combo;
    };

    QGroupBox *areaBox = ui::groupBox(page, "areaGroup", QStringLiteral("Область"));
    auto *areaLayout = new QVBoxLayout(areaBox);
    m_area = list(areaBox, "area", QStringLiteral("Область"), false);
    m_area->addItems(m_units.areas());
    // With no area chosen, the unit lists stay empty. They are filled before the signals below are
    // connected, so this setup calls no handler.
    m_area->setCurrentIndex(-1);
    areaLayout->addWidget(m_area);
    layout->addWidget(areaBox);

    auto side = [&](const char *group, const QString &caption, const char *unitName,
                    const char *valueName, QComboBox *&unit, QLineEdit *&value) {
        QGroupBox *box = ui::groupBox(page, group, caption);
        auto *boxLayout = new QHBoxLayout(box);
        unit = list(box, unitName, caption + QStringLiteral(": единица"), true);
        value = ui::lineEditFor(box, valueName, caption + QStringLiteral(": значение"),
                                longestNumbers(m_separator));
        value->setText(QStringLiteral("0"));
        // Key releases here reach eventFilter, which writes the other side with setText; that is
        // no key release, so the two fields never feed each other.
        value->installEventFilter(this);
        boxLayout->addWidget(unit, 2);
        boxLayout->addWidget(value, 1);
        layout->addWidget(box);
    };
    side("fromGroup", QStringLiteral("Из"), "fromUnit", "fromValue", m_fromUnit, m_fromValue);
    side("toGroup", QStringLiteral("В"), "toUnit", "toValue", m_toUnit, m_toValue);

    QPushButton *help = ui::button(page, "help", QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [this] { m_showHelp(kHelpTopic); });
    ui::addButtonRow(layout, {help});
    layout->addStretch();

    connect(m_area, &QComboBox::currentTextChanged, this, &UnitConverterWindow::areaChosen);
    // An empty text keeps the earlier factors. Conversions read m_chosen, which the caller holds,
    // not the lists, so the old factors stay in use until a new unit is picked.
    connect(m_fromUnit, &QComboBox::currentTextChanged, this, [this](const QString &unit) {
        if (!unit.isEmpty())
            m_chosen.from = m_units.factors(m_area->currentText(), unit);
    });
    connect(m_toUnit, &QComboBox::currentTextChanged, this, [this](const QString &unit) {
        if (!unit.isEmpty())
            m_chosen.to = m_units.factors(m_area->currentText(), unit);
    });
    return page;
}

QWidget *UnitConverterWindow::buildCurrencyTab(const CurrencyRates &rates)
{
    auto *page = new QWidget(m_tabs);
    auto *grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("Сумма"), page), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Название"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Курс к исходной"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Исходная валюта"), page), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("В ... еденицах исходной"), page), 3, 2);
    for (int row = 0; row <= kCurrencyRows; ++row) {
        const QString which =
            row == 0 ? QStringLiteral("исходная валюта") : QStringLiteral("валюта %1").arg(row);
        m_amounts[row] =
            ui::lineEditFor(page, QStringLiteral("amount%1").arg(row).toLatin1(),
                            QStringLiteral("Сумма, ") + which, longestNumbers(m_separator));
        m_names[row] = ui::lineEdit(page, QStringLiteral("name%1").arg(row).toLatin1(),
                                    QStringLiteral("Название, ") + which);
        m_rates[row] =
            ui::lineEditFor(page, QStringLiteral("rate%1").arg(row).toLatin1(),
                            QStringLiteral("Курс, ") + which, longestNumbers(m_separator));
        m_amounts[row]->setText(QStringLiteral("0"));
        m_names[row]->setText(row == 0 ? rates.baseName : rates.names[row - 1]);
        m_rates[row]->setText(shown(row == 0 ? rates.baseRate : rates.rates[row - 1]));
        const int line = row == 0 ? 2 : row + 3;
        grid->addWidget(m_amounts[row], line, 0);
        grid->addWidget(m_names[row], line, 1);
        grid->addWidget(m_rates[row], line, 2);
        // The base amount gets no filter; it reacts to textChanged instead, so the text
        // rowAmountEdited writes into it also updates every row.
        if (row > 0)
            m_amounts[row]->installEventFilter(this);
        m_rates[row]->installEventFilter(this);
    }
    m_keepRow = ui::switchBeside(page, "keepRowAmount",
                                 QStringLiteral("Пересчитывать все суммы по изменяемой"));
    m_keepRow->setToolTip(
        QStringLiteral("При включении этой опции при изменении курса не основной валюты "
                       "будут пересчитываться все суммы по отношению к изменяемой"));
    grid->addWidget(m_keepRow, 4, 3, kCurrencyRows, 1, Qt::AlignVCenter);
    grid->setRowStretch(kCurrencyRows + 4, 1);
    connect(m_amounts[0], &QLineEdit::textChanged, this, &UnitConverterWindow::baseAmountChanged);
    return page;
}

QString UnitConverterWindow::shown(double value) const
{
    return formatGeneral(value, m_separator, 15);
}

double UnitConverterWindow::number(QLineEdit *field) const
{
    return strToFloat(field->text(), m_separator);
}

void UnitConverterWindow::attempt(const std::function<void()> &compute)
{
    // The status is cleared only when compute returns. Each compute sets its fields last, so an
    // error leaves every field as it was. Only ConvertError is caught.
    try {
        compute();
        m_status->clear();
    } catch (const ConvertError &e) {
        // Said in the window, not in a box: a half-typed number ("-") is no
        // reason to interrupt the typing.
        m_status->setText(e.message());
    }
}

void UnitConverterWindow::areaChosen()
{
    // The blockers stop clear and addItems from firing currentTextChanged, so the stored factors
    // are not replaced by whichever unit becomes current; both lists end unselected.
    const QString area = m_area->currentText();
    for (QComboBox *unit : {m_fromUnit, m_toUnit}) {
        const QSignalBlocker blocker(unit);
        unit->clear();
        unit->addItems(m_units.units(area));
        unit->setCurrentIndex(-1);
    }
}

void UnitConverterWindow::fromValueEdited()
{
    // Only m_chosen decides the units here, not what the lists currently show.
    attempt([this] {
        m_toValue->setText(
            shown(convertUnits(m_chosen.from, m_chosen.to, m_fromValue->text(), m_separator)));
    });
}

void UnitConverterWindow::toValueEdited()
{
    attempt([this] {
        m_fromValue->setText(
            shown(convertUnits(m_chosen.to, m_chosen.from, m_toValue->text(), m_separator)));
    });
}

void UnitConverterWindow::baseAmountChanged()
{
    attempt([this] {
        // Slot 0 of the local array stays unused so its indexes match the rows.
        const double base = number(m_amounts[0]);
        const double baseRate = number(m_rates[0]);
        std::array<double, kCurrencyRows + 1> amounts{};
        for (int row = 1; row <= kCurrencyRows; ++row)
            amounts[row] = rowAmount(base, number(m_rates[row]), baseRate);
        // Shown only once every row could be computed.
        for (int row = 1; row <= kCurrencyRows; ++row)
            m_amounts[row]->setText(shown(amounts[row]));
    });
}

void UnitConverterWindow::baseRateEdited()
{
    baseAmountChanged();
}

void UnitConverterWindow::rowAmountEdited(int row)
{
    attempt([this, row] {
        // Writing the base field fires the textChanged connection made in buildCurrencyTab.
        const double base =
            baseAmountFor(number(m_amounts[row]), number(m_rates[row]), number(m_rates[0]));
        // The base amount's change recomputes every row, this one included.
        m_amounts[0]->setText(shown(base));
    });
}

void UnitConverterWindow::rowRateEdited(int row)
{
    // With the switch off, the base amount stays and every row, this one too, is recomputed at the
    // new rate. With it on, this row's amount stays and the base and the other rows follow from
    // it.
    if (!m_keepRow->isChecked()) {
        baseAmountChanged();
        return;
    }
    rowAmountEdited(row);
}

bool UnitConverterWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Every key release reruns a computation, even one that changes no text; the event is always
    // passed on, never consumed.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == m_fromValue)
            fromValueEdited();
        else if (watched == m_toValue)
            toValueEdited();
        else if (watched == m_rates[0])
            baseRateEdited();
        for (int row = 1; row <= kCurrencyRows; ++row) {
            if (watched == m_amounts[row])
                rowAmountEdited(row);
            else if (watched == m_rates[row])
                rowRateEdited(row);
        }
    }
    return ToolWindow::eventFilter(watched, event);
}

bool UnitConverterWindow::saveRates()
{
    bool ok = true;
    QString bad;
    // ok and bad are read after m_saveRates returns, so they show only what the writer had done by
    // then. All names are written before any rate.
    m_saveRates([&](IniFile &ini) {
        for (int row = 0; row <= kCurrencyRows; ++row)
            writeCurrencyName(ini, row, m_names[row]->text());
        // The rates before a bad one are kept.
        for (int row = 0; row <= kCurrencyRows; ++row) {
            // tryStrToFloat reports failure without throwing, so the loop stops at the first
            // unreadable rate and only that text is reported.
            const std::optional<double> rate = tryStrToFloat(m_rates[row]->text(), m_separator);
            if (!rate) {
                ok = false;
                bad = m_rates[row]->text();
                return;
            }
            writeCurrencyRate(ini, row, *rate);
        }
    });
    if (!ok)
        m_showError(invalidFloatMessage(bad));
    return ok;
}

void UnitConverterWindow::closeEvent(QCloseEvent *event)
{
    // A rate that is no number keeps the window open, so it can be mended.
    if (!saveRates()) {
        // Ignoring the event cancels the close.
        event->ignore();
        return;
    }
    ToolWindow::closeEvent(event);
}

} // namespace vremix::calc
