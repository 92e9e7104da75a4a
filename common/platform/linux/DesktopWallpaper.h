#pragma once

#include "common/platform/Wallpaper.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <optional>

namespace vremix {

// The wallpaper on the desktops of Linux sessions: GNOME and Cinnamon
// (gsettings picture-uri, and picture-uri-dark where GNOME has it), MATE
// (gsettings picture-filename), XFCE (xfconf-query) and KDE Plasma (its
// scripting interface on D-Bus). Every program runs asynchronously.
//
// A desktop keeps a value that does not change and may keep the picture it
// loaded for it, so each change names the file in the other of two spellings
// ("/dir/file" and "/dir/./file") than the desktop holds now.
class DesktopWallpaper : public QObject, public WallpaperService
{
    Q_OBJECT
public:
    enum class Desktop
    {
        Gnome,
        Cinnamon,
        Mate,
        Xfce,
        Kde,
        Unknown,
    };

    // `currentDesktop`: $XDG_CURRENT_DESKTOP.
    explicit DesktopWallpaper(QString currentDesktop, QObject *parent = nullptr);
    static DesktopWallpaper *forSession(QObject *parent = nullptr);

    void setWallpaper(const QString &file, int placement, QObject *context,
                      std::function<void(Result)> done) override;

    Desktop desktop() const { return m_desktop; }
    // Programs other than those on PATH (tests).
    void setPrograms(QString gsettings, QString xfconfQuery);
    // A program that has not ended by then counts as failed.
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // The first desktop of the colon-separated list that is served.
    static Desktop desktopFrom(const QString &currentDesktop);
    // picture-options of the GNOME family; empty for other placements.
    static QString gnomeOption(int placement);
    // image-style of xfdesktop; -1 for other placements.
    static int xfceStyle(int placement);
    // FillMode of Plasma's image wallpaper; -1 for other placements.
    static int plasmaFillMode(int placement);
    // The other spelling of `path` than `current`.
    static QString otherSpelling(const QString &path, const QString &current);
    static QString fileUri(const QString &path);
    // A text as a GVariant string literal, and back.
    static QString gvariantString(const QString &text);
    static std::optional<QString> parseGVariantString(QStringView literal);
    // "schema key value" lines of gsettings list-recursively for one schema.
    static QMap<QString, QString> parseListing(const QByteArray &out, const QString &schema);
    // The last-image properties of xfconf-query -l -v, with their values.
    static QMap<QString, QString> parseXfceImages(const QByteArray &out);
    static QString plasmaScript(const QString &path, int fillMode);

private:
    void runGSettings(const QString &file, int placement, QObject *context,
                      std::function<void(Result)> done);
    void runXfce(const QString &file, int placement, QObject *context,
                 std::function<void(Result)> done);
    void runPlasma(const QString &file, int placement, QObject *context,
                   std::function<void(Result)> done);
    // Runs `program`; `finished` gets the output of a run that exited 0, or
    // nothing and the reason.
    void run(const QString &program, const QStringList &args, QObject *context,
             std::function<void(std::optional<QByteArray> out, QString error)> finished);
    void runAll(QList<QStringList> commands, const QString &program, QObject *context,
                std::function<void(QString error)> finished);

    Desktop m_desktop;
    QString m_desktopName;
    QString m_gsettings = QStringLiteral("gsettings");
    QString m_xfconfQuery = QStringLiteral("xfconf-query");
    int m_timeoutMs = 20000;
};

} // namespace vremix
