// The small calculators from the clock's menu, on the offscreen platform.
#include "clock/calc/logic/DateCalculator.h"
#include "clock/calc/ui/CalculatorTools.h"
#include "clock/calc/ui/CountdownWindow.h"
#include "clock/calc/ui/DateCalculatorWindow.h"
#include "clock/calc/ui/PasswordWindow.h"
#include "clock/calc/ui/StopwatchWindow.h"
#include "clock/calc/ui/UnitConverterWindow.h"
#include "common/IniFile.h"
#include "tests/support/FieldRoom.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>

using namespace vremix;
using namespace vremix::clock;
using namespace vremix::calc;
using test::findButton;
using test::textRoom;

namespace {

class CalcToolsTest : public test::UiFixture
{
protected:
    CalcToolsTest() { now = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0)); }
    void start(const QString &settings = QString())
    {
        loadSettings(settings);
        feature = std::make_unique<CalculatorTools>(ctx, tools, [this](int t) { helpTopics << t; });
    }
    template <class W> W *open(const char *item)
    {
        menu.trigger(QString::fromLatin1(item));
        return qobject_cast<W *>(tools.find(W::windowName()));
    }
    // Types into a field the way a person does: the text, then a released key.
    static void type(QLineEdit *field, const QString &text)
    {
        field->setText(text);
        QTest::keyRelease(field, Qt::Key_0);
    }
    // Types over the whole field key by key.
    static void retype(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    QList<int> helpTopics;
    std::unique_ptr<CalculatorTools> feature;
};

} // namespace

