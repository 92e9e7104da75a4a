// The desktop entry, icons and metainfo as `cmake --install` lays them out,
// checked with the validators that menus and software centres rely on.

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Outcome of one child process. started is false when it could not be launched, and exitCode stays
// -1 then and also when the process did not exit normally.
struct ToolRun
{
    bool started = false;
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString &program, const QStringList &args)
{
    ToolRun r;
    QProcess p;
    // Merging stderr into stdout lets output show everything the tool printed, in order, in a
    // failure message.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted())
        return r;
    r.started = true;
    // Waits at most 120000 ms, two minutes, for the tool to end.
    p.waitForFinished(120000);
    // A crash reports -1 rather than whatever exitCode would hold.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAll());
    return r;
}

// Keys of the [Desktop Entry] group, localised ones under "Key[xx]".
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> keys;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    // Goes line by line: a "[...]" header decides whether later lines count, and within [Desktop
    // Entry] a line is split at its first "=", so "Exec=x --y=1" stores key "Exec" with value "x
    // --y=1".
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header ends the group, so keys from later groups are not mixed in.
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without "=" and lines that start with it.
        if (inGroup && eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    return keys;
}

struct Metainfo
{
    QString id;
    QString launchable;
    QString binary;
    QStringList releases;
    QMap<QString, QString> names; // by xml:lang, "" for the default
};

Metainfo metainfo(const QString &path)
{
    Metainfo m;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    QXmlStreamReader xml(&f);
    // Visits every start element in document order. Each release adds its version, launchable and
    // binary keep the last one seen, and only the first id element is kept.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("release")) {
            m.releases << xml.attributes().value(QLatin1String("version")).toString();
        } else if (name == QLatin1String("launchable")) {
            m.launchable = xml.readElementText();
        } else if (name == QLatin1String("binary")) {
            m.binary = xml.readElementText();
        } else if (name == QLatin1String("id") && m.id.isEmpty()) {
            m.id = xml.readElementText();
        } else if (name == QLatin1String("name")) {
            // A name without xml:lang gives an empty attribute value, so the untranslated name is
            // stored under "".
            const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
            m.names.insert(lang, xml.readElementText());
        }
    }
    return m;
}

class InstalledDesktopFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_prefix = std::make_unique<QTemporaryDir>();
        // Installs only the desktop component, once for the whole suite, into a fresh temporary
        // prefix. The result is kept so that each test's SetUp can fail with the installer's
        // output.
        s_install = run(QStringLiteral(CMAKE_COMMAND),
                        {QStringLiteral("--install"), QStringLiteral(VREMIX_BUILD_DIR),
                         QStringLiteral("--component"), QStringLiteral(DESKTOP_COMPONENT),
                         QStringLiteral("--prefix"), s_prefix->path()});
    }
    // Dropping the QTemporaryDir deletes the installed tree with it.
    static void TearDownTestSuite() { s_prefix.reset(); }

    void SetUp() override
    {
        // A failed or unstarted install stops each test here before it looks for files that are
        // not there.
        ASSERT_TRUE(s_install.started && s_install.exitCode == 0) << s_install.output.toStdString();
    }

    // Builds paths under the prefix's share folder, where the install puts the data files.
    static QString share(const QString &rel)
    {
        return s_prefix->path() + QStringLiteral("/share/") + rel;
    }
    static QString desktopFile()
    {
        return share(QStringLiteral("applications/io.sourceforge.vremix.desktop"));
    }
    static QString metainfoFile()
    {
        return share(QStringLiteral("metainfo/io.sourceforge.vremix.metainfo.xml"));
    }

    // The validators are what menus and software centres go by; ./dev test
    // installs them.
    static bool haveTool(const char *name)
    {
        return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
    }

    static inline std::unique_ptr<QTemporaryDir> s_prefix;
    static inline ToolRun s_install;
};

