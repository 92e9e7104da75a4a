// The settings dialog "Настроики" in the running clock: what it shows, what an
// apply changes and how the clock follows, and where an apply stops.
#include "clock/core/logic/Alarms.h"
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockSettings.h"
#include "clock/core/logic/Placement.h"
#include "clock/core/logic/Power.h"
#include "clock/core/logic/SettingsForm.h"
#include "clock/core/logic/SettingsTable.h"
#include "clock/core/ui/CoreWindows.h"
#include "clock/core/ui/SettingsDialog.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/NumberText.h"
#include "common/ui/HelpWindow.h"
#include "tests/support/ClockFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace vremix;
using namespace vremix::clock;

namespace {

// The text a scrolling-line slot holds when nothing was put in it. The tests compare against it to
// show that a slot stayed untouched, whether it was skipped by the user or never reached by a
// refused apply.
const QString kNoText = QStringLiteral("Нет текста");

using test::ClockUnderTest;
using test::fire;

// Builds one alarm section in the settings file's form, with CRLF line ends and the enabled flag
// set. For example, (0, "6:30:00", "Подъём") gives
// "[0]\r\nВключен=1\r\nВремя=6:30:00\r\nСообщение=Подъём\r\n". Tests append these after a general
// section whose alarm count says how many to read.
QString alarmSection(int index, const QString &time, const QString &message)
{
    // The two-argument arg() fills %2 and %3 in one pass. A '%3' inside the time text is therefore
    // left alone instead of being replaced by the message.
    return QStringLiteral("[%1]\r\nВключен=1\r\nВремя=%2\r\nСообщение=%3\r\n")
        .arg(index)
        .arg(time, message);
}

// A clock at 07:00 on Tuesday 15.12.2026 with the settings dialog a menu
// click away.
class SettingsDialogTest : public test::ClockFixture
{
protected:
    // Fixes the moment every test in this fixture runs at before start() is called, so dates and
    // countdowns see the same 07:00 on 15.12.2026 each run.
    SettingsDialogTest() { now = QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0)); }

    // Opens the dialog the way a user does, through the "settings" action, then looks it up in the
    // tool host by its window name and remembers it for control(). It throws rather than using
    // ASSERT_*, because gtest's fatal assertions can only be used in functions returning void.
    SettingsDialog *open(ClockUnderTest &w)
    {
        w.action(QStringLiteral("settings"))->trigger();
        auto *dialog = qobject_cast<SettingsDialog *>(w.tools().find(SettingsDialog::windowName()));
        if (!dialog)
            throw std::runtime_error("the settings dialog did not open");
        m_dialog = dialog;
        return dialog;
    }

    // Closes the dialog (if open), lets the release timer free it and opens
    // a fresh one.
    SettingsDialog *reopen(ClockUnderTest &w)
    {
        // m_dialog is a QPointer, so it is null once the dialog has been deleted, and a dialog
        // already freed is not touched.
        if (m_dialog)
            m_dialog->close();
        // A closed dialog waits for the release timer before it is freed. Firing the timer frees
        // it, so open() builds a fresh dialog that fills its controls anew instead of finding the
        // old one.
        fire(w.timer(TimerId::ReleaseWindows));
        return open(w);
    }

    // Finds a child of the current dialog by object name. findChild<T *> returns null for a child
    // of the wrong type as well as for a missing one, so both cases throw and stop the test with
    // the name.
    template <class T = QWidget> T *control(const char *objectName) const
    {
        T *c = m_dialog ? m_dialog->findChild<T *>(QString::fromLatin1(objectName)) : nullptr;
        if (!c)
            throw std::runtime_error(std::string("no control ") + objectName);
        return c;
    }
    QString text(const char *field) const { return control<QLineEdit>(field)->text(); }
    void type(const char *field, const QString &value)
    {
        // setText replaces the whole text at once, as if the user had retyped the field.
        control<QLineEdit>(field)->setText(value);
    }
    // Takes QAbstractButton so it serves both check boxes and radio buttons. Checking a radio
    // button in an exclusive group unchecks the others in that group.
    void check(const char *box, bool on) { control<QAbstractButton>(box)->setChecked(on); }
    // QPushButton::click() emits clicked synchronously, so the apply, save or close has finished
    // by the time this returns.
    void click(const char *button) { control<QPushButton>(button)->click(); }
    void setTime(const char *picker, QTime t) { control<QTimeEdit>(picker)->setTime(t); }

    // Reads the settings file on disk, not the clock's memory. The "(none)" default marks a key
    // that was never written, so a test can tell "not saved" from a saved empty value.
    QString iniValue(QStringView section, QStringView key) const
    {
        return IniFile(settingsFile()).readString(section, key, QStringLiteral("(none)"));
    }
    QString pingListFile() const { return dir.filePath(QStringLiteral("ivan pinglist.txt")); }

    // Guarded pointer to the last dialog opened; it turns null when Qt deletes the dialog, which
    // the closing tests check.
    QPointer<SettingsDialog> m_dialog;
};

} // namespace

// --- the window -----------------------------------------------------------------

