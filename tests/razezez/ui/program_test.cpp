// The note program as main() puts it together, on the offscreen platform:
// its command line, files, skin, window and channel.
#include "razezez/ui/NoteProgram.h"

#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/platform/linux/XdgDesktop.h"
#include "common/skins/SkinLibrary.h"
#include "razezez/ui/NoteChannel.h"
#include "razezez/ui/NoteWindow.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/NoteSupport.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSessionManager>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace vremix;
using namespace vremix::razezez;

namespace {

// Types as a keyboard would; QTest's own typing knows only ASCII.
void type(QWidget *widget, const QString &text)
{
    // Each character goes as a press and release whose key is Qt::Key_unknown and whose event text
    // is that character, so the widget inserts it from the text alone; this is how Cyrillic
    // reaches the memo, which key clicks could not produce.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Each test gets a fresh temporary folder, used as both profile folders, a private socket folder
// for the note channels, and fake prompts that record messages and questions and take yes/no
// answers from a queue set by the test.
class NoteProgramTest : public ::testing::Test
{
protected:
    // A started note puts its skin on qApp, which outlives every NoteProgram; clearing the sheet
    // here keeps one test's skin out of the next test's checks of qApp->styleSheet().
    ~NoteProgramTest() override { qApp->setStyleSheet(QString()); }

    // A note as the program starts it with these arguments, for `user`, with
    // its files in the test's folder.
    std::unique_ptr<NoteProgram> note(const QStringList &arguments,
                                      const QString &user = QStringLiteral("ivan"))
    {
        // The profile is handed over as a callback rather than a value, and each call bumps
        // profileAsked, so a test can prove the program never looked up the user's files.
        NoteEnvironment env;
        env.profile = [this, user] {
            ++profileAsked;
            return Profile(dir.path(), dir.path(), QString(), user);
        };
        env.prompts = &prompts;
        env.now = [] { return QDateTime(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC); };
        // The program name goes first, as main() would pass it, so the note number is read from
        // the first argument after it.
        return std::make_unique<NoteProgram>(QStringList{QStringLiteral("razezez")} + arguments,
                                             std::move(env));
    }
    QString file(const QString &name) const { return dir.filePath(name); }
    // System entries are included so that sockets and FIFOs count too; a test can then check the
    // program left nothing of any kind in the folder.
    QStringList files() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    }
    // Looks up the skin by name, as the program does, so a test can compare qApp's sheet with that
    // skin's sheet; value() expects the name to exist.
    static QString skinSheet(const QString &name)
    {
        return SkinLibrary(QString()).find(name).value().styleSheet;
    }

    QTemporaryDir dir;
    test::PrivateSocketFolder sockets;
    test::FakePrompts prompts;
    int profileAsked = 0;
};

} // namespace

// A missing, empty or non-numeric note number each gives the same error window with its own line
// of text, and each case starts from the same settings file.
TEST_F(NoteProgramTest, WithoutANumberTheErrorWindowReadsAndWritesNothing)
{
    struct Case
    {
        QStringList arguments;
        QString line;
    };
    const Case cases[] = {
        {{}, QStringLiteral("Ошибка!!!  Не указан номер записки в командной строке")},
        {{QString()}, QStringLiteral("Ошибка!!!  Не указан номер записки в командной строке")},
        {{QStringLiteral("три")},
         QStringLiteral("Ошибка!!!  Номер записки в командной строке должен быть целым числом, а "
                        "не «три»")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // A settings file that would move a note 3, were one shown.
        test::writeAll(file(QStringLiteral("ivan razezez.ini")),
                       toCp1251(QStringLiteral("[3]\r\nСверху=300\r\nСлева=400\r\n")));
        // Snapshot of the settings bytes; after the run they must match exactly, showing nothing
        // was rewritten.
        const QByteArray before = test::readAll(file(QStringLiteral("ivan razezez.ini")));
        auto p = note(c.arguments);
        QSignalSpy finished(p.get(), &NoteProgram::finished);
        ASSERT_TRUE(p->start());
        NoteWindow &w = p->window();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("НЕТ Записки"));
        EXPECT_EQ(w.text(), c.line);
        EXPECT_FALSE(w.memo()->isEnabled());
        // Section [3] would put a window at x 400, y 300; the window stays at the default 50, 100,
        // so the settings file was not read.
        EXPECT_EQ(w.pos(), QPoint(50, 100));
        // Without a number there is no channel, which is why the socket folder is checked to be
        // empty below.
        EXPECT_EQ(p->channel(), nullptr);
        p->end();
        EXPECT_TRUE(w.close());
        EXPECT_EQ(finished.size(), 1);
        // The profile callback was never called, so the error path never asked which user's files
        // to use.
        EXPECT_EQ(profileAsked, 0);
        EXPECT_EQ(files(), QStringList{QStringLiteral("ivan razezez.ini")});
        EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez.ini"))), before);
        EXPECT_TRUE(sockets.entries().isEmpty());
    }
}

