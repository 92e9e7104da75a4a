/*
 * Declares the three almanac tabs: the taxpayer-code decoder, the body-weight calculator and the
 * euro serial-number check. Each one keeps a reference to the Prompts it is given, for error
 * messages. Each exposes its controls through getters and has a static caption for its tab.
 */
#pragma once

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vremix {
class Prompts;
}

namespace vremix::almanac {

// "Код": a Ukrainian taxpayer number decoded on every change.
class TaxCodeTab : public QWidget
{
    Q_OBJECT
public:
    // The Prompts is held by reference, so it must outlive the tab.
    explicit TaxCodeTab(Prompts &prompts, QWidget *parent = nullptr);
    static QString caption() { return QStringLiteral("Код"); }

    QLineEdit *code() const { return m_code; }
    QDateEdit *birthDate() const { return m_birthDate; }
    QPlainTextEdit *memo() const { return m_memo; }

private:
    // decode runs on every text change of the code field.
    void decode();

    Prompts &m_prompts;
    QLineEdit *m_code;
    QDateEdit *m_birthDate;
    QPlainTextEdit *m_memo;
};

// "Расчет веса": ideal mass, fat, density, volume and surface of a body.
class WeightTab : public QWidget
{
    Q_OBJECT
public:
    WeightTab(QChar decimalSeparator, Prompts &prompts, QWidget *parent = nullptr);
    static QString caption() { return QStringLiteral("Расчет веса"); }

    QLineEdit *height() const { return m_height; }
    QLineEdit *age() const { return m_age; }
    QLineEdit *weight() const { return m_weight; }
    QRadioButton *female() const { return m_female; }
    QPushButton *computeButton() const { return m_compute; }
    QPlainTextEdit *result() const { return m_result; }

    // compute is public as well as connected to the button, so the calculation can also be started
    // without a click.
    void compute();

private:
    // The separator is used both to read the three numbers and to format the report.
    QChar m_separator;
    Prompts &m_prompts;
    QLineEdit *m_height;
    QLineEdit *m_age;
    QLineEdit *m_weight;
    QRadioButton *m_male;
    QRadioButton *m_female;
    QPushButton *m_compute;
    QPlainTextEdit *m_result;
};

// "Проверка Евро": the check digit of a euro banknote's serial number.
class EuroCheckTab : public QWidget
{
    Q_OBJECT
public:
    explicit EuroCheckTab(Prompts &prompts, QWidget *parent = nullptr);
    static QString caption() { return QStringLiteral("Проверка Евро"); }

    QLineEdit *letter() const { return m_letter; }
    QLineEdit *digits() const { return m_digits; }
    QPushButton *computeButton() const { return m_compute; }
    QLineEdit *result() const { return m_result; }

    // Like WeightTab::compute, this is public and also run by the tab's button.
    void compute();

private:
    Prompts &m_prompts;
    QLineEdit *m_letter;
    QLineEdit *m_digits;
    QPushButton *m_compute;
    QLineEdit *m_result;
};

} // namespace vremix::almanac
