// Shared controls on the offscreen platform: a line edit sized for its longest
// text, and the date picker, typed and stepped part by part wherever the caret
// is, wide enough for its widest date, its calendar tall enough for six weeks
// under every skin; the box with a second button, whose caption fits under
// every skin.
#include "common/skins/Skin.h"
#include "common/skins/SkinLibrary.h"
#include "common/ui/Controls.h"
#include "common/ui/QtPrompts.h"
#include "tests/support/FieldRoom.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

using namespace vremix;
using test::textRoom;

// Dates in failure messages as a person reads them.
void PrintTo(const QDate &date, std::ostream *os)
{
    *os << qPrintable(date.toString(Qt::ISODate));
}

namespace {

// A picker laid out in a window of its own, with the keyboard focus. Under
// the tests' C locale it speaks Russian: "понедельник, 14 декабря 2026 г.".
struct Picker
{
    explicit Picker(QDate date)
    {
        auto *layout = new QVBoxLayout(&window);
        edit = ui::dateEdit(&window, "date", QStringLiteral("Дата"));
        layout->addWidget(edit);
        edit->setDate(date);
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
    }
    QLineEdit *text() const { return edit->findChild<QLineEdit *>(); }
    // The caret at the start of the first place `part` is shown, as a click puts it.
    bool caretOn(const QString &part)
    {
        const int at = int(text()->text().indexOf(part));
        if (at < 0)
            return false;
        text()->setCursorPosition(at);
        return true;
    }

    QWidget window;
    QDateEdit *edit = nullptr;
};

} // namespace

TEST(LineEditFor, NeverNarrowerThanItsLongestText)
{
    const QStringList longest{QStringLiteral("-8,88888888888888E-888"),
                              QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWW")};
    const SkinLibrary skins{QString()};
    for (const QString &skin : QStringList{QString()} + skins.names()) {
        qApp->setStyleSheet(skin.isEmpty() ? QString() : skins.find(skin)->styleSheet);
        // Squeezed beside a field that wants all the room there is.
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        QLineEdit *fitted = ui::lineEditFor(&window, "fitted", QStringLiteral("Число"), longest);
        fitted->setTextMargins(3, 0, 5, 0);
        layout->addWidget(fitted);
        layout->addWidget(ui::lineEdit(&window, "other", QStringLiteral("Другое")), 10);
        window.resize(50, 30);
        window.show();
        QCoreApplication::processEvents();
        for (const QString &text : longest) {
            EXPECT_GE(textRoom(fitted), fitted->fontMetrics().horizontalAdvance(text))
                << qPrintable(skin) << " " << qPrintable(text);
        }
    }
    qApp->setStyleSheet(QString());
}

TEST(DatePicker, ShowsTheLongDate)
{
    Picker p(QDate(2026, 12, 14));
    EXPECT_EQ(p.edit->text(), QStringLiteral("понедельник, 14 декабря 2026 г."));
    EXPECT_TRUE(p.edit->calendarPopup());
}

TEST(DatePicker, TypedWhereverTheCaretIs)
{
    const struct
    {
        QDate start;
        const char *caretOn; // the part clicked before typing
        const char *keys;
        QDate typed;
    } cases[] = {
        {QDate(2026, 12, 14), "понедельник", "15.03.2027", QDate(2027, 3, 15)},
        {QDate(2026, 12, 14), "14", "15.03.2027", QDate(2027, 3, 15)},
        {QDate(2026, 12, 14), "14", "15032027", QDate(2027, 3, 15)}, // parts fill and move on
        {QDate(2026, 12, 14), "14", "4.7", QDate(2026, 7, 4)},       // 4 can only be one digit
        {QDate(2026, 12, 14), "14", "3", QDate(2026, 12, 3)},
        {QDate(2026, 12, 14), "2026", "2031", QDate(2031, 12, 14)},
        {QDate(2026, 12, 14), "2026", "20.2031", QDate(2031, 12, 14)}, // a short year is dropped
        {QDate(2026, 12, 14), "декабря", "5", QDate(2026, 5, 14)},
        {QDate(2026, 12, 14), "декабря", "11", QDate(2026, 11, 14)},
        {QDate(2026, 12, 14), "декабря", "03.2030", QDate(2030, 3, 14)},
        // The day asked for waits for a month and a year that have it.
        {QDate(2026, 2, 1), "1", "31.03", QDate(2026, 3, 31)},
        {QDate(2026, 12, 14), "14", "29.02.2028", QDate(2028, 2, 29)},
        {QDate(2026, 12, 14), "14", "29.02.2027", QDate(2027, 2, 28)},
    };
    for (const auto &c : cases) {
        Picker p(c.start);
        ASSERT_TRUE(p.caretOn(QString::fromUtf8(c.caretOn))) << c.caretOn;
        QTest::keyClicks(p.edit, QString::fromLatin1(c.keys));
        EXPECT_EQ(p.edit->date(), c.typed) << c.caretOn << " " << c.keys;
    }

    // Over the whole text, as after selecting it, a date is typed from the day.
    Picker p(QDate(2026, 12, 14));
    p.text()->selectAll();
    QTest::keyClicks(p.edit, QStringLiteral("15.03.2027"));
    EXPECT_EQ(p.edit->date(), QDate(2027, 3, 15));

    // Letters and deletions leave a whole date.
    QTest::keyClicks(p.edit, QStringLiteral("abc"));
    QTest::keyClick(p.edit, Qt::Key_Backspace);
    QTest::keyClick(p.edit, Qt::Key_Delete);
    EXPECT_EQ(p.edit->date(), QDate(2027, 3, 15));
    EXPECT_EQ(p.edit->text(), QStringLiteral("понедельник, 15 марта 2027 г."));

    // Leaving the field keeps the typed date, and Enter and Escape still reach
    // the window (its default button, its closing).
    QList<int> reached;
    struct Recorder : QObject
    {
        explicit Recorder(QList<int> &keys) : keys(keys) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress)
                keys << static_cast<QKeyEvent *>(e)->key();
            return false;
        }
        QList<int> &keys;
    } recorder(reached);
    p.window.installEventFilter(&recorder);
    QTest::keyClick(p.edit, Qt::Key_Return);
    QTest::keyClick(p.edit, Qt::Key_Escape);
    EXPECT_EQ(reached, (QList<int>{Qt::Key_Return, Qt::Key_Escape}));
    p.edit->clearFocus();
    EXPECT_EQ(p.edit->date(), QDate(2027, 3, 15));
}