// With no files at all, the note starts at the default place, size, placeholder text and skin, and
// starting it creates nothing in the folder.
TEST_F(NoteProgramTest, AFirstNoteOpensAtItsDefaultsWithoutABox)
{
    auto p = note({QStringLiteral("3")});
    ASSERT_TRUE(p->start());
    NoteWindow &w = p->window();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Записка - 3"));
    EXPECT_EQ(w.pos(), QPoint(50, 100));
    EXPECT_EQ(w.size(), QSize(320, 250));
    EXPECT_EQ(w.text(), QStringLiteral("Введите текст"));
    EXPECT_TRUE(w.memo()->isEnabled());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(qApp->styleSheet(), skinSheet(QStringLiteral("MacOS (internal)")));
    EXPECT_TRUE(files().isEmpty()); // reading writes nothing
    // No taskbar button, only a close box, and the memo in bold black Arial
    // 16 px on white whatever the skin.
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    const QFont font = w.memo()->font();
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_TRUE(font.bold());
    // A pixel 3 px in from the bottom-right corner of the painted viewport lies away from the
    // text, so it shows the background as actually drawn under the style sheet, not just as the
    // palette states it.
    const QImage shot = w.memo()->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), QColor(Qt::white));
    EXPECT_EQ(w.memo()->palette().color(QPalette::Text), QColor(Qt::black));
}

// A first note takes its skin from the settings file, is moved, resized and given two typed lines,
// then closed; a second note with the same number must read back the same place, size, text and
// skin.
TEST_F(NoteProgramTest, PlaceSizeSkinAndTextSurviveARestart)
{
    test::writeAll(file(QStringLiteral("ivan razezez.ini")),
                   toCp1251(QStringLiteral("[5]\r\nТема=Pulsar\r\n")));
    {
        auto p = note({QStringLiteral("5")});
        QSignalSpy finished(p.get(), &NoteProgram::finished);
        ASSERT_TRUE(p->start());
        EXPECT_EQ(qApp->styleSheet(), skinSheet(QStringLiteral("Pulsar")));
        p->window().move(210, 160);
        p->window().resize(400, 300);
        // Selecting all first makes the typing replace the placeholder text instead of adding to
        // it.
        p->window().memo()->selectAll();
        type(p->window().memo(), QStringLiteral("Купить хлеб"));
        // Return is plain ASCII, so QTest can send it; it splits the text into the two lines the
        // file check expects.
        QTest::keyClick(p->window().memo(), Qt::Key_Return);
        type(p->window().memo(), QStringLiteral("и молоко"));
        EXPECT_TRUE(p->window().close());
        EXPECT_EQ(finished.size(), 1);
        // The save on close succeeded, so no question about losing the text was asked.
        EXPECT_TRUE(prompts.questions.isEmpty());
    }
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez5.txt"))),
              toCp1251(QStringLiteral("Купить хлеб\r\nи молоко\r\n")));
    // Clearing the sheet here makes the check on the second note prove that note applied the skin
    // itself.
    qApp->setStyleSheet(QString());

    auto again = note({QStringLiteral("5")});
    ASSERT_TRUE(again->start());
    EXPECT_EQ(again->window().pos(), QPoint(210, 160));
    EXPECT_EQ(again->window().size(), QSize(400, 300));
    // The file's CR LF become LF and the final line break is dropped: "Купить хлеб\r\nи
    // молоко\r\n" reads back as "Купить хлеб\nи молоко".
    EXPECT_EQ(again->window().text(), QStringLiteral("Купить хлеб\nи молоко"));
    EXPECT_EQ(qApp->styleSheet(), skinSheet(QStringLiteral("Pulsar")));
}

