#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

// Ends the program right after the watched widget has painted once. With
// VREMIX_BENCH_T0_NS set (CLOCK_MONOTONIC nanoseconds taken by the launcher
// just before it started the program), prints the milliseconds from then to
// the end of that first paint, so the exit is not timed.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Queued: runs once the paint that this event starts is done.
            QTimer::singleShot(0, qApp, [] {
                if (const char *t0 = std::getenv("VREMIX_BENCH_T0_NS")) {
                    timespec now{};
                    clock_gettime(CLOCK_MONOTONIC, &now);
                    const long long ns = now.tv_sec * 1000000000LL + now.tv_nsec;
                    std::printf("first-paint-ms %.3f\n", double(ns - std::atoll(t0)) / 1e6);
                    std::fflush(stdout);
                }
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};
