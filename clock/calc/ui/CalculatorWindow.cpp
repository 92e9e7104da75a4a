/*
 * Builds the expression calculator window and wires it up. Every edit of the expression is
 * evaluated into the result field, and every change of the result refreshes the binary and
 * hexadecimal fields, so the two textChanged handlers run as a chain. Copy buttons put a field's
 * text on the clipboard. The function list writes its text to the clipboard and inserts it into
 * the expression. Picking from the list takes the focus away from the expression, so an event
 * filter saves the expression's selection on focus-out, and insertFunction restores it so the
 * function replaces it.
 */
#include "clock/calc/ui/CalculatorWindow.h"

#include "common/ui/Controls.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vremix::calc {
namespace {

// A group box holding one field, the box's title naming it.
QGroupBox *fieldGroup(QWidget *parent, QAnyStringView objectName, const QString &title,
                      QLineEdit *field)
{
    QGroupBox *box = ui::groupBox(parent, objectName, title);
    // The field gets the group's title as its accessible name, since on screen only the title
    // names it.
    field->setAccessibleName(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(field);
    return box;
}

} // namespace

QStringList CalculatorWindow::functionNames()
{
    return {QStringLiteral("sqr()"), QStringLiteral("sin()"), QStringLiteral("asn()"),
            QStringLiteral("cos()"), QStringLiteral("acs()"), QStringLiteral("tg()"),
            QStringLiteral("atg()"), QStringLiteral("abs()"), QStringLiteral("sgn()"),
            QStringLiteral("int()"), QStringLiteral("exp()"), QStringLiteral("ln()"),
            QStringLiteral("ld()")};
}

CalculatorWindow::CalculatorWindow(QChar decimalSeparator, std::function<void(int)> showHelp,
                                   QWidget *parent)
    : ToolWindow(windowName(), parent), m_calculator(decimalSeparator),
      m_expression(ui::lineEdit(this, "expression", QStringLiteral("Выражение"))),
      m_result(ui::lineEdit(this, "result", QStringLiteral("Результат"))),
      m_binary(ui::lineEdit(this, "binary", QString())),
      m_hex(ui::lineEdit(this, "hex", QString())),
      m_functions(ui::named(new QComboBox(this), "functions", QStringLiteral("Функции")))
{
    setWindowTitle(windowName());

    m_expression->setText(QStringLiteral("0"));
    m_result->setText(QStringLiteral("0"));
    // The result is read-only and changes only through expressionChanged.
    m_result->setReadOnly(true);
    QFont bold = m_result->font();
    bold.setBold(true);
    m_result->setFont(bold);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QLineEdit *f : {m_binary, m_hex}) {
        f->setReadOnly(true);
        f->setFont(fixed);
    }
    // All 32 binary digits in view.
    m_binary->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(QString(34, u'0')));

    // Editable so the caption can stand as its edit text; NoInsert keeps typed text out of the
    // list.
    m_functions->setEditable(true);
    m_functions->setInsertPolicy(QComboBox::NoInsert);
    m_functions->setCompleter(nullptr); // what is typed is what gets pasted
    // Wide enough for its caption, which is no entry of the list.
    m_functions->setMinimumContentsLength(10);
    m_functions->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_functions->addItems(functionNames());
    // No entry is current, so the caption shows until the user picks one.
    m_functions->setCurrentIndex(-1);
    m_functions->setEditText(QStringLiteral("Функции"));

    auto *copyExpression = ui::button(this, "copyExpression", QStringLiteral("Выражение"));
    auto *copyResult = ui::button(this, "copyResult", QStringLiteral("Результат"));
    auto *copyBoth = ui::button(this, "copyBoth", QStringLiteral("Выражение = результат"));
    auto *copyBinary = ui::button(this, "copyBinary", QStringLiteral("BIN"));
    auto *copyHex = ui::button(this, "copyHex", QStringLiteral("HEX"));
    auto *clear = ui::button(this, "clear", QStringLiteral("Очистить выражение"));
    auto *clearAndPaste = ui::button(this, "clearAndPaste",
                                     QStringLiteral("Очистить выражение и вставить результат"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));

    QGroupBox *copyBox = ui::groupBox(this, "copy", QStringLiteral("Копировать"));
    auto *copyRow = new QHBoxLayout(copyBox);
    for (QPushButton *b : {copyExpression, copyResult, copyBoth, copyBinary, copyHex})
        copyRow->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        fieldGroup(this, "expressionGroup", QStringLiteral("Выражение"), m_expression));
    layout->addWidget(fieldGroup(this, "resultGroup", QStringLiteral("Результат"), m_result));
    layout->addWidget(fieldGroup(
        this, "binaryGroup", QStringLiteral("Результат в BIN (только целая часть без учета знака)"),
        m_binary));
    layout->addWidget(
        fieldGroup(this, "hexGroup",
                   QStringLiteral("Результат в HEX (только целая часть без учета знака)"), m_hex));
    layout->addWidget(copyBox);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_functions);
    bottom->addWidget(clear);
    bottom->addWidget(clearAndPaste);
    bottom->addStretch();
    bottom->addWidget(help);
    layout->addLayout(bottom);

    // Only changes from here on are evaluated: the window opens with "0" in
    // both fields and the binary and hexadecimal fields empty.
    connect(m_expression, &QLineEdit::textChanged, this, &CalculatorWindow::expressionChanged);
    connect(m_result, &QLineEdit::textChanged, this, &CalculatorWindow::resultChanged);
    m_expression->installEventFilter(this);

    connect(copyExpression, &QPushButton::clicked, this, [this] { copyWhole(m_expression); });
    connect(copyResult, &QPushButton::clicked, this, [this] { copyWhole(m_result); });
    connect(copyBinary, &QPushButton::clicked, this, [this] { copyWhole(m_binary); });
    connect(copyHex, &QPushButton::clicked, this, [this] { copyWhole(m_hex); });
    connect(copyBoth, &QPushButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(m_expression->text() + u'=' + m_result->text());
    });
    // Clearing fires textChanged, so the result is recomputed for an empty expression.
    connect(clear, &QPushButton::clicked, m_expression, &QLineEdit::clear);
    connect(clearAndPaste, &QPushButton::clicked, this, [this] {
        const QString result = m_result->text(); // an error message too
        // The result was saved first because clearing re-evaluates the expression and overwrites
        // the result field.
        m_expression->clear();
        m_expression->setText(result);
    });
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(22); });
    // A chosen entry (the same one again too) and every edit of the list's text.
    connect(m_functions, &QComboBox::activated, this, &CalculatorWindow::insertFunction);
    // Each textEdited signal inserts the list's whole current text, so typing in the list pastes
    // once per keystroke.
    connect(m_functions->lineEdit(), &QLineEdit::textEdited, this,
            &CalculatorWindow::insertFunction);

    adjustSize();
    // Centered on the primary screen once laid out; without a primary screen the window keeps its
    // default position.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void CalculatorWindow::expressionChanged()
{
    // Any change of the expression drops the saved selection, whose offsets may no longer match
    // the text.
    m_savedStart = -1;
    m_result->setText(m_calculator.calculate(m_expression->text()));
}

