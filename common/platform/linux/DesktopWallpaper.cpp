/*
 * Sets the desktop picture for the GNOME family, Cinnamon and MATE through a gsettings program,
 * for XFCE through xfconf-query, and for KDE Plasma through a script sent to plasmashell over
 * D-Bus. Any other desktop gets an "unsupported" answer. The desktop is chosen once, in the
 * constructor, from the given desktop name. Each path writes the file under a spelling that
 * differs from the one now stored, so writing the same file again is still a change. Child
 * programs run one at a time with a timeout, and answers are dropped once the caller's context is
 * gone.
 */
#include "common/platform/linux/DesktopWallpaper.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace vremix {

namespace {

// Where a desktop family keeps its picture: the gsettings schema, the key, and whether that key
// stores a file URI or a plain path.
struct GSettingsKeys
{
    QString schema;
    QString pictureKey;
    bool uri; // the key holds a file URI, else a path
};

GSettingsKeys gsettingsKeys(DesktopWallpaper::Desktop desktop)
{
    switch (desktop) {
    case DesktopWallpaper::Desktop::Cinnamon:
        return {QStringLiteral("org.cinnamon.desktop.background"), QStringLiteral("picture-uri"),
                true};
    case DesktopWallpaper::Desktop::Mate:
        return {QStringLiteral("org.mate.background"), QStringLiteral("picture-filename"), false};
    // Covers Gnome; setWallpaper calls this only for Gnome, Cinnamon and Mate.
    default:
        return {QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri"),
                true};
    }
}

// Written only for URI keys, and only when the schema listing contains this key.
const QString kDarkKey = QStringLiteral("picture-uri-dark");

QString jsString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + u'"';
}

// Used when gsettings reported success but reading the key back shows another value.
QString notKept()
{
    return QStringLiteral("Настройки рабочего стола не сохранились (служба настроек dconf не "
                          "отвечает).");
}

} // namespace

DesktopWallpaper::DesktopWallpaper(QString currentDesktop, QObject *parent)
    : QObject(parent), m_desktop(desktopFrom(currentDesktop)),
      m_desktopName(std::move(currentDesktop))
{
}

DesktopWallpaper *DesktopWallpaper::forSession(QObject *parent)
{
    return new DesktopWallpaper(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), parent);
}

void DesktopWallpaper::setPrograms(QString gsettings, QString xfconfQuery)
{
    m_gsettings = std::move(gsettings);
    m_xfconfQuery = std::move(xfconfQuery);
}

DesktopWallpaper::Desktop DesktopWallpaper::desktopFrom(const QString &currentDesktop)
{
    // The first recognised name in the colon-separated list wins, after trimming and lower-casing;
    // e.g. "ubuntu:KDE" gives Gnome from "ubuntu" alone.
    for (const QString &raw : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        const QString name = raw.trimmed().toLower();
        if (name == u"gnome" || name == u"gnome-classic" || name == u"gnome-flashback" ||
            name == u"ubuntu" || name == u"unity" || name == u"budgie" || name == u"pantheon")
            return Desktop::Gnome;
        if (name == u"x-cinnamon" || name == u"cinnamon")
            return Desktop::Cinnamon;
        if (name == u"mate")
            return Desktop::Mate;
        if (name == u"xfce")
            return Desktop::Xfce;
        if (name == u"kde")
            return Desktop::Kde;
    }
    return Desktop::Unknown;
}

// An out-of-range placement gives an empty string, and runGSettings then leaves picture-options
// untouched.
QString DesktopWallpaper::gnomeOption(int placement)
{
    switch (placement) {
    case 0:
        return QStringLiteral("centered");
    case 1:
        return QStringLiteral("wallpaper");
    case 2:
        return QStringLiteral("stretched");
    default:
        return {};
    }
}

// Placements 0..2 map to 1..3, e.g. 2 (stretched) gives 3; anything else gives -1, and runXfce
// then writes no image-style.
int DesktopWallpaper::xfceStyle(int placement)
{
    // xfdesktop: 1 centred, 2 tiled, 3 stretched.
    return placement >= 0 && placement <= 2 ? placement + 1 : -1;
}

// -1 for any other placement makes plasmaScript leave FillMode out.
int DesktopWallpaper::plasmaFillMode(int placement)
{
    // Plasma's image wallpaper: 6 centred (Pad), 3 tiled (Tile), 0 stretched.
    switch (placement) {
    case 0:
        return 6;
    case 1:
        return 3;
    case 2:
        return 0;
    default:
        return -1;
    }
}

