#include "common/skins/Skin.h"
#include "common/skins/SkinLibrary.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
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

#include <cmath>
#include <memory>

using namespace vremix;

namespace {

const QStringList kBuiltinNames{QStringLiteral("Pulsar"), QStringLiteral("MacOS (internal)"),
                                QStringLiteral("MacOS2 (internal)")};
// In the order of their file names: grafit, len, myata, okean.
const QStringList kDeliveredNames{QStringLiteral("Графит"), QStringLiteral("Лён"),
                                  QStringLiteral("Мята"), QStringLiteral("Океан")};

QString deliveredSkinFolder()
{
    return QString::fromUtf8(VREMIX_DELIVERED_SKINS);
}

void writeSkin(const QTemporaryDir &dir, const char *fileName, const QString &text)
{
    test::writeAll(dir.filePath(QString::fromUtf8(fileName)), text.toUtf8());
}

// WCAG 2.x relative luminance of an sRGB colour and the contrast ratio of two colours.
double relativeLuminance(const QColor &colour)
{
    auto linear = [](int channel8) {
        const double c = channel8 / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Qt tells of a style sheet it cannot parse only by a warning, when it first
// styles a widget; this collects those warnings while it is alive.
class SheetWarnings
{
public:
    SheetWarnings()
    {
        s_warnings.clear();
        m_previous = qInstallMessageHandler(&SheetWarnings::handle);
        s_previous = m_previous;
    }
    ~SheetWarnings() { qInstallMessageHandler(m_previous); }
    SheetWarnings(const SheetWarnings &) = delete;
    SheetWarnings &operator=(const SheetWarnings &) = delete;

    QStringList warnings() const { return s_warnings; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message.contains(QStringLiteral("Could not parse")))
            s_warnings.append(message);
        if (s_previous)
            s_previous(type, context, message);
    }

    QtMessageHandler m_previous = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_warnings;
};

// One of every control the skins style, laid out and painted once, so that Qt
// parses the application style sheet and applies its rules.
struct SampleWindow
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QLabel *clockText = nullptr;

    SampleWindow()
    {
        auto *layout = new QVBoxLayout(window.get());
        auto *panel = new QFrame;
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
        window->grab();
        menu->grab();
        box->grab();
    }
};

} // namespace

// --- metadata --------------------------------------------------------------

TEST(SkinMetadata, ValuesAreReadFromTheFirstComment)
{
    QStringList problems;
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
    EXPECT_EQ(skin.name, QStringLiteral("Мята светлая"));
    EXPECT_EQ(skin.textColor, QColor(Qt::black));
    EXPECT_EQ(skin.panelColor, QColor(Qt::white));
    EXPECT_EQ(skin.cornerRadius, 14);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(SkinMetadata, NameDefaultsToTheFileName)
{
    EXPECT_EQ(parseSkin(QStringLiteral("/* vremix-skin: radius=2 */"), QStringLiteral("Лён")).name,
              QStringLiteral("Лён"));
    EXPECT_EQ(
        parseSkin(QStringLiteral("/* vremix-skin: name= ; radius=2 */"), QStringLiteral("Лён"))
            .name,
        QStringLiteral("Лён"));
}

TEST(SkinMetadata, WithoutMetadataTheSkinHasThePlainClockValues)
{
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
    EXPECT_FALSE(parseSkinFile(QByteArray("/* vremix-skin: name=\xCB\xB8\xED */"),
                               QStringLiteral("len"), &problems));
    EXPECT_EQ(problems.size(), 1);
}

// --- library ---------------------------------------------------------------

TEST(SkinLibrary, BuiltinSkinsComeFirstInTheirOrder)
{
    QTemporaryDir empty;
    EXPECT_EQ(SkinLibrary(empty.path()).names(), kBuiltinNames);
    const SkinLibrary noFolder(empty.filePath(QStringLiteral("missing")));
    EXPECT_EQ(noFolder.names(), kBuiltinNames);
    EXPECT_TRUE(noFolder.problems().isEmpty());

    // No path is not the current folder.
    writeSkin(empty, "here.qss", QStringLiteral("QWidget {}"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(empty.path()));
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
    EXPECT_EQ(library.find(QStringLiteral("Сумерки"))->styleSheet, original);
    EXPECT_FALSE(library.find(QStringLiteral("dawn")));
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("dusk.qss"))));
    EXPECT_EQ(library.find(QStringLiteral("Сумерки"))->styleSheet, original);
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
        EXPECT_GT(skin.cornerRadius, 0);

        SheetWarnings warnings;
        applySkin(*qApp, skin);
        EXPECT_EQ(qApp->styleSheet(), skin.styleSheet);
        const SampleWindow sample;
        EXPECT_TRUE(warnings.warnings().isEmpty()) << warnings.warnings().join(u'\n').toStdString();
        // The sheet paints the clock's text in the colour the clock is told about.
        EXPECT_EQ(sample.clockText->palette().color(QPalette::WindowText), skin.textColor);
    }
    applySkin(*qApp, Skin{});
}

TEST(Skins, ClockTextReadsOnItsPanel)
{
    const SkinLibrary library(deliveredSkinFolder());
    for (const QString &name : library.names()) {
        const Skin skin = *library.find(name);
        EXPECT_GE(contrastRatio(skin.textColor, skin.panelColor), 4.5)
            << name.toStdString() << ": " << skin.textColor.name().toStdString() << " on "
            << skin.panelColor.name().toStdString();
    }
}

TEST(Skins, ContrastFormulaMatchesKnownRatios)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // #767676 is the lightest grey that passes 4.5:1 on white, #777777 fails.
    EXPECT_GE(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.5);
    EXPECT_LT(contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.5);
}

TEST(Skins, BrokenSheetIsNoticed)
{
    // The guard above would see a sheet Qt cannot read.
    SheetWarnings warnings;
    applySkin(
        *qApp,
        Skin{QStringLiteral("broken"), QStringLiteral("QWidget { color: red; } }"), {}, {}, 0});
    const SampleWindow sample;
    EXPECT_FALSE(warnings.warnings().isEmpty());
    applySkin(*qApp, Skin{});
}

TEST(Skins, EmptySkinGivesThePlainLook)
{
    const SkinLibrary library(deliveredSkinFolder());
    applySkin(*qApp, *library.find(QStringLiteral("Pulsar")));
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    applySkin(*qApp, Skin{});
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// --- window outline --------------------------------------------------------

TEST(RoundedWindowRegion, CornersAreCutAndTheRestKept)
{
    const QSize size(120, 30);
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
    EXPECT_EQ(roundedWindowRegion(QSize(80, 20), 0), QRegion(0, 0, 80, 20));
    EXPECT_TRUE(roundedWindowRegion(QSize(80, 20), 0).contains(QPoint(0, 0)));
    EXPECT_EQ(roundedWindowRegion(QSize(80, 20), -4), QRegion(0, 0, 80, 20));
}

TEST(RoundedWindowRegion, RadiusIsLimitedByTheShorterSide)
{
    const QRegion region = roundedWindowRegion(QSize(100, 20), 50);
    EXPECT_EQ(region, roundedWindowRegion(QSize(100, 20), 10));
    EXPECT_TRUE(region.contains(QPoint(50, 0)));
    EXPECT_TRUE(region.contains(QPoint(0, 10)));
    EXPECT_FALSE(region.contains(QPoint(2, 2)));
    EXPECT_TRUE(roundedWindowRegion(QSize(0, 20), 6).isEmpty());
    EXPECT_TRUE(roundedWindowRegion(QSize(), 6).isEmpty());
}
