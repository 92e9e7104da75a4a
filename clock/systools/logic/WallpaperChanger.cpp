/*
 * Changes the desktop wallpaper when asked, on a timer and at start-up, one change at a time.
 * Requests go into a queue; next takes them in order, picks the next list entry when asked to, has
 * the renderer write the picture to the bitmap file and then hands that file to the platform's
 * wallpaper service. finish clears the busy flag, reports any error and moves on to the next
 * request. The settings are kept in m_settings, read from the list file at construction and
 * written back by save, which is registered with the settings store as a companion file.
 */
#include "clock/systools/logic/WallpaperChanger.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/MenuBinder.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/TimerTable.h"
#include "clock/systools/logic/WallpaperFolders.h"
#include "common/IniFile.h"
#include "common/Prompts.h"
#include "common/platform/Wallpaper.h"

#include <QRandomGenerator>

namespace vremix::systools {

namespace {

const QString kAuto = QStringLiteral("wallpaperAuto");
const QString kNow = QStringLiteral("wallpaperNow");

} // namespace

WallpaperChanger::WallpaperChanger(const clock::ClockContext &ctx, WallpaperRenderer &renderer,
                                   std::function<int(int)> random, QObject *parent)
    : QObject(parent), m_ctx(ctx), m_renderer(renderer), m_random(std::move(random))
{
    // Without a generator passed in, it picks uniformly from 0…n-1.
    if (!m_random)
        m_random = [](int n) { return int(QRandomGenerator::global()->bounded(n)); };
    // The settings come from the list file, not from the main settings file.
    m_settings = readWallpaperSettings(IniFile(listPath()));
    clock::setUpTimer(m_changeTimer, clock::TimerId::WallpaperChange);
    clock::setUpTimer(m_startTimer, clock::TimerId::WallpaperStart);
    connect(&m_changeTimer, &QTimer::timeout, this, [this] {
        // Ticks are marked byTimer so enqueue can merge them and report can keep quiet about a
        // repeated unsupported error.
        Request r;
        r.pickNext = true;
        r.byTimer = true;
        enqueue(r);
    });
    connect(&m_startTimer, &QTimer::timeout, this, &WallpaperChanger::startUp);
    m_ctx.menu.bind(kNow, [this] { changeNow(); });
    m_ctx.menu.bind(kAuto, [this] {
        // The menu item's check state becomes the setting; switching it on lets the unsupported
        // message show again.
        m_settings.autoChange = m_ctx.menu.isChecked(kAuto);
        if (m_settings.autoChange)
            m_unsupportedShown = false;
        followSettings();
    });
    m_ctx.store.addCompanionFile([this] { return save(); });
    followSettings();
    // The start timer runs only when the folder must be scanned again or a change at start is
    // wanted.
    if (m_settings.activeFolder || m_settings.atStart)
        m_startTimer.start();
}

QString WallpaperChanger::listPath() const
{
    return m_ctx.profile.userFile(wallpaperkeys::file);
}

QString WallpaperChanger::bitmapPath() const
{
    return m_ctx.profile.userFile(wallpaperkeys::bitmap);
}

void WallpaperChanger::followSettings()
{
    // An interval of 0 or less keeps "Автосмена" on, but the timer never fires.
    if (m_settings.intervalMs > 0 && m_changeTimer.interval() != m_settings.intervalMs)
        m_changeTimer.setInterval(m_settings.intervalMs);
    if (m_settings.autoChange && m_settings.intervalMs > 0) {
        if (!m_changeTimer.isActive())
            m_changeTimer.start();
    } else {
        m_changeTimer.stop();
    }
    // The menu check follows the settings, also after apply.
    m_ctx.menu.setChecked(kAuto, m_settings.autoChange);
}

void WallpaperChanger::apply(const WallpaperSettings &settings)
{
    if (settings.autoChange && !m_settings.autoChange)
        m_unsupportedShown = false;
    m_settings = settings;
    followSettings();
}

void WallpaperChanger::startUp()
{
    // Stopped first so startUp runs once.
    m_startTimer.stop();
    auto change = [this] {
        if (m_settings.atStart)
            changeNow();
    };
    if (m_settings.activeFolder && !m_settings.folder.isEmpty()) {
        // The folder is scanned in the background, up to kMaxWallpapers entries; the change at
        // start waits for the new list so its pick comes from it.
        findWallpapersLater(m_settings.folder, true, kMaxWallpapers, this,
                            [this, change](const QStringList &found) {
                                saveList(found);
                                emit listRebuilt(int(found.size()));
                                change();
                            });
        return;
    }
    change();
}

void WallpaperChanger::changeNow()
{
    Request r;
    r.pickNext = true;
    enqueue(r);
}

void WallpaperChanger::setPicture(const QString &path, int placement, bool keepSize)
{
    Request r;
    r.plainError = true;
    r.path = path;
    r.placement = placement;
    r.keepSize = keepSize;
    enqueue(r);
}

void WallpaperChanger::enqueue(Request request)
{
    // Ticks that came while a change was under way make one change, not many.
    if (request.byTimer) {
        // Only queued requests are looked at, not the one being run: three ticks during a slow
        // render queue a single change.
        for (const Request &queued : m_queue) {
            if (queued.byTimer)
                return;
        }
    }
    m_queue.push_back(std::move(request));
    if (!m_busy)
        next();
}

void WallpaperChanger::next()
{
    // The loop lets entries that name no picture pass without going busy; it leaves once a render
    // has started.
    while (!m_busy && !m_queue.empty()) {
        Request r = m_queue.front();
        m_queue.pop_front();
        if (r.pickNext) {
            // The entry is chosen when the request is taken, so it uses the list and settings of
            // that moment; last moves on even if the change then fails.
            const int index = nextWallpaperIndex(m_settings, m_random);
            m_settings.last = index;
            r.path = wallpaperEntry(IniFile(listPath()), index);
            r.placement = m_settings.placement;
            r.keepSize = m_settings.keepSize;
        }
        const PictureKind kind = pictureKind(r.path);
        // An entry that names no picture changes nothing.
        if (kind == PictureKind::None) {
            emit changeFinished(QString());
            continue;
        }
        m_busy = true;
        WallpaperRenderer::Job job{r.path, kind, m_ctx.screenSize().width(), r.keepSize,
                                   bitmapPath()};
        m_renderer.render(job, this, [this, r](const QString &error) {
            if (!error.isEmpty()) {
                finish(r, error, false);
                return;
            }
            WallpaperService *desktop = m_ctx.platform.wallpaper;
            // Without a wallpaper service, the error counts as unsupported, like the service's
            // own.
            if (!desktop) {
                finish(r, QStringLiteral("Здесь программа не может менять обои."), true);
                return;
            }
            desktop->setWallpaper(
                bitmapPath(), r.placement, this, [this, r](const WallpaperService::Result &result) {
                    finish(r, result.ok ? QString() : result.error, result.unsupported);
                });
        });
        return;
    }
}

void WallpaperChanger::finish(const Request &request, const QString &error, bool unsupported)
{
    m_busy = false;
    // Emitted before report, whose box blocks until it is closed; next runs only after that.
    emit changeFinished(error);
    if (!error.isEmpty())
        report(request, error, unsupported);
    next();
}

void WallpaperChanger::report(const Request &request, const QString &error, bool unsupported)
{
    if (unsupported) {
        // Changes asked for by hand always show the unsupported error, but the timer shows it only
        // once until auto-change is switched on again.
        if (request.byTimer && m_unsupportedShown)
            return;
        m_unsupportedShown = true;
    }
    // A box is open already (a box spins its own loop, so the timer goes
    // on): one is enough.
    if (m_boxOpen) {
        qWarning("clock: wallpaper not changed: %s", qUtf8Printable(error));
        return;
    }
    m_boxOpen = true;
    // setPicture's errors are shown on their own, the others after failureText.
    const QString text =
        request.plainError ? error : failureText() + QStringLiteral("\n\n") + error;
    m_ctx.prompts.message(clock::applicationTitle(), text, MessageIcon::Error);
    m_boxOpen = false;
}

QStringList WallpaperChanger::readList() const
{
    const IniFile ini(listPath());
    // The number of entries read is the total stored in the list file.
    return readWallpaperList(ini, readWallpaperSettings(ini).total);
}

bool WallpaperChanger::saveList(const QStringList &entries)
{
    IniFile ini(listPath());
    const int count = writeWallpaperList(ini, entries);
    const bool saved = ini.save();
    // The total changes only when the save succeeds, so it never counts entries that are not on
    // disk.
    if (saved)
        m_settings.total = count;
    return saved;
}

void WallpaperChanger::reloadTotal()
{
    m_settings.total = readWallpaperSettings(IniFile(listPath())).total;
}

bool WallpaperChanger::save()
{
    IniFile ini(listPath());
    writeWallpaperSettings(ini, m_settings);
    // The result tells the settings store whether the list file was written.
    return ini.save();
}

} // namespace vremix::systools