void CalculatorWindow::resultChanged()
{
    // The binary and hexadecimal forms are computed from the result field's text, not from a
    // number.
    const ExpressionCalculator::Bits bits = m_calculator.bits(m_result->text());
    m_binary->setText(bits.binary);
    m_hex->setText(bits.hex);
}

void CalculatorWindow::copyWhole(QLineEdit *field)
{
    field->selectAll();
    field->copy();
}

void CalculatorWindow::insertFunction()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    // The clipboard carries the text: what is read back from it below is what gets inserted, and
    // the function name stays on it afterwards.
    clipboard->setText(m_functions->currentText());
    // The saved range is restored only when the focus is elsewhere; with the focus in the
    // expression, its live selection is already in place.
    if (m_savedStart >= 0 && !m_expression->hasFocus())
        m_expression->setSelection(int(m_savedStart), int(m_savedLength));
    // Cleared so that a saved range is used at most once.
    m_savedStart = -1;
    // insert() replaces the selection if there is one, otherwise it inserts at the cursor.
    m_expression->insert(clipboard->text());
}

bool CalculatorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_expression) {
        // Only a focus-out with selected text records a range; a focus-in cancels it, since the
        // user then works in the field directly.
        if (event->type() == QEvent::FocusOut && m_expression->hasSelectedText()) {
            m_savedStart = m_expression->selectionStart();
            m_savedLength = m_expression->selectionLength();
        } else if (event->type() == QEvent::FocusIn) {
            m_savedStart = -1;
        }
    }
    // Every event goes on to the base filter; none is consumed here.
    return ToolWindow::eventFilter(watched, event);
}

} // namespace vremix::calc
