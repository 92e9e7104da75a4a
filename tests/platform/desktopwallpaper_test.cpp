// The desktops' wallpaper: the placement and spelling rules, GNOME, MATE and
// Cinnamon through the real gsettings on its keyfile backend, XFCE through a
// stand-in xfconf-query that keeps its properties in a file, and Plasma's
// shell as an object on a private session bus.
#include "common/platform/linux/DesktopWallpaper.h"

#include "tests/support/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace vremix;
using Desktop = DesktopWallpaper::Desktop;

// desktopFrom maps a session desktop name to a supported desktop. A colon-separated list such as
// "ubuntu:GNOME" or "Hyprland:XFCE" is matched by its known entry, Unity counts as GNOME, and
// unknown or empty names give Unknown.
TEST(DesktopWallpaperRules, DesktopFromTheSession)
{
    const struct
    {
        const char *name;
        Desktop desktop;
    } cases[] = {
        {"GNOME", Desktop::Gnome}, {"ubuntu:GNOME", Desktop::Gnome},
        {"Unity", Desktop::Gnome}, {"X-Cinnamon", Desktop::Cinnamon},
        {"MATE", Desktop::Mate},   {"XFCE", Desktop::Xfce},
        {"KDE", Desktop::Kde},     {"openbox", Desktop::Unknown},
        {"", Desktop::Unknown},    {"Hyprland:XFCE", Desktop::Xfce},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopWallpaper::desktopFrom(QString::fromLatin1(c.name)), c.desktop) << c.name;
}

// Each placement number maps to a GNOME option text, an XFCE style number and a Plasma fill
// number. Only 0, 1 and 2 have a mapping; for the rest the text is empty and both numbers are -1.
TEST(DesktopWallpaperRules, PlacementOnEachDesktop)
{
    const struct
    {
        int placement;
        const char *gnome;
        int xfce;
        int plasma;
    } cases[] = {
        {0, "centered", 1, 6},  {1, "wallpaper", 2, 3},
        {2, "stretched", 3, 0}, {3, "", -1, -1}, // other placements leave the desktop's own
        {-1, "", -1, -1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DesktopWallpaper::gnomeOption(c.placement), QString::fromLatin1(c.gnome));
        EXPECT_EQ(DesktopWallpaper::xfceStyle(c.placement), c.xfce);
        EXPECT_EQ(DesktopWallpaper::plasmaFillMode(c.placement), c.plasma);
    }
}

// otherSpelling names the same file in the spelling not currently stored. Given the plain path it
// returns the path with "/./" before the file name, given that dotted form it returns the plain
// path, and for any unrelated current value it returns the plain path.
TEST(DesktopWallpaperRules, SpellingAlternates)
{
    const QString path = QStringLiteral("/opt/clock/ivan wallpaper.bmp");
    const QString dotted = QStringLiteral("/opt/clock/./ivan wallpaper.bmp");
    EXPECT_EQ(DesktopWallpaper::otherSpelling(path, path), dotted);
    EXPECT_EQ(DesktopWallpaper::otherSpelling(path, dotted), path);
    EXPECT_EQ(DesktopWallpaper::otherSpelling(path, QStringLiteral("/usr/share/x.png")), path);
    // fileUri keeps the "/./" and percent-encodes the space as %20.
    EXPECT_EQ(DesktopWallpaper::fileUri(dotted),
              QStringLiteral("file:///opt/clock/./ivan%20wallpaper.bmp"));
}

// gvariantString and parseGVariantString must undo each other for quotes, backslashes, tabs,
// Cyrillic text and the empty string.
TEST(DesktopWallpaperRules, GVariantStringsBothWays)
{
    for (const char *text : {"plain", "it's", "back\\slash", "Обои 'мои'", "tab\there", ""}) {
        const QString t = QString::fromUtf8(text);
        EXPECT_EQ(DesktopWallpaper::parseGVariantString(DesktopWallpaper::gvariantString(t)), t)
            << text;
    }
    // A single quote inside the value is escaped with a backslash in the single-quoted output.
    EXPECT_EQ(DesktopWallpaper::gvariantString(QStringLiteral("it's")), QStringLiteral("'it\\'s'"));
    EXPECT_EQ(DesktopWallpaper::parseGVariantString(u"\"it's\""), QStringLiteral("it's"));
    EXPECT_EQ(DesktopWallpaper::parseGVariantString(u"'\\u0416'"), QStringLiteral("Ж"));
    for (const char16_t *bad : {u"", u"'", u"plain", u"'open", u"'a'b'", u"'\\u12'", u"'\\"})
        EXPECT_FALSE(DesktopWallpaper::parseGVariantString(bad).has_value());
}