// The sheet is set to another skin first so the test can tell the unknown name clears it rather
// than leaving the old one; end() then writes the unknown name back unchanged.
TEST_F(NoteProgramTest, AnUnknownSkinLeavesThePlainLookAndKeepsItsName)
{
    qApp->setStyleSheet(skinSheet(QStringLiteral("Pulsar")));
    test::writeAll(file(QStringLiteral("ivan razezez.ini")),
                   toCp1251(QStringLiteral("[2]\r\nТема=Нет такой\r\n")));
    auto p = note({QStringLiteral("2")});
    ASSERT_TRUE(p->start());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(p->skinName(), QStringLiteral("Нет такой"));
    p->end();
    EXPECT_EQ(IniFile(file(QStringLiteral("ivan razezez.ini"))).readString(u"2", u"Тема", {}),
              QStringLiteral("Нет такой"));
}

// The note is closed the way the clock closes it, through XdgDesktop's closeNote; the quit arrives
// through the event loop, so the test waits for finished instead of checking at once.
TEST_F(NoteProgramTest, QuitThroughTheChannelSavesAndEnds)
{
    auto p = note({QStringLiteral("4")});
    QSignalSpy finished(p.get(), &NoteProgram::finished);
    ASSERT_TRUE(p->start());
    p->window().setText(QStringLiteral("до закрытия"));
    p->window().move(70, 80);
    // The clock's own way of closing a note.
    XdgDesktop clock(dir.filePath(QStringLiteral("config")), dir.path(), QStringLiteral("ivan"));
    ASSERT_TRUE(clock.closeNote(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez4.txt"))),
              toCp1251(QStringLiteral("до закрытия\r\n")));
    const IniFile ini(file(QStringLiteral("ivan razezez.ini")));
    // Exactly these five keys, in this order, make up the note's section.
    EXPECT_EQ(ini.keys(u"4"), (QStringList{QStringLiteral("Сверху"), QStringLiteral("Слева"),
                                           QStringLiteral("Ширина"), QStringLiteral("Длина"),
                                           QStringLiteral("Тема")}));
    // move(70, 80) is stored as Сверху 80 (y) and Слева 70 (x).
    EXPECT_EQ(ini.readInteger(u"4", u"Сверху", 0), 80);
    EXPECT_EQ(ini.readInteger(u"4", u"Слева", 0), 70);
    EXPECT_EQ(ini.readString(u"4", u"Тема", {}), QStringLiteral("MacOS (internal)"));
    // Another end (SIGTERM after the quit) saves no second time.
    QFile::remove(file(QStringLiteral("ivan razezez4.txt")));
    p->end();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("ivan razezez4.txt"))));
}

