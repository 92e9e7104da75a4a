#pragma once

#include "clock/calc/logic/Currency.h"
#include "clock/calc/logic/UnitTable.h"
#include "common/IniFile.h"
#include "common/ui/ToolWindow.h"

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace vremix::calc {

// The units chosen last, kept for the whole run of the program.
struct ChosenUnits
{
    UnitFactors from;
    UnitFactors to;
};

// "Перевод едениц измерения + валютный калькулятор": units of one area into
// each other by the factors of the units file, and amounts between a base
// currency and five others by the rates kept in the settings file.
class UnitConverterWindow : public ToolWindow
{
    Q_OBJECT
public:
    // `saveRates` writes the names and rates that could be read; it gets the
    // rows written so far when a rate is no number.
    using SaveRates = std::function<void(const std::function<void(IniFile &)> &)>;
    UnitConverterWindow(const QString &unitsFile, ChosenUnits &chosen, const CurrencyRates &rates,
                        QChar decimalSeparator, SaveRates saveRates,
                        std::function<void(const QString &)> showError,
                        std::function<void(int)> showHelp, QWidget *parent = nullptr);
    ~UnitConverterWindow() override;

    static QString windowName()
    {
        return QStringLiteral("Перевод едениц измерения + валютный калькулятор");
    }
    static constexpr int kHelpTopic = 25;

    QTabWidget *tabs() const { return m_tabs; }
    QComboBox *area() const { return m_area; }
    QComboBox *fromUnit() const { return m_fromUnit; }
    QComboBox *toUnit() const { return m_toUnit; }
    QLineEdit *fromValue() const { return m_fromValue; }
    QLineEdit *toValue() const { return m_toValue; }
    QLabel *status() const { return m_status; }
    // Row 0 is the base currency.
    QLineEdit *amount(int row) const { return m_amounts[row]; }
    QLineEdit *name(int row) const { return m_names[row]; }
    QLineEdit *rate(int row) const { return m_rates[row]; }
    QCheckBox *keepRowAmount() const { return m_keepRow; }

    // What a released key in a field does.
    void fromValueEdited();
    void toValueEdited();
    void baseRateEdited();
    void rowAmountEdited(int row);
    void rowRateEdited(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildUnitTab();
    QWidget *buildCurrencyTab(const CurrencyRates &rates);
    void areaChosen();
    void baseAmountChanged();
    // Runs a computation; a conversion or division error is said in the
    // window's status line and changes nothing.
    void attempt(const std::function<void()> &compute);
    double number(QLineEdit *field) const;
    QString shown(double value) const;
    bool saveRates();

    IniFile m_unitsFile;
    UnitTable m_units;
    ChosenUnits &m_chosen;
    QChar m_separator;
    SaveRates m_saveRates;
    std::function<void(const QString &)> m_showError;
    std::function<void(int)> m_showHelp;
    QTabWidget *m_tabs;
    QComboBox *m_area = nullptr;
    QComboBox *m_fromUnit = nullptr;
    QComboBox *m_toUnit = nullptr;
    QLineEdit *m_fromValue = nullptr;
    QLineEdit *m_toValue = nullptr;
    QLabel *m_status;
    std::array<QLineEdit *, kCurrencyRows + 1> m_amounts{};
    std::array<QLineEdit *, kCurrencyRows + 1> m_names{};
    std::array<QLineEdit *, kCurrencyRows + 1> m_rates{};
    QCheckBox *m_keepRow = nullptr;
};

} // namespace vremix::calc