// desktop-file-validate exits 0 on warnings and hints too, so any output fails.
TEST_F(InstalledDesktopFiles, DesktopEntryValidatesWithoutAnyRemark)
{
    // A machine without the validator skips the test through the project's macro instead of
    // failing it.
    if (!haveTool("desktop-file-validate"))
        VREMIX_SKIP_WITHOUT_TOOL("desktop-file-validate (desktop-file-utils)");
    const ToolRun r = run(QStringLiteral("desktop-file-validate"), {desktopFile()});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    EXPECT_EQ(r.output.trimmed(), QString());
}

// --strict fails on anything above a pedantic hint.
TEST_F(InstalledDesktopFiles, MetainfoValidatesAloneAndWithTheInstalledTree)
{
    if (!haveTool("appstreamcli"))
        VREMIX_SKIP_WITHOUT_TOOL("appstreamcli (appstream)");
    // --no-net keeps the checks offline.
    const QStringList common{QStringLiteral("--no-net"), QStringLiteral("--strict")};
    const struct
    {
        const char *command;
        QString target;
    } cases[] = {
        {"validate", metainfoFile()},
        {"validate-tree", s_prefix->path()},
    };
    // "validate" checks the metainfo file alone; "validate-tree" checks the installed prefix as a
    // whole.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        const ToolRun r =
            run(QStringLiteral("appstreamcli"),
                QStringList{QString::fromLatin1(c.command)} + common + QStringList{c.target});
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
    }
}

// Each hicolor size folder holds a picture of exactly that size, with the
// transparent corners of the rounded plate; the scalable one is a square SVG.
TEST_F(InstalledDesktopFiles, IconIsThereAtEveryThemeSize)
{
    const QString icon = desktopEntry(desktopFile()).value(QStringLiteral("Icon"));
    ASSERT_FALSE(icon.isEmpty());
    // For each size, the top-left and bottom-right pixels must be fully transparent and the centre
    // fully opaque; at 16 that means pixels (0,0), (15,15) and (8,8).
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString path =
            share(QStringLiteral("icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon));
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.width(), size);
        EXPECT_EQ(image.height(), size);
        EXPECT_TRUE(image.hasAlphaChannel());
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }
    QFile svg(share(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(icon)));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("svg"));
    // The viewBox is split on single spaces into four parts; equal third and fourth parts, width
    // and height, make it square.
    const QStringList box =
        xml.attributes().value(QLatin1String("viewBox")).toString().split(QLatin1Char(' '));
    ASSERT_EQ(box.size(), 4);
    EXPECT_EQ(box[2], box[3]);
    // Reading to the end makes any later malformed XML show up in hasError.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// The files name each other and the program: a rename of one breaks the menu
// entry or the software centre's launch button without any validator noticing.
TEST_F(InstalledDesktopFiles, EntryAndMetainfoNameTheInstalledProgramAndEachOther)
{
    const auto entry = desktopEntry(desktopFile());
    const Metainfo meta = metainfo(metainfoFile());
    // The first space-separated word of Exec, before any arguments, must be the installed
    // program's name.
    EXPECT_EQ(entry.value(QStringLiteral("Exec")).section(QLatin1Char(' '), 0, 0),
              QStringLiteral(CLOCK_PROGRAM));
    EXPECT_EQ(meta.binary, QStringLiteral(CLOCK_PROGRAM));
    // launchable must name a file that exists in applications/ and must equal the id plus
    // ".desktop".
    EXPECT_TRUE(QFile::exists(share(QStringLiteral("applications/") + meta.launchable)))
        << meta.launchable.toStdString();
    EXPECT_EQ(meta.launchable, meta.id + QStringLiteral(".desktop"));
    // Exactly one release is listed, and its version is the project's.
    EXPECT_EQ(meta.releases, QStringList{QStringLiteral(PROJECT_VERSION)});
    EXPECT_EQ(entry.value(QStringLiteral("Name")), QStringLiteral("Говорящие часы с будильником"));
    // The metainfo's Russian name matches the entry's default Name, and its untranslated name
    // matches Name[en].
    EXPECT_EQ(meta.names.value(QStringLiteral("ru")), entry.value(QStringLiteral("Name")));
    EXPECT_EQ(meta.names.value(QString()), entry.value(QStringLiteral("Name[en]")));
}

} // namespace
