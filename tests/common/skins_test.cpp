/*
 * Tests how skins are read, gathered, rendered and applied. parseSkin and parseSkinFile take a
 * name, text and panel colours and a corner radius from a leading "vremix-skin" comment of a Qt
 * style sheet, fall back to plain values and report bad entries; SkinLibrary lists the built-in
 * skins first, then the folder's *.qss files in file-name order; renderSkin fills a template's
 * @key@ slots from a palette; roundedWindowRegion cuts a window's corners. The helpers watch Qt
 * from outside: CaughtMessages collects log messages so an unreadable sheet shows up as a warning,
 * SampleWindow makes Qt style one of each control, and WaitingPipe shows whether the library
 * opened a FIFO. Tests that apply a skin to qApp put Skin{} back at the end so later tests start
 * from the plain look.
 */
#include "common/skins/Skin.h"
#include "common/skins/SkinLibrary.h"
#include "common/skins/SkinTemplate.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vremix;

namespace {

// The built-in skins in the order names() gives them; every library's list starts with these.
const QStringList kBuiltinNames{QStringLiteral("Pulsar"), QStringLiteral("MacOS (internal)"),
                                QStringLiteral("MacOS2 (internal)")};
// In the order of their file names: grafit, len, myata, okean.
const QStringList kDeliveredNames{QStringLiteral("Графит"), QStringLiteral("Лён"),
                                  QStringLiteral("Мята"), QStringLiteral("Океан")};

QString deliveredSkinFolder()
{
    // The folder the build put the delivered sheets in, passed in as a compile definition.
    return QString::fromUtf8(VREMIX_DELIVERED_SKINS);
}

// A file of the source tree, e.g. "data/skins/len.palette".
QString sourceFile(const QString &relative)
{
    // Joined with QStringBuilder, so the pieces are concatenated into one string at the end.
    return QString::fromUtf8(VREMIX_SOURCE_DIR) % u'/' % relative;
}

QString readText(const QString &path)
{
    return QString::fromUtf8(test::readAll(path));
}

// Writes the text as UTF-8 under the given name in the temporary folder.
void writeSkin(const QTemporaryDir &dir, const char *fileName, const QString &text)
{
    test::writeAll(dir.filePath(QString::fromUtf8(fileName)), text.toUtf8());
}

// WCAG 2.x relative luminance of an sRGB colour and the contrast ratio of two colours.
double relativeLuminance(const QColor &colour)
{
    auto linear = [](int channel8) {
        // Maps one 0..255 channel to linear light: 0 gives 0 and 255 gives 1, with the short
        // linear segment below 0.04045.
        const double c = channel8 / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white has luminance 1 and black 0.
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Lighter over darker, so the order of the arguments does not matter and the ratio is at least
    // 1; black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Collects Qt's messages while it is alive, with their logging categories.
class CaughtMessages
{
public:
    struct Message
    {
        QString category;
        QString text;
    };

    // The list is static because the handler is a plain function; clearing it here makes each
    // instance see only messages from its own lifetime.
    CaughtMessages()
    {
        s_messages.clear();
        // The previous handler is kept twice: in the member to restore it, and in the static for
        // handle() to forward to.
        m_previous = qInstallMessageHandler(&CaughtMessages::handle);
        s_previous = m_previous;
    }
    // Messages stay in the list after this; only the handler is put back.
    ~CaughtMessages() { qInstallMessageHandler(m_previous); }
    CaughtMessages(const CaughtMessages &) = delete;
    CaughtMessages &operator=(const CaughtMessages &) = delete;

    // The texts of the messages of a category that contain a piece of text.
    QStringList texts(const QString &category, const QString &part) const
    {
        QStringList out;
        // std::as_const keeps the range-for from detaching the shared list.
        for (const Message &m : std::as_const(s_messages)) {
            if (m.category == category && m.text.contains(part))
                out.append(m.text);
        }
        return out;
    }

    // Qt tells of a style sheet it cannot parse only by a warning, when it
    // first styles a widget.
    QStringList sheetWarnings() const
    {
        QStringList out;
        for (const Message &m : std::as_const(s_messages)) {
            // Matched on the text alone, in any logging category.
            if (m.text.contains(QStringLiteral("Could not parse")))
                out.append(m.text);
        }
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_messages.append(
            {QString::fromUtf8(context.category ? context.category : "default"), message});
        // Forwarding keeps the messages in the usual test output as well.
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<Message> s_messages;
};

// One of every control the skins style, laid out and painted once, so that Qt
// parses the application style sheet and applies its rules.
struct SampleWindow
{
    // Every control below ends up a child of this window, so the unique_ptr frees them all when
    // the sample goes away.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Kept so a test can read the palette the sheet gave the clock's text.
    QLabel *clockText = nullptr;

    SampleWindow()
    {
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new QFrame;
        // The object names match the selectors QFrame#PANEL and QLabel#clockText used by the skin
        // template.
        panel->setObjectName(QStringLiteral("PANEL"));
        clockText = new QLabel(QStringLiteral("12:34:56"), panel);
        clockText->setObjectName(QStringLiteral("clockText"));
        layout->addWidget(panel);

        auto *tabs = new QTabWidget;
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        tabs->addTab(page, QStringLiteral("Общие"));
        tabs->addTab(new QWidget, QStringLiteral("Звук"));
        layout->addWidget(tabs);

        auto *group = new QGroupBox(QStringLiteral("Будильник"));
        auto *groupLayout = new QVBoxLayout(group);
        auto *check = new QCheckBox(QStringLiteral("Говорить время"));
        check->setChecked(true);
        auto *radio = new QRadioButton(QStringLiteral("Каждый час"));
        radio->setChecked(true);
        groupLayout->addWidget(check);
        groupLayout->addWidget(radio);
        pageLayout->addWidget(group);

        auto *list = new QListWidget;
        list->addItems({QStringLiteral("один"), QStringLiteral("два")});
        list->setCurrentRow(1);
        auto *combo = new QComboBox;
        combo->addItem(QStringLiteral("Pulsar"));
        auto *slider = new QSlider(Qt::Horizontal);
        slider->setValue(40);
        auto *progress = new QProgressBar;
        progress->setValue(50);
        auto *ok = new QPushButton(QStringLiteral("Ok!"));
        // A default button, a disabled one, checked boxes and a selected row make Qt style those
        // states too, for any sheet rules about them.
        ok->setDefault(true);
        auto *off = new QPushButton(QStringLiteral("Отмена"));
        off->setEnabled(false);
        const QList<QWidget *> widgets{
            new QLineEdit(QStringLiteral("Привет")),
            new QPlainTextEdit(QStringLiteral("заметка")),
            new QTextEdit(QStringLiteral("заметка")),
            list,
            new QSpinBox,
            new QDateEdit(QDate(2026, 12, 14)),
            new QTimeEdit(QTime(9, 5)),
            combo,
            new QScrollBar(Qt::Vertical),
            slider,
            progress,
            ok,
            off,
        };
        for (QWidget *w : widgets)
            pageLayout->addWidget(w);

        // The menu and the message box are popups of their own, not in the layout, so each is
        // grabbed separately below.
        auto *menu = new QMenu(window.get());
        QAction *first = menu->addAction(QStringLiteral("Сказать время"));
        menu->setDefaultAction(first);
        menu->addAction(QStringLiteral("Не готово"))->setEnabled(false);
        menu->addSeparator();
        QAction *checked = menu->addAction(QStringLiteral("Поверх всех окон"));
        checked->setCheckable(true);
        checked->setChecked(true);

        auto *box = new QMessageBox(QMessageBox::Question, QStringLiteral("Часы"),
                                    QStringLiteral("Выключить?"),
                                    QMessageBox::Yes | QMessageBox::No, window.get());

        window->resize(400, 700);
        // Grabbing paints the widget off screen, which polishes it and makes Qt parse the
        // application sheet; that is when a parse warning appears.
        window->grab();
        menu->grab();
        box->grab();
    }
};

// A FIFO whose writer waits for a reader and then writes a skin into it: had
// the library opened the FIFO, that skin would be in it.
class WaitingPipe
{
public:
    // The path is encoded to the local 8-bit form the POSIX calls take.
    WaitingPipe(const QString &path, QByteArray text) : m_path(QFile::encodeName(path))
    {
        // Only the owner may read or write the FIFO; if mkfifo fails, made() is false and no
        // writer thread starts.
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (!m_made)
            return;
        // The library may open the FIFO and close it again before the writer
        // writes; the write must then fail with EPIPE, not end the test.
        ::signal(SIGPIPE, SIG_IGN);
        // The writer's blocking open only returns once some reader opens the FIFO, so until then
        // it waits in this thread.
        m_writer = std::thread([this, text = std::move(text)] {
            const int fd = ::open(m_path.constData(), O_WRONLY);
            if (fd < 0)
                return;
            // The result is ignored: after an early close by the reader the write just fails.
            [[maybe_unused]] const ssize_t written = ::write(fd, text.constData(), text.size());
            ::close(fd);
        });
    }
    // Releasing here also joins the writer, since destroying a joinable std::thread would end the
    // program.
    ~WaitingPipe() { release(); }
    WaitingPipe(const WaitingPipe &) = delete;
    WaitingPipe &operator=(const WaitingPipe &) = delete;

    bool made() const { return m_made; }

    // Lets a writer that still waits go on: a reader of our own that does not
    // wait either, open until the writer is done, so the write cannot fail.
    void release()
    {
        // Without a waiting writer there is nothing to do, so a second call does nothing.
        if (!m_writer.joinable())
            return;
        // A non-blocking read open returns at once and unblocks the writer's open; it is closed
        // only after the join, so the writer always has a reader.
        const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        m_writer.join();
        if (reader >= 0)
            ::close(reader);
    }

private:
    QByteArray m_path;
    bool m_made = false;
    std::thread m_writer;
};

using ProblemKind = SkinTemplateProblem::Kind;
using ProblemSource = SkinTemplateProblem::Source;

std::string kindName(ProblemKind kind)
{
    // Readable names for test failure output; a value outside the enum prints as "?".
    switch (kind) {
    case ProblemKind::UnfilledSlot:
        return "unfilled slot";
    case ProblemKind::UnknownKey:
        return "unknown key";
    case ProblemKind::MalformedLine:
        return "malformed line";
    case ProblemKind::DuplicateKey:
        return "duplicate key";
    case ProblemKind::UnknownReference:
        return "unknown reference";
    case ProblemKind::StrayMark:
        return "stray mark";
    }
    return "?";
}

std::string describe(ProblemKind kind, ProblemSource source, int line, const QString &detail)
{
    // Gives one line such as "template:2 unfilled slot [y]", so failing comparisons show a
    // readable difference.
    return (source == ProblemSource::Template ? "template:" : "palette:") + std::to_string(line) +
           " " + kindName(kind) + " [" + detail.toStdString() + "]";
}

std::vector<std::string> describe(const QList<SkinTemplateProblem> &problems)
{
    std::vector<std::string> out;
    for (const SkinTemplateProblem &p : problems)
        out.push_back(describe(p.kind, p.source, p.line, p.detail));
    return out;
}

std::string joined(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines)
        out += line + "\n";
    return out;
}

} // namespace

// --- metadata --------------------------------------------------------------

TEST(SkinMetadata, ValuesAreReadFromTheFirstComment)
{
    QStringList problems;
    // The sheet keeps its metadata comment; only the values are read out of it.
    const Skin skin = parseSkin(
        QStringLiteral("/* vremix-skin: name=Pulsar; text=#e8f4ff; panel=#1b2a3a; radius=6 */\n"
                       "QWidget { color: #e8f4ff; }\n"),
        QStringLiteral("file"), &problems);
    EXPECT_EQ(skin.name, QStringLiteral("Pulsar"));
    EXPECT_EQ(skin.textColor, QColor(0xe8, 0xf4, 0xff));
    EXPECT_EQ(skin.panelColor, QColor(0x1b, 0x2a, 0x3a));
    EXPECT_EQ(skin.cornerRadius, 6);
    EXPECT_TRUE(skin.styleSheet.contains(QStringLiteral("QWidget { color: #e8f4ff; }")));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(SkinMetadata, LayoutIsForgiving)
{
    // Leading blank lines, several lines, keys in any case, spaces, a trailing
    // separator, an unknown key, a repeated key (the later wins), a named colour.
    QStringList problems;
    const Skin skin = parseSkin(QStringLiteral("\n  /*  VREMIX-SKIN:\n"
                                               "      NAME = Мята светлая ;\n"
                                               "      author = someone; text=black;\n"
                                               "      Panel=#fff; radius = 3; radius=14; */\n"
                                               "QWidget {}\n"),
                                QStringLiteral("file"), &problems);
    // The name is trimmed but keeps its inner space, the later radius 14 wins, and the unknown
    // author key raises no problem.
    EXPECT_EQ(skin.name, QStringLiteral("Мята светлая"));
    EXPECT_EQ(skin.textColor, QColor(Qt::black));
    EXPECT_EQ(skin.panelColor, QColor(Qt::white));
    EXPECT_EQ(skin.cornerRadius, 14);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(SkinMetadata, NameDefaultsToTheFileName)
{
    // An empty name counts as no name, so the file name is used.
    EXPECT_EQ(parseSkin(QStringLiteral("/* vremix-skin: radius=2 */"), QStringLiteral("Лён")).name,
              QStringLiteral("Лён"));
    EXPECT_EQ(
        parseSkin(QStringLiteral("/* vremix-skin: name= ; radius=2 */"), QStringLiteral("Лён"))
            .name,
        QStringLiteral("Лён"));
}

TEST(SkinMetadata, WithoutMetadataTheSkinHasThePlainClockValues)
{
    // Each of these yields the fallback name, the plain colours, radius 0, the sheet unchanged and
    // no problem; the unclosed comment is not reported either.
    const QString sheets[] = {
        QStringLiteral("QWidget { color: red; }"),
        // Only the first comment counts, and only with its mark.
        QStringLiteral("/* a skin */ /* vremix-skin: name=X; radius=5 */ QWidget {}"),
        QStringLiteral("QWidget {} /* vremix-skin: name=X; radius=5 */"),
        QStringLiteral("/* vremix-skin: name=X; radius=5 "), // never closed
        QString(),
    };
    for (const QString &sheet : sheets) {
        QStringList problems;
        const Skin skin = parseSkin(sheet, QStringLiteral("file"), &problems);
        EXPECT_EQ(skin.name, QStringLiteral("file")) << sheet.toStdString();
        EXPECT_EQ(skin.textColor, QColor::fromRgb(kPlainTextColor)) << sheet.toStdString();
        EXPECT_EQ(skin.panelColor, QColor::fromRgb(kPlainPanelColor)) << sheet.toStdString();
        EXPECT_EQ(skin.cornerRadius, 0) << sheet.toStdString();
        EXPECT_EQ(skin.styleSheet, sheet);
        EXPECT_TRUE(problems.isEmpty());
    }
}

TEST(SkinMetadata, BadValuesAreReplacedAndReported)
{
    struct Case
    {
        const char *metadata;
        QColor text;
        QColor panel;
        int radius;
        int problems;
    };
    // The replacement colour depends on the other colour: the dark panel #1b2a3a gets white text,
    // the light #f4eee3 gets black, and the light text #e8f4ff gets the dark grey #202020 panel.
    const Case cases[] = {
        // A bad text colour becomes black or white, whichever reads on the panel.
        {"text=#12345; panel=#1b2a3a; radius=6", Qt::white, QColor(0x1b, 0x2a, 0x3a), 6, 1},
        {"text=blurple; panel=#f4eee3", Qt::black, QColor(0xf4, 0xee, 0xe3), 0, 1},
        // A bad panel becomes a light or dark grey, whichever the text reads on.
        {"text=#e8f4ff; panel=", QColor(0xe8, 0xf4, 0xff), QColor(0x20, 0x20, 0x20), 0, 1},
        {"text=#3a2e22; panel=rgb(1,2)", QColor(0x3a, 0x2e, 0x22),
         QColor::fromRgb(kPlainPanelColor), 0, 1},
        {"text=?; panel=?", QColor::fromRgb(kPlainTextColor), QColor::fromRgb(kPlainPanelColor), 0,
         2},
        // Only a whole number of pixels, not negative, is a radius.
        {"radius=-3", QColor::fromRgb(kPlainTextColor), QColor::fromRgb(kPlainPanelColor), 0, 1},
        {"radius=6px", QColor::fromRgb(kPlainTextColor), QColor::fromRgb(kPlainPanelColor), 0, 1},
        {"radius=2.5", QColor::fromRgb(kPlainTextColor), QColor::fromRgb(kPlainPanelColor), 0, 1},
        {"radius=4; radius=x", QColor::fromRgb(kPlainTextColor), QColor::fromRgb(kPlainPanelColor),
         0, 1},
        // An entry without "=" is reported and skipped.
        {"radius=4; fancy", QColor::fromRgb(kPlainTextColor), QColor::fromRgb(kPlainPanelColor), 4,
         1},
    };
    for (const Case &c : cases) {
        QStringList problems;
        // Every case gets name=S first, so a name problem never adds to the count.
        const Skin skin = parseSkin(QStringLiteral("/* vremix-skin: name=S; %1 */ QWidget {}")
                                        .arg(QString::fromLatin1(c.metadata)),
                                    QStringLiteral("file"), &problems);
        EXPECT_EQ(skin.name, QStringLiteral("S")) << c.metadata;
        EXPECT_EQ(skin.textColor, c.text)
            << c.metadata << " " << skin.textColor.name().toStdString();
        EXPECT_EQ(skin.panelColor, c.panel)
            << c.metadata << " " << skin.panelColor.name().toStdString();
        EXPECT_EQ(skin.cornerRadius, c.radius) << c.metadata;
        EXPECT_EQ(problems.size(), c.problems)
            << c.metadata << ": " << problems.join(u'|').toStdString();
    }
}

TEST(SkinMetadata, ColoursAreOpaque)
{
    const Skin skin =
        parseSkin(QStringLiteral("/* vremix-skin: text=#80ffffff; panel=#00102030 */"), {});
    EXPECT_EQ(skin.textColor, QColor(255, 255, 255));
    EXPECT_EQ(skin.panelColor, QColor(0x10, 0x20, 0x30));
}

TEST(SkinFile, Utf8WithOrWithoutBomIsRead)
{
    const QByteArray body = QStringLiteral("/* vremix-skin: name=Лён */ QWidget {}").toUtf8();
    // EF BB BF is the UTF-8 byte order mark.
    const QByteArray withBom = QByteArray("\xEF\xBB\xBF") + body;
    for (const QByteArray &bytes : {body, withBom}) {
        const std::optional<Skin> skin = parseSkinFile(bytes, QStringLiteral("len"));
        ASSERT_TRUE(skin);
        EXPECT_EQ(skin->name, QStringLiteral("Лён"));
        EXPECT_EQ(skin->styleSheet, QString::fromUtf8(body)); // no BOM in the sheet
    }
}

TEST(SkinFile, BytesThatAreNotUtf8AreRefused)
{
    // "Лён" in code page 1251.
    QStringList problems;
    // The bytes are not valid UTF-8, so no skin comes back, with one problem.
    EXPECT_FALSE(parseSkinFile(QByteArray("/* vremix-skin: name=\xCB\xB8\xED */"),
                               QStringLiteral("len"), &problems));
    EXPECT_EQ(problems.size(), 1);
}

// --- library ---------------------------------------------------------------

TEST(SkinLibrary, BuiltinSkinsComeFirstInTheirOrder)
{
    QTemporaryDir empty;
    // A missing folder gives the built-ins and raises no problem.
    EXPECT_EQ(SkinLibrary(empty.path()).names(), kBuiltinNames);
    const SkinLibrary noFolder(empty.filePath(QStringLiteral("missing")));
    EXPECT_EQ(noFolder.names(), kBuiltinNames);
    EXPECT_TRUE(noFolder.problems().isEmpty());

    // No path is not the current folder.
    writeSkin(empty, "here.qss", QStringLiteral("QWidget {}"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
    // here.qss would show up as "here" if an empty path read the current folder.
    const QStringList names = SkinLibrary(QString()).names();
    QDir::setCurrent(previous);
    EXPECT_EQ(names, kBuiltinNames);
}

TEST(SkinLibrary, FolderSkinsFollowInFileNameOrderWithoutTakingATakenName)
{
    QTemporaryDir dir;
    writeSkin(dir, "b.qss", QStringLiteral("/* vremix-skin: name=Зима; radius=3 */ QWidget {}"));
    writeSkin(dir, "a.qss", QStringLiteral("QWidget { color: red; }"));
    writeSkin(dir, "c.qss",
              QStringLiteral("/* vremix-skin: name=Pulsar; text=#ff0000; panel=#ffffff */"));
    writeSkin(dir, "d.qss", QStringLiteral("/* vremix-skin: name=Зима; radius=9 */ QLabel {}"));
    writeSkin(dir, "e.qss", QStringLiteral("/* vremix-skin: name=pulsar */ QLabel {}"));
    writeSkin(dir, "f.QSS", QStringLiteral("/* vremix-skin: text=bad */ QLabel {}"));
    writeSkin(dir, "notes.txt", QStringLiteral("/* vremix-skin: name=Notes */"));
    test::writeAll(dir.filePath(QStringLiteral("g.qss")), QByteArray("/* \xCB\xB8\xED */"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("h.qss")));

    // Walked in file-name order: a.qss has no metadata and takes its base name, b.qss names Зима,
    // c.qss and d.qss want taken names and are left out, e.qss is kept because names differ in
    // case, f.QSS counts despite its upper-case suffix, notes.txt and the folder h.qss are skipped
    // silently, and g.qss is not UTF-8.
    const SkinLibrary library(dir.path());
    QStringList expected = kBuiltinNames;
    expected << QStringLiteral("a") << QStringLiteral("Зима") << QStringLiteral("pulsar")
             << QStringLiteral("f");
    EXPECT_EQ(library.names(), expected);

    // A file cannot replace a built-in skin; the first file with a name keeps it.
    EXPECT_EQ(library.find(QStringLiteral("Pulsar"))->textColor, QColor(0xe8, 0xf4, 0xff));
    EXPECT_EQ(library.find(QStringLiteral("Зима"))->cornerRadius, 3);
    EXPECT_EQ(library.find(QStringLiteral("pulsar"))->styleSheet,
              QStringLiteral("/* vremix-skin: name=pulsar */ QLabel {}"));
    EXPECT_EQ(library.find(QStringLiteral("f"))->textColor, QColor::fromRgb(kPlainTextColor));

    // c.qss and d.qss lost their names, f.QSS has a bad colour, g.qss is not UTF-8.
    const QStringList problems = library.problems();
    ASSERT_EQ(problems.size(), 4) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.at(0).startsWith(dir.filePath(QStringLiteral("c.qss"))));
    EXPECT_TRUE(problems.at(1).startsWith(dir.filePath(QStringLiteral("d.qss"))));
    // f.QSS is listed, yet its bad colour is reported, so a reported skin can still be usable.
    EXPECT_TRUE(problems.at(2).startsWith(dir.filePath(QStringLiteral("f.QSS"))));
    EXPECT_TRUE(problems.at(3).startsWith(dir.filePath(QStringLiteral("g.qss"))));
}

TEST(SkinLibrary, FindComparesNamesExactly)
{
    QTemporaryDir empty;
    const SkinLibrary library(empty.path());
    ASSERT_TRUE(library.find(QStringLiteral("MacOS (internal)")));
    EXPECT_EQ(library.find(QStringLiteral("MacOS (internal)"))->name,
              QStringLiteral("MacOS (internal)"));
    EXPECT_FALSE(library.find(QStringLiteral("macos (internal)")));
    EXPECT_FALSE(library.find(QStringLiteral("MacOS")));
    EXPECT_FALSE(library.find(QString()));
}

TEST(SkinLibrary, FilesAreReadWhenTheLibraryIsBuilt)
{
    QTemporaryDir dir;
    const QString original = QStringLiteral("/* vremix-skin: name=Сумерки */ QWidget {}");
    writeSkin(dir, "dusk.qss", original);
    const SkinLibrary library(dir.path());
    writeSkin(dir, "dusk.qss", QStringLiteral("/* vremix-skin: name=Сумерки */ QLabel {}"));
    writeSkin(dir, "dawn.qss", QStringLiteral("QWidget {}"));
    // The library keeps what it read when built: later writes, a new file and deleting the file
    // change nothing.
    EXPECT_EQ(library.find(QStringLiteral("Сумерки"))->styleSheet, original);
    EXPECT_FALSE(library.find(QStringLiteral("dawn")));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("dusk.qss"))));
    EXPECT_EQ(library.find(QStringLiteral("Сумерки"))->styleSheet, original);
}

TEST(SkinLibrary, FileOverTheSizeBoundIsLeftOutAndLogged)
{
    // Sheets padded by a comment to the bound and to one byte over it.
    auto padded = [](const char *name, qint64 size) {
        QByteArray bytes = QByteArray("/* vremix-skin: name=") + name + " */\nQWidget {}\n/* ";
        bytes += QByteArray(size - bytes.size() - 3, 'x') + " */";
        return bytes;
    };
    QTemporaryDir dir;
    const QString over = dir.filePath(QStringLiteral("over.qss"));
    test::writeAll(dir.filePath(QStringLiteral("at.qss")), padded("AtTheBound", kMaxSkinFileSize));
    test::writeAll(over, padded("OverTheBound", kMaxSkinFileSize + 1));
    ASSERT_EQ(QFileInfo(over).size(), kMaxSkinFileSize + 1);

    // Created before the library, so the warning its constructor logs is caught.
    const CaughtMessages messages;
    const SkinLibrary library(dir.path());
    EXPECT_EQ(library.names(), kBuiltinNames + QStringList{QStringLiteral("AtTheBound")});
    ASSERT_EQ(library.problems().size(), 1) << library.problems().join(u'\n').toStdString();
    EXPECT_TRUE(library.problems().at(0).startsWith(over));
    EXPECT_EQ(messages.texts(QStringLiteral("vremix.skins"), over).size(), 1);
}

TEST(SkinLibrary, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    WaitingPipe pipe(dir.filePath(QStringLiteral("pipe.qss")),
                     "/* vremix-skin: name=Pipe */ QWidget {}");
    // A link named *.qss to a FIFO whose own name is no skin's.
    WaitingPipe linked(dir.filePath(QStringLiteral("fifo")),
                       "/* vremix-skin: name=Linked */ QWidget {}");
    ASSERT_TRUE(pipe.made() && linked.made());
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("fifo")),
                            dir.filePath(QStringLiteral("link.qss"))));
    // A link to a regular file is read like the file.
    writeSkin(dir, "sheet.txt", QStringLiteral("/* vremix-skin: name=Alias */ QWidget {}"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("sheet.txt")),
                            dir.filePath(QStringLiteral("alias.qss"))));

    // Had the library opened pipe.qss or link.qss for reading, the waiting writer would have fed
    // it a skin named Pipe or Linked; neither appears, and both files are reported.
    const SkinLibrary library(dir.path());
    // The writers still wait for a reader; releasing lets their threads end before the pipes are
    // destroyed.
    pipe.release();
    linked.release();
    EXPECT_EQ(library.names(), kBuiltinNames + QStringList{QStringLiteral("Alias")});
    const QStringList problems = library.problems();
    ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.at(0).startsWith(dir.filePath(QStringLiteral("link.qss"))));
    // The problems follow file-name order, link.qss before pipe.qss; fifo and sheet.txt lack the
    // suffix and are not looked at.
    EXPECT_TRUE(problems.at(1).startsWith(dir.filePath(QStringLiteral("pipe.qss"))));
}