TEST_F(SettingsDialogTest, MenuItemOpensOneDialogWithItsCaptions)
{
    auto w = start();
    EXPECT_TRUE(w->action(QStringLiteral("settings"))->isEnabled());
    SettingsDialog *dialog = open(*w);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Настроики"));
    w->action(QStringLiteral("settings"))->trigger();
    // A second trigger while the dialog is open returns the same window, so only one instance
    // exists at a time.
    EXPECT_EQ(w->tools().find(SettingsDialog::windowName()), dialog);

    auto *tabs = control<QTabWidget>("tabs");
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i)
        tabTexts << tabs->tabText(i);
    // The captions must appear in exactly this order; a later test relies on the last of them
    // being at tab index 5.
    EXPECT_EQ(tabTexts,
              (QStringList{QStringLiteral("Общие"), QStringLiteral("Автовыключение"),
                           QStringLiteral("Пингование"), QStringLiteral("Бегущая строка"),
                           QStringLiteral("Будильники"), QStringLiteral("Дополнительно")}));

    QStringList toolbar;
    // findChildren lists the toolbar's buttons in child order, which is what this caption order is
    // compared against.
    for (const QPushButton *b : control<QToolBar>("toolbar")->findChildren<QPushButton *>())
        toolbar << b->text();
    EXPECT_EQ(toolbar, (QStringList{QStringLiteral("ОК!"), QStringLiteral("Применить"),
                                    QStringLiteral("Выход"), QStringLiteral("Help")}));
    // Being the default button is what lets Enter in a field press "ОК!", as the Enter test shows.
    EXPECT_TRUE(control<QPushButton>("ok")->isDefault());
    EXPECT_TRUE(control<QPushButton>("ok")->font().bold());
    EXPECT_TRUE(control<QPushButton>("exit")->font().bold());

    // Maps each group box's object name to its expected title. The trailing space in the reminder
    // title is part of the expected text.
    const struct
    {
        const char *group;
        QString title;
    } groups[] = {
        {"placeGroup", QStringLiteral("Положение")},
        {"formatGroup", QStringLiteral("Строка формата часов и подсказки")},
        {"sayTimeGroup", QStringLiteral("Сказать время")},
        {"reminderGroup", QStringLiteral("Напоминалка (таймер) ")},
        {"powerGroup", QStringLiteral("Авто выключение, перезагрузка")},
        {"scheduleGroup", QStringLiteral("В заданное время")},
        {"countdownGroup", QStringLiteral("Через определенное время")},
        {"pingGroup", QStringLiteral("Общие")},
        {"pingListGroup", QStringLiteral("Пингуемые адреса")},
        {"alarmDateGroup", QStringLiteral("Дата")},
        {"alarmRunGroup", QStringLiteral("Запуск программы")},
    };
    // Streaming the group's name into the failure message tells which box has the wrong title.
    for (const auto &g : groups)
        EXPECT_EQ(control<QGroupBox>(g.group)->title(), g.title) << g.group;

    // Every input control can be found by a screen reader.
    const QList<QWidget *> inputs = dialog->findChildren<QWidget *>();
    int checked = 0;
    for (QWidget *c : inputs) {
        // Time and date pickers hold an inner QLineEdit. That editor is skipped because the picker
        // itself carries the accessible name.
        if (qobject_cast<QLineEdit *>(c) && qobject_cast<QAbstractSpinBox *>(c->parentWidget()))
            continue; // the editor inside a picker
        if (qobject_cast<QLineEdit *>(c) || qobject_cast<QAbstractButton *>(c) ||
            qobject_cast<QAbstractSpinBox *>(c) || qobject_cast<QPlainTextEdit *>(c) ||
            qobject_cast<QListWidget *>(c)) {
            // Widgets without a name, or with a "qt_" prefix, are made by Qt itself and are not
            // part of the dialog's own controls.
            if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
                continue; // parts Qt adds itself (toolbar extension, tab scroll arrows)
            EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
            ++checked;
        }
    }
    // The lower bound keeps the loop from passing with nothing checked, for example if renamed
    // controls were all skipped by the filters above.
    EXPECT_GT(checked, 60);
}

TEST_F(SettingsDialogTest, ShowFillsTheControlsFromMemory)
{
    // Only some keys are set. The format, tick period and reminder text shown come from defaults,
    // while the reminder, ping, delay and shutdown fields come from this text.
    auto w = start(QStringLiteral(
        "[Настройки]\r\nАвтопозиция=0\r\nСлева=100\r\nСверху=50\r\nТаймер=2500\r\nПинг_интервал="
        "90000\r\n"
        "Задержка_ИО=700\r\n[Выключение]\r\nДействие_время=2\r\nДействие_таймер=7\r\nПериод=42\r\n"
        "Дни_недели=67\r\nВремя=23:15:00\r\nДата=02.01.2027\r\n"));
    open(*w);
    EXPECT_EQ(text("left"), QStringLiteral("100"));
    EXPECT_EQ(text("top"), QStringLiteral("50"));
    EXPECT_EQ(text("format"), QStringLiteral("ddd/dd/mmm hh:mm:ss"));
    EXPECT_EQ(text("tickPeriod"), QStringLiteral("1000"));
    // The file stores the reminder in milliseconds and the field shows whole seconds: 2500 / 1000
    // gives 2, and the half second is dropped.
    EXPECT_EQ(text("reminderSeconds"), QStringLiteral("2")); // 2500 ms
    EXPECT_EQ(text("reminderText"), QStringLiteral("Привет"));
    // 90000 ms is shown as 90 seconds, the same millisecond-to-second conversion as the reminder.
    EXPECT_EQ(text("pingSeconds"), QStringLiteral("90"));
    EXPECT_EQ(text("infoDelay"), QStringLiteral("700"));
    EXPECT_EQ(text("countdownSeconds"), QStringLiteral("42"));
    // The weekdays stay a text of digits, shown exactly as stored.
    EXPECT_EQ(text("scheduleWeekdays"), QStringLiteral("67"));
    EXPECT_EQ(control<QTimeEdit>("scheduleTime")->time(), QTime(23, 15));
    EXPECT_EQ(control<QDateEdit>("scheduleDate")->date(), QDate(2027, 1, 2));
    EXPECT_TRUE(control<QCheckBox>("hourlySpeech")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("journal")->isChecked());
    // Code 2 checks its button; 7 is no code and leaves the first one checked.
    EXPECT_TRUE(control<QRadioButton>("scheduleAction2")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("countdownAction1")->isChecked());
    // A slot never written shows midnight.
    EXPECT_EQ(control<QTimeEdit>("sayTime1")->time(), QTime(0, 0));

    // The countdown state label shows "Стоп!" while no countdown runs. It is bold and 16 px tall.
    auto *state = control<QLabel>("countdownState");
    EXPECT_EQ(state->text(), QStringLiteral("Стоп!"));
    EXPECT_TRUE(state->font().bold());
    EXPECT_EQ(state->font().pixelSize(), 16);

    auto *pingList = control<QPlainTextEdit>("pingList");
    EXPECT_EQ(pingList->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pingList->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pingList->palette().color(QPalette::Base), QColor(Qt::black));
    // Light text on the black base: a lightness over 200 keeps the check true for any near-white
    // colour.
    EXPECT_GT(pingList->palette().color(QPalette::Text).lightness(), 200);

    // The alarm editor starts empty with its defaults.
    EXPECT_EQ(control<QListWidget>("alarmList")->count(), 0);
    // With no alarm records the editor shows its default weekday text "0" and message "None".
    EXPECT_EQ(text("alarmWeekdays"), QStringLiteral("0"));
    EXPECT_EQ(text("alarmMessage"), QStringLiteral("None"));
}

// --- apply --------------------------------------------------------------------

namespace {

// Counts the moves a widget makes.
class MoveCounter : public QObject
{
public:
    // Records the widget's position at each Move event. Returning false lets the event go on to
    // the widget unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            moves << static_cast<QWidget *>(watched)->pos();
        return false;
    }
    QList<QPoint> moves;
};

} // namespace