TEST_F(CalcToolsTest, DateCalculatorAddsDaysAndCountsThem)
{
    start();
    auto *w = open<DateCalculatorWindow>("dateCalculator");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Калькулятор дат"));
    EXPECT_EQ(w->firstDate()->date(), QDate(2026, 12, 15)); // today
    EXPECT_EQ(w->secondDate()->date(), QDate(2026, 12, 15));
    EXPECT_EQ(w->days()->text(), QStringLiteral("0"));

    w->firstDate()->setDate(QDate(2024, 1, 1));
    type(w->days(), QStringLiteral("366"));
    EXPECT_EQ(w->secondDate()->date(), QDate(2025, 1, 1));
    EXPECT_EQ(w->years()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->months()->text(), QStringLiteral("12"));
    EXPECT_EQ(w->weeks()->text(), QStringLiteral("52"));
    EXPECT_EQ(w->approximation()->text(),
              QStringLiteral("Что приблизительно равно : 1 (года)лет 0 месяц(а)ев 0 (дня)дней "));
    EXPECT_FALSE(w->years()->isEnabled());

    type(w->days(), QStringLiteral("-7"));
    EXPECT_EQ(w->secondDate()->date(), QDate(2023, 12, 25));
    EXPECT_EQ(w->weeks()->text(), QStringLiteral("1"));

    // Picking a second date writes the days between, which give that date again.
    w->secondDate()->setDate(QDate(2024, 1, 11));
    EXPECT_EQ(w->days()->text(), QStringLiteral("10"));
    EXPECT_EQ(w->secondDate()->date(), QDate(2024, 1, 11));

    // Half-typed: said in the window, no box; the released key still uses the
    // leading digits for the date and the fields.
    type(w->days(), QStringLiteral("45д"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(w->status()->text(), QStringLiteral("'45д' is not a valid integer value"));
    EXPECT_EQ(w->secondDate()->date(), QDate(2024, 2, 15));
    EXPECT_EQ(w->months()->text(), QStringLiteral("1"));
    w->days()->setText(QStringLiteral("-"));
    EXPECT_EQ(w->secondDate()->date(), QDate(2024, 2, 15)); // the strict reading changes nothing

    findButton(w, QStringLiteral("Help"))->click();
    EXPECT_EQ(helpTopics, QList<int>{5});
}

TEST_F(CalcToolsTest, DateCalculatorSaysWhenTheDayCountIsNoNumber)
{
    start();
    auto *w = open<DateCalculatorWindow>("dateCalculator");
    ASSERT_TRUE(w);
    w->show();
    w->firstDate()->setDate(QDate(2024, 1, 1));
    retype(w->days(), QStringLiteral("45"));
    EXPECT_EQ(w->approximation()->text(),
              QStringLiteral("Что приблизительно равно : 0 (года)лет 1 месяц(а)ев 14 (дня)дней "));
    // Said in the window's own error line, found as a screen reader finds it.
    auto *status = w->findChild<QLabel *>(QStringLiteral("status"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->accessibleName(), QStringLiteral("Ошибка"));
    EXPECT_FALSE(status->isVisible());

    const struct
    {
        const char *typed;
        const char *lastWhole; // the last whole count on the way there
        QDate second;          // from the leading digits
    } cases[] = {{"", "45", QDate(2024, 1, 1)},        {"-", "45", QDate(2024, 1, 1)},
                 {"abc", "45", QDate(2024, 1, 1)},     {"45x", "45", QDate(2024, 2, 15)},
                 {"1,5", "1", QDate(2024, 1, 2)},      {"-7x", "-7", QDate(2023, 12, 25)},
                 {"99999999999", "999999999", QDate()}};
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        retype(w->days(), typed);
        EXPECT_TRUE(status->isVisible()) << c.typed;
        EXPECT_EQ(status->text(),
                  QStringLiteral("'") + typed + QStringLiteral("' is not a valid integer value"))
            << c.typed;
        // The split of the last whole count stays; no box interrupts the typing.
        EXPECT_EQ(w->approximation()->text(), approximationText(QByteArray(c.lastWhole).toInt()))
            << c.typed;
        if (c.second.isValid()) {
            EXPECT_EQ(w->secondDate()->date(), c.second) << c.typed;
        }
    }
    EXPECT_TRUE(prompts.messages.isEmpty());

    retype(w->days(), QStringLiteral("366"));
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(w->approximation()->text(),
              QStringLiteral("Что приблизительно равно : 1 (года)лет 0 месяц(а)ев 0 (дня)дней "));
}

TEST_F(CalcToolsTest, CountdownShowsTheDaysLeftAndKeepsItsDates)
{
    start(QStringLiteral("[Настройки]\r\nОтсчет_1=15.12.2026\r\nОтсчет_2=14.12.2026\r\n"));
    auto *w = open<CountdownWindow>("countdown");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->today()->text(), QStringLiteral("вторник 15 Декабрь 2026 года"));
    EXPECT_EQ(w->daysLeft(0)->text(), QStringLiteral("0"));  // today
    EXPECT_EQ(w->daysLeft(1)->text(), QStringLiteral("-1")); // yesterday
    EXPECT_EQ(w->picker(2)->date(), QDate(1899, 12, 30));    // never set
    EXPECT_EQ(w->daysLeft(2)->text(),
              QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 15)) * -1));
    // Top to bottom: the first, the third, the second.
    const auto y = [w](int i) { return w->picker(i)->mapTo(w, QPoint()).y(); };
    EXPECT_LT(y(0), y(2));
    EXPECT_LT(y(2), y(1));

    w->picker(2)->setDate(QDate(2027, 1, 1));
    EXPECT_EQ(w->daysLeft(2)->text(), QStringLiteral("17"));
    w->close();
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.readString(u"Настройки", u"Отсчет_3", {}), QStringLiteral("01.01.2027"));
    EXPECT_EQ(ini.readString(u"Настройки", u"Отсчет_1", {}), QStringLiteral("15.12.2026"));
}

TEST_F(CalcToolsTest, CountdownLeftOpenPastMidnightCountsFromTheNewDay)
{
    now = QDateTime(QDate(2026, 12, 15), QTime(23, 59, 30));
    start(QStringLiteral("[Настройки]\r\nОтсчет_1=16.12.2026\r\nОтсчет_2=15.12.2026\r\n"));
    auto *w = open<CountdownWindow>("countdown");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->daysLeft(0)->text(), QStringLiteral("1"));

    // The next day, a date is changed: every count starts from the new today.
    now = QDateTime(QDate(2026, 12, 16), QTime(0, 0, 30));
    w->picker(2)->setDate(QDate(2027, 1, 1));
    EXPECT_EQ(w->daysLeft(2)->text(), QStringLiteral("16"));
    EXPECT_EQ(w->daysLeft(0)->text(), QStringLiteral("0"));
    EXPECT_EQ(w->daysLeft(1)->text(), QStringLiteral("-1"));
    EXPECT_EQ(w->today()->text(), QStringLiteral("среда 16 Декабрь 2026 года"));

    // Left alone over the next midnight, the window follows by itself.
    now = QDateTime(QDate(2026, 12, 17), QTime(0, 0, 30));
    EXPECT_TRUE(w->refreshTimer().isActive());
    test::fire(w->refreshTimer());
    EXPECT_EQ(w->today()->text(), QStringLiteral("четверг 17 Декабрь 2026 года"));
    EXPECT_EQ(w->daysLeft(0)->text(), QStringLiteral("-1"));
    EXPECT_EQ(w->daysLeft(2)->text(), QStringLiteral("15"));
}