TEST(DesktopWallpaperRules, ListingsAreRead)
{
    const QByteArray listing = "org.gnome.desktop.background picture-uri 'file:///a%20b.jpg'\n"
                               "org.gnome.desktop.background picture-options 'zoom'\n"
                               "org.gnome.desktop.screensaver picture-uri 'x'\n"
                               "garbage\n";
    // parseListing keeps only lines of the given schema and maps each key to its raw value text,
    // quotes included. The screensaver line and the garbage line are dropped, leaving two keys.
    const auto keys =
        DesktopWallpaper::parseListing(listing, QStringLiteral("org.gnome.desktop.background"));
    EXPECT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.value(QStringLiteral("picture-uri")), QStringLiteral("'file:///a%20b.jpg'"));

    const QByteArray xfce = "/backdrop/screen0/monitorVirtual-1/workspace0/last-image  /x/y.png\n"
                            "/backdrop/screen0/monitorVirtual-1/workspace0/image-style  5\n"
                            "/backdrop/screen0/monitor0/workspace1/last-image\n"
                            "/last-image  /nope\n";
    // parseXfceImages keeps last-image properties under /backdrop and maps each to its value, or
    // to an empty string when the line has none. image-style lines and the last-image outside
    // /backdrop are dropped.
    const auto images = DesktopWallpaper::parseXfceImages(xfce);
    // Keys come back sorted, so monitor0 precedes monitorVirtual-1 and first() is the empty value.
    EXPECT_EQ(
        images.keys(),
        (QStringList{QStringLiteral("/backdrop/screen0/monitor0/workspace1/last-image"),
                     QStringLiteral("/backdrop/screen0/monitorVirtual-1/workspace0/last-image")}));
    EXPECT_EQ(images.first(), QString());
    EXPECT_EQ(images.last(), QStringLiteral("/x/y.png"));
}

TEST(DesktopWallpaperRules, PlasmaScriptSwitchesSpellingAndFill)
{
    // The quotes and the space in the path are percent-encoded into the URI, and its dotted
    // spelling is kept as the alternative. Image is set to whichever spelling differs from the
    // current value, and FillMode is written only when the fill is not -1.
    const QString script =
        DesktopWallpaper::plasmaScript(QStringLiteral("/opt/\"q\"/ivan wallpaper.bmp"), 3);
    EXPECT_TRUE(
        script.contains(QStringLiteral("var uri = \"file:///opt/%22q%22/ivan%20wallpaper.bmp\";")))
        << qPrintable(script);
    EXPECT_TRUE(script.contains(
        QStringLiteral("var other = \"file:///opt/%22q%22/./ivan%20wallpaper.bmp\";")));
    EXPECT_TRUE(script.contains(QStringLiteral("d.writeConfig(\"FillMode\", 3);")));
    EXPECT_TRUE(script.contains(QStringLiteral(
        "d.writeConfig(\"Image\", String(d.readConfig(\"Image\")) == uri ? other : uri);")));
    EXPECT_FALSE(
        DesktopWallpaper::plasmaScript(QStringLiteral("/a.bmp"), -1).contains(u"FillMode"));
}