TEST_F(SettingsDialogTest, PositionMovesOnceAndShowsWhereAHiddenClockBelongs)
{
    // The file places the clock at 100,50 with auto-position off, the place the later checks start
    // from.
    auto w = start(QStringLiteral("[Настройки]\r\nАвтопозиция=0\r\nСлева=100\r\nСверху=50\r\n"));
    MoveCounter counter;
    w->window().installEventFilter(&counter);
    open(*w);
    type("left", QStringLiteral("300"));
    type("top", QStringLiteral("400"));
    click("apply");
    // Exactly one Move to (300,400) shows that left and top are set together. Setting them one
    // after the other would give two moves, first (300,50) and then (300,400).
    EXPECT_EQ(counter.moves, QList<QPoint>{QPoint(300, 400)}); // one move, to both at once
    // A refused top moves nothing and keeps the old place.
    counter.moves.clear();
    type("left", QStringLiteral("10"));
    // A top that is not a number refuses the whole position. The valid left of 10 is not applied
    // either, and place.left stays 300.
    type("top", QStringLiteral("вверх"));
    click("apply");
    EXPECT_TRUE(counter.moves.isEmpty());
    EXPECT_EQ(w->settings().place.left, 300);

    // Hidden at the screen's edge, the clock still belongs where it was.
    m_dialog->close();
    w->action(QStringLiteral("hide"))->trigger();
    // Hiding slides the clock toward the screen edge. This waits up to 10 seconds for the slide to
    // end before checking where it stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->program.placement().isSliding(); }, 10000));
    EXPECT_NE(w->pos(), QPoint(300, 400));
    reopen(*w);
    // The dialog shows the place the clock belongs at, not its current hidden position.
    EXPECT_EQ(text("left"), QStringLiteral("300"));
    EXPECT_EQ(text("top"), QStringLiteral("400"));
    // Put somewhere by the dialog, it is hidden no more.
    type("left", QStringLiteral("500"));
    type("top", QStringLiteral("60"));
    click("apply");
    EXPECT_EQ(w->pos(), QPoint(500, 60));
    // Placing the clock from the dialog clears the hidden-away state, and the hide item's caption
    // goes back to "Скрыть".
    EXPECT_FALSE(w->program.placement().isHiddenAway());
    EXPECT_EQ(w->action(QStringLiteral("hide"))->text(), QStringLiteral("Скрыть"));
}

TEST_F(SettingsDialogTest, ApplyTakesEveryField)
{
    auto w = start();
    open(*w);
    type("left", QStringLiteral("200"));
    type("top", QStringLiteral("40"));
    type("format", QStringLiteral("hh:nn"));
    type("tooltipFormat", QStringLiteral("dd.mm.yyyy"));
    check("tooltip", true);
    type("tickPeriod", QStringLiteral("500"));
    check("sayTimesOn", true);
    setTime("sayTime3", QTime(12, 30));
    check("reminderOn", true);
    type("reminderSeconds", QStringLiteral("5"));
    type("reminderText", QStringLiteral("Разомнись"));
    check("fullScreen", true);
    check("journal", true);
    check("hourlySpeech", false);
    check("halfHourChime", false);
    check("signalBefore", true);
    check("farewell", true);
    check("greet", true);
    type("infoDelay", QStringLiteral("1500"));
    check("scheduleOn", true);
    setTime("scheduleTime", QTime(23, 0));
    control<QDateEdit>("scheduleDate")->setDate(QDate(2027, 1, 2));
    check("scheduleDateOn", true);
    type("scheduleWeekdays", QStringLiteral("12345"));
    check("scheduleWeekdaysOn", true);
    check("scheduleAction2", true);
    check("countdownAction3", true);
    check("pingOn", true);
    type("pingSeconds", QStringLiteral("60"));
    check("pingAnnounce", true);
    check("pingAnnounceMail", true);
    type("pingMail", QStringLiteral("admin@example.org"));
    control<QPlainTextEdit>("pingList")->setPlainText(QStringLiteral("Шлюз\n10.0.0.1\n"));
    type("scroll1", QStringLiteral("Первая"));
    type("scroll5", QStringLiteral("Пятая строка"));
    check("alarmsOn", true);

    click("apply");

    // No prompt means no field was refused, so every step of the apply ran.
    EXPECT_TRUE(prompts.messages.isEmpty());
    // Unlike "ОК!", an apply leaves the dialog open.
    EXPECT_TRUE(m_dialog->isVisible());
    const ClockSettings &s = w->settings();
    EXPECT_EQ(s.place.left, 200);
    EXPECT_EQ(s.place.top, 40);
    EXPECT_EQ(w->pos(), QPoint(200, 40));
    EXPECT_EQ(s.face.format, QStringLiteral("hh:nn"));
    EXPECT_EQ(s.face.tooltipFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_TRUE(s.face.tooltip);
    EXPECT_EQ(s.face.tickPeriodMs, 500);
    // The tick timer takes the new period at once and keeps running.
    EXPECT_EQ(w->timer(TimerId::Tick).interval(), 500);
    EXPECT_TRUE(w->timer(TimerId::Tick).isActive());
    EXPECT_TRUE(s.speech.sayTimesOn);
    // Picker sayTime3 fills slot index 2: picker k edits slot k-1.
    EXPECT_EQ(s.speech.sayTimes[2], timeOfDay(QTime(12, 30)));
    // A slot left at 00:00 holds 0.0, which marks it unused.
    EXPECT_EQ(s.speech.sayTimes[0], 0.0); // 00:00: unused
    EXPECT_TRUE(s.reminder.on);
    // The reminder field's 5 seconds is kept as 5000 ms, and the reminder timer runs with that
    // interval.
    EXPECT_EQ(s.reminder.periodMs, 5000);
    EXPECT_TRUE(w->timer(TimerId::IntervalReminder).isActive());
    EXPECT_EQ(w->timer(TimerId::IntervalReminder).interval(), 5000);
    EXPECT_EQ(s.reminder.text, QStringLiteral("Разомнись"));
    EXPECT_TRUE(s.reminder.fullScreen);
    EXPECT_TRUE(s.journal);
    EXPECT_FALSE(s.speech.hourly);
    EXPECT_FALSE(s.speech.halfHourChime);
    EXPECT_TRUE(s.speech.signalBefore);
    EXPECT_TRUE(s.speech.farewell);
    EXPECT_TRUE(s.speech.greet);
    EXPECT_EQ(s.info.delayMs, 1500);
    EXPECT_EQ(w->timer(TimerId::InfoWindowDelay).interval(), 1500);
    EXPECT_TRUE(s.power.enabled);
    EXPECT_EQ(s.power.time, timeOfDay(QTime(23, 0)));
    EXPECT_EQ(s.power.date, toTDateTime(QDate(2027, 1, 2)));
    EXPECT_TRUE(s.power.matchDate);
    EXPECT_EQ(s.power.weekdays, QStringLiteral("12345"));
    EXPECT_TRUE(s.power.matchWeekdays);
    EXPECT_EQ(s.power.scheduledAction, 2);
    EXPECT_EQ(s.power.countdownAction, 3);
    EXPECT_TRUE(s.ping.on);
    // The ping field's 60 seconds is kept as 60000 ms.
    EXPECT_EQ(s.ping.intervalMs, 60000);
    EXPECT_TRUE(s.ping.announce);
    EXPECT_TRUE(s.ping.announceMail);
    EXPECT_EQ(s.ping.mail, QStringLiteral("admin@example.org"));
    // The ping list is written to its file during the apply. Each "\n" line becomes a CRLF line,
    // and the text is encoded in cp1251.
    EXPECT_EQ(test::readAll(pingListFile()), toCp1251(QStringLiteral("Шлюз\r\n10.0.0.1\r\n")));
    EXPECT_EQ(s.desktop.scrollTexts[0], QStringLiteral("Первая"));
    // Slot 2 was not typed into, so it holds the no-text value.
    EXPECT_EQ(s.desktop.scrollTexts[1], kNoText);
    EXPECT_EQ(s.desktop.scrollTexts[4], QStringLiteral("Пятая строка"));
    EXPECT_TRUE(s.alarms.on);

    // "Применить" writes only the scrolling-line texts; the save is "ОК!"'s.
    EXPECT_EQ(iniValue(keys::scrollLine, u"5"), QStringLiteral("Пятая строка"));
    EXPECT_EQ(iniValue(keys::general, u"Слева"), QStringLiteral("(none)"));
}

// One refused field: its object name, the UTF-8 text typed into it, the expected prompt text and
// icon, and whether the format step ran before the refusal.
struct RefusedField
{
    const char *field;
    const char *text;
    QString message;
    MessageIcon icon;
    bool formatApplied; // the formats come in the step after the position
};

class RefusedFieldTest : public SettingsDialogTest,
                         public ::testing::WithParamInterface<RefusedField>
{
};

TEST_P(RefusedFieldTest, StopsTheApplyAtThatField)
{
    const RefusedField &c = GetParam();
    auto w = start();
    // A copy of the settings taken before the apply, so the format can be compared with its old
    // value.
    const ClockSettings before = w->settings();
    open(*w);
    // Two markers. A changed format shows that the step after the position ran; the scrolling line
    // shows whether the last step ran.
    type("format", QStringLiteral("hh:nn"));
    type("scroll1", QStringLiteral("Новая строка"));
    type(c.field, QString::fromUtf8(c.text));

    click("apply");

    // Exactly one prompt: the apply stops at the first refused field instead of reporting every
    // bad field.
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].title, applicationTitle());
    EXPECT_EQ(prompts.messages[0].text, c.message);
    EXPECT_EQ(prompts.messages[0].icon, c.icon);
    // Refusals in left or top stop the apply before the formats are taken. Refusals in later
    // fields stop it after the formats.
    EXPECT_EQ(w->settings().face.format,
              c.formatApplied ? QStringLiteral("hh:nn") : before.face.format);
    // The last step is never reached.
    EXPECT_EQ(w->settings().desktop.scrollTexts[0], kNoText);
    EXPECT_EQ(iniValue(keys::scrollLine, u"1"), QStringLiteral("(none)"));
    // The menu caption of slot 1 still shows the no-text value followed by "...".
    EXPECT_EQ(w->action(QStringLiteral("scroll1"))->text(), QStringLiteral("Нет текста..."));
    // The user is taken to the field.
    auto *field = control<QLineEdit>(c.field);
    // The tab that holds the refused field is made current, so the user sees the field.
    EXPECT_TRUE(control<QTabWidget>("tabs")->currentWidget()->isAncestorOf(field));
}

