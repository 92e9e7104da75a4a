#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>

class QLineEdit;

namespace vremix {
class Prompts;
}

namespace vremix::calc {

// "Сетевой калькулятор": an IPv4 address and a mask (dotted or a prefix
// length) in, on "Считать" the network's mask, prefix, inverse mask, class,
// address count and first and last address out.
class NetworkCalculatorWindow : public ToolWindow
{
    Q_OBJECT
public:
    NetworkCalculatorWindow(Prompts &prompts, std::function<void(int)> showHelp,
                            QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Сетевой калькулятор"); }

    // Fills the result fields, or reports why not and leaves them as they were.
    void calculate();

    QLineEdit *field(QAnyStringView objectName) const;

private:
    Prompts &m_prompts;
    QLineEdit *m_addressIn;
    QLineEdit *m_maskIn;
    QLineEdit *m_address;
    QLineEdit *m_addressBits;
    QLineEdit *m_mask;
    QLineEdit *m_prefix;
    QLineEdit *m_maskBits;
    QLineEdit *m_inverseMask;
    QLineEdit *m_class;
    QLineEdit *m_count;
    QLineEdit *m_first;
    QLineEdit *m_last;
};

} // namespace vremix::calc
