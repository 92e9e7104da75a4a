#pragma once

#include "clock/calc/logic/PasswordGenerator.h"
#include "common/ui/ToolWindow.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

namespace vremix::calc {

// "Генератор паролей": passwords of the chosen classes and length, one at a
// time or a numbered list of them under a name.
class PasswordWindow : public ToolWindow
{
    Q_OBJECT
public:
    PasswordWindow(PasswordGenerator::Random random, std::function<void(const QString &)> showError,
                   std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Генератор паролей"); }
    static constexpr int kHelpTopic = 13;

    QCheckBox *letters() const { return m_letters; }
    QCheckBox *digits() const { return m_digits; }
    QCheckBox *symbols() const { return m_symbols; }
    QSlider *length() const { return m_length; }
    QLabel *lengthLabel() const { return m_lengthLabel; }
    QLineEdit *password() const { return m_password; }
    QLineEdit *name() const { return m_name; }
    QLineEdit *count() const { return m_count; }
    QPlainTextEdit *list() const { return m_list; }
    QLabel *status() const { return m_status; }

    void generate();
    void copy();
    void add();
    void generateList();

private:
    PasswordGenerator::Classes classes() const;
    // Says why nothing came out when no class is chosen.
    bool classesChosen();

    PasswordGenerator m_generator;
    std::function<void(const QString &)> m_showError;
    QCheckBox *m_letters;
    QCheckBox *m_digits;
    QCheckBox *m_symbols;
    QSlider *m_length;
    QLabel *m_lengthLabel;
    QLineEdit *m_password;
    QLineEdit *m_name;
    QLineEdit *m_count;
    QPlainTextEdit *m_list;
    QLabel *m_status;
};

} // namespace vremix::calc
