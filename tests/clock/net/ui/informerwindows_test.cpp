// The informer windows from the clock's menu: the settings window against the
// informer file, and the viewer program as the clock starts, raises, ends and
// reports it (a stand-in script plays the viewer).
#include "clock/core/logic/ClockApp.h"
#include "clock/net/logic/InformerFile.h"
#include "clock/net/logic/InformerViewerProcess.h"
#include "clock/net/ui/InformerSettingsWindow.h"
#include "clock/net/ui/Informers.h"
#include "common/Cp1251.h"
#include "tests/support/UiFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

using namespace vremix;
using namespace vremix::net;
using test::findButton;

namespace {

// The fixture builds the informers with the viewer path inside the test directory and a help
// callback that records topic numbers in topics. The menu binding is finished after that.
class InformerWindowsTest : public test::UiFixture
{
protected:
    InformerWindowsTest()
    {
        informers = std::make_unique<Informers>(ctx, tools, dir.filePath(QStringLiteral("viewer")),
                                                [this](int topic) { topics.append(topic); });
        menu.finishBinding();
    }

    // Opens the window through its menu item and looks it up by its window name. The result is
    // null if no window of that type is found, and callers assert on it.
    InformerSettingsWindow *openSettings()
    {
        menu.trigger(QStringLiteral("informerSettings"));
        return qobject_cast<InformerSettingsWindow *>(
            tools.find(InformerSettingsWindow::windowName()));
    }

    QStringList listed(InformerSettingsWindow *w)
    {
        QStringList out;
        for (int i = 0; i < w->list()->count(); ++i)
            out << w->list()->item(i)->text();
        return out;
    }

    void click(QWidget *w, const QString &caption)
    {
        QPushButton *b = findButton(w, caption);
        ASSERT_TRUE(b) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Exactly one row must carry the name. The row is scrolled into view before the click, because
    // the click goes to the viewport at the row's centre and a row out of view would be missed.
    void clickItem(InformerSettingsWindow *w, const QString &name)
    {
        const auto items = w->list()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        w->list()->scrollToItem(items.first());
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {},
                          w->list()->visualItemRect(items.first()).center());
    }

    // The file is read as raw bytes and decoded from code page 1251, the encoding the tests also
    // write it in.
    QString fileText() const { return fromCp1251(test::readAll(InformerFile::path(profile))); }

    std::unique_ptr<Informers> informers;
    QList<int> topics;
};

} // namespace

TEST_F(InformerWindowsTest, TheSettingsWindowShowsAndEditsTheFile)
{
    QDir(dir.path()).mkpath(QStringLiteral("informer"));
    // The first section has Тип=1 and shows with the graphic button. The second has no Тип key and
    // shows as text. Its numbered keys 0 and 1 become the lines of the memo.
    test::writeAll(InformerFile::path(profile),
                   toCp1251(QStringLiteral("[Погода]\r\nТип=1\r\n0=http://x/w.gif\r\n"
                                           "[Курсы]\r\nCount=2\r\n0=<b>\r\n1=</b>\r\n")));
    InformerSettingsWindow *w = openSettings();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Настройка информеров"));
    EXPECT_TRUE(w->graphicButton()->isChecked());
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("Погода"), QStringLiteral("Курсы")}));
    // "Удалить " keeps its trailing space, because findButton matches the caption as written.
    for (const char *caption : {"Добавить", "Удалить ", "Сохранить", "Заменить", "Help"})
        EXPECT_TRUE(findButton(w, QString::fromUtf8(caption))) << caption;

    // A click fills the name, the type and the memo.
    clickItem(w, QStringLiteral("Курсы"));
    EXPECT_EQ(w->nameBox()->text(), QStringLiteral("Курсы"));
    EXPECT_TRUE(w->textButton()->isChecked());
    EXPECT_EQ(w->memo()->toPlainText(), QStringLiteral("<b>\n</b>"));
    clickItem(w, QStringLiteral("Погода"));
    EXPECT_TRUE(w->graphicButton()->isChecked());
    EXPECT_EQ(w->memo()->toPlainText(), QStringLiteral("http://x/w.gif"));

    // "Заменить" after renaming: the old section goes, the new one comes.
    w->nameBox()->setText(QStringLiteral("Погода в Москве"));
    w->memo()->setPlainText(QStringLiteral("http://x/msk.gif"));
    click(w, QStringLiteral("Заменить"));
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("Курсы"), QStringLiteral("Погода в Москве")}));
    EXPECT_FALSE(fileText().contains(QStringLiteral("[Погода]")));
    EXPECT_TRUE(fileText().contains(QStringLiteral("0=http://x/msk.gif")));

    // "Сохранить" of an empty text memo stores "-".
    clickItem(w, QStringLiteral("Курсы"));
    // The memo is emptied before the save. The save writes "-" as the only line, with Count=1, and
    // shows it in the memo.
    w->memo()->clear();
    click(w, QStringLiteral("Сохранить"));
    EXPECT_EQ(w->memo()->toPlainText(), QStringLiteral("-"));
    EXPECT_TRUE(fileText().contains(QStringLiteral("[Курсы]\r\nCount=1\r\n0=-\r\n")))
        << fileText().toStdString();

    // "Добавить" appends a row with a fixed new name. "Удалить " then removes the section named in
    // the name box, not the newly added row.
    click(w, QStringLiteral("Добавить"));
    EXPECT_EQ(listed(w).last(), QStringLiteral("Новая запись"));
    w->nameBox()->setText(QStringLiteral("Курсы"));
    click(w, QStringLiteral("Удалить "));
    EXPECT_EQ(listed(w),
              (QStringList{QStringLiteral("Погода в Москве"), QStringLiteral("Новая запись")}));

    // Enter picks the current informer, as a click does.
    w->list()->setCurrentRow(0);
    QTest::keyClick(w->list(), Qt::Key_Return);
    EXPECT_EQ(w->nameBox()->text(), QStringLiteral("Погода в Москве"));
    EXPECT_EQ(w->memo()->toPlainText(), QStringLiteral("http://x/msk.gif"));

    click(w, QStringLiteral("Help"));
    // Help reports topic 19 through the callback and shows no message box.
    EXPECT_EQ(topics, QList<int>{19});
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(InformerWindowsTest, SavingWithoutANameAsksForOne)
{
    InformerSettingsWindow *w = openSettings();
    ASSERT_TRUE(w);
    w->memo()->setPlainText(QStringLiteral("x"));
    click(w, QStringLiteral("Сохранить"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages.first().text, QStringLiteral("Введите название информера."));
    // Without a name nothing is saved, not even an empty file.
    EXPECT_FALSE(QFile::exists(InformerFile::path(profile)));
}

TEST_F(InformerWindowsTest, TheListFollowsTheFileOnActivation)
{
    InformerSettingsWindow *w = openSettings();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->list()->count(), 0);
    QDir(dir.path()).mkpath(QStringLiteral("informer"));
    test::writeAll(InformerFile::path(profile), toCp1251(QStringLiteral("[Извне]\r\nCount=0\r\n")));
    // The file is written after the window has opened. An activation event makes the window read
    // the file again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    EXPECT_EQ(listed(w), QStringList{QStringLiteral("Извне")});
}