// Only a whole line "quit" ends the note: "hello" and upper-case "QUIT" are ignored, and the
// partial "qu" is kept until "it\n" completes the line in a later write.
TEST_F(NoteProgramTest, OnlyTheClocksQuitLineEndsTheNote)
{
    auto p = note({QStringLiteral("4")});
    QSignalSpy finished(p.get(), &NoteProgram::finished);
    ASSERT_TRUE(p->start());
    QLocalSocket s;
    s.connectToServer(noteChannelName(4, QStringLiteral("ivan")));
    ASSERT_TRUE(s.waitForConnected(1000));
    s.write("hello\nQUIT\nqu");
    ASSERT_TRUE(s.waitForBytesWritten(1000));
    // The short wait lets the event loop read the first write before checking that nothing has
    // ended yet.
    QTest::qWait(100);
    EXPECT_EQ(finished.size(), 0);
    s.write("it\n");
    ASSERT_TRUE(s.waitForBytesWritten(1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
}

// The channel name depends on both note number and user, so only the same number for the same user
// is refused; the refused note shows no window.
TEST_F(NoteProgramTest, ASecondNoteWithTheSameNumberDoesNotStart)
{
    auto first = note({QStringLiteral("1")});
    ASSERT_TRUE(first->start());
    auto second = note({QStringLiteral("1")});
    EXPECT_FALSE(second->start());
    EXPECT_FALSE(second->window().isVisible());
    // The first one still holds the channel.
    EXPECT_TRUE(test::noteAnswers(1, QStringLiteral("ivan")));
    EXPECT_EQ(first->channel()->name(), noteChannelName(1, QStringLiteral("ivan")));
    // Another number, or another user's note 1, is a note of its own.
    auto other = note({QStringLiteral("2")});
    EXPECT_TRUE(other->start());
    auto olga = note({QStringLiteral("1")}, QStringLiteral("olga"));
    EXPECT_TRUE(olga->start());
    EXPECT_TRUE(test::noteAnswers(1, QStringLiteral("olga")));
}

// The stale socket file has no listener, so the name does not answer; starting takes the name
// over, and the clock's close then reaches the new note through it.
TEST_F(NoteProgramTest, ASocketLeftByACrashIsTakenOver)
{
    sockets.leaveStaleSocket(noteChannelName(2, QStringLiteral("ivan")));
    EXPECT_FALSE(test::noteAnswers(2, QStringLiteral("ivan")));
    auto p = note({QStringLiteral("2")});
    QSignalSpy finished(p.get(), &NoteProgram::finished);
    ASSERT_TRUE(p->start());
    EXPECT_TRUE(test::noteAnswers(2, QStringLiteral("ivan")));
    XdgDesktop clock(dir.filePath(QStringLiteral("config")), dir.path(), QStringLiteral("ivan"));
    ASSERT_TRUE(clock.closeNote(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 5000));
}

// Two users' notes with the same number use separate text and settings files named after the user:
// the first keeps the default left of 50 while the second's move to 500 is stored in its own file.
TEST_F(NoteProgramTest, TwoUsersKeepTheirOwnNote)
{
    auto ivan = note({QStringLiteral("3")}, QStringLiteral("ivan"));
    auto olga = note({QStringLiteral("3")}, QStringLiteral("olga"));
    ASSERT_TRUE(ivan->start());
    ASSERT_TRUE(olga->start());
    ivan->window().setText(QStringLiteral("Ивана"));
    olga->window().setText(QStringLiteral("Ольги"));
    olga->window().move(500, 400);
    ivan->end();
    olga->end();
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez3.txt"))), toCp1251(u"Ивана\r\n"));
    EXPECT_EQ(test::readAll(file(QStringLiteral("olga razezez3.txt"))), toCp1251(u"Ольги\r\n"));
    EXPECT_EQ(IniFile(file(QStringLiteral("ivan razezez.ini"))).readInteger(u"3", u"Слева", 0), 50);
    EXPECT_EQ(IniFile(file(QStringLiteral("olga razezez.ini"))).readInteger(u"3", u"Слева", 0),
              500);
}

// A folder at the text file's path makes the save on close fail; the first answer (no) keeps the
// window open and unfinished, and the second close, answered yes, closes it without saving.
TEST_F(NoteProgramTest, AFailedSaveOnCloseAsksBeforeTheTextIsLost)
{
    auto p = note({QStringLiteral("3")});
    QSignalSpy finished(p.get(), &NoteProgram::finished);
    ASSERT_TRUE(p->start());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ivan razezez3.txt")));
    prompts.yesNoAnswers = {false, true};
    EXPECT_FALSE(p->window().close());
    EXPECT_TRUE(p->window().isVisible());
    EXPECT_EQ(finished.size(), 0);
    ASSERT_EQ(prompts.questions.size(), 1);
    // The recorded question begins with the note's title and the report of the failed write, and
    // ends with asking whether to close without saving.
    EXPECT_TRUE(prompts.questions[0].startsWith(QStringLiteral("Записка - 3|Не удалось записать")));
    EXPECT_TRUE(prompts.questions[0].endsWith(QStringLiteral("Закрыть записку без сохранения?")));
    EXPECT_TRUE(p->window().close());
    EXPECT_EQ(finished.size(), 1);
}

// A FIFO at the text file's path is refused on start with a warning that names the path; the note
// keeps its placeholder text and closes without asking anything.
TEST_F(NoteProgramTest, ARefusedTextIsToldAndKept)
{
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(file(QStringLiteral("ivan razezez3.txt"))).constData(), 0600),
        0);
    auto p = note({QStringLiteral("3")});
    ASSERT_TRUE(p->start());
    // The warning comes after start returns, so the test waits for it through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return prompts.messages.size() == 1; }, 5000));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Записка - 3"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(prompts.messages[0].text.contains(file(QStringLiteral("ivan razezez3.txt"))));
    EXPECT_EQ(p->window().text(), QStringLiteral("Введите текст"));
    EXPECT_TRUE(p->window().close());
    EXPECT_TRUE(prompts.questions.isEmpty());
    // The path is still a FIFO after close, so the refused file was not replaced by a saved one.
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(file(QStringLiteral("ivan razezez3.txt"))).constData(), &st),
              0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// configureApplication sets the application name and turns off quitting when the last window