// Returns a spelling of the file that differs from `current`: when current is the plain path it
// gives dir/./name, otherwise the plain path. E.g. for /home/u/a.png stored as is, it gives
// /home/u/./a.png, and the next time it gives /home/u/a.png again, so each write stores a new
// value.
QString DesktopWallpaper::otherSpelling(const QString &path, const QString &current)
{
    const QFileInfo info(path);
    const QString dotted = info.path() + QStringLiteral("/./") + info.fileName();
    return current == path ? dotted : path;
}

QString DesktopWallpaper::fileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

QString DesktopWallpaper::gvariantString(const QString &text)
{
    QString out = QStringLiteral("'");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\'':
        case '\\':
            out += u'\\' + QString(c);
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'\'';
}

std::optional<QString> DesktopWallpaper::parseGVariantString(QStringView literal)
{
    literal = literal.trimmed();
    if (literal.size() < 2)
        return std::nullopt;
    const QChar quote = literal.front();
    if ((quote != u'\'' && quote != u'"') || literal.back() != quote)
        return std::nullopt;
    const QStringView body = literal.sliced(1, literal.size() - 2);
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == quote)
            return std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= body.size())
            return std::nullopt;
        const QChar e = body[i];
        int digits = e == u'u' ? 4 : e == u'U' ? 8 : e == u'x' ? 2 : 0;
        if (digits) {
            // i is at the escape letter, so the hex digits fill i+1..i+digits, which must end by
            // body's last index.
            if (i + digits > body.size() - 1)
                return std::nullopt;
            bool ok = false;
            const uint code = body.sliced(i + 1, digits).toUInt(&ok, 16);
            if (!ok || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                return std::nullopt;
            const char32_t point = code;
            out += QString::fromUcs4(&point, 1);
            i += digits;
            continue;
        }
        switch (e.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'a':
            out += u'\a';
            break;
        case 'b':
            out += u'\b';
            break;
        case 'f':
            out += u'\f';
            break;
        case 'v':
            out += u'\v';
            break;
        default:
            out += e;
        }
    }
    return out;
}

QMap<QString, QString> DesktopWallpaper::parseListing(const QByteArray &out, const QString &schema)
{
    QMap<QString, QString> keys;
    for (const QString &line : QString::fromUtf8(out).split(u'\n')) {
        const qsizetype first = line.indexOf(u' ');
        if (first <= 0 || line.left(first) != schema)
            continue;
        const qsizetype second = line.indexOf(u' ', first + 1);
        // No space after the key (indexOf gives -1) or an empty key (two spaces in a row) skips
        // the line.
        if (second <= first + 1)
            continue;
        keys.insert(line.mid(first + 1, second - first - 1), line.mid(second + 1));
    }
    return keys;
}

// Picks the last-image properties from xfconf-query -l -v output, where each line is a property
// path, optionally followed by whitespace and its value. A property listed without a value maps to
// an empty string, and other properties such as image-style are ignored.
QMap<QString, QString> DesktopWallpaper::parseXfceImages(const QByteArray &out)
{
    static const QRegularExpression property(QStringLiteral(
        "^(/backdrop/screen[0-9]+/[^/\\s]+/workspace[0-9]+/last-image)(?:\\s+(.*))?$"));
    QMap<QString, QString> images;
    for (const QString &line : QString::fromUtf8(out).split(u'\n')) {
        const QRegularExpressionMatch m = property.match(line);
        if (m.hasMatch())
            images.insert(m.captured(1), m.captured(2));
    }
    return images;
}

// Builds the script Plasma evaluates. For every desktop it selects the image wallpaper plugin,
// writes FillMode when one is given, and writes Image as whichever of the two URI spellings
// differs from what that desktop holds now.
QString DesktopWallpaper::plasmaScript(const QString &path, int fillMode)
{
    QString script =
        QStringLiteral("var uri = %1;\nvar other = %2;\n")
            .arg(jsString(fileUri(path)), jsString(fileUri(otherSpelling(path, path))));
    script += QStringLiteral("var all = desktops();\n"
                             "for (var i = 0; i < all.length; i++) {\n"
                             "    var d = all[i];\n"
                             "    d.wallpaperPlugin = \"org.kde.image\";\n"
                             "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", "
                             "\"General\"];\n");
    if (fillMode >= 0)
        script += QStringLiteral("    d.writeConfig(\"FillMode\", %1);\n").arg(fillMode);
    script +=
        QStringLiteral("    d.writeConfig(\"Image\", String(d.readConfig(\"Image\")) == uri ? "
                       "other : uri);\n"
                       "}\n");
    return script;
}