TEST_F(CalcToolsTest, DatePickersTakeTypedDatesAndHoldTheLongest)
{
    start();
    auto *calc = open<DateCalculatorWindow>("dateCalculator");
    auto *countdown = open<CountdownWindow>("countdown");
    ASSERT_TRUE(calc && countdown);
    calc->show();
    countdown->show();
    for (QDateEdit *picker : {calc->firstDate(), calc->secondDate(), countdown->picker(0),
                              countdown->picker(1), countdown->picker(2)}) {
        // Every date of a year: each weekday in every month, every day.
        const QLineEdit *editor = picker->findChild<QLineEdit *>();
        int widest = 0;
        for (QDate d(2027, 1, 1); d.year() == 2027; d = d.addDays(1)) {
            const QString shown = picker->locale().toString(d, picker->displayFormat());
            widest = std::max(widest, editor->fontMetrics().horizontalAdvance(shown));
        }
        // The editor keeps two pixels on either side of its text.
        EXPECT_GE(editor->width(), widest + 4) << qPrintable(picker->objectName());
    }

    // Digits typed over the second date's year give the days up to it.
    QApplication::setActiveWindow(calc);
    QDateEdit *second = calc->secondDate();
    second->setFocus();
    auto *editor = second->findChild<QLineEdit *>();
    editor->setCursorPosition(int(editor->text().indexOf(QStringLiteral("2026"))));
    QTest::keyClicks(second, QStringLiteral("2027"));
    EXPECT_EQ(second->date(), QDate(2027, 12, 15));
    EXPECT_EQ(calc->days()->text(), QStringLiteral("365"));
}

TEST_F(CalcToolsTest, UnitsBothWaysAndTheChoiceOutlivesTheWindow)
{
    test::writeAll(
        dir.filePath(QStringLiteral("Edenici.ini")),
        toCp1251(QStringLiteral("[Длина]\r\nкм=0,001*1000\r\nм=1*1\r\n[Масса]\r\nкг=1*1\r\n")));
    start();
    auto *w = open<UnitConverterWindow>("units");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Перевод едениц измерения + валютный калькулятор"));
    EXPECT_EQ(w->area()->count(), 2);
    EXPECT_EQ(w->area()->currentIndex(), -1); // "Выбери"
    // Before any unit is chosen there are no factors to multiply with.
    type(w->fromValue(), QStringLiteral("2"));
    EXPECT_EQ(w->status()->text(), QStringLiteral("'' is not a valid floating point value"));

    w->area()->setCurrentIndex(0);
    EXPECT_EQ(w->fromUnit()->count(), 2);
    w->fromUnit()->setCurrentIndex(0); // км
    w->toUnit()->setCurrentIndex(1);   // м
    type(w->fromValue(), QStringLiteral("2"));
    EXPECT_EQ(w->toValue()->text(), QStringLiteral("2000"));
    EXPECT_TRUE(w->status()->text().isEmpty());
    type(w->toValue(), QStringLiteral("500"));
    EXPECT_EQ(w->fromValue()->text(), QStringLiteral("0,5"));
    type(w->fromValue(), QStringLiteral("2а"));
    EXPECT_EQ(w->status()->text(), QStringLiteral("'2а' is not a valid floating point value"));
    EXPECT_EQ(w->toValue()->text(), QStringLiteral("500"));

    // Closed and opened again: the last chosen factors still count.
    w->close();
    test::fire(tools.releaseTimer());
    w = open<UnitConverterWindow>("units");
    ASSERT_TRUE(w);
    type(w->fromValue(), QStringLiteral("3"));
    EXPECT_EQ(w->toValue()->text(), QStringLiteral("3000"));
}