namespace {

// A session whose settings live in a keyfile of a temporary folder.
class DesktopWallpaperSession : public ::testing::Test
{
protected:
    // Saves the four environment variables these tests change. It then points gsettings at its
    // keyfile backend under the temporary folder, so values land in a file the test can read. The
    // bitmap holds two bytes, enough to exist as a file.
    void SetUp() override
    {
        saved = {qgetenv("GSETTINGS_BACKEND"), qgetenv("XDG_CONFIG_HOME"),
                 qgetenv("GSETTINGS_SCHEMA_DIR"), qgetenv("DBUS_SESSION_BUS_ADDRESS")};
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        bitmap = dir.filePath(QStringLiteral("ivan wallpaper.bmp"));
        test::writeAll(bitmap, "BM");
    }
    void TearDown() override
    {
        const char *names[] = {"GSETTINGS_BACKEND", "XDG_CONFIG_HOME", "GSETTINGS_SCHEMA_DIR",
                               "DBUS_SESSION_BUS_ADDRESS"};
        for (size_t i = 0; i < 4; ++i) {
            // A variable that was unset on entry reads back as a null array, so it is unset again
            // rather than set to an empty value.
            if (saved[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
    }
    // Asks for the wallpaper and runs the event loop until the answer. A default Result is
    // returned if twenty seconds pass without one.
    WallpaperService::Result set(DesktopWallpaper &d, int placement)
    {
        std::optional<WallpaperService::Result> result;
        QObject context;
        d.setWallpaper(bitmap, placement, &context,
                       [&](WallpaperService::Result r) { result = r; });
        // As with the screen saver, the answer must come later from the event loop.
        EXPECT_FALSE(result.has_value()) << "answered before returning";
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        return result.value_or(WallpaperService::Result{});
    }
    // The keyfile backend keeps its values in glib-2.0/settings/keyfile under XDG_CONFIG_HOME, one
    // section per schema path.
    QString keyfile() const
    {
        return QString::fromUtf8(
            test::readAll(dir.filePath(QStringLiteral("config/glib-2.0/settings/keyfile"))));
    }
    // Schemas of the other desktops, as their packages would install them.
    void installSchemas()
    {
        // Writes MATE's and Cinnamon's background schemas, which share an options enum whose
        // default is 'zoom'. It compiles them and points GSETTINGS_SCHEMA_DIR at the folder,
        // because gsettings rejects keys of schemas it cannot find.
        const QString schemas = dir.filePath(QStringLiteral("schemas"));
        QDir().mkpath(schemas);
        const QString options =
            QStringLiteral("<key name=\"picture-options\" "
                           "enum=\"vremix.test.Style\"><default>'zoom'</default></key>");
        test::writeAll(
            schemas + QStringLiteral("/vremix.test.gschema.xml"),
            (QStringLiteral(
                 "<schemalist>"
                 "<enum id=\"vremix.test.Style\"><value nick=\"none\" value=\"0\"/>"
                 "<value nick=\"wallpaper\" value=\"1\"/><value nick=\"centered\" "
                 "value=\"2\"/><value nick=\"scaled\" value=\"3\"/><value "
                 "nick=\"stretched\" value=\"4\"/><value nick=\"zoom\" "
                 "value=\"5\"/></enum>"
                 "<schema id=\"org.mate.background\" path=\"/org/mate/desktop/background/\">"
                 "<key name=\"picture-filename\" type=\"s\"><default>''</default></key>") +
             options +
             QStringLiteral("</schema><schema id=\"org.cinnamon.desktop.background\" "
                            "path=\"/org/cinnamon/desktop/background/\">"
                            "<key name=\"picture-uri\" type=\"s\"><default>''</default></key>") +
             options + QStringLiteral("</schema></schemalist>"))
                .toUtf8());
        // glib-compile-schemas builds the compiled file that gsettings reads from this folder, and
        // it must exit with 0.
        ASSERT_EQ(QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas}), 0);
        qputenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8());
    }
    QTemporaryDir dir;
    QString bitmap;
    std::array<QByteArray, 4> saved;
};

} // namespace

// Over three calls, the stored URI alternates between the plain and the dotted spelling.
// picture-uri-dark follows picture-uri, and picture-options follows the placement whenever it has
// a text.
TEST_F(DesktopWallpaperSession, GnomeShowsTheNewPictureOnEveryChange)
{
    DesktopWallpaper gnome(QStringLiteral("ubuntu:GNOME"));
    const QString uri = DesktopWallpaper::fileUri(bitmap);
    const QString dotted =
        DesktopWallpaper::fileUri(dir.path() + QStringLiteral("/./ivan wallpaper.bmp"));
    WallpaperService::Result r = set(gnome, 1);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    QString k = keyfile();
    EXPECT_TRUE(k.contains(QStringLiteral("[org/gnome/desktop/background]"))) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-uri='") + uri + u'\'')) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-uri-dark='") + uri + u'\'')) << qPrintable(k);
    // Placement 1 is written as 'wallpaper', as in the placement table.
    EXPECT_TRUE(k.contains(QStringLiteral("picture-options='wallpaper'"))) << qPrintable(k);

    // Same file, new content: the value changes, so the desktop loads it again.
    r = set(gnome, 0);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    k = keyfile();
    EXPECT_TRUE(k.contains(QStringLiteral("picture-uri='") + dotted + u'\'')) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-uri-dark='") + dotted + u'\'')) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-options='centered'"))) << qPrintable(k);

    // And back for the third; a placement without a meaning keeps the old one.
    ASSERT_TRUE(set(gnome, 7).ok);
    // Placement 7 has no option text, so 'centered' from the second call remains while the URI
    // returns to the plain spelling.
    k = keyfile();
    EXPECT_TRUE(k.contains(QStringLiteral("picture-uri='") + uri + u'\'')) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-options='centered'"))) << qPrintable(k);
}