void DesktopWallpaper::setWallpaper(const QString &file, int placement, QObject *context,
                                    std::function<void(Result)> done)
{
    // Relative names are made absolute before they are stored in desktop settings or shown in a
    // message.
    const QString path = QFileInfo(file).absoluteFilePath();
    switch (m_desktop) {
    case Desktop::Gnome:
    case Desktop::Cinnamon:
    case Desktop::Mate:
        runGSettings(path, placement, context, std::move(done));
        return;
    case Desktop::Xfce:
        runXfce(path, placement, context, std::move(done));
        return;
    case Desktop::Kde:
        runPlasma(path, placement, context, std::move(done));
        return;
    case Desktop::Unknown:
        break;
    }
    // An empty desktop name is replaced by a placeholder in the message, which also gives the
    // absolute path of the picture.
    const QString name = m_desktopName.isEmpty() ? QStringLiteral("без названия") : m_desktopName;
    Result result;
    result.unsupported = true;
    result.error = QStringLiteral("Рабочий стол этого сеанса («%1») не даёт программам менять "
                                  "обои. Картинка сохранена в файл\n%2")
                       .arg(name, path);
    // Queued on context, so the answer comes after setWallpaper returns and is dropped if context
    // is gone.
    QTimer::singleShot(0, context, [done = std::move(done), result] { done(result); });
}

// Runs one program and calls `finished` once: with its standard output on exit code 0, or else
// with nullopt and a message on a non-zero exit, a crash, a failed start or a timeout after
// m_timeoutMs. The shared flag lets the first of these win, since a kill on timeout is followed by
// finished as well. The timer is a child of the process and goes with it.
void DesktopWallpaper::run(const QString &program, const QStringList &args, QObject *context,
                           std::function<void(std::optional<QByteArray>, QString)> finished)
{
    auto *process = new QProcess(this);
    auto *timer = new QTimer(process);
    timer->setSingleShot(true);
    auto answered = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    auto answer = [process, answered, guard, finished](std::optional<QByteArray> out,
                                                       QString error) {
        if (std::exchange(*answered, true))
            return;
        process->deleteLater();
        // The process is cleaned up even when the context is gone; only the callback is skipped.
        if (guard)
            finished(std::move(out), std::move(error));
    };
    connect(
        process, &QProcess::finished, this,
        [process, program, answer](int code, QProcess::ExitStatus status) {
            if (status == QProcess::NormalExit && code == 0) {
                answer(process->readAllStandardOutput(), QString());
                return;
            }
            // The message prefers the program's trimmed error output and falls back to the exit
            // code.
            const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
            answer(std::nullopt, QStringLiteral("%1 завершилась с ошибкой: %2")
                                     .arg(program, err.isEmpty() ? QString::number(code) : err));
        });
    connect(process, &QProcess::errorOccurred, this, [program, answer](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            answer(std::nullopt, QStringLiteral("Не удалось запустить %1.").arg(program));
    });
    connect(timer, &QTimer::timeout, this, [process, program, answer] {
        process->kill();
        answer(std::nullopt, QStringLiteral("%1 не ответила вовремя.").arg(program));
    });
    timer->start(m_timeoutMs);
    process->start(program, args);
}

// Runs the argument lists in order with one program and stops at the first failure, passing its
// message. An empty string means all of them succeeded; with an empty list that answer is given at
// once.
void DesktopWallpaper::runAll(QList<QStringList> commands, const QString &program, QObject *context,
                              std::function<void(QString)> finished)
{
    if (commands.isEmpty()) {
        finished(QString());
        return;
    }
    const QStringList first = commands.takeFirst();
    run(program, first, context,
        [this, commands, program, context, finished](std::optional<QByteArray> out, QString error) {
            if (!out) {
                finished(error);
                return;
            }
            runAll(commands, program, context, finished);
        });
}