TEST(DatePicker, ArrowsStepTheDateOnEveryPart)
{
    const struct
    {
        QDate start;
        const char *caretOn;
        Qt::Key key;
        int presses;
        QDate stepped;
    } cases[] = {
        {QDate(2026, 3, 15), "воскресенье", Qt::Key_Up, 1, QDate(2026, 3, 16)},
        {QDate(2026, 3, 16), "понедельник", Qt::Key_Down, 1, QDate(2026, 3, 15)},
        {QDate(2026, 12, 31), "четверг", Qt::Key_Up, 1, QDate(2027, 1, 1)},
        {QDate(2026, 3, 14), "суббота", Qt::Key_Up, 3, QDate(2026, 3, 17)},
        {QDate(2026, 12, 31), "31", Qt::Key_Up, 1, QDate(2027, 1, 1)},
        {QDate(2027, 1, 1), "1", Qt::Key_Down, 1, QDate(2026, 12, 31)},
        {QDate(2026, 12, 14), "14", Qt::Key_PageUp, 1, QDate(2026, 12, 24)},
        {QDate(2026, 12, 31), "декабря", Qt::Key_Up, 1, QDate(2027, 1, 31)},
        {QDate(2027, 1, 31), "января", Qt::Key_Up, 1, QDate(2027, 2, 28)},
        {QDate(2026, 3, 15), "марта", Qt::Key_Down, 2, QDate(2026, 1, 15)},
        {QDate(2028, 2, 29), "2028", Qt::Key_Up, 1, QDate(2029, 2, 28)},
        {QDate(2026, 12, 14), "2026", Qt::Key_Down, 2, QDate(2024, 12, 14)},
    };
    for (const auto &c : cases) {
        Picker p(c.start);
        ASSERT_TRUE(p.caretOn(QString::fromUtf8(c.caretOn))) << c.caretOn;
        for (int i = 0; i < c.presses; ++i)
            QTest::keyClick(p.edit, c.key);
        EXPECT_EQ(p.edit->date(), c.stepped)
            << c.caretOn << " " << qPrintable(c.start.toString(Qt::ISODate));
    }

    // At the end of the range the date stays.
    Picker p(QDate(2026, 12, 14));
    p.edit->setMinimumDate(QDate(2026, 12, 14));
    ASSERT_TRUE(p.caretOn(QStringLiteral("понедельник")));
    QTest::keyClick(p.edit, Qt::Key_Down);
    EXPECT_EQ(p.edit->date(), QDate(2026, 12, 14));
}