// A text that is not a whole number gets invalidIntegerMessage with an Error icon, while a number
// out of range gets its own Warning. The reminder limit is 2147483 seconds because 2147483 × 1000
// = 2147483000 still fits in an int, while 2147484 × 1000 does not. The ping period alone accepts
// 0.
INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedFieldTest,
    ::testing::Values(
        RefusedField{"left", "abc", invalidIntegerMessage(QStringLiteral("abc")),
                     MessageIcon::Error, false},
        RefusedField{"top", "12a", invalidIntegerMessage(QStringLiteral("12a")), MessageIcon::Error,
                     false},
        RefusedField{"tickPeriod", "1 000", invalidIntegerMessage(QStringLiteral("1 000")),
                     MessageIcon::Error, true},
        RefusedField{"tickPeriod", "0",
                     QStringLiteral("Частота обновления должна быть больше нуля."),
                     MessageIcon::Warning, true},
        RefusedField{"reminderSeconds", "5 с", invalidIntegerMessage(QStringLiteral("5 с")),
                     MessageIcon::Error, true},
        RefusedField{"reminderSeconds", "0",
                     QStringLiteral("Период напоминалки должен быть от 1 до 2147483 секунд."),
                     MessageIcon::Warning, true},
        RefusedField{"reminderSeconds", "2147484",
                     QStringLiteral("Период напоминалки должен быть от 1 до 2147483 секунд."),
                     MessageIcon::Warning, true},
        RefusedField{"pingSeconds", "-1",
                     QStringLiteral("Период проверки должен быть от 0 до 2147483 секунд "
                                    "(0 — только по команде «Пингануть сейчас»)."),
                     MessageIcon::Warning, true},
        RefusedField{"infoDelay", "", invalidIntegerMessage(QString()), MessageIcon::Error, true},
        RefusedField{"infoDelay", "0",
                     QStringLiteral("Задержка информационного окна должна быть больше нуля."),
                     MessageIcon::Warning, true}));

TEST_F(SettingsDialogTest, LettersInLeftLeaveEverySettingAsItWasAndOkNeitherSavesNorCloses)
{
    auto w = start(QStringLiteral("[Настройки]\r\nАвтопозиция=0\r\nСлева=100\r\nСверху=50\r\n"));
    const QByteArray fileBefore = test::readAll(settingsFile());
    const ClockSettings before = w->settings();
    open(*w);
    type("left", QStringLiteral("abc"));
    type("top", QStringLiteral("70"));
    type("format", QStringLiteral("hh:nn"));
    type("tickPeriod", QStringLiteral("250"));
    check("journal", true);
    type("scroll2", QStringLiteral("Другая"));

    click("apply");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("'abc' is not a valid integer value"));
    // Top, format, tick period and journal were valid, but the position is the first step, so a
    // refused left leaves every setting as it was.
    EXPECT_TRUE(w->settings() == before);
    EXPECT_EQ(w->pos(), QPoint(100, 50));
    EXPECT_EQ(w->timer(TimerId::Tick).interval(), 1000);

    // "ОК!" runs the same apply first. It shows a second prompt and stops before saving or
    // closing.
    click("ok");
    EXPECT_EQ(prompts.messages.size(), 2);
    EXPECT_TRUE(w->settings() == before);
    EXPECT_EQ(test::readAll(settingsFile()), fileBefore);
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(w->tools().find(SettingsDialog::windowName()), m_dialog.data());
}

TEST_F(SettingsDialogTest, TimersFollowAnApplyThatStoppedAfterChangingThem)
{
    auto w = start();
    open(*w);
    type("tickPeriod", QStringLiteral("250"));
    check("reminderOn", true);
    type("reminderSeconds", QStringLiteral("7"));
    type("pingSeconds", QStringLiteral("x"));
    click("apply");
    ASSERT_EQ(prompts.messages.size(), 1);
    // The tick and reminder steps come before the ping step. They keep their effect, and their
    // timers follow, even though the apply stopped at the ping field.
    EXPECT_EQ(w->timer(TimerId::Tick).interval(), 250);
    EXPECT_TRUE(w->timer(TimerId::IntervalReminder).isActive());
    EXPECT_EQ(w->timer(TimerId::IntervalReminder).interval(), 7000);
    // The ping step was refused, so the ping settings keep their start values: off, and 300000 ms.
    EXPECT_FALSE(w->settings().ping.on);
    EXPECT_EQ(w->settings().ping.intervalMs, 300000);
}

