// The organizer's events, diary and notebook windows on the offscreen platform.
#include "clock/organizer/ui/Diary.h"
#include "clock/organizer/ui/DiaryWindow.h"
#include "clock/organizer/ui/EventDates.h"
#include "clock/organizer/ui/EventsWindow.h"
#include "clock/organizer/ui/Notebook.h"
#include "clock/organizer/ui/NotebookWindow.h"
#include "common/IniFile.h"
#include "tests/support/UiFixture.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace vremix;
using namespace vremix::organizer;

namespace {

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class OrganizerTest : public test::UiFixture
{
protected:
    OrganizerTest()
    {
        loadSettings();
        events = std::make_unique<EventDates>(ctx, tools, [this](int t) { helpTopics << t; });
        diary = std::make_unique<Diary>(ctx, tools, [this](int t) { helpTopics << t; });
        notebook =
            std::make_unique<Notebook>(ctx, tools, crypt, [this](int t) { helpTopics << t; });
    }
    // As in the program: the windows end before the features they refer to.
    ~OrganizerTest() override { tools.destroyAll(); }
    template <class W> W *open(const char *item)
    {
        menu.trigger(QString::fromLatin1(item));
        return qobject_cast<W *>(tools.find(W::windowName()));
    }
    QString file(const char *literal) const { return profile.userFile(QString::fromUtf8(literal)); }
    void write(const char *literal, const QString &text)
    {
        test::writeAll(file(literal),
                       toCp1251(QString(text).replace(u'\n', QStringLiteral("\r\n"))));
    }
    QString read(const char *literal) const { return fromCp1251(test::readAll(file(literal))); }

    test::FakeBlockCrypt &crypt = fakes.crypt;
    QList<int> helpTopics;
    std::unique_ptr<EventDates> events;
    std::unique_ptr<Diary> diary;
    std::unique_ptr<Notebook> notebook;
};

TEST_F(OrganizerTest, EventsShowTodayAndEditAChosenDay)
{
    write(" Dat.ini", QStringLiteral("[14.12]\nCount=1\n0=1980%свадьба\n"
                                     "[15]\nCount=1\n0=зарплата\n"));
    auto *w = open<EventsWindow>("events");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("События, даты"));
    EXPECT_EQ(w->viewerDate()->date(), QDate(2026, 12, 14));
    EXPECT_EQ(items(w->list(0)), QStringList{QStringLiteral("( 46 годовщина) свадьба")});
    EXPECT_EQ(items(w->list(1)), QStringList{QStringLiteral("зарплата")});
    EXPECT_EQ(w->list(2)->count(), 0);

    // Saving before a date is chosen in the editor files nothing under a
    // made-up day and says what to do.
    w->tabs()->setCurrentIndex(1);
    EXPECT_FALSE(w->editorHasDate());
    w->box(0)->setPlainText(QStringLiteral("потеряется"));
    w->saveButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_FALSE(read(" Dat.ini").contains(QStringLiteral("потеряется")));

    w->dayButton(1)->click(); // Завтра: 15.12.2026, the third Tuesday
    EXPECT_EQ(w->editorDate()->date(), QDate(2026, 12, 15));
    EXPECT_EQ(w->box(2)->toPlainText(), QStringLiteral("зарплата"));
    EXPECT_EQ(w->boxGroup(3)->title(), QStringLiteral("3 Вторник Декабрь"));
    w->box(0)->setPlainText(QStringLiteral("врач\n2000%выпуск"));
    w->saveButton()->click();
    const IniFile saved(file(" Dat.ini"));
    EXPECT_EQ(saved.readInteger(QStringLiteral("15.12.2026"), QStringLiteral("Count"), 0), 2);

    // Back on the viewer the lists are read again.
    w->tabs()->setCurrentIndex(0);
    EXPECT_EQ(items(w->list(1)),
              (QStringList{QStringLiteral("врач"), QStringLiteral("( 26 годовщина) выпуск"),
                           QStringLiteral("зарплата")}));
    QTest::mouseClick(test::findButton(w, QStringLiteral("Help")), Qt::LeftButton);
    EXPECT_EQ(helpTopics, QList<int>{30});
}