// MATE stores a plain path in picture-filename, while Cinnamon stores a file URI in picture-uri.
// Each desktop is set twice, so the second value shows the dotted spelling.
TEST_F(DesktopWallpaperSession, MateAndCinnamonHaveTheirOwnKeys)
{
    installSchemas();
    DesktopWallpaper mate(QStringLiteral("MATE"));
    ASSERT_TRUE(set(mate, 2).ok);
    QString k = keyfile();
    EXPECT_TRUE(k.contains(QStringLiteral("[org/mate/desktop/background]"))) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-filename='") + bitmap + u'\'')) << qPrintable(k);
    EXPECT_TRUE(k.contains(QStringLiteral("picture-options='stretched'"))) << qPrintable(k);
    // A second call with the same file switches to the dotted path.
    ASSERT_TRUE(set(mate, 2).ok);
    EXPECT_TRUE(keyfile().contains(QStringLiteral("picture-filename='") + dir.path() +
                                   QStringLiteral("/./ivan wallpaper.bmp'")));

    DesktopWallpaper cinnamon(QStringLiteral("X-Cinnamon"));
    ASSERT_TRUE(set(cinnamon, 1).ok);
    ASSERT_TRUE(set(cinnamon, 1).ok);
    k = keyfile();
    EXPECT_TRUE(k.contains(QStringLiteral("[org/cinnamon/desktop/background]"))) << qPrintable(k);
    EXPECT_TRUE(k.contains(
        QStringLiteral("picture-uri='") +
        DesktopWallpaper::fileUri(dir.path() + QStringLiteral("/./ivan wallpaper.bmp")) + u'\''))
        << qPrintable(k);
    // The GNOME keys are not Cinnamon's.
    EXPECT_FALSE(k.contains(QStringLiteral("[org/gnome/desktop/background]")));
}

// Values held only in a gsettings process's memory do not outlive it. That must be reported as a
// real failure with an error text, not as an unsupported desktop.
TEST_F(DesktopWallpaperSession, SettingsThatAreNotKeptAreAFailure)
{
    // Without a settings service gsettings keeps values in its own memory.
    qputenv("GSETTINGS_BACKEND", "memory");
    DesktopWallpaper gnome(QStringLiteral("GNOME"));
    const WallpaperService::Result r = set(gnome, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.unsupported);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(DesktopWallpaperSession, MissingProgramIsAFailure)
{
    DesktopWallpaper gnome(QStringLiteral("GNOME"));
    // The first program given names a file that does not exist in the folder. The error must then
    // carry the Russian message that the program could not be started.
    gnome.setPrograms(dir.filePath(QStringLiteral("no-gsettings")), QString());
    const WallpaperService::Result r = set(gnome, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("Не удалось запустить"))) << qPrintable(r.error);
}

TEST_F(DesktopWallpaperSession, UnknownDesktopIsUnserved)
{
    DesktopWallpaper openbox(QStringLiteral("openbox"));
    // An unknown desktop is unsupported, and its error names both the desktop and the bitmap's
    // path.
    const WallpaperService::Result r = set(openbox, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.unsupported);
    EXPECT_TRUE(r.error.contains(QStringLiteral("openbox"))) << qPrintable(r.error);
    EXPECT_TRUE(r.error.contains(bitmap)) << qPrintable(r.error);
}

