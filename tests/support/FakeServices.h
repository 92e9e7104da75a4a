#pragma once

#include "common/BlockCrypt.h"
#include "common/platform/DataProtection.h"
#include "common/platform/Desktop.h"
#include "common/platform/Echo.h"
#include "common/platform/KeyboardLayout.h"
#include "common/platform/Notifications.h"
#include "common/platform/OnlineState.h"
#include "common/platform/PlatformServices.h"
#include "common/platform/PowerService.h"
#include "common/platform/ScreenSaver.h"
#include "common/platform/Shell.h"
#include "common/platform/Sound.h"
#include "common/platform/SystemClock.h"
#include "common/platform/Wallpaper.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vremix::test {

// Records every sequence. By default a sequence ends at once; with `hold`
// set, the test ends them itself with finishAll().
// Reversible and easy to follow in a hex dump: the key (the password's UTF-8
// bytes) XORed over the data, behind an "X".
class FakeBlockCrypt : public BlockCrypt
{
public:
    QByteArray keyFromPassword(BlockCipher, const QString &password) override
    {
        return password.toUtf8();
    }
    CryptResult encrypt(BlockCipher, const QByteArray &key, const QByteArray &clear) override
    {
        return {QByteArray("X") + apply(key, clear), {}};
    }
    CryptResult decrypt(BlockCipher c, const QByteArray &key, const QByteArray &data) override
    {
        // As if only one of the two Blowfish readings fitted.
        return {apply(key, data.mid(1)), {}, c != BlockCipher::LockBoxBlowfish};
    }
    static QByteArray apply(const QByteArray &key, QByteArray data)
    {
        for (qsizetype i = 0; i < data.size() && !key.isEmpty(); ++i)
            data[i] = char(data[i] ^ key[i % key.size()]);
        return data;
    }
    // Every byte XORed with the key's first, so pieces may come in any order.
    struct FirstByteStream : BlockStream
    {
        char mask = 0;
        QString transform(char *data, qsizetype size) override
        {
            for (qsizetype i = 0; i < size; ++i)
                data[i] = char(data[i] ^ mask);
            return QString();
        }
    };
    std::unique_ptr<BlockStream> openStream(BlockCipher, const QByteArray &key, bool,
                                            QString *) override
    {
        auto stream = std::make_unique<FirstByteStream>();
        stream->mask = key.isEmpty() ? '\0' : key[0];
        return stream;
    }
    struct QtMd5 : Md5Stream
    {
        QCryptographicHash hash{QCryptographicHash::Md5};
        void add(QByteArrayView data) override { hash.addData(data); }
        QByteArray finish() override { return hash.result(); }
    };
    std::unique_ptr<Md5Stream> openMd5(QString *) override { return std::make_unique<QtMd5>(); }
};

class FakeSound : public SoundService
{
public:
    void play(const QStringList &pieces, std::function<void()> done) override
    {
        played.append(pieces);
        if (hold)
            pending.push_back(std::move(done));
        else if (done)
            done();
    }
    void stopAll() override
    {
        ++stops;
        pending.clear();
    }
    void finishAll()
    {
        auto list = std::exchange(pending, {});
        for (auto &done : list) {
            if (done)
                done();
        }
    }

    QList<QStringList> played;
    int stops = 0;
    bool hold = false;
    std::vector<std::function<void()>> pending;
};

class FakeShell : public ShellService
{
public:
    bool open(const QString &target) override
    {
        opened.append(target);
        return true;
    }
    QStringList opened;
};

// Answers power requests as told and records them: at once, or, with
// `answerLater`, only when the test calls answer().
class FakePower : public PowerService
{
public:
    void request(Request what, Answer done) override
    {
        requests.append(what);
        // The clock must never block its own end.
        requestsWhileBlocked += blockedWhy.isEmpty() ? 0 : 1;
        if (answerLater)
            waiting.push_back(std::move(done));
        else
            done(accept, refusal);
    }
    // Gives the oldest request still waiting the answer set in `accept`.
    void answer()
    {
        Answer done = std::move(waiting.front());
        waiting.erase(waiting.begin());
        done(accept, refusal);
    }
    bool blockShutdown(const QString &why) override
    {
        blocks.append(why);
        blockedWhy = why;
        return true;
    }
    void unblockShutdown() override { blockedWhy.clear(); }
    QList<Request> requests;
    bool accept = true;
    QString refusal; // the system's reason given with a refusal
    bool answerLater = false;
    std::vector<Answer> waiting;
    QStringList blocks; // every block taken, with its reason
    QString blockedWhy; // the block held now, empty when none
    int requestsWhileBlocked = 0;
};