TEST_F(SettingsDialogTest, OkAppliesSavesAndCloses)
{
    auto w = start();
    open(*w);
    type("reminderSeconds", QStringLiteral("5"));
    type("left", QStringLiteral("300"));
    click("ok");

    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(w->settings().reminder.periodMs, 5000);
    // The reminder is saved in milliseconds, so 5 seconds is written as 5000.
    EXPECT_EQ(iniValue(keys::general, u"Таймер"), QStringLiteral("5000"));
    EXPECT_EQ(iniValue(keys::general, u"Слева"), QStringLiteral("300"));
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(w->tools().find(SettingsDialog::windowName()), nullptr);
    // The closed dialog is no longer findable but waits in the host's release queue until the
    // release timer fires.
    EXPECT_EQ(w->tools().pendingCount(), 1);

    reopen(*w);
    // A fresh dialog fills its fields from the saved values, so both come back as typed.
    EXPECT_EQ(text("reminderSeconds"), QStringLiteral("5"));
    EXPECT_EQ(text("left"), QStringLiteral("300"));
}

struct ScrollCaption
{
    QString text;
    QString caption;
};

class ScrollCaptionTest : public SettingsDialogTest,
                          public ::testing::WithParamInterface<ScrollCaption>
{
};

// The menu caption is the first ten characters followed by "...". "Девятнадцать знаков" is cut to
// "Девятнадца", while "Кот!" has only four characters and is kept whole.
TEST_P(ScrollCaptionTest, MenuCaptionIsTheFirstTenCharacters)
{
    auto w = start();
    open(*w);
    type("scroll3", GetParam().text);
    click("apply");
    EXPECT_EQ(w->action(QStringLiteral("scroll3"))->text(), GetParam().caption);
    EXPECT_EQ(w->settings().desktop.scrollTexts[2], GetParam().text);
    EXPECT_EQ(iniValue(keys::scrollLine, u"3"), GetParam().text);
    // The apply writes all five slots, so the untouched slot 1 is saved as the no-text value.
    EXPECT_EQ(iniValue(keys::scrollLine, u"1"), kNoText);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScrollCaptionTest,
                         ::testing::Values(ScrollCaption{QStringLiteral("Девятнадцать знаков"),
                                                         QStringLiteral("Девятнадца...")},
                                           ScrollCaption{QStringLiteral("Кот!"),
                                                         QStringLiteral("Кот!...")}));

TEST_F(SettingsDialogTest, ScrollTextsAreReadFromTheFileWhenShown)
{
    auto w = start(QStringLiteral("[Бегущая_строка]\r\n2=Кот\r\n"));
    // Something else wrote the file since the clock started.
    test::writeAll(settingsFile(), toCp1251(QStringLiteral("[Бегущая_строка]\r\n2=Пёс\r\n")));
    open(*w);
    // The dialog shows the file's text for each slot; a slot missing from the file shows the
    // no-text value.
    EXPECT_EQ(text("scroll2"), QStringLiteral("Пёс"));
    EXPECT_EQ(text("scroll3"), kNoText);
    // Opening the dialog does not change memory, which still holds what was read at start.
    EXPECT_EQ(w->settings().desktop.scrollTexts[1], QStringLiteral("Кот"));
}

// --- exit without applying ------------------------------------------------------

class ClosingTest : public SettingsDialogTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(ClosingTest, ChangesNothingButTheAlarms)
{
    auto w = start(QStringLiteral("[Настройки]\r\nАвтопозиция=0\r\nСлева=100\r\nСверху=50\r\n"));
    ClockSettings expected = w->settings();
    open(*w);
    type("left", QStringLiteral("400"));
    type("format", QStringLiteral("hh:nn"));
    type("tickPeriod", QStringLiteral("250"));
    check("reminderOn", true);
    check("scheduleAction3", true);
    type("scroll1", QStringLiteral("Другая"));
    control<QPlainTextEdit>("pingList")->setPlainText(QStringLiteral("a\nb\n"));
    check("alarmsOn", true);
    // Changes in the alarm editor reach memory at once, so the new empty record is expected to
    // survive the close. The other fields typed above are expected to be lost.
    click("alarmAdd"); // alarm edits take effect at once
    expected.alarms.records.append(newEmptyAlarm());

    // Parameter 0 is the "Выход" button, 1 is the window's close box and 2 is Escape in a field.
    // All three must behave alike.
    switch (GetParam()) {
    case 0:
        click("exit");
        break;
    case 1:
        m_dialog->close(); // the close box
        break;
    case 2:
        QTest::keyClick(control<QLineEdit>("format"), Qt::Key_Escape);
        break;
    }

    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(w->tools().pendingCount(), 1);
    EXPECT_TRUE(w->settings() == expected);
    EXPECT_EQ(w->pos(), QPoint(100, 50));
    EXPECT_EQ(w->timer(TimerId::Tick).interval(), 1000);
    EXPECT_FALSE(w->timer(TimerId::IntervalReminder).isActive());
    // The ping list file is written only by an apply, so it does not exist after closing.
    EXPECT_FALSE(QFile::exists(pingListFile()));
    EXPECT_TRUE(prompts.messages.isEmpty());
    fire(w->timer(TimerId::ReleaseWindows));
    // Once the release timer fires, the dialog has been deleted and the guarded pointer is null.
    EXPECT_TRUE(m_dialog.isNull());
}

INSTANTIATE_TEST_SUITE_P(ExitCloseBoxEscape, ClosingTest, ::testing::Values(0, 1, 2));

TEST_F(SettingsDialogTest, EnterPressesOk)
{
    auto w = start();
    open(*w);
    type("format", QStringLiteral("hh:nn"));
    // Return in a line edit presses the default button "ОК!", which applies, saves and closes.
    QTest::keyClick(control<QLineEdit>("format"), Qt::Key_Return);
    EXPECT_EQ(w->settings().face.format, QStringLiteral("hh:nn"));
    EXPECT_EQ(iniValue(keys::general, u"Формат"), QStringLiteral("hh:nn"));
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(SettingsDialogTest, HelpShowsTopicThree)
{
    QDir(dir.path()).mkpath(QStringLiteral("help"));
    // Help topic 3 is read from "help/3.txt" under the fixture's folder and is stored in cp1251.
    test::writeAll(dir.filePath(QStringLiteral("help/3.txt")),
                   toCp1251(QStringLiteral("О настройках")));
    auto w = start();
    open(*w);
    click("help");
    auto *help = qobject_cast<HelpWindow *>(w->tools().find(HelpWindow::windowName()));
    ASSERT_TRUE(help);
    // qWaitFor polls with its default timeout, so the check still holds if the text is filled in
    // after click() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return help->text() == QStringLiteral("О настройках"); }));
}

// --- say-time pickers -------------------------------------------------------------

TEST_F(SettingsDialogTest, SayTimePickersStandInTheirGridAndPickerKEditsSlotKMinusOne)
{
    auto w = start();
    open(*w);
    // Where each numbered picker sits in the grid; the pickers are not laid out in number order.
    // For example, picker 8 is at row 0, column 1.
    const struct
    {
        int picker, row, column;
    } places[] = {{1, 0, 0}, {8, 0, 1},  {9, 0, 2}, {3, 0, 3}, {2, 1, 0},
                  {7, 1, 1}, {10, 1, 2}, {5, 1, 3}, {4, 2, 0}, {6, 2, 1}};
    auto *grid = m_dialog->findChild<QGridLayout *>(QStringLiteral("sayTimeGrid"));
    ASSERT_TRUE(grid);
    for (const auto &p : places) {
        auto *picker =
            control<QTimeEdit>(QStringLiteral("sayTime%1").arg(p.picker).toLatin1().constData());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(picker), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, p.row) << p.picker;
        EXPECT_EQ(column, p.column) << p.picker;
        // Gives picker k the time k:(10+k), for example picker 3 → 03:13, so each slot's value
        // shows which picker set it.
        picker->setTime(QTime(p.picker, 10 + p.picker));
    }
    click("apply");
    // Slot s expects (s+1):(11+s), the time its picker k = s+1 was given. For example, slot 2 gets
    // 03:13 from picker 3.
    for (int slot = 0; slot < kSayTimeSlots; ++slot)
        EXPECT_EQ(w->settings().speech.sayTimes[slot], timeOfDay(QTime(slot + 1, 11 + slot)))
            << slot;
}