void DesktopWallpaper::runGSettings(const QString &path, int placement, QObject *context,
                                    std::function<void(Result)> done)
{
    const GSettingsKeys keys = gsettingsKeys(m_desktop);
    // Reads the whole schema first: the stored picture decides which spelling to write, and the
    // listing shows whether the picture key and the dark key exist.
    run(m_gsettings, {QStringLiteral("list-recursively"), keys.schema}, context,
        [this, path, placement, context, done, keys](std::optional<QByteArray> out, QString error) {
            if (!out) {
                done({false, false, error});
                return;
            }
            const QMap<QString, QString> listing = parseListing(*out, keys.schema);
            // A missing picture key ends with an error before anything is written.
            if (!listing.contains(keys.pictureKey)) {
                done({false, false,
                      QStringLiteral("Нет схемы настроек %1 с ключом %2.")
                          .arg(keys.schema, keys.pictureKey)});
                return;
            }
            // A value that does not parse counts as empty, and otherSpelling then returns the
            // plain path.
            const QString current =
                parseGVariantString(listing.value(keys.pictureKey)).value_or(QString());
            const QString spelling =
                otherSpelling(path, keys.uri ? QUrl(current).toLocalFile() : current);
            const QString value = keys.uri ? fileUri(spelling) : spelling;
            // The placement first, so the new picture comes up with it.
            QList<QStringList> commands;
            const QString option = gnomeOption(placement);
            if (!option.isEmpty())
                commands.append({QStringLiteral("set"), keys.schema,
                                 QStringLiteral("picture-options"), gvariantString(option)});
            commands.append(
                {QStringLiteral("set"), keys.schema, keys.pictureKey, gvariantString(value)});
            // GNOME 42 and later show this one in the dark style.
            if (keys.uri && listing.contains(kDarkKey))
                commands.append(
                    {QStringLiteral("set"), keys.schema, kDarkKey, gvariantString(value)});
            runAll(
                commands, m_gsettings, context, [this, keys, value, context, done](QString error) {
                    if (!error.isEmpty()) {
                        done({false, false, error});
                        return;
                    }
                    // Without a settings service gsettings keeps the value
                    // in its own memory and still succeeds.
                    run(m_gsettings, {QStringLiteral("get"), keys.schema, keys.pictureKey}, context,
                        [value, done](std::optional<QByteArray> out, QString error) {
                            if (!out) {
                                done({false, false, error});
                                return;
                            }
                            // Success only when the value read back equals exactly the value that
                            // was written.
                            const bool kept = parseGVariantString(QString::fromUtf8(*out)) == value;
                            done({kept, false, kept ? QString() : notKept()});
                        });
                });
        });
}

void DesktopWallpaper::runXfce(const QString &path, int placement, QObject *context,
                               std::function<void(Result)> done)
{
    const QString channel = QStringLiteral("xfce4-desktop");
    // Lists every property of the channel with its value; the last-image properties for each
    // screen, monitor and workspace are taken from it.
    run(m_xfconfQuery, {QStringLiteral("-c"), channel, QStringLiteral("-l"), QStringLiteral("-v")},
        context,
        [this, path, placement, context, done, channel](std::optional<QByteArray> out,
                                                        QString error) {
            if (!out) {
                done({false, false, error});
                return;
            }
            QMap<QString, QString> images = parseXfceImages(*out);
            // A desktop that never had a picture set has no properties yet.
            if (images.isEmpty())
                images.insert(QStringLiteral("/backdrop/screen0/monitor0/workspace0/last-image"),
                              QString());
            QList<QStringList> commands;
            const int style = xfceStyle(placement);
            for (auto it = images.cbegin(); it != images.cend(); ++it) {
                // Drops "last-image" to get the property prefix, e.g.
                // /backdrop/screen0/monitor0/workspace0/, to which image-style is added.
                const QString base = it.key().chopped(int(QStringLiteral("last-image").size()));
                if (style >= 0)
                    commands.append({QStringLiteral("-c"), channel, QStringLiteral("-p"),
                                     base + QStringLiteral("image-style"), QStringLiteral("-n"),
                                     QStringLiteral("-t"), QStringLiteral("int"),
                                     QStringLiteral("-s"), QString::number(style)});
                // -n creates the property if it is missing, with the type given by -t; each
                // property gets the spelling that differs from its own current value.
                commands.append({QStringLiteral("-c"), channel, QStringLiteral("-p"), it.key(),
                                 QStringLiteral("-n"), QStringLiteral("-t"),
                                 QStringLiteral("string"), QStringLiteral("-s"),
                                 otherSpelling(path, it.value())});
            }
            // Succeeds exactly when every xfconf-query call succeeded; nothing is read back here.
            runAll(commands, m_xfconfQuery, context, [done](QString error) {
                done({error.isEmpty(), false, error});
            });
        });
}

void DesktopWallpaper::runPlasma(const QString &path, int placement, QObject *context,
                                 std::function<void(Result)> done)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    call << plasmaScript(path, plasmaFillMode(placement));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no bus the failure is queued, so done still runs after the call returns.
    if (!bus.isConnected()) {
        QTimer::singleShot(0, context, [done] {
            done({false, false, QStringLiteral("Нет связи с шиной D-Bus сеанса.")});
        });
        return;
    }
    // The watcher belongs to this object, not to context, and the guard drops the answer once
    // context is gone.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, m_timeoutMs), this);
    QPointer<QObject> guard(context);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this,
        [watcher, guard, done](QDBusPendingCallWatcher *) {
            watcher->deleteLater();
            if (!guard)
                return;
            const QDBusPendingReply<> reply = *watcher;
            // A D-Bus error, a timeout after m_timeoutMs included, becomes the message; any other
            // reply counts as success.
            if (reply.isError())
                done({false, false,
                      QStringLiteral("Plasma не сменила обои: %1").arg(reply.error().message())});
            else
                done({true, false, QString()});
        });
}

} // namespace vremix