TEST_F(CalcToolsTest, ConverterNumberFieldsHoldTheLongestNumber)
{
    start();
    auto *w = open<UnitConverterWindow>("units");
    ASSERT_TRUE(w);
    w->show();
    // The longest forms the general number format writes: fifteen digits with
    // a sign and a three-digit exponent, or behind "-0,0000"; in every digit.
    QStringList longest;
    for (char16_t c = u'1'; c <= u'9'; ++c) {
        const QString digits(14, QChar(c));
        longest << QStringLiteral("-") + QChar(c) + QStringLiteral(",") + digits +
                       QStringLiteral("E-") + QString(3, QChar(c))
                << QStringLiteral("-0,0000") + QChar(c) + digits;
    }
    QList<QLineEdit *> fields{w->fromValue(), w->toValue()};
    for (int row = 0; row <= kCurrencyRows; ++row)
        fields << w->amount(row) << w->rate(row);
    auto *tabs = w->findChild<QTabWidget *>(QStringLiteral("tabs"));
    ASSERT_TRUE(tabs);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QLineEdit *field : fields) {
            if (!field->isVisible())
                continue;
            for (const QString &text : longest) {
                EXPECT_GE(textRoom(field), field->fontMetrics().horizontalAdvance(text))
                    << qPrintable(field->objectName()) << " " << qPrintable(text);
            }
        }
    }
}