// closes, so a note's end comes from finished; the native window title stays exactly the one set
// on the widget.
TEST(NoteApplication, TheTitleIsTheApplicationsNameNotAddedToTheWindows)
{
    configureApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Записка --=Vremix=--"));
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    NoteWindow w;
    w.setWindowTitle(QStringLiteral("Записка - 1"));
    w.show();
    EXPECT_EQ(w.windowHandle()->title(), QStringLiteral("Записка - 1"));
}

// The session's commit request is emitted by hand with qApp's own session manager: the note saves
// its text but neither finishes nor hides, leaving the shutdown to the session.
TEST_F(NoteProgramTest, TheSessionsEndSavesAndLeavesTheNoteToIt)
{
    auto p = note({QStringLiteral("3")});
    QSignalSpy finished(p.get(), &NoteProgram::finished);
    ASSERT_TRUE(p->start());
    p->window().setText(QStringLiteral("перед выходом"));
    QSessionManager *session = qApp->findChild<QSessionManager *>();
    ASSERT_NE(session, nullptr);
    emit qApp->commitDataRequest(*session);
    EXPECT_EQ(test::readAll(file(QStringLiteral("ivan razezez3.txt"))),
              toCp1251(u"перед выходом\r\n"));
    EXPECT_EQ(finished.size(), 0);
    EXPECT_TRUE(p->window().isVisible());
}

TEST_F(NoteProgramTest, ANameAnotherUserHoldsIsNoNoteOfOurs)
{
    // Another user's socket under our note's name, as anyone could leave in
    // a shared /tmp.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to listen as another user";
    // Listening as another user needs runuser to switch to nobody and python3 to bind the socket;
    // without them the test is skipped.
    const QString runuser = QStandardPaths::findExecutable(QStringLiteral("runuser"));
    const QString python = QStringLiteral("/usr/bin/python3");
    if (runuser.isEmpty() || !QFile::exists(python))
        VREMIX_SKIP_WITHOUT_TOOL("needs runuser and /usr/bin/python3");
    // Mode 01777 makes the socket folder world-writable with the sticky bit, so nobody can bind
    // its socket there.
    ASSERT_EQ(::chmod(QFile::encodeName(sockets.path()).constData(), 01777), 0);
    QProcess squatter;
    squatter.start(runuser, {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                             python, QStringLiteral("-c"),
                             // Ends with runuser, which a kill does not pass on.
                             QStringLiteral("import os, socket, sys\n"
                                            "s = socket.socket(socket.AF_UNIX)\n"
                                            "s.bind(sys.argv[1])\n"
                                            "s.listen()\n"
                                            "s.settimeout(0.2)\n"
                                            "print('ready', flush=True)\n"
                                            "parent = os.getppid()\n"
                                            "while os.getppid() == parent:\n"
                                            "    try: s.accept()\n"
                                            "    except socket.timeout: pass\n"),
                             sockets.path() + u'/' + noteChannelName(3, QStringLiteral("ivan"))});
    // The script prints ready only after listen(), so reading that line means the foreign socket
    // is bound; on failure its stderr is shown.
    ASSERT_TRUE(squatter.waitForReadyRead(10000)) << squatter.readAllStandardError().toStdString();
    ASSERT_TRUE(test::noteAnswers(3, QStringLiteral("ivan")));

    auto p = note({QStringLiteral("3")});
    // The note still starts and shows its window, but its channel reports that another user holds
    // the name.
    EXPECT_TRUE(p->start());
    EXPECT_TRUE(p->window().isVisible());
    EXPECT_EQ(p->channel()->errorString(), QStringLiteral("the name is held by another user"));
    // The kill reaches runuser only; the script sees its parent change and leaves within its 0.2 s
    // accept timeout.
    squatter.kill();
    squatter.waitForFinished(3000);
}
