#pragma once

#include "PowerService.h"
#include "Shell.h"
#include "Sound.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

namespace vremix::test {

// Records every sequence. By default a sequence ends at once; with `hold`
// set, the test ends them itself with finishAll().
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
    void finishAll()
    {
        auto list = std::exchange(pending, {});
        for (auto &done : list) {
            if (done)
                done();
        }
    }

    QList<QStringList> played;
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

// Answers power requests as told and records them.
class FakePower : public PowerService
{
public:
    bool request(Request what) override
    {
        requests.append(what);
        return accept;
    }
    QList<Request> requests;
    bool accept = true;
};

class FakeDiscs : public DiscDrives
{
public:
    QStringList drives() override { return all; }
    bool hasDisc(const QString &drive) override { return loaded.contains(drive); }
    QStringList all;
    QStringList loaded;
};

} // namespace vremix::test
