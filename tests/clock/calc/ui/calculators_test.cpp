// The calculators from the clock's menu: the expression calculator and the
// network calculator windows, and the clipboard commands for numbers in words.
#include "clock/calc/ui/CalculatorWindow.h"
#include "clock/calc/ui/Calculators.h"
#include "clock/calc/ui/NetworkCalculatorWindow.h"
#include "clock/core/logic/ClockApp.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace vremix;
using namespace vremix::calc;
using test::findButton;

namespace {

const QString kCheck = QStringLiteral("Ошибка, проверьте выражение !!! ");

class CalculatorsTest : public test::UiFixture
{
protected:
    CalculatorsTest()
    {
        calculators =
            std::make_unique<Calculators>(ctx, tools, [this](int topic) { topics.append(topic); });
        // Binding is finished only after the `Calculators` object exists; from then on the tests
        // reach each calculator by triggering a menu item by its name.
        menu.finishBinding();
    }

    // Triggers the menu item, then looks the window up in `tools` under the class's
    // `windowName()`. It returns null when nothing was opened, which each test catches with
    // `ASSERT_TRUE`. The window is activated so that focus changes made by the tests behave as in
    // the window a user works in.
    template <class W> W *open(const char *item)
    {
        menu.trigger(QString::fromLatin1(item));
        auto *w = qobject_cast<W *>(tools.find(W::windowName()));
        if (w) {
            // Reaching these windows through `menu.trigger` and `tools.find` needs the fixture's
            // menu binding finished, so this constructor must run before any test body.
            QApplication::setActiveWindow(w);
            w->activateWindow();
        }
        return w;
    }

    static QClipboard *clipboard() { return QGuiApplication::clipboard(); }