TEST_F(OrganizerTest, DiaryKeepsTheNoteAndSavesTheScheduleOnRequest)
{
    write(" Diary.ini", QStringLiteral("[14.12.2026]\nCount=1\n0=старая\n08:00=зарядка\n"));
    auto *w = open<DiaryWindow>("diary");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ежедневник "));
    EXPECT_EQ(w->note()->toPlainText(), QStringLiteral("старая"));
    EXPECT_EQ(w->dayLabel()->text(), QStringLiteral("14 Декабрь 2026 г."));
    EXPECT_TRUE(w->clearButton()->isEnabled());
    EXPECT_FALSE(w->saveScheduleButton()->isEnabled());

    // Typing reaches the file once typing pauses, not at every key.
    w->note()->setFocus();
    w->note()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->note(), QStringLiteral("!"));
    EXPECT_TRUE(w->saveTimer().isActive());
    EXPECT_FALSE(read(" Diary.ini").contains(QStringLiteral("старая!")));
    test::fire(w->saveTimer());
    EXPECT_TRUE(read(" Diary.ini").contains(QStringLiteral("0=старая!")));

    // A schedule edit is kept only by its button.
    w->tabs()->setCurrentIndex(1);
    EXPECT_FALSE(w->clearButton()->isEnabled());
    EXPECT_TRUE(w->saveScheduleButton()->isEnabled());
    EXPECT_EQ(w->schedule()->item(32, 0)->text(), QStringLiteral("08:00"));
    EXPECT_EQ(w->schedule()->item(32, 1)->text(), QStringLiteral("зарядка"));
    w->schedule()->item(32, 1)->setText(QString());
    w->schedule()->item(40, 1)->setText(QStringLiteral("совещание"));
    w->saveScheduleButton()->click();
    const QString text = read(" Diary.ini");
    EXPECT_TRUE(text.contains(QStringLiteral("08:00=\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("10:00=совещание")));
    EXPECT_FALSE(text.contains(QStringLiteral("08:15=")));

    // Another day and back: unsaved schedule edits are gone.
    w->schedule()->item(44, 1)->setText(QStringLiteral("не сохранено"));
    w->loadDay(QDate(2026, 12, 15));
    EXPECT_TRUE(w->note()->toPlainText().isEmpty());
    EXPECT_TRUE(w->schedule()->item(40, 1)->text().isEmpty());
    w->loadDay(QDate(2026, 12, 14));
    EXPECT_TRUE(w->schedule()->item(44, 1)->text().isEmpty());

    // A day chosen with the keys is the day shown and typed for.
    w->calendar()->setFocus();
    QTest::keyClick(w->calendar()->findChild<QAbstractItemView *>(), Qt::Key_Right);
    EXPECT_EQ(w->day(), QDate(2026, 12, 15));
    EXPECT_EQ(w->dayLabel()->text(), QStringLiteral("15 Декабрь 2026 г."));
    w->calendar()->setSelectedDate(QDate(2026, 12, 14));
    EXPECT_EQ(w->day(), QDate(2026, 12, 14));
    EXPECT_EQ(w->schedule()->item(40, 1)->text(), QStringLiteral("совещание"));

    // "Очистить " removes the note from the file too; the schedule stays.
    w->tabs()->setCurrentIndex(0);
    w->clearButton()->click();
    EXPECT_TRUE(w->note()->toPlainText().isEmpty());
    const IniFile after(file(" Diary.ini"));
    EXPECT_FALSE(after.valueExists(QStringLiteral("14.12.2026"), QStringLiteral("Count")));
    EXPECT_FALSE(after.valueExists(QStringLiteral("14.12.2026"), QStringLiteral("0")));
    EXPECT_EQ(after.readString(QStringLiteral("14.12.2026"), QStringLiteral("10:00"), {}),
              QStringLiteral("совещание"));
    test::findButton(w, QStringLiteral("Help"))->click();
    EXPECT_EQ(helpTopics, QList<int>{10});
}

TEST_F(OrganizerTest, DiaryNoteTypedJustBeforeClosingIsKept)
{
    auto *w = open<DiaryWindow>("diary");
    ASSERT_TRUE(w);
    QTest::keyClicks(w->note(), QStringLiteral("x"));
    w->close();
    EXPECT_EQ(read(" Diary.ini"), QStringLiteral("[14.12.2026]\r\nCount=1\r\n0=x\r\n"));
}

TEST_F(OrganizerTest, NotebookPagesLoadAndSaveOnClose)
{
    write(" zapisi.txt", QStringLiteral("первая\n"));
    // No page 2 yet; page 4 cannot be read and must survive.
    QDir().mkpath(file(" zapisi4.txt"));
    write(" zapisi3.txt", QStringLiteral("третья\n"));
    write(" zapisiS.tmp", QStringLiteral("clear text left behind"));
    auto *w = open<NotebookWindow>("notes");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Записи "));
    EXPECT_EQ(w->page(0)->toPlainText(), QStringLiteral("первая"));
    EXPECT_TRUE(w->page(1)->toPlainText().isEmpty());
    EXPECT_EQ(w->page(2)->toPlainText(), QStringLiteral("третья"));
    QCoreApplication::processEvents(); // the box about page 4
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_TRUE(prompts.messages[0].text.contains(QStringLiteral(" zapisi4.txt")));

    // The date goes on the clipboard and in at the caret.
    QGuiApplication::clipboard()->setText(QStringLiteral("старое"));
    w->tabs()->setCurrentIndex(1);
    w->page(1)->setPlainText(QStringLiteral("ab"));
    QTextCursor caret = w->page(1)->textCursor();
    caret.setPosition(1);
    w->page(1)->setTextCursor(caret);
    w->insertDate();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 14 Декабрь 2026 г. "));
    EXPECT_EQ(w->page(1)->toPlainText(), QStringLiteral("a 14 Декабрь 2026 г. b"));
    w->insertTime();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(" 10:00:00 "));

    w->tabs()->setCurrentIndex(2);
    w->clearPage();
    test::findButton(w, QStringLiteral("Help"))->click();
    EXPECT_EQ(helpTopics, QList<int>{9});
    w->close();
    EXPECT_EQ(read(" zapisi.txt"), QStringLiteral("первая\r\n"));
    EXPECT_EQ(read(" zapisi2.txt"), QStringLiteral("a 14 Декабрь 2026 г.  10:00:00 b\r\n"));
    EXPECT_EQ(test::readAll(file(" zapisi3.txt")), QByteArray());
    EXPECT_TRUE(QFileInfo(file(" zapisi4.txt")).isDir());
    EXPECT_TRUE(QFile::exists(file(" zapisi5.txt")));
    EXPECT_FALSE(QFile::exists(file(" zapisiS.tmp")));
}

TEST_F(OrganizerTest, SecretPageNeedsAPasswordAndRemembersItForTheRun)
{
    auto *w = open<NotebookWindow>("notes");
    ASSERT_TRUE(w);
    w->tabs()->setCurrentIndex(NotebookWindow::kSecretTab);
    w->page(5)->setPlainText(QStringLiteral("тайна"));
    w->saveSecret();
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Введите пароль"));
    EXPECT_FALSE(QFile::exists(file(" zapisiS.txt")));

    w->rememberBox()->setChecked(true);
    w->passwordField()->setText(QStringLiteral("пароль"));
    w->saveSecret();
    const QByteArray sealed = test::readAll(file(" zapisiS.txt"));
    EXPECT_EQ(sealed,
              QByteArray("X") + test::FakeBlockCrypt::apply(QByteArrayLiteral("пароль"),
                                                            toCp1251(QStringLiteral("тайна\r\n"))));
    w->close();
    tools.releaseTimer().start(0);
    QTest::qWait(20);

    // Opened again in the same run: no typing needed.
    w = open<NotebookWindow>("notes");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->rememberBox()->isChecked());
    EXPECT_TRUE(w->page(5)->toPlainText().isEmpty());
    w->openSecret();
    EXPECT_EQ(w->page(5)->toPlainText(), QStringLiteral("тайна"));
    EXPECT_EQ(w->passwordField()->text(), QStringLiteral("пароль"));

    // The user name as password greys the others and needs no typing.
    w->userNameBox()->setChecked(true);
    EXPECT_FALSE(w->rememberBox()->isEnabled());
    EXPECT_FALSE(w->passwordField()->isEnabled());
}

} // namespace