// --- the skins themselves --------------------------------------------------

TEST(Skins, DeliveredSkinsFollowTheBuiltinOnes)
{
    const SkinLibrary library(deliveredSkinFolder());
    EXPECT_EQ(library.names(), kBuiltinNames + kDeliveredNames);
    EXPECT_TRUE(library.problems().isEmpty()) << library.problems().join(u'\n').toStdString();
}

TEST(Skins, EverySheetIsAcceptedByQtAndColoursTheClock)
{
    const SkinLibrary library(deliveredSkinFolder());
    ASSERT_EQ(library.names().size(), kBuiltinNames.size() + kDeliveredNames.size());
    for (const QString &name : library.names()) {
        SCOPED_TRACE(name.toStdString());
        const Skin skin = *library.find(name);
        EXPECT_FALSE(skin.styleSheet.isEmpty());
        // Every shipped skin rounds its window.
        EXPECT_GT(skin.cornerRadius, 0);

        // Caught before the sheet is applied and the sample built, since Qt warns only while it
        // first styles widgets.
        CaughtMessages messages;
        applySkin(*qApp, skin);
        EXPECT_EQ(qApp->styleSheet(), skin.styleSheet);
        const SampleWindow sample;
        EXPECT_TRUE(messages.sheetWarnings().isEmpty())
            << messages.sheetWarnings().join(u'\n').toStdString();
        // The sheet paints the clock's text in the colour the clock is told about.
        EXPECT_EQ(sample.clockText->palette().color(QPalette::WindowText), skin.textColor);
    }
    // Clears the application sheet so the next tests start from the plain look.
    applySkin(*qApp, Skin{});
}