TEST_F(DesktopWallpaperSession, XfceSetsEveryMonitorsPicture)
{
    // xfconf-query's interface, its properties in a file: -l -v lists them,
    // -p P ... -s V sets one.
    const QString store = dir.filePath(QStringLiteral("xfconf.txt"));
    const QString script = dir.filePath(QStringLiteral("xfconf-query"));
    // Two monitors, only one of which already has an image-style line.
    test::writeAll(store, "/backdrop/screen0/monitorVirtual-1/workspace0/last-image /usr/a.png\n"
                          "/backdrop/screen0/monitorVirtual-1/workspace0/image-style 5\n"
                          "/backdrop/screen0/monitorHDMI-1/workspace0/last-image /usr/b.png\n");
    test::writeAll(script,
                   QStringLiteral("#!/bin/sh\n"
                                  "store='%1'\n"
                                  "echo \"$*\" >> \"$store.log\"\n"
                                  "case \"$*\" in *' -l -v') cat \"$store\"; exit 0;; esac\n"
                                  "while [ $# -gt 0 ]; do case $1 in -p) p=$2; shift;; -s) "
                                  "v=$2; shift;; esac; shift; done\n"
                                  "grep -v \"^$p \" \"$store\" > \"$store.new\"; echo \"$p $v\" "
                                  ">> \"$store.new\"; mv \"$store.new\" \"$store\"\n")
                       .arg(store)
                       .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    DesktopWallpaper xfce(QStringLiteral("XFCE"));
    xfce.setPrograms(QString(), script);
    // Placement 0 maps to style 1. After this call, both monitors hold the bitmap and style 1,
    // including HDMI-1, which had no style line before.
    ASSERT_TRUE(set(xfce, 0).ok);
    QString s = QString::fromUtf8(test::readAll(store));
    for (const char *monitor : {"monitorVirtual-1", "monitorHDMI-1"}) {
        const QString base =
            QStringLiteral("/backdrop/screen0/%1/workspace0/").arg(QLatin1String(monitor));
        EXPECT_TRUE(s.contains(base + QStringLiteral("last-image ") + bitmap + u'\n'))
            << qPrintable(s);
        EXPECT_TRUE(s.contains(base + QStringLiteral("image-style 1\n"))) << qPrintable(s);
    }
    // Placement 2 maps to style 3, and this second call stores the dotted path.
    ASSERT_TRUE(set(xfce, 2).ok);
    s = QString::fromUtf8(test::readAll(store));
    EXPECT_TRUE(s.contains(QStringLiteral("monitorHDMI-1/workspace0/last-image ") + dir.path() +
                           QStringLiteral("/./ivan wallpaper.bmp\n")))
        << qPrintable(s);
    EXPECT_TRUE(s.contains(QStringLiteral("monitorHDMI-1/workspace0/image-style 3\n")));
    const QString log = QString::fromUtf8(test::readAll(store + QStringLiteral(".log")));
    // The log shows how a style is written: channel xfce4-desktop, -n to create the property, and
    // -t int for its type.
    EXPECT_TRUE(log.contains(QStringLiteral("-c xfce4-desktop -p /backdrop/screen0/monitorHDMI-1/"
                                            "workspace0/image-style -n -t int -s 3")))
        << qPrintable(log);
}

namespace {

// Plasma's shell as far as the wallpaper needs it, on the test's own bus.
class FakePlasmaShell : public QDBusVirtualObject
{
public:
    // Handles only evaluateScript calls with one argument on the PlasmaShell interface; anything
    // else returns false. It records each script and replies with an empty success or, when refuse
    // is set, with an error whose text the wallpaper must pass on.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QLatin1String("org.kde.PlasmaShell") ||
            message.member() != QLatin1String("evaluateScript") || message.arguments().size() != 1)
            return false;
        scripts.append(message.arguments().first().toString());
        connection.send(refuse
                            ? message.createErrorReply(QStringLiteral("org.kde.plasmashell.Error"),
                                                       QStringLiteral("Widgets are locked"))
                            : message.createReply());
        return true;
    }
    // No introspection data is offered; calls are matched by interface and member alone.
    QString introspect(const QString &) const override { return {}; }
    QStringList scripts;
    bool refuse = false;
};

} // namespace

TEST_F(DesktopWallpaperSession, PlasmaGetsItsScriptOverTheSessionBus)
{
    test::PrivateBus bus(dir.path(), "session");
    ASSERT_FALSE(bus.address().isEmpty());
    // The clock's own connection is made on first use, from this address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    // A second, named connection, so the shell and the default session connection are separate
    // peers on the bus.
    QDBusConnection shellBus =
        QDBusConnection::connectToBus(bus.address(), QStringLiteral("plasma"));
    ASSERT_TRUE(shellBus.isConnected());
    FakePlasmaShell shell;
    ASSERT_TRUE(shellBus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell));
    ASSERT_TRUE(shellBus.registerService(QStringLiteral("org.kde.plasmashell")));

    DesktopWallpaper kde(QStringLiteral("KDE"));
    const WallpaperService::Result r = set(kde, 1);
    EXPECT_TRUE(r.ok) << qPrintable(r.error);
    ASSERT_EQ(shell.scripts.size(), 1);
    // Placement 1 maps to Plasma fill 3, so the script sent must equal plasmaScript with 3.
    EXPECT_EQ(shell.scripts[0], DesktopWallpaper::plasmaScript(bitmap, 3));

    shell.refuse = true;
    // With refuse set, the shell's error text must reach Result.error.
    const WallpaperService::Result refused = set(kde, 0);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.contains(QStringLiteral("Widgets are locked")))
        << qPrintable(refused.error);
    // Drops the named connection before the private bus goes away.
    QDBusConnection::disconnectFromBus(QStringLiteral("plasma"));
}