#include "common/skins/SkinLibrary.h"

#include <QLineEdit>

namespace {

// The large date fields and the buttons show their whole text under every
// skin: a skin's padding must not cut the letters.
TEST_F(OrganizerTest, EventDateFieldsFitTheirTextUnderEverySkin)
{
    const SkinLibrary skins{QString()};
    ASSERT_FALSE(skins.names().isEmpty());
    for (const QString &name : QStringList{QString()} + skins.names()) {
        SCOPED_TRACE(name.toStdString());
        qApp->setStyleSheet(name.isEmpty() ? QString() : skins.find(name)->styleSheet);
        auto *w = open<EventsWindow>("events");
        ASSERT_TRUE(w);
        for (QDateEdit *field : {w->viewerDate(), w->editorDate()}) {
            const QLineEdit *text = field->findChild<QLineEdit *>();
            ASSERT_TRUE(text);
            EXPECT_GE(text->height(), field->fontMetrics().height())
                << field->objectName().toStdString();
        }
        // Nor do the editor's buttons: none gets less than its caption and
        // the skin's padding ask for.
        w->tabs()->setCurrentIndex(1);
        QTest::qWait(0);
        for (const QPushButton *b : w->findChildren<QPushButton *>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        w->close();
        tools.releaseTimer().start(0);
        QTest::qWait(20);
    }
    qApp->setStyleSheet(QString());
}

} // namespace

namespace {

// The program may end with the notebook open and a page that cannot be
// written: the pages are saved without a box, as nothing may wait then.
TEST_F(OrganizerTest, NotebookOpenAtTheEndSavesWithoutAsking)
{
    // A dangling link reads as a page not written yet; writing through it
    // fails, even for root.
    ASSERT_TRUE(
        QFile::link(dir.filePath(QStringLiteral("missing/folder/page")), file(" zapisi2.txt")));
    auto *w = open<NotebookWindow>("notes");
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    const qsizetype boxes = prompts.messages.size();
    w->page(0)->setPlainText(QStringLiteral("до конца"));
    delete w;
    EXPECT_EQ(read(" zapisi.txt"), QStringLiteral("до конца\r\n"));
    EXPECT_EQ(prompts.messages.size(), boxes);

    // Closed by the user, the same failure is said.
    w = open<NotebookWindow>("notes");
    ASSERT_TRUE(w);
    w->close();
    ASSERT_EQ(prompts.messages.size(), boxes + 1);
    EXPECT_TRUE(prompts.messages.last().text.contains(QStringLiteral(" zapisi2.txt")));
}

} // namespace
