/*
 * Lays out two input fields and a grid of read-only result fields. On the button or Enter in
 * either input, it passes both texts to calculateNetwork and copies each part of the result into
 * its field. A non-empty error is shown in a message box through Prompts and leaves the result
 * fields untouched. field() finds any line edit by the object name given to ui::lineEdit here.
 */
#include "clock/calc/ui/NetworkCalculatorWindow.h"

#include "clock/calc/logic/NetworkCalculation.h"
#include "clock/core/logic/ClockApp.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vremix::calc {

NetworkCalculatorWindow::NetworkCalculatorWindow(Prompts &prompts,
                                                 std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_prompts(prompts),
      // The input's caption ends in a Latin "c", unlike the result's.
      m_addressIn(ui::lineEdit(this, "addressIn", QStringLiteral("IP адре") + u'c')),
      m_maskIn(ui::lineEdit(this, "maskIn", QStringLiteral("Маска сети"))),
      m_address(ui::lineEdit(this, "address", QStringLiteral("IP адрес"))),
      m_addressBits(ui::lineEdit(this, "addressBits", QStringLiteral("IP адрес в двоичном виде"))),
      m_mask(ui::lineEdit(this, "mask", QStringLiteral("Маска сети"))),
      m_prefix(ui::lineEdit(this, "prefix", QStringLiteral("Длина префикса маски"))),
      m_maskBits(ui::lineEdit(this, "maskBits", QStringLiteral("Маска сети в двоичном виде"))),
      m_inverseMask(ui::lineEdit(this, "inverseMask", QStringLiteral("Обратная маска"))),
      m_class(ui::lineEdit(this, "networkClass", QStringLiteral("Класс сети"))),
      m_count(ui::lineEdit(this, "count", QStringLiteral("Всего IP адресов в сети"))),
      m_first(ui::lineEdit(this, "first", QStringLiteral("Первый IP"))),
      m_last(ui::lineEdit(this, "last", QStringLiteral("Последний IP")))
{
    setWindowTitle(windowName());

    // A fixed-pitch font keeps addresses and bit strings aligned. The widths below are measured in
    // this same font, so the text they are sized for fits.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFontMetrics fm(fixed);
    for (QLineEdit *f : {m_address, m_addressBits, m_mask, m_prefix, m_maskBits, m_inverseMask,
                         m_class, m_count, m_first, m_last}) {
        f->setReadOnly(true);
        f->setFont(fixed);
    }
    for (QLineEdit *f : {m_addressBits, m_maskBits})
        f->setMinimumWidth(fm.horizontalAdvance(QString(34, u'0')));
    for (QLineEdit *f : {m_address, m_mask})
        f->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("255.255.255.255")) + 12);
    m_prefix->setFixedWidth(fm.horizontalAdvance(QStringLiteral("000")) + 16);

    auto *calculateButton = ui::button(this, "calculate", QStringLiteral("Считать"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));

    QGroupBox *input = ui::groupBox(this, "input", QStringLiteral("Исходные данные"));
    auto *inputGrid = new QGridLayout(input);
    // The label reuses the field's accessible name, so the visible caption and the screen reader
    // name are the same text.
    inputGrid->addWidget(ui::buddyLabel(m_addressIn->accessibleName(), m_addressIn, input), 0, 0);
    inputGrid->addWidget(m_addressIn, 0, 1);
    inputGrid->addWidget(ui::buddyLabel(m_maskIn->accessibleName(), m_maskIn, input), 1, 0);
    inputGrid->addWidget(m_maskIn, 1, 1);

    QGroupBox *output = ui::groupBox(this, "output", QStringLiteral("Результат"));
    auto *grid = new QGridLayout(output);
    int row = 0;
    // Each row's label is the buddy of the row's first field. Every field but the prefix stretches
    // equally, and the prefix keeps its fixed width. row is captured by reference and advances per
    // call, so rows appear in call order.
    auto addRow = [&](const QString &caption, std::initializer_list<QLineEdit *> fields) {
        grid->addWidget(ui::buddyLabel(caption, *fields.begin(), output), row, 0);
        auto *line = new QHBoxLayout;
        for (QLineEdit *f : fields)
            line->addWidget(f, f == m_prefix ? 0 : 1);
        grid->addLayout(line, row, 1);
        ++row;
    };
    addRow(QStringLiteral("IP адрес"), {m_address, m_addressBits});
    addRow(QStringLiteral("Маска сети"), {m_mask, m_prefix, m_maskBits});
    addRow(QStringLiteral("Обратная маска"), {m_inverseMask});
    addRow(QStringLiteral("Класс сети"), {m_class});
    addRow(QStringLiteral("Всего IP адресов в сети"), {m_count});
    addRow(QStringLiteral("Первый IP"), {m_first});
    addRow(QStringLiteral("Последний IP"), {m_last});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(input);
    layout->addWidget(output);
    ui::addButtonRow(layout, {calculateButton, help});

    connect(calculateButton, &QPushButton::clicked, this, &NetworkCalculatorWindow::calculate);
    // Enter in an input field counts as "Считать".
    connect(m_addressIn, &QLineEdit::returnPressed, this, &NetworkCalculatorWindow::calculate);
    connect(m_maskIn, &QLineEdit::returnPressed, this, &NetworkCalculatorWindow::calculate);
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(24); });

    adjustSize();
    // primaryScreen can be null when no screen exists, and the window then stays where Qt places
    // it. Centring comes after adjustSize so that rect() holds the laid-out size.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

QLineEdit *NetworkCalculatorWindow::field(QAnyStringView objectName) const
{
    // findChild searches recursively, so fields inside the group boxes are found. It returns null
    // when no line edit has that name.
    return findChild<QLineEdit *>(objectName.toString());
}

void NetworkCalculatorWindow::calculate()
{
    const NetworkCalculation r = calculateNetwork(m_addressIn->text(), m_maskIn->text());
    // Stops before any field is written, so results from the last good calculation stay visible.
    if (!r.error.isEmpty()) {
        m_prompts.message(clock::applicationTitle(), r.error, MessageIcon::Error);
        return;
    }
    m_address->setText(r.address);
    m_count->setText(r.count);
    m_first->setText(r.first);
    m_last->setText(r.last);
    m_addressBits->setText(r.addressBits);
    m_mask->setText(r.mask);
    m_maskBits->setText(r.maskBits);
    m_prefix->setText(r.prefix);
    m_class->setText(r.networkClass);
    m_inverseMask->setText(r.inverseMask);
}

} // namespace vremix::calc