// A power request's answer, waited for in the event loop as the clock would;
// empty when none came within `ms` or `done` ran more than once.
struct PowerAnswer
{
    bool accepted = false;
    QString why;
};
inline std::optional<PowerAnswer> awaitAnswer(PowerService &power, PowerService::Request what,
                                              int ms = 10000)
{
    struct State
    {
        PowerAnswer answer;
        int answers = 0;
        QEventLoop loop;
    };
    // Shared, so an answer after the wait touches no dead stack.
    const auto state = std::make_shared<State>();
    power.request(what, [state](bool accepted, const QString &why) {
        ++state->answers;
        state->answer = PowerAnswer{accepted, why};
        state->loop.quit();
    });
    if (state->answers == 0) {
        QTimer::singleShot(ms, &state->loop, &QEventLoop::quit);
        state->loop.exec();
    }
    // A late second call would be a fault of its own.
    QTimer::singleShot(50, &state->loop, &QEventLoop::quit);
    state->loop.exec();
    if (state->answers != 1)
        return std::nullopt;
    return state->answer;
}

class FakeDiscs : public DiscDrives
{
public:
    QStringList drives() override { return all; }
    bool hasDisc(const QString &drive) override { return loaded.contains(drive); }
    QString setTray(const QString &drive, bool open) override
    {
        trays.append(drive + (open ? QStringLiteral(" open") : QStringLiteral(" close")));
        return trayError;
    }
    QStringList all;
    QStringList loaded;
    QStringList trays;
    QString trayError;
};

// The session's services, recorded.
class FakeDesktop : public DesktopServices
{
public:
    bool autostartEnabled() override { return autostart; }
    bool setAutostart(bool on, const QString &program) override
    {
        autostart = on;
        autostartProgram = program;
        return true;
    }
    bool startNote(const QString &program, int note) override
    {
        started.append(program + u' ' + QString::number(note));
        return true;
    }
    bool closeNote(int note) override
    {
        closed.append(note);
        return true;
    }
    bool setMarqueeText(const QString &text) override
    {
        marquee.append(text);
        return true;
    }
    bool autostart = false;
    QString autostartProgram;
    QStringList started;
    QList<int> closed;
    QStringList marquee;
};

// Answers as the system does: later, from the event loop.
class FakeSystemClock : public SystemClockService
{
public:
    void setLocalTime(const QDateTime &localTime, QObject *context,
                      std::function<void(bool ok)> done) override
    {
        set.append(localTime);
        QTimer::singleShot(0, context, [ok = accept, done = std::move(done)] { done(ok); });
    }
    QList<QDateTime> set;
    bool accept = true;
};

// A keyboard whose layout the test switches; with `sendsEvents` it reports
// each switch the way the X server does.
class FakeKeyboard : public KeyboardLayoutService
{
public:
    bool available() override { return hasLayouts; }
    std::optional<QString> currentCode() override { return code; }
    bool watchChanges(bool on) override
    {
        watching = on && sendsEvents;
        return sendsEvents;
    }
    void switchTo(const QString &layout)
    {
        code = layout;
        if (watching)
            emit layoutChanged();
    }
    bool hasLayouts = true;
    bool sendsEvents = true;
    bool watching = false;
    std::optional<QString> code = QStringLiteral("00000409");
};

// Seals by a reversible scramble with a key of the test's choosing; a value
// sealed under another key does not open. `broken` makes every call fail.
// With `keyAtHand` false the key must be prepared first; with `hold` a
// preparation waits until the test calls release(). Every request is kept.
class FakeProtection : public DataProtection
{
public:
    void prepareKey(KeyNeed need, QObject *context, std::function<void()> done) override
    {
        requests.append(need);
        pending.push_back({QPointer<QObject>(context), std::move(done)});
        if (!hold)
            release();
    }
    void release()
    {
        if (!broken)
            keyAtHand = true;
        auto list = std::exchange(pending, {});
        for (auto &[context, done] : list) {
            if (context && done)
                done();
        }
    }
    bool canSeal() const override { return keyAtHand && !broken; }
    std::optional<QByteArray> protect(const QByteArray &plain) override
    {
        ++protects;
        if (!canSeal())
            return std::nullopt;
        QByteArray out = key;
        for (char c : plain)
            out.append(char(c ^ 0x5A));
        return out;
    }
    std::optional<QByteArray> unprotect(const QByteArray &sealed) override
    {
        if (!canSeal() || !sealed.startsWith(key))
            return std::nullopt;
        QByteArray out;
        for (char c : sealed.mid(key.size()))
            out.append(char(c ^ 0x5A));
        return out;
    }
    QString problem() const override { return QStringLiteral("нет ключа"); }
    QByteArray key = "K1:";
    bool broken = false;
    bool keyAtHand = true;
    bool hold = false;
    int protects = 0;
    QList<KeyNeed> requests;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> pending;
};

class FakeOnline : public OnlineState
{
public:
    bool isOnline() override
    {
        ++asked;
        return online;
    }
    bool online = true;
    int asked = 0;
};

// Pings nothing: the test says how each ping ends.
class FakeEcho : public EchoService
{
public:
    void ping(const QString &host, int count) override
    {
        pinged.append(host);
        counts.append(count);
    }
    void stop() override { ++stops; }