// --- countdown --------------------------------------------------------------------

TEST_F(SettingsDialogTest, CountdownShowsTheSecondsLeftWhenReopened)
{
    auto w = start();
    open(*w);
    type("countdownSeconds", QStringLiteral("5"));
    click("countdownStart");
    EXPECT_EQ(control<QLabel>("countdownState")->text(), QStringLiteral("Работа !!!"));
    EXPECT_TRUE(w->countdownRunning());
    // Two timer ticks take the 5-second countdown down to 3. Leaving with "Выход" does not stop
    // it.
    fire(w->timer(TimerId::Countdown));
    fire(w->timer(TimerId::Countdown));
    click("exit");

    reopen(*w);
    // The reopened dialog shows the seconds still left, not the length that was typed.
    EXPECT_EQ(text("countdownSeconds"), QStringLiteral("3"));
    EXPECT_EQ(control<QLabel>("countdownState")->text(), QStringLiteral("Работа !!!"));

    click("countdownStop");
    EXPECT_FALSE(w->countdownRunning());
    EXPECT_EQ(control<QLabel>("countdownState")->text(), QStringLiteral("Стоп!"));
    // A countdown stopped before it reaches zero asks for no power action.
    EXPECT_TRUE(power.requests.isEmpty());
}

struct RefusedCountdown
{
    const char *text;
    QString message;
    MessageIcon icon;
};

class RefusedCountdownTest : public SettingsDialogTest,
                             public ::testing::WithParamInterface<RefusedCountdown>
{
};

TEST_P(RefusedCountdownTest, DoesNotStart)
{
    // The stored period of 9 shows that a refused start leaves the saved length alone.
    auto w = start(QStringLiteral("[Выключение]\r\nПериод=9\r\n"));
    open(*w);
    type("countdownSeconds", QString::fromUtf8(GetParam().text));
    click("countdownStart");
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, GetParam().message);
    EXPECT_EQ(prompts.messages[0].icon, GetParam().icon);
    EXPECT_FALSE(w->countdownRunning());
    EXPECT_EQ(w->settings().power.period, 9);
    EXPECT_EQ(control<QLabel>("countdownState")->text(), QStringLiteral("Стоп!"));
}

// A text that is not a number gets the Error prompt. Zero, negative numbers and anything over
// 32767 get the range Warning; 32767 itself is accepted, as the field test further down shows.
INSTANTIATE_TEST_SUITE_P(
    Lengths, RefusedCountdownTest,
    ::testing::Values(RefusedCountdown{"пять", invalidIntegerMessage(QStringLiteral("пять")),
                                       MessageIcon::Error},
                      RefusedCountdown{"0", countdownRangeMessage(), MessageIcon::Warning},
                      RefusedCountdown{"-5", countdownRangeMessage(), MessageIcon::Warning},
                      RefusedCountdown{"32768", countdownRangeMessage(), MessageIcon::Warning}));

// --- alarm editor -----------------------------------------------------------------

