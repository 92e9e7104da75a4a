#pragma once

#include "clock/systools/logic/WallpaperList.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

namespace vremix::clock {
struct ClockContext;
}

namespace vremix::systools {

// Turns a picture file into the wallpaper bitmap: decoded, scaled to the
// screen width unless `keepSize`, written as `target`. Off the GUI thread.
class WallpaperRenderer
{
public:
    virtual ~WallpaperRenderer() = default;

    struct Job
    {
        QString source;
        PictureKind kind = PictureKind::None;
        int screenWidth = 0;
        bool keepSize = false;
        QString target;
    };
    // `done` gets an empty text on success, else what went wrong; it runs on
    // `context`'s thread, never before render() returns, and not at all once
    // `context` is gone.
    virtual void render(const Job &job, QObject *context,
                        std::function<void(QString error)> done) = 0;
};

// The wallpaper changer: timer 12 changes the desktop picture every
// "Интервал" while "Автосмена" is on, timer 13 once 10 s after start
// (rebuilding the list from the active folder first when asked), and the
// menu's "Сменить сейчас" at once. Its settings live in wallpaper.ini, saved
// with the clock's settings; the list is read from the file at each change.
class WallpaperChanger : public QObject
{
    Q_OBJECT
public:
    // `random(n)`: a uniform number from 0 to n - 1; the system's generator
    // when not given.
    WallpaperChanger(const clock::ClockContext &ctx, WallpaperRenderer &renderer,
                     std::function<int(int)> random = {}, QObject *parent = nullptr);

    const WallpaperSettings &settings() const { return m_settings; }
    // New values from the tab: the timer and the menu's check follow.
    void apply(const WallpaperSettings &settings);

    // "Сменить сейчас" and the tick of timer 12.
    void changeNow();
    // "Установить как обои" of the tab: this picture with this placement; a
    // failure shows its reason alone.
    void setPicture(const QString &path, int placement, bool keepSize);

    // The list as the file holds it now ("Всего" entries).
    QStringList readList() const;
    // "Сохранить список"; "Всего" in memory follows, so a settings save
    // never cuts the list it wrote.
    bool saveList(const QStringList &entries);
    // "Всего" as the file holds it now, taken over into memory.
    void reloadTotal();

    // Part of the settings save.
    bool save();

    QString listPath() const;
    QString bitmapPath() const;
    bool isBusy() const { return m_busy; }
    QTimer &changeTimer() { return m_changeTimer; }
    QTimer &startTimer() { return m_startTimer; }

    static QString failureText() { return QStringLiteral("Ошибка смены обоев"); }

signals:
    // A change ended; `error` is empty when the desktop shows the picture.
    void changeFinished(const QString &error);
    // The list was rebuilt from the active folder.
    void listRebuilt(int count);

private:
    struct Request
    {
        bool pickNext = false; // menu or timer: the next entry of the list
        bool byTimer = false;
        bool plainError = false; // the tab's: the reason alone
        QString path;
        int placement = 0;
        bool keepSize = false;
    };

    void startUp();
    void followSettings();
    void enqueue(Request request);
    void next();
    void finish(const Request &request, const QString &error, bool unsupported);
    void report(const Request &request, const QString &error, bool unsupported);

    const clock::ClockContext &m_ctx;
    WallpaperRenderer &m_renderer;
    std::function<int(int)> m_random;
    WallpaperSettings m_settings;
    QTimer m_changeTimer; // timer 12
    QTimer m_startTimer;  // timer 13
    std::deque<Request> m_queue;
    bool m_busy = false;
    bool m_boxOpen = false;
    // The timer's changes say once that the desktop cannot be served.
    bool m_unsupportedShown = false;
};

} // namespace vremix::systools