    // `count` requests, `rtts` the round trips of the replies among them.
    void answer(QList<int> rtts, int count = 5)
    {
        EchoStatistics s;
        qint64 total = 0;
        for (int i = 0; i < count; ++i) {
            ++s.sent;
            if (i < rtts.size()) {
                const int ms = rtts[i];
                s.minimum = s.received ? std::min(s.minimum, ms) : ms;
                s.maximum = s.received ? std::max(s.maximum, ms) : ms;
                ++s.received;
                total += ms;
                s.average = int(total / s.received);
            }
            emit echoFinished(s);
        }
        emit completed(s.received > 0, s);
    }
    void silent() { answer({}); }
    void fail() { emit failed(QStringLiteral("Host not found")); }

    QStringList pinged;
    QList<int> counts;
    int stops = 0;
};

// Records each wallpaper set and answers later, from the event loop, with
// `answer`.
class FakeWallpaper : public WallpaperService
{
public:
    struct Call
    {
        QString file;
        int placement;
    };
    void setWallpaper(const QString &file, int placement, QObject *context,
                      std::function<void(Result)> done) override
    {
        calls.append({file, placement});
        QTimer::singleShot(0, context, [r = answer, done = std::move(done)] { done(r); });
    }
    QList<Call> calls;
    Result answer{true, false, {}};
};

// A screen saver whose values live in memory. Starts answer from the event
// loop; a settings run lasts until the test calls endSettings().
class FakeScreenSaver : public ScreenSaverService
{
public:
    void activate(QObject *context, std::function<void(bool)> done) override
    {
        ++activations;
        QTimer::singleShot(0, context, [ok = starts, done = std::move(done)] { done(ok); });
    }
    void configure(QObject *context, std::function<void(bool)> done) override
    {
        ++configurations;
        settingsRun = {QPointer<QObject>(context), std::move(done)};
    }
    void endSettings(bool ran = true)
    {
        auto [context, done] = std::exchange(settingsRun, {});
        if (context && done)
            done(ran);
    }
    QString saverProgram() override { return saver; }
    bool setSaverProgram(const QString &program) override
    {
        written.append(QStringLiteral("saver ") + program);
        if (writable)
            saver = program;
        return writable;
    }
    bool disableSaver() override
    {
        written.append(QStringLiteral("saver off"));
        if (writable)
            saver = QStringLiteral("none");
        return writable;
    }
    QString shell() override { return shellProgram; }
    bool setShell(const QString &program) override
    {
        written.append(QStringLiteral("shell ") + program);
        if (writable)
            shellProgram = program;
        return writable;
    }
    QString installPath() override { return path; }
    bool setInstallPath(const QString &folder) override
    {
        written.append(QStringLiteral("path ") + folder);
        if (writable)
            path = folder;
        return writable;
    }
    bool shellAndPathTakeEffect() const override { return false; }

    QString saver = QStringLiteral("none");
    QString shellProgram = QStringLiteral("Нету");
    QString path;
    bool writable = true;
    bool starts = true;
    int activations = 0;
    int configurations = 0;
    QStringList written;
    std::pair<QPointer<QObject>, std::function<void(bool)>> settingsRun;
};

// Records the notices; with `answers` false no desktop service takes them.
class FakeNotifications : public NotificationService
{
public:
    struct Sent
    {
        QString summary;
        QString body;
        bool operator==(const Sent &) const = default;
    };
    void notify(const QString &summary, const QString &body, QObject *context,
                std::function<void(bool shown)> done) override
    {
        sent.append({summary, body});
        QTimer::singleShot(0, context, [ok = answers, done = std::move(done)] { done(ok); });
    }
    QList<Sent> sent;
    bool answers = true;
};

// Every recorded service at once, as the program's platform.
struct FakePlatform
{
    PlatformServices services()
    {
        return {&sound,      &shell,  &power, &discs, &desktop,   &systemClock, &keyboard,
                &protection, &online, &echo,  &crypt, &wallpaper, &screenSaver, &notifications};
    }
    FakeBlockCrypt crypt;
    FakeSound sound;
    FakeShell shell;
    FakePower power;
    FakeDiscs discs;
    FakeDesktop desktop;
    FakeSystemClock systemClock;
    FakeKeyboard keyboard;
    FakeProtection protection;
    FakeOnline online;
    FakeEcho echo;
    FakeWallpaper wallpaper;
    FakeScreenSaver screenSaver;
    FakeNotifications notifications;
};

// The recorded services under their own names, for a fixture to inherit.
struct RecordedServices
{
    FakePlatform fakes;
    FakeSound &sound = fakes.sound;
    FakeShell &shell = fakes.shell;
    FakePower &power = fakes.power;
    FakeDiscs &discs = fakes.discs;
    FakeDesktop &desktop = fakes.desktop;
    FakeSystemClock &systemClock = fakes.systemClock;
    FakeKeyboard &keyboard = fakes.keyboard;
    FakeProtection &protection = fakes.protection;
    FakeOnline &online = fakes.online;
    FakeEcho &echo = fakes.echo;
    FakeWallpaper &wallpaper = fakes.wallpaper;
    FakeScreenSaver &screenSaver = fakes.screenSaver;
    FakeNotifications &notifications = fakes.notifications;
};

} // namespace vremix::test
