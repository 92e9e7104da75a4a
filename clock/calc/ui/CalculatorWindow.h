#pragma once

#include "clock/calc/logic/ExpressionCalculator.h"
#include "common/ui/ToolWindow.h"

#include <functional>

class QComboBox;
class QLineEdit;

namespace vremix::calc {

// "Простой калькулятор выражений": the expression is evaluated on every
// change; the result, its whole part in binary and hexadecimal, buttons that
// copy each, and a list that puts a function on the clipboard and pastes it
// at the caret.
class CalculatorWindow : public ToolWindow
{
    Q_OBJECT
public:
    CalculatorWindow(QChar decimalSeparator, std::function<void(int)> showHelp,
                     QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Простой калькулятор выражений"); }
    static QStringList functionNames();

    QLineEdit *expressionField() const { return m_expression; }
    QLineEdit *resultField() const { return m_result; }
    QLineEdit *binaryField() const { return m_binary; }
    QLineEdit *hexField() const { return m_hex; }
    QComboBox *functionList() const { return m_functions; }

    // The list's text to the clipboard, then pasted into the expression at
    // its caret, over its selection.
    void insertFunction();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void expressionChanged();
    void resultChanged();
    static void copyWhole(QLineEdit *field);

    ExpressionCalculator m_calculator;
    QLineEdit *m_expression;
    QLineEdit *m_result;
    QLineEdit *m_binary;
    QLineEdit *m_hex;
    QComboBox *m_functions;
    // The expression's selection when it lost the focus (Qt drops it then),
    // so a function chosen from the list still replaces it.
    qsizetype m_savedStart = -1;
    qsizetype m_savedLength = 0;
};

} // namespace vremix::calc