    // Types over the whole expression, as a person would.
    static void retype(QLineEdit *field, const QString &text)
    {
        // Clearing by select-all and Backspace, then sending one key event per character, changes
        // the text step by step. The result field is re-evaluated on each step, and only the last
        // evaluation is checked.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    static void choose(QComboBox *list, const QString &entry)
    {
        // `findText` gives -1 for an entry that is not in the list, and -1 would then clear the
        // current index and be sent on.
        const int i = list->findText(entry);
        list->setCurrentIndex(i);
        // `setCurrentIndex` alone does not emit `activated`, so the signal is raised by hand.
        emit list->activated(i); // what a click in the drop-down sends
    }

    // Help topic numbers in the order the Help buttons asked for them. A fresh fixture is built
    // for each test, so each test starts with an empty list.
    QList<int> topics;
    std::unique_ptr<Calculators> calculators;
};

} // namespace

TEST_F(CalculatorsTest, TheExpressionIsEvaluatedWhileItIsTyped)
{
    auto *w = open<CalculatorWindow>("calculator");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Простой калькулятор выражений"));
    EXPECT_EQ(open<CalculatorWindow>("calculator"), w); // at most one
    // Nothing is evaluated until the expression changes.
    EXPECT_EQ(w->expressionField()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->resultField()->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->binaryField()->text().isEmpty());
    EXPECT_TRUE(w->hexField()->text().isEmpty());
    EXPECT_TRUE(w->resultField()->font().bold());

    // Worked example: 2+2*2 gives 6. The binary field shows all 32 digits and the hex field 8
    // digits, both zero-padded on the left.
    retype(w->expressionField(), QStringLiteral("2+2*2"));
    EXPECT_EQ(w->resultField()->text(), QStringLiteral("6"));
    EXPECT_EQ(w->binaryField()->text(), QStringLiteral("00000000000000000000000000000110"));
    EXPECT_EQ(w->hexField()->text(), QStringLiteral("00000006"));
    // The comma is the decimal separator, so the appended text makes 2*2,5 = 5 and the sum 7.
    QTest::keyClicks(w->expressionField(), QStringLiteral(",5"));
    EXPECT_EQ(w->resultField()->text(), QStringLiteral("7")); // 2+2*2,5
    // A trailing operator leaves the expression incomplete. The general error text replaces the
    // result, and the binary and hex fields are emptied rather than keeping the 7.
    QTest::keyClicks(w->expressionField(), QStringLiteral("/"));
    EXPECT_EQ(w->resultField()->text(), kCheck);
    EXPECT_TRUE(w->binaryField()->text().isEmpty());
    EXPECT_TRUE(w->hexField()->text().isEmpty());

    findButton(w, QStringLiteral("Help"))->click();
    EXPECT_EQ(topics, QList<int>{22});
}

TEST_F(CalculatorsTest, CopyButtonsReplaceTheClipboard)
{
    auto *w = open<CalculatorWindow>("calculator");
    ASSERT_TRUE(w);
    retype(w->expressionField(), QStringLiteral("3000000000"));
    const struct
    {
        QString button;
        QString copied;
    } cases[] = {
        {QStringLiteral("Выражение"), QStringLiteral("3000000000")},
        {QStringLiteral("Результат"), QStringLiteral("3000000000")},
        {QStringLiteral("Выражение = результат"), QStringLiteral("3000000000=3000000000")},
        {QStringLiteral("BIN"), QStringLiteral("01001101001011111010001000000000")},
        {QStringLiteral("HEX"), QStringLiteral("4D2FA200")},
    };
    for (const auto &c : cases) {
        // The clipboard is reset before each button, so an equal text afterwards proves that this
        // button replaced it.
        clipboard()->setText(QStringLiteral("before"));
        findButton(w, c.button)->click();
        EXPECT_EQ(clipboard()->text(), c.copied) << c.button.toStdString();
    }
    // An expression that differs from its result shows how the two are joined: with "=" and no
    // spaces.
    retype(w->expressionField(), QStringLiteral("2+2"));
    findButton(w, QStringLiteral("Выражение = результат"))->click();
    EXPECT_EQ(clipboard()->text(), QStringLiteral("2+2=4"));
}

TEST_F(CalculatorsTest, ClearButtons)
{
    auto *w = open<CalculatorWindow>("calculator");
    ASSERT_TRUE(w);
    retype(w->expressionField(), QStringLiteral("1/0"));
    // The result goes back as the expression, an error message too.
    findButton(w, QStringLiteral("Очистить выражение и вставить результат"))->click();
    EXPECT_EQ(w->expressionField()->text(), QStringLiteral("Ошибка деление на ноль !!!"));
    // The inserted message does not parse as an expression, so the result field turns to the
    // general error text.
    EXPECT_EQ(w->resultField()->text(), kCheck);

    retype(w->expressionField(), QStringLiteral("6*7"));
    findButton(w, QStringLiteral("Очистить выражение и вставить результат"))->click();
    EXPECT_EQ(w->expressionField()->text(), QStringLiteral("42"));
    EXPECT_EQ(w->resultField()->text(), QStringLiteral("42"));

    // An empty expression counts as an error: the result field shows the general error text and
    // the hex field is emptied.
    findButton(w, QStringLiteral("Очистить выражение"))->click();
    EXPECT_TRUE(w->expressionField()->text().isEmpty());
    EXPECT_EQ(w->resultField()->text(), kCheck);
    EXPECT_TRUE(w->hexField()->text().isEmpty());
}

TEST_F(CalculatorsTest, AFunctionGoesToTheClipboardAndToTheCaret)
{
    auto *w = open<CalculatorWindow>("calculator");
    ASSERT_TRUE(w);
    QComboBox *list = w->functionList();
    EXPECT_EQ(list->currentText(), QStringLiteral("Функции"));
    EXPECT_EQ(list->count(), 13);
    QLineEdit *expression = w->expressionField();

    expression->setCursorPosition(1); // after the "0"
    clipboard()->setText(QStringLiteral("before"));
    // The entry goes in at the caret without replacing the "0", and the caret ends after it: 1 + 5
    // characters = 6.
    choose(list, QStringLiteral("sin()"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("sin()"));
    EXPECT_EQ(expression->text(), QStringLiteral("0sin()"));
    EXPECT_EQ(expression->cursorPosition(), 6);
    EXPECT_EQ(w->resultField()->text(), kCheck); // "0sin" is one unknown name

    findButton(w, QStringLiteral("Очистить выражение"))->click();
    // After clearing, the same insertion fills the empty field.
    choose(list, QStringLiteral("ld()"));
    EXPECT_EQ(expression->text(), QStringLiteral("ld()"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("ld()"));
    EXPECT_EQ(w->resultField()->text(), kCheck); // the function finds no value

    // The selection is replaced, also after the focus went to the list.
    retype(expression, QStringLiteral("2+16"));
    // Selects the two characters "16" of "2+16".
    expression->setSelection(2, 2);
    list->setFocus();
    EXPECT_FALSE(expression->hasSelectedText()); // the line edit drops it
    choose(list, QStringLiteral("sqr()"));
    // Although the line edit lost its selection, those two characters were the ones replaced.
    EXPECT_EQ(expression->text(), QStringLiteral("2+sqr()"));
    // Position 6 is between the parentheses of "2+sqr()". Typing 16 there gives "2+sqr(16)", and
    // the result 6 is 2 + 4.
    expression->setCursorPosition(6);
    QTest::keyClicks(expression, QStringLiteral("16"));
    EXPECT_EQ(w->resultField()->text(), QStringLiteral("6"));

    // Whatever is typed in the list's own field is pasted as a whole.
    expression->end(false);
    list->lineEdit()->selectAll();
    // Typing into the list's editor, after select-all, replaces its text with "+". That whole text
    // is then copied and inserted at the caret.
    QTest::keyClicks(list->lineEdit(), QStringLiteral("+"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("+"));
    EXPECT_EQ(expression->text(), QStringLiteral("2+sqr(16)+"));
}

TEST_F(CalculatorsTest, TheNetworkCalculatorCountsOnItsButton)
{
    auto *w = open<NetworkCalculatorWindow>("netCalculator");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Сетевой калькулятор"));
    // Only the labels inside the group box named "input" are gathered, in the order `findChildren`
    // returns them.
    QStringList captions;
    for (const QLabel *l :
         w->findChildren<QGroupBox *>(QStringLiteral("input")).first()->findChildren<QLabel *>())
        captions << l->text();
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("IP адре") + u'c', QStringLiteral("Маска сети")}));

    w->field("addressIn")->setText(QStringLiteral("10.1.2.3"));
    w->field("maskIn")->setText(QStringLiteral("0"));
    findButton(w, QStringLiteral("Считать"))->click();
    const struct
    {
        const char *field;
        QString shown;
    } cases[] = {
        {"address", QStringLiteral("10.1.2.3")},
        {"addressBits", QStringLiteral("00001010000000010000001000000011")},
        {"mask", QStringLiteral("0.0.0.0")},
        {"prefix", QStringLiteral("0")},
        {"maskBits", QString(32, u'0')},
        {"inverseMask", QStringLiteral("255.255.255.255")},
        {"networkClass", QStringLiteral("A")},
        {"count", QStringLiteral("4294967296")},
        {"first", QStringLiteral("0.0.0.0")},
        {"last", QStringLiteral("255.255.255.255")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(w->field(c.field)->text(), c.shown) << c.field;

    // A refused mask is reported and changes nothing.
    w->field("maskIn")->setText(QStringLiteral("255.0.255.0"));
    QTest::keyClick(w->field("maskIn"), Qt::Key_Return);
    // Exactly one message is expected: an error under the application title.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, clock::applicationTitle());
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Invalid network mask."));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    // The same table is checked again, so the earlier results must stay on screen unchanged.
    for (const auto &c : cases)
        EXPECT_EQ(w->field(c.field)->text(), c.shown) << c.field;

    findButton(w, QStringLiteral("Help"))->click();
    // Only 24 is present, because this test's fixture started with no topics.
    EXPECT_EQ(topics, QList<int>{24});
}

TEST_F(CalculatorsTest, NumbersInWordsReplaceTheClipboard)
{
    const struct
    {
        const char *item;
        QString before;
        QString after;
    } cases[] = {
        {"integerWords", QStringLiteral("21000"), QStringLiteral("двадцать одна тысяча")},
        {"integerWords", QString(), QString()},
        {"sumRub", QStringLiteral("12,50"), QStringLiteral("двенадцать руб. 50 коп.")},
        {"sumUah", QStringLiteral("12,50"), QStringLiteral("двенадцать грн. 50 коп.")},
        {"sumRub", QString(), QStringLiteral(" руб. 00 коп.")},
    };
    for (const auto &c : cases) {
        // Each case first sets the clipboard, so the result depends only on that case's input.
        clipboard()->setText(c.before);
        menu.trigger(QString::fromLatin1(c.item));
        EXPECT_EQ(clipboard()->text(), c.after) << c.item << ' ' << c.before.toStdString();
    }
    // None of the inputs above, the empty ones included, raises a message.
    EXPECT_TRUE(prompts.messages.isEmpty());

    // A character that is no digit is reported; the clipboard keeps its text.
    clipboard()->setText(QStringLiteral("5 "));
    menu.trigger(QStringLiteral("integerWords"));
    EXPECT_EQ(clipboard()->text(), QStringLiteral("5 "));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, clock::applicationTitle());
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("' ' is not a valid integer value"));
}
