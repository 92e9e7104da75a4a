#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <functional>

namespace vremix::clock {

struct ClockContext;

// The interval reminder (timer 3) and the three quick reminders (timers 7 to 9
// and their menu items).
class Reminders : public QObject
{
    Q_OBJECT
public:
    static constexpr int kQuickCount = 3;

    // `showFullScreen` shows the reminder's text over the whole screen.
    Reminders(const ClockContext &ctx, std::function<void(const QString &)> showFullScreen,
              QObject *parent = nullptr);

    QTimer &intervalTimer() { return m_interval; }
    QTimer &quickTimer(int index) { return m_quick[index]; }
    const QString &quickText(int index) const { return m_quickTexts[index]; }

private:
    void followSettings();
    void intervalDue();
    void showReminder();
    void armQuick(int index);
    void quickDue(int index);

    const ClockContext &m_ctx;
    std::function<void(const QString &)> m_showFullScreen;
    QTimer m_interval;
    std::array<QTimer, kQuickCount> m_quick;
    std::array<QString, kQuickCount> m_quickTexts;
};

} // namespace vremix::clock