TEST_F(CalcToolsTest, CurrencyRowsFollowTheBaseAndTheRates)
{
    start(QStringLiteral("[ВК]\r\nВалюта1=USD\r\nВалюта1_курс=0,037\r\n"));
    auto *w = open<UnitConverterWindow>("units");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name(0)->text(), QStringLiteral("ГРН."));
    EXPECT_EQ(w->rate(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(w->name(2)->text(), QStringLiteral("-"));
    EXPECT_EQ(w->rate(2)->text(), QStringLiteral("0"));

    w->amount(0)->setText(QStringLiteral("1000"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("37"));
    // Unchecked: the base stays, the row follows its new rate.
    type(w->rate(1), QStringLiteral("0,04"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("40"));
    EXPECT_EQ(w->amount(0)->text(), QStringLiteral("1000"));
    // Checked: the row keeps its amount, the base moves.
    type(w->rate(1), QStringLiteral("0,037"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("37"));
    w->keepRowAmount()->setChecked(true);
    type(w->rate(1), QStringLiteral("0,04"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("37"));
    EXPECT_EQ(w->amount(0)->text(), QStringLiteral("925"));
    // A row's amount sets the base, which sets every row.
    type(w->rate(1), QStringLiteral("0,037"));
    type(w->amount(1), QStringLiteral("74"));
    EXPECT_EQ(w->amount(0)->text(), QStringLiteral("2000"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("74"));
    // A base rate of 0 would divide by zero: said, nothing changes.
    type(w->rate(0), QStringLiteral("0"));
    EXPECT_EQ(w->status()->text(), QStringLiteral("Floating point division by zero"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("74"));
    type(w->rate(0), QStringLiteral("1"));

    // Closing keeps names and rates; a rate that is no number keeps the window open.
    w->name(2)->setText(QStringLiteral("EUR"));
    w->rate(2)->setText(QStringLiteral("много"));
    w->close();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("'много' is not a valid floating point value"));
    IniFile partial(settingsFile());
    EXPECT_EQ(partial.readString(u"ВК", u"Валюта2", {}), QStringLiteral("EUR"));
    EXPECT_EQ(partial.readString(u"ВК", u"Валюта1_курс", {}),
              QStringLiteral("0,037")); // before the bad one
    w->rate(2)->setText(QStringLiteral("0,035"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(IniFile(settingsFile()).readString(u"ВК", u"Валюта2_курс", {}),
              QStringLiteral("0,035"));
}

TEST_F(CalcToolsTest, CurrencyRateStoredWithAPointIsShownAndKept)
{
    start(QStringLiteral("[ВК]\r\nВалюта1=USD\r\nВалюта1_курс=0.037\r\nВалюта2_курс=0,5\r\n"));
    auto *w = open<UnitConverterWindow>("units");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->rate(1)->text(), QStringLiteral("0,037"));
    EXPECT_EQ(w->rate(2)->text(), QStringLiteral("0,5"));
    w->amount(0)->setText(QStringLiteral("1000"));
    EXPECT_EQ(w->amount(1)->text(), QStringLiteral("37"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    const IniFile ini(settingsFile());
    EXPECT_EQ(ini.readString(u"ВК", u"Валюта1_курс", {}), QStringLiteral("0,037"));
    EXPECT_EQ(ini.readString(u"ВК", u"Валюта2_курс", {}), QStringLiteral("0,5"));
}

TEST_F(CalcToolsTest, PasswordsOneAtATimeAndAsAList)
{
    start();
    auto *w = open<PasswordWindow>("passwords");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->password()->text(), QStringLiteral(" "));
    EXPECT_TRUE(w->letters()->isChecked());
    w->length()->setValue(12);
    EXPECT_EQ(w->lengthLabel()->text(), QStringLiteral("12"));
    findButton(w, QStringLiteral("Генерировать"))->click();
    const QString first = w->password()->text();
    EXPECT_EQ(first.size(), 12);
    findButton(w, QStringLiteral("Генерировать"))->click();
    EXPECT_NE(w->password()->text(), first); // not seeded with the time
    findButton(w, QStringLiteral("Копировать"))->click();
    EXPECT_EQ(QApplication::clipboard()->text(), w->password()->text());

    w->name()->setText(QStringLiteral("Почта"));
    findButton(w, QStringLiteral("Добавить"))->click();
    EXPECT_EQ(w->list()->toPlainText().split(u'\n'),
              (QStringList{QStringLiteral("------------------------"),
                           QStringLiteral("Имя пароля: Почта"),
                           QStringLiteral("Пароль: ") + w->password()->text(),
                           QStringLiteral("------------------------")}));

    w->count()->setText(QStringLiteral("3"));
    findButton(w, QStringLiteral("Генерировать ->"))->click();
    const QStringList lines = w->list()->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[1], QStringLiteral("Имя пароля: Почта 1"));
    EXPECT_EQ(lines[9], QStringLiteral("Имя пароля: Почта 3"));
    EXPECT_EQ(lines[10].size(), QStringLiteral("Пароль: ").size() + 12);

    w->count()->setText(QStringLiteral("три"));
    findButton(w, QStringLiteral("Генерировать ->"))->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("'три' is not a valid integer value"));
    EXPECT_EQ(w->list()->toPlainText().split(u'\n').size(), 12); // the list stays

    // No class: no password, a reason, and no endless loop.
    w->letters()->setChecked(false);
    findButton(w, QStringLiteral("Генерировать"))->click();
    EXPECT_TRUE(w->password()->text().isEmpty());
    EXPECT_FALSE(w->status()->text().isEmpty());
    findButton(w, QStringLiteral("Help"))->click();
    EXPECT_EQ(helpTopics, QList<int>{13});
}

TEST_F(CalcToolsTest, PasswordNamesAreListedAsTyped)
{
    start();
    auto *w = open<PasswordWindow>("passwords");
    ASSERT_TRUE(w);
    w->count()->setText(QStringLiteral("2"));
    // Names that look like placeholders stay what the user typed.
    for (const char *name : {"Почта %1 %2", "%2%1", "100%", "%L1", "%"}) {
        const QString typed = QString::fromUtf8(name);
        w->name()->setText(typed);
        findButton(w, QStringLiteral("Генерировать ->"))->click();
        const QStringList lines = w->list()->toPlainText().split(u'\n');
        ASSERT_EQ(lines.size(), 8) << name;
        const QString line = QStringLiteral("Имя пароля: ") + typed;
        EXPECT_EQ(lines[1], QString(line + QStringLiteral(" 1"))) << name;
        EXPECT_EQ(lines[5], QString(line + QStringLiteral(" 2"))) << name;
        w->list()->clear();
        findButton(w, QStringLiteral("Добавить"))->click();
        EXPECT_EQ(w->list()->toPlainText().split(u'\n').value(1), line) << name;
    }
}

TEST_F(CalcToolsTest, TimerCountsUpAndDownToItsEnd)
{
    start();
    auto *w = open<StopwatchWindow>("timer");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->state()->text(), QStringLiteral("Стоп"));
    findButton(w, QStringLiteral("Старт"))->click();
    EXPECT_TRUE(w->isRunning());
    EXPECT_EQ(w->state()->text(), QStringLiteral("Работа!"));
    w->minutes()->setText(QStringLiteral("59"));
    w->seconds()->setText(QStringLiteral("59"));
    w->tick();
    EXPECT_EQ(w->hours()->text(), QStringLiteral("1"));
    EXPECT_EQ(w->minutes()->text(), QStringLiteral("0"));
    EXPECT_EQ(w->seconds()->text(), QStringLiteral("0"));
    findButton(w, QStringLiteral("Обнулить"))->click();
    EXPECT_TRUE(w->isRunning()); // a running timer keeps running
    EXPECT_EQ(w->hours()->text(), QStringLiteral("0"));

    // A field that is no number: one box, the timer goes on.
    w->seconds()->setText(QStringLiteral("x"));
    w->tick();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_TRUE(w->isRunning());

    w->down()->setChecked(true);
    w->seconds()->setText(QStringLiteral("1"));
    w->tick();
    EXPECT_EQ(w->seconds()->text(), QStringLiteral("0"));
    w->tick(); // at zero: the end
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(w->state()->text(), QStringLiteral("Стоп!"));
    EXPECT_EQ(sound.played.last(), QStringList{QStringLiteral("DING.WAV")});
    EXPECT_EQ(prompts.messages.last().title, QStringLiteral("Таймер"));
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Обратный отсчет окончен!"));
    EXPECT_TRUE(prompts.messages.last().topmost);

    // The real one-second ticks, without drift: three come in about three seconds.
    w->reset();
    w->findChild<QRadioButton *>(QStringLiteral("up"))->setChecked(true);
    findButton(w, QStringLiteral("Старт"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->seconds()->text() == QStringLiteral("2"); }, 4000));
    w->close();
    EXPECT_FALSE(w->isRunning());
}

TEST_F(CalcToolsTest, TheTimersEndGoesToTheDesktopWhenAsked)
{
    // With desktop notifications on, the end is a notice; with no service
    // to take it, the box after all.
    start(QStringLiteral("[Дополнительно]\r\nУведомления=1\r\n"));
    auto *w = open<StopwatchWindow>("timer");
    ASSERT_TRUE(w);
    for (const bool answers : {true, false}) {
        notifications.answers = answers;
        notifications.sent.clear();
        prompts.messages.clear();
        w->down()->setChecked(true);
        w->seconds()->setText(QStringLiteral("1"));
        findButton(w, QStringLiteral("Старт"))->click();
        w->tick();
        w->tick(); // at zero: the end
        QCoreApplication::processEvents();
        ASSERT_EQ(notifications.sent.size(), 1) << answers;
        EXPECT_EQ(notifications.sent[0],
                  (test::FakeNotifications::Sent{QStringLiteral("Таймер"),
                                                 QStringLiteral("Обратный отсчет окончен!")}));
        EXPECT_EQ(prompts.messages.size(), answers ? 0 : 1);
    }
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Обратный отсчет окончен!"));
}

TEST_F(CalcToolsTest, TimerDoesNotCatchUpTheTicksAnErrorBoxHeldUp)
{
    qint64 ms = 0;
    int boxes = 0;
    // Each box stays open three and a half seconds of the timer's clock.
    StopwatchWindow w([] {},
                      [&](const QString &) {
                          ++boxes;
                          ms += 3500;
                      },
                      [&] { return ms; });
    w.start();
    w.seconds()->setText(QStringLiteral("x"));
    ms = 1000;
    test::fire(w.tickTimer());
    ASSERT_EQ(boxes, 1);
    // The next try is a whole second after the box closed, not at once: there
    // is time to reach "Стоп".
    ASSERT_TRUE(w.tickTimer().isActive());
    EXPECT_EQ(w.tickTimer().interval(), 1000);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes, 1);

    // Mended, it counts on a second a tick from there.
    w.seconds()->setText(QStringLiteral("5"));
    ms += 1000;
    test::fire(w.tickTimer());
    EXPECT_EQ(w.seconds()->text(), QStringLiteral("6"));
    EXPECT_EQ(w.tickTimer().interval(), 1000);
    EXPECT_EQ(boxes, 1);

    findButton(&w, QStringLiteral("Стоп"))->click();
    EXPECT_FALSE(w.isRunning());
    EXPECT_FALSE(w.tickTimer().isActive());
}

TEST_F(CalcToolsTest, CoinTossesShowOneSide)
{
    start();
    QSet<QString> sides;
    for (int i = 0; i < 60; ++i)
        menu.trigger(QStringLiteral("coin"));
    for (const auto &m : prompts.messages)
        sides.insert(m.text);
    // Sixty tosses in the same second: both sides, and nothing else.
    EXPECT_EQ(sides, (QSet<QString>{QStringLiteral("ОРЁЛ"), QStringLiteral("РЕШКА")}));
}