TEST_F(SettingsDialogTest, AlarmEditorWorksOnTheListAtOnce)
{
    auto w = start(QStringLiteral("[Настройки]\r\nВсего_будильников=3\r\n") +
                   alarmSection(0, QStringLiteral("6:30:00"), QStringLiteral("Подъём")) +
                   alarmSection(1, QStringLiteral("13:00:00"), QStringLiteral("Обед")) +
                   alarmSection(2, QStringLiteral("22:45:00"), QStringLiteral("Отбой")));
    open(*w);
    auto *list = control<QListWidget>("alarmList");
    // The list's entries as shown. It is compared with the records in memory so that the two are
    // known to stay in step after each edit.
    auto names = [list] {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    auto messages = [&w] { return alarmNames(w->settings().alarms.records); };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Подъём"), QStringLiteral("Обед"),
                                    QStringLiteral("Отбой")}));
    // Record 0 is current when the dialog opens; no entry is selected.
    EXPECT_EQ(text("alarmMessage"), QStringLiteral("Подъём"));
    EXPECT_EQ(control<QTimeEdit>("alarmTime")->time(), QTime(6, 30));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // With nothing selected, "Удалить" removes nothing.
    click("alarmRemove"); // nothing selected: nothing removed
    EXPECT_EQ(w->settings().alarms.records.size(), 3);

    // Choosing an entry loads it; "Записать" writes every control back.
    list->setCurrentRow(2);
    EXPECT_EQ(text("alarmMessage"), QStringLiteral("Отбой"));
    EXPECT_EQ(control<QTimeEdit>("alarmTime")->time(), QTime(22, 45));
    type("alarmMessage", QStringLiteral("Спать"));
    setTime("alarmTime", QTime(23, 5));
    control<QDateEdit>("alarmDate")->setDate(QDate(2027, 3, 15));
    check("alarmDay", true);
    check("alarmMonth", true);
    check("alarmYear", true);
    type("alarmWeekdays", QStringLiteral("67"));
    check("alarmWeekdaysOn", true);
    check("alarmRun", true);
    type("alarmCommand", QStringLiteral("/usr/bin/true"));
    check("alarmEnabled", false);
    click("alarmStore");
    // The expected record starts from defaultAlarm() and changes only the fields set above, so ==
    // compares every field.
    AlarmRecord stored = defaultAlarm();
    stored.enabled = false;
    stored.time = timeOfDay(QTime(23, 5));
    stored.date = toTDateTime(QDate(2027, 3, 15));
    stored.matchDay = stored.matchMonth = stored.matchYear = true;
    stored.weekdays = QStringLiteral("67");
    stored.useWeekdays = true;
    stored.message = QStringLiteral("Спать");
    stored.runProgram = true;
    stored.commandLine = QStringLiteral("/usr/bin/true");
    ASSERT_EQ(w->settings().alarms.records.size(), 3);
    EXPECT_TRUE(w->settings().alarms.records[2] == stored);
    EXPECT_EQ(names(), messages());
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // "Записать как новый": the controls become record 3.
    type("alarmMessage", QStringLiteral("Спать ещё"));
    // "Записать как новый" appends the controls as index 3 and leaves record 2 as it was stored.
    click("alarmStoreNew");
    ASSERT_EQ(w->settings().alarms.records.size(), 4);
    EXPECT_EQ(w->settings().alarms.records[3].message, QStringLiteral("Спать ещё"));
    EXPECT_EQ(w->settings().alarms.records[3].time, stored.time);
    EXPECT_EQ(w->settings().alarms.records[2].message, QStringLiteral("Спать"));
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // "Добавить": an empty record that "Записать" now writes to; what the
    // controls hold is not lost.
    type("alarmMessage", QStringLiteral("Не потерять"));
    // The new empty record is appended as index 4 and becomes current, while the controls keep
    // their text.
    click("alarmAdd");
    ASSERT_EQ(w->settings().alarms.records.size(), 5);
    EXPECT_TRUE(w->settings().alarms.records[4] == newEmptyAlarm());
    EXPECT_EQ(text("alarmMessage"), QStringLiteral("Не потерять"));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    click("alarmStore");
    EXPECT_EQ(w->settings().alarms.records[4].message, QStringLiteral("Не потерять"));
    EXPECT_EQ(w->settings().alarms.records.size(), 5);

    // "Удалить" removes the selected record, once: the later ones move up and
    // nothing is selected after it; the controls keep their text.
    list->setCurrentRow(1);
    type("alarmMessage", QStringLiteral("правка"));
    // The first remove takes record 1 and clears the selection, so the second click finds nothing
    // selected and removes nothing.
    click("alarmRemove");
    click("alarmRemove");
    EXPECT_EQ(messages(),
              (QStringList{QStringLiteral("Подъём"), QStringLiteral("Спать"),
                           QStringLiteral("Спать ещё"), QStringLiteral("Не потерять")}));
    EXPECT_EQ(names(), messages());
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_EQ(text("alarmMessage"), QStringLiteral("правка"));
    // The current record is gone: "Записать" adds the controls as a new one
    // instead of overwriting the record that moved into its place.
    click("alarmStore");
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Подъём"), QStringLiteral("Спать"),
                                       QStringLiteral("Спать ещё"), QStringLiteral("Не потерять"),
                                       QStringLiteral("правка")}));

    // The master switch waits for an apply, and the count follows the list.
    check("alarmsOn", true);
    // The master switch, unlike the records, is only taken by an apply.
    EXPECT_FALSE(w->settings().alarms.on);
    click("ok");
    EXPECT_TRUE(w->settings().alarms.on);
    EXPECT_EQ(iniValue(keys::general, u"Всего_будильников"), QStringLiteral("5"));
    // Sections are numbered from 0, so section "4" holds the fifth record.
    EXPECT_EQ(iniValue(u"4", u"Сообщение"), QStringLiteral("правка"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SettingsDialogTest, FiftyFirstAlarmIsRefused)
{
    QString file = QStringLiteral("[Настройки]\r\nВсего_будильников=50\r\n");
    // Fills the list to its limit: sections 0 to 49 and a count of 50.
    for (int i = 0; i < kMaxAlarms; ++i)
        file += alarmSection(i, QStringLiteral("7:00:00"), QStringLiteral("Будильник %1").arg(i));
    auto w = start(file);
    open(*w);
    ASSERT_EQ(control<QListWidget>("alarmList")->count(), 50);

    // Both ways of adding a record are refused at the limit, each with one prompt, and the list
    // and memory stay at 50.
    for (const char *button : {"alarmAdd", "alarmStoreNew"}) {
        prompts.messages.clear();
        click(button);
        ASSERT_EQ(prompts.messages.size(), 1) << button;
        EXPECT_EQ(prompts.messages[0].text, alarmListFullMessage());
        EXPECT_EQ(prompts.messages[0].title, applicationTitle());
        EXPECT_EQ(w->settings().alarms.records.size(), 50);
        EXPECT_EQ(control<QListWidget>("alarmList")->count(), 50);
    }
}

// --- ping address list ------------------------------------------------------------

TEST_F(SettingsDialogTest, PingListIsShownFromItsFileAndWrittenInCp1251)
{
    test::writeAll(pingListFile(), toCp1251(QStringLiteral("Шлюз\r\n192.168.0.1\r\n")));
    auto w = start();
    open(*w);
    auto *list = control<QPlainTextEdit>("pingList");
    // Reading the file turns its CRLF line ends into "\n" in the edit.
    EXPECT_EQ(list->toPlainText(), QStringLiteral("Шлюз\n192.168.0.1\n"));
    // The last line has no line end here; the written file is expected to end with a CRLF anyway.
    list->setPlainText(QStringLiteral("Шлюз\n192.168.0.1\nСервер «Север»\nexample.org"));
    click("apply");
    EXPECT_EQ(test::readAll(pingListFile()),
              toCp1251(QStringLiteral("Шлюз\r\n192.168.0.1\r\nСервер «Север»\r\nexample.org\r\n")));
    EXPECT_TRUE(test::readAll(pingListFile()).contains("\xD8\xEB\xFE\xE7")); // "Шлюз" in cp1251
}

TEST(PingListText, LinesEndWithCrLf)
{
    const struct
    {
        QString text;
        QByteArray file;
    } cases[] = {
        {QString(), QByteArray()},
        {QStringLiteral("a"), "a\r\n"},
        {QStringLiteral("a\nb\n"), "a\r\nb\r\n"},
        {QStringLiteral("a\n\nb"), "a\r\n\r\nb\r\n"},
        {QStringLiteral("\n"), "\r\n"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pingListFileBytes(c.text), c.file) << c.text.toStdString();
        // Read back and written again, the file stays as it was.
        EXPECT_EQ(pingListFileBytes(pingListText(c.file)), c.file) << c.text.toStdString();
    }
    // Reading accepts bare LF and CRLF line ends mixed in one file.
    EXPECT_EQ(pingListText("a\nb\r\n"), QStringLiteral("a\nb\n"));
}

TEST(SettingsFields, PeriodsAreConvertedOrRefused)
{
    const struct
    {
        PeriodField field;
        const char *text;
        std::optional<int> ms;
    } cases[] = {
        {PeriodField::TickMs, "1000", 1000},
        {PeriodField::TickMs, " 1", 1},
        {PeriodField::TickMs, "-5", std::nullopt},
        {PeriodField::ReminderSeconds, "5", 5000},
        {PeriodField::ReminderSeconds, "2147483", 2147483000},
        {PeriodField::ReminderSeconds, "2147484", std::nullopt},
        {PeriodField::PingSeconds, "$3C", 60000},
        {PeriodField::PingSeconds, "0", 0}, // the timer never fires
        {PeriodField::InfoDelayMs, "1.5", std::nullopt},
    };
    for (const auto &c : cases) {
        const FieldValue v = readPeriodField(c.field, QString::fromLatin1(c.text));
        EXPECT_EQ(v.value, c.ms) << c.text;
        // A refusal text is present exactly when no value came back.
        EXPECT_EQ(v.refusal.isEmpty(), c.ms.has_value()) << c.text;
    }
    EXPECT_TRUE(readPeriodField(PeriodField::InfoDelayMs, QStringLiteral("1.5")).notANumber);
    // "-5" is a number out of range, not a bad number, so it gets the range prompt instead of
    // invalidIntegerMessage.
    EXPECT_FALSE(readPeriodField(PeriodField::TickMs, QStringLiteral("-5")).notANumber);
    // The plain whole-number reader accepts negatives; ranges are checked by the callers.
    EXPECT_EQ(readWholeField(QStringLiteral("-20")).value, -20);
    EXPECT_EQ(readCountdownField(QStringLiteral("32767")).value, 32767);
}

// --- a subsystem's own page ---------------------------------------------------

namespace {

// A page that keeps one text, and refuses an empty one.
class NamePage : public SettingsPage
{
public:
    // Keeps references to the test's list of applied texts and its start text, so both must
    // outlive the page. The title and object name decide which tab the page joins and how
    // control() finds its edit.
    NamePage(QStringList &applied, QString &start, QString title = QStringLiteral("Почта"),
             QString objectName = QStringLiteral("pageName"))
        : m_applied(applied), m_start(start), m_title(std::move(title)),
          m_objectName(std::move(objectName))
    {
    }
    QString title() const override { return m_title; }
    // The edit is parented to the widget given by the dialog, so Qt frees it with the dialog. Its
    // object name lets the tests reach it.
    QWidget *create(QWidget *parent) override
    {
        m_edit = new QLineEdit(m_start, parent);
        m_edit->setObjectName(m_objectName);
        return m_edit;
    }
    // Returning false refuses the apply. The text is recorded only when the page accepts it.
    bool apply() override
    {
        if (m_edit->text().isEmpty())
            return false;
        m_applied << m_edit->text();
        return true;
    }

private:
    QStringList &m_applied;
    QString &m_start;
    QString m_title;
    QString m_objectName;
    QLineEdit *m_edit = nullptr;
};

} // namespace

TEST_F(SettingsDialogTest, ASubsystemAddsItsOwnPage)
{
    auto w = start();
    QStringList applied;
    QString startText = QStringLiteral("ivan@example.org");
    // The page is registered as a factory that makes a page object.
    w->program.coreWindows().addSettingsPage(
        [&] { return std::make_unique<NamePage>(applied, startText); });
    open(*w);
    auto *tabs = control<QTabWidget>("tabs");
    // Six built-in tabs plus one for the page's own title.
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->tabText(6), QStringLiteral("Почта"));
    EXPECT_EQ(text("pageName"), QStringLiteral("ivan@example.org"));

    // The page applies after the dialog's own steps; a refusal keeps "ОК!"
    // from saving and closing, and shows the page.
    type("format", QStringLiteral("hh:nn"));
    type("pageName", QString());
    // The dialog's own steps run first, so the format reaches memory. The page's refusal then
    // stops "ОК!" before saving and closing and switches to the page's tab.
    click("ok");
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 6);
    EXPECT_EQ(w->settings().face.format, QStringLiteral("hh:nn"));
    EXPECT_EQ(iniValue(keys::general, u"Формат"), QStringLiteral("(none)"));
    type("pageName", QStringLiteral("petr@example.org"));
    click("ok");
    // Only the accepted text is recorded, because the refused apply never appended its empty text.
    EXPECT_EQ(applied, QStringList{QStringLiteral("petr@example.org")});
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(iniValue(keys::general, u"Формат"), QStringLiteral("hh:nn"));
}