TEST(DatePicker, WideEnoughForItsWidestDate)
{
    const SkinLibrary skins{QString()};
    for (const QString &skin : QStringList{QString()} + skins.names()) {
        qApp->setStyleSheet(skin.isEmpty() ? QString() : skins.find(skin)->styleSheet);
        Picker p(QDate(2026, 12, 14));
        // Every date of a year: each weekday in every month, every day.
        int widest = 0;
        for (QDate d(2027, 1, 1); d.year() == 2027; d = d.addDays(1)) {
            const QString shown = p.edit->locale().toString(d, p.edit->displayFormat());
            widest = std::max(widest, p.text()->fontMetrics().horizontalAdvance(shown));
        }
        // The editor keeps two pixels on either side of its text.
        EXPECT_GE(p.text()->width(), widest + 4) << qPrintable(skin);
    }
    qApp->setStyleSheet(QString());
}

TEST(DatePicker, CalendarShowsAllSixWeeks)
{
    const SkinLibrary skins{QString()};
    for (const QString &skin : QStringList{QString()} + skins.names()) {
        qApp->setStyleSheet(skin.isEmpty() ? QString() : skins.find(skin)->styleSheet);
        Picker p(QDate(2026, 2, 1));
        // A click on the arrow at the right end drops the calendar down.
        QTest::mouseClick(p.edit, Qt::LeftButton, {},
                          QPoint(p.edit->width() - 4, p.edit->height() / 2));
        QCalendarWidget *calendar = p.edit->calendarWidget();
        ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 2000))
            << qPrintable(skin);
        QCoreApplication::processEvents();
        auto *view = calendar->findChild<QTableView *>();
        ASSERT_TRUE(view);
        // The row of day names and six weeks.
        ASSERT_EQ(view->model()->rowCount(), 7);
        EXPECT_LE(view->rowViewportPosition(6) + view->rowHeight(6), view->viewport()->height())
            << qPrintable(skin);
        calendar->window()->hide();
    }
    qApp->setStyleSheet(QString());
}

TEST(PromptBox, TheSecondButtonShowsItsWholeCaptionAndSaysItEndedTheBox)
{
    const SkinLibrary skins{QString()};
    for (const QString &skin : QStringList{QString()} + skins.names()) {
        qApp->setStyleSheet(skin.isEmpty() ? QString() : skins.find(skin)->styleSheet);
        for (const bool pressOther : {true, false}) {
            int room = -1, needed = 0;
            QString title;
            QTimer::singleShot(0, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                title = box->windowTitle();
                auto *other = box->findChild<QPushButton *>(QStringLiteral("otherButton"));
                if (!other) {
                    box->done(0);
                    return;
                }
                room = other->width();
                needed = other->sizeHint().width();
                if (pressOther)
                    other->click();
                else
                    QTest::keyClick(box, Qt::Key_Escape);
            });
            QtPrompts prompts;
            const bool other = prompts.messageOr(
                QStringLiteral("Будильник"), QStringLiteral("Вставай"),
                QStringLiteral("Отложить на 10 мин."), MessageIcon::Information, true);
            EXPECT_EQ(title, QStringLiteral("Будильник"));
            EXPECT_GE(room, needed) << qPrintable(skin);
            // Escape ends the box as OK does.
            EXPECT_EQ(other, pressOther) << qPrintable(skin);
        }
    }
    qApp->setStyleSheet(QString());
}

TEST(PromptBox, EveryBoxLeavesRoomForItsWholeTitle)
{
    // The program's title on a box with a one-word text, the narrowest case.
    const QString title = QStringLiteral("Часы toolbox от --= Ortiva =--");
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int titleWidth = QFontMetrics(bold).horizontalAdvance(title);
    const int button = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);

    QtPrompts prompts;
    const std::function<void()> boxes[] = {
        [&] { prompts.message(title, QStringLiteral("ОРЁЛ"), MessageIcon::None, false); },
        [&] {
            prompts.messageOr(title, QStringLiteral("ОРЁЛ"), QStringLiteral("Ещё"),
                              MessageIcon::Information, false);
        },
        [&] { prompts.askYesNo(title, QStringLiteral("Да?"), MessageIcon::Question); },
        [&] { prompts.inputQuery(title, QStringLiteral("Минут"), QStringLiteral("10")); },
    };
    int index = 0;
    for (const auto &show : boxes) {
        int width = -1;
        QString shownTitle;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box || !box->isVisible())
                return;
            width = box->width();
            shownTitle = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        poll.start(10);
        show();
        EXPECT_EQ(shownTitle, title) << index;
        // The bold title, an icon and three caption buttons fit across.
        EXPECT_GE(width, titleWidth + 4 * button) << index;
        ++index;
    }
}