TEST_F(InformerWindowsTest, TheSettingsWindowOpensOnce)
{
    // Opening twice gives the same window object.
    EXPECT_EQ(openSettings(), openSettings());
    EXPECT_EQ(openSettings()->windowTitle(), QStringLiteral("Настройка информеров"));
}

namespace {

// A stand-in viewer: logs its start, its arguments and each line the clock
// sends, answers "show" with a help request, and logs its end when the clock
// closes its input.
void writeViewer(const QString &path, const QString &log, const QByteArray &body = {})
{
    // The script logs "start" with its argument count and prints "shown". It then logs each line
    // read from its input, answering "help 18" to "show". When the input closes it logs "end". A
    // body, if given, runs before "shown", so a variant can fail at its start.
    const QByteArray script = "#!/bin/sh\n"
                              "echo \"start $#\" >> '" +
                              log.toUtf8() + "'\n" + body +
                              "echo shown\n"
                              "while read line; do\n"
                              "  echo \"$line\" >> '" +
                              log.toUtf8() +
                              "'\n"
                              "  [ \"$line\" = show ] && echo 'help 18'\n"
                              "done\n"
                              "echo end >> '" +
                              log.toUtf8() + "'\n";
    test::writeAll(path, script);
    // Sets the owner execute bit so the script can be started directly by its path.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

} // namespace

TEST_F(InformerWindowsTest, TheViewerRunsOnceComesToTheFrontAndEndsWithTheClock)
{
    const QString log = dir.filePath(QStringLiteral("viewer.log"));
    writeViewer(dir.filePath(QStringLiteral("viewer")), log);
    menu.trigger(QStringLiteral("informerView"));
    // The first trigger starts the viewer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return informers->viewer().isRunning(); }, 5000));
    // Again: the running viewer is brought to the front, no second starts.
    menu.trigger(QStringLiteral("informerView"));
    // The second trigger sends "show" to the running viewer. Its "help 18" answer ends up in
    // topics.
    ASSERT_TRUE(QTest::qWaitFor([&] { return topics == QList<int>{18}; }, 5000));
    informers->closeViewer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !informers->viewer().isRunning(); }, 5000));
    // One start with two arguments, one "show" and an "end" after the clock closed the input: the
    // viewer ran exactly once.
    EXPECT_EQ(QString::fromUtf8(test::readAll(log)), QStringLiteral("start 2\nshow\nend\n"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(InformerWindowsTest, AViewerThatCannotRunIsReportedAndTheClockGoesOn)
{
    // None there.
    menu.trigger(QStringLiteral("informerView"));
    ASSERT_EQ(prompts.messages.size(), 1);
    // With no program at the path, one box appears and names the full viewer path.
    EXPECT_TRUE(prompts.messages[0].text.contains(dir.filePath(QStringLiteral("viewer"))))
        << prompts.messages[0].text.toStdString();

    // One that fails at its start, as a web engine that refuses to run does.
    writeViewer(dir.filePath(QStringLiteral("viewer")), dir.filePath(QStringLiteral("viewer.log")),
                "echo 'the engine refuses to start' >&2\nexit 1\n");
    menu.trigger(QStringLiteral("informerView"));
    // The failing viewer is reported once it has exited. The box shows the application title, exit
    // code 1 and what the viewer wrote to its error output.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 2; }, 5000));
    EXPECT_EQ(prompts.messages[1].title, clock::applicationTitle());
    EXPECT_EQ(prompts.messages[1].text,
              QStringLiteral("Просмотр информеров завершился с ошибкой (код 1).\n\n"
                             "the engine refuses to start"));
    EXPECT_FALSE(informers->viewer().isRunning());
}