// Subsystems that give their pages one title share one tab; a page that
// refuses shows its own tab, wherever it sits.
TEST_F(SettingsDialogTest, PagesOfOneTitleShareATab)
{
    auto w = start();
    QStringList applied;
    QString first = QStringLiteral("один"), second = QStringLiteral("два"),
            third = QStringLiteral("три");
    CoreWindows &core = w->program.coreWindows();
    // Registration order is "Дополнительно", then the page titled "Почта", then "Дополнительно"
    // again. The two "Дополнительно" pages join the dialog's own tab at index 5.
    core.addSettingsPage([&] {
        return std::make_unique<NamePage>(applied, first, QStringLiteral("Дополнительно"),
                                          QStringLiteral("first"));
    });
    core.addSettingsPage([&] { return std::make_unique<NamePage>(applied, third); });
    core.addSettingsPage([&] {
        return std::make_unique<NamePage>(applied, second, QStringLiteral("Дополнительно"),
                                          QStringLiteral("second"));
    });
    open(*w);
    auto *tabs = control<QTabWidget>("tabs");
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->tabText(5), QStringLiteral("Дополнительно"));
    EXPECT_EQ(tabs->tabText(6), QStringLiteral("Почта"));
    // Both pages on the one tab, the first above the second.
    auto *one = control<QLineEdit>("first");
    auto *two = control<QLineEdit>("second");
    EXPECT_EQ(one->parentWidget(), tabs->widget(5));
    EXPECT_EQ(two->parentWidget(), tabs->widget(5));
    QLayout *column = tabs->widget(5)->layout();
    ASSERT_TRUE(column);
    // Pages on a shared tab stand in registration order, top to bottom.
    EXPECT_LT(column->indexOf(one), column->indexOf(two));

    // Starting on tab 0 makes the switch to the refusing page's tab visible.
    tabs->setCurrentIndex(0);
    type("second", QString());
    click("ok");
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 5);
    type("second", QStringLiteral("два"));
    click("ok");
    // Pages apply in registration order. The first "ОК!" records "один" and "три" before "два"
    // refuses, and the second records all three again, giving five entries in all.
    EXPECT_EQ(applied,
              (QStringList{QStringLiteral("один"), QStringLiteral("три"), QStringLiteral("один"),
                           QStringLiteral("три"), QStringLiteral("два")}));
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST(SettingsFields, ProgramChoiceOffersItsThreeKindsInQtsForm)
{
    // The filters are joined with ";;", the separator QFileDialog splits on.
    const QStringList filters = programFileFilter().split(QStringLiteral(";;"));
    QStringList names;
    for (const QString &f : filters) {
        // "Name (pattern pattern)", the form QFileDialog reads.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(.+) \\(([^()]+)\\)$")).match(f);
        ASSERT_TRUE(m.hasMatch()) << f.toStdString();
        names << m.captured(1);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Все файлы"), QStringLiteral("Программы"),
                                  QStringLiteral("Хранители экрана")}));
    // The first filter takes every file; the last takes only "*.scr".
    EXPECT_TRUE(filters.first().endsWith(QStringLiteral("(*)")));
    EXPECT_TRUE(filters.last().endsWith(QStringLiteral("(*.scr)")));
}