TEST(Skins, ClockTextReadsOnItsPanel)
{
    const SkinLibrary library(deliveredSkinFolder());
    for (const QString &name : library.names()) {
        const Skin skin = *library.find(name);
        // 4.5:1 is the WCAG minimum contrast for normal text.
        EXPECT_GE(contrastRatio(skin.textColor, skin.panelColor), 4.5)
            << name.toStdString() << ": " << skin.textColor.name().toStdString() << " on "
            << skin.panelColor.name().toStdString();
    }
}

TEST(Skins, ContrastFormulaMatchesKnownRatios)
{
    // Worked values: black on white is 21:1, a colour on itself 1:1.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // #767676 is the lightest grey that passes 4.5:1 on white, #777777 fails.
    EXPECT_GE(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.5);
    EXPECT_LT(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
}

TEST(Skins, BrokenSheetIsNoticed)
{
    // The guard above would see a sheet Qt cannot read.
    CaughtMessages messages;
    applySkin(
        *qApp,
        Skin{QStringLiteral("broken"), QStringLiteral("QWidget { color: red; } }"), {}, {}, 0});
    const SampleWindow sample;
    EXPECT_FALSE(messages.sheetWarnings().isEmpty());
    applySkin(*qApp, Skin{});
}

TEST(Skins, EmptySkinGivesThePlainLook)
{
    const SkinLibrary library(deliveredSkinFolder());
    applySkin(*qApp, *library.find(QStringLiteral("Pulsar")));
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    applySkin(*qApp, Skin{});
    // Skin{} has an empty sheet, and applying it clears the one set before.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// --- the skin template -----------------------------------------------------

TEST(SkinTemplate, SlotsAreFilledAndTheRestIsKept)
{
    const QString templateText =
        QStringLiteral("/* vremix-skin: name=@name@; radius=@radius@ */\n"
                       "QFrame#PANEL { border-radius: @radius@px; background: @fill@; }\n"
                       "QLabel#clockText { color: @focus@; }\n");
    // The palette uses CRLF endings, comments (indented too, and a slot there is ignored), a blank
    // line, a value holding "=" that is kept whole after the first one, spaces trimmed around key
    // and value, and @accent@ references to an earlier key.
    const QString palette = QStringLiteral(
        "# Сумерки\r\n"
        "\r\n"
        "name = Сумерки = вечер\r\n"
        "   # an indented comment, with a slot in it: @nothing@\r\n"
        "accent=#2bc4e4\r\n"
        "radius   =   6   \r\n"
        "fill = qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 @accent@, stop: 1 #142130)\r\n"
        "focus = @accent@");
    const RenderedSkin skin = renderSkin(templateText, palette);
    EXPECT_TRUE(skin.ok()) << joined(describe(skin.problems));
    EXPECT_EQ(skin.sheet,
              QStringLiteral("/* vremix-skin: name=Сумерки = вечер; radius=6 */\n"
                             "QFrame#PANEL { border-radius: 6px; background: qlineargradient(x1: "
                             "0, y1: 0, x2: 0, y2: 1, stop: 0 #2bc4e4, stop: 1 #142130); }\n"
                             "QLabel#clockText { color: #2bc4e4; }\n"));
}

TEST(SkinTemplate, ProblemsAreToldWithTheirPlace)
{
    struct Expected
    {
        ProblemKind kind;
        ProblemSource source;
        int line;
        const char *detail;
    };
    struct Case
    {
        const char *what;
        const char *templateText;
        const char *palette;
        const char *sheet;
        std::vector<Expected> problems;
    };
    // Short names to keep the table narrow.
    const auto T = ProblemSource::Template;
    const auto P = ProblemSource::Palette;
    // Rules the cases show: a palette key no slot uses, directly or through another key, is
    // unknown; keys are ASCII words; a value may only refer to a key above it; the first of
    // duplicate values counts; an unclosed "@" is reported with its whole line; and the palette's
    // problems come before the template's.
    const Case cases[] = {
        {"every slot filled", "a: @x@; b: @y@;", "x = 1\ny = 2", "a: 1; b: 2;", {}},
        {"a key only another key uses", "a: @x@;", "base = 1\nx = @base@", "a: 1;", {}},
        {"unfilled slot, told once, where it first is",
         "a: @x@;\nb: @y@;\nc: @y@;",
         "x = 1",
         "a: 1;\nb: @y@;\nc: @y@;",
         {{ProblemKind::UnfilledSlot, T, 2, "y"}}},
        {"unknown key",
         "a: @x@;",
         "x = 1\n\nxx = 2",
         "a: 1;",
         {{ProblemKind::UnknownKey, P, 3, "xx"}}},
        {"line without '='",
         "a: @x@;",
         "x = 1\ny 2",
         "a: 1;",
         {{ProblemKind::MalformedLine, P, 2, "y 2"}}},
        {"line without key",
         "a: @x@;",
         "x = 1\n = 2",
         "a: 1;",
         {{ProblemKind::MalformedLine, P, 2, "= 2"}}},
        {"key with a space",
         "a: @x@;",
         "x = 1\nmy key = 2",
         "a: 1;",
         {{ProblemKind::MalformedLine, P, 2, "my key = 2"}}},
        {"key in Cyrillic",
         "a: @x@;",
         "x = 1\nцвет = 2",
         "a: 1;",
         {{ProblemKind::MalformedLine, P, 2, "цвет = 2"}}},
        {"key without value",
         "a: @x@;",
         "x =  ",
         "a: @x@;",
         {{ProblemKind::MalformedLine, P, 1, "x ="}, {ProblemKind::UnfilledSlot, T, 1, "x"}}},
        {"duplicate key: the first value counts",
         "a: @x@;",
         "x = 1\nx = 2",
         "a: 1;",
         {{ProblemKind::DuplicateKey, P, 2, "x"}}},
        {"reference to a key below",
         "a: @x@;",
         "x = @later@\nlater = 1",
         "a: @later@;",
         {{ProblemKind::UnknownReference, P, 1, "later"},
          {ProblemKind::UnknownKey, P, 2, "later"}}},
        {"reference to itself",
         "a: @x@;",
         "x = @x@",
         "a: @x@;",
         {{ProblemKind::UnknownReference, P, 1, "x"}}},
        {"stray mark in the template",
         "a: @x;\nb: @x@;",
         "x = 1",
         "a: @x;\nb: 1;",
         {{ProblemKind::StrayMark, T, 1, "a: @x;"}}},
        {"stray mark in a value",
         "a: @x@;",
         "x = a@b",
         "a: a@b;",
         {{ProblemKind::StrayMark, P, 1, "x = a@b"}}},
        {"the palette's problems first, each file in line order",
         "a: @x@;\nb: @z@;",
         "y = 1\nx = 2\ny = 3",
         "a: 2;\nb: @z@;",
         {{ProblemKind::UnknownKey, P, 1, "y"},
          {ProblemKind::DuplicateKey, P, 3, "y"},
          {ProblemKind::UnfilledSlot, T, 2, "z"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RenderedSkin skin =
            renderSkin(QString::fromUtf8(c.templateText), QString::fromUtf8(c.palette));
        std::vector<std::string> expected;
        for (const Expected &e : c.problems)
            expected.push_back(describe(e.kind, e.source, e.line, QString::fromUtf8(e.detail)));
        EXPECT_EQ(describe(skin.problems), expected);
        // ok() is true exactly when there are no problems.
        EXPECT_EQ(skin.ok(), c.problems.empty());
        EXPECT_EQ(skin.sheet, QString::fromUtf8(c.sheet));
    }
}

TEST(SkinTemplate, EveryPaletteFillsTheTemplateIntoTheBuiltSheet)
{
    const SkinLibrary library(deliveredSkinFolder()); // makes the resources ready
    // The single template shared by every palette, built-in and delivered.
    const QString templateText = readText(sourceFile(QStringLiteral("common/skins/skin.qss.in")));
    ASSERT_FALSE(templateText.isEmpty());

    struct Place
    {
        QString palettes; // in the source tree
        QString sheets;   // where the build put their sheets
    };
    const Place places[] = {
        {sourceFile(QStringLiteral("common/skins/builtin")), QStringLiteral(":/vremix/skins")},
        {sourceFile(QStringLiteral("data/skins")), deliveredSkinFolder()},
    };
    QStringList names;
    for (const Place &place : places) {
        const QFileInfoList palettes =
            QDir(place.palettes)
                .entryInfoList({QStringLiteral("*.palette")}, QDir::Files, QDir::Name);
        for (const QFileInfo &palette : palettes) {
            SCOPED_TRACE(palette.filePath().toStdString());
            const RenderedSkin rendered = renderSkin(templateText, readText(palette.filePath()));
            EXPECT_TRUE(rendered.ok()) << joined(describe(rendered.problems));
            // No "@" survives, so no slot was left unfilled.
            EXPECT_FALSE(rendered.sheet.contains(u'@'));

            QStringList problems;
            // An empty file name is given, so a skin name can only come from the rendered
            // metadata.
            const Skin skin = parseSkin(rendered.sheet, QString(), &problems);
            EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
            names.append(skin.name);
            // completeBaseName turns len.palette into len, so the built sheet is len.qss.
            const QString built = place.sheets % u'/' % palette.completeBaseName() % u".qss";
            EXPECT_EQ(readText(built), rendered.sheet) << built.toStdString();

            const CaughtMessages messages;
            applySkin(*qApp, skin);
            const SampleWindow sample;
            EXPECT_TRUE(messages.sheetWarnings().isEmpty())
                << messages.sheetWarnings().join(u'\n').toStdString();
        }
    }
    applySkin(*qApp, Skin{});
    QStringList expected = kBuiltinNames + kDeliveredNames;
    // Sorted on both sides, since palettes come in file-name order and the library lists built-ins
    // in a fixed order.
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
}

// --- window outline --------------------------------------------------------

TEST(RoundedWindowRegion, CornersAreCutAndTheRestKept)
{
    const QSize size(120, 30);
    // On 120 by 30 with radius 6: the corner pixels go, edge midpoints stay, and (2,2) stays
    // because it lies about 5.7 pixels from the corner circle's centre (6,6).
    const QRegion region = roundedWindowRegion(size, 6);
    for (const QPoint corner : {QPoint(0, 0), QPoint(119, 0), QPoint(0, 29), QPoint(119, 29)})
        EXPECT_FALSE(region.contains(corner)) << corner.x() << "," << corner.y();
    for (const QPoint kept : {QPoint(60, 15), QPoint(0, 15), QPoint(119, 15), QPoint(60, 0),
                              QPoint(60, 29), QPoint(6, 0), QPoint(2, 2)})
        EXPECT_TRUE(region.contains(kept)) << kept.x() << "," << kept.y();
    EXPECT_EQ(region.boundingRect(), QRect(QPoint(0, 0), size));
    // The corners are cut alike.
    int cutTopLeft = 0;
    int cutTopRight = 0;
    // The top-left 6 by 6 square is compared with its mirror at the top right, pixel for pixel.
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            cutTopLeft += region.contains(QPoint(x, y)) ? 0 : 1;
            cutTopRight += region.contains(QPoint(119 - x, y)) ? 0 : 1;
        }
    }
    EXPECT_GT(cutTopLeft, 0);
    EXPECT_EQ(cutTopLeft, cutTopRight);
}

TEST(RoundedWindowRegion, RadiusZeroKeepsTheWholeRectangle)
{
    // A radius of 0, like a negative one, keeps the full rectangle.
    EXPECT_EQ(roundedWindowRegion(QSize(80, 20), 0), QRegion(0, 0, 80, 20));
    EXPECT_TRUE(roundedWindowRegion(QSize(80, 20), 0).contains(QPoint(0, 0)));
    EXPECT_EQ(roundedWindowRegion(QSize(80, 20), -4), QRegion(0, 0, 80, 20));
}

TEST(RoundedWindowRegion, RadiusIsLimitedByTheShorterSide)
{
    const QRegion region = roundedWindowRegion(QSize(100, 20), 50);
    // The radius is capped at half the shorter side: 50 on a height of 20 acts as 10.
    EXPECT_EQ(region, roundedWindowRegion(QSize(100, 20), 10));
    EXPECT_TRUE(region.contains(QPoint(50, 0)));
    EXPECT_TRUE(region.contains(QPoint(0, 10)));
    // With radius 10, (2,2) lies about 11.3 pixels from the centre (10,10), outside the curve, so
    // it is cut.
    EXPECT_FALSE(region.contains(QPoint(2, 2)));
    // A zero width or an empty size gives an empty region.
    EXPECT_TRUE(roundedWindowRegion(QSize(0, 20), 6).isEmpty());
    EXPECT_TRUE(roundedWindowRegion(QSize(), 6).isEmpty());
}
