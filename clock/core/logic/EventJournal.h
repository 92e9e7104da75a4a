#pragma once

#include <QString>

namespace vremix::clock {

struct ClockContext;

// The clock's events ("Старт", "Выход из программы", ...) go to the shared
// journal while "Журнал" is on.
class EventJournal
{
public:
    explicit EventJournal(const ClockContext &ctx);

    void record(const QString &event);
    // The journal file, shared by every user of the data folder.
    QString path() const;

private:
    const ClockContext &m_ctx;
};

} // namespace vremix::clock
