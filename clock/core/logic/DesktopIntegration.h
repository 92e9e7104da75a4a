#pragma once

#include <QObject>
#include <QStringList>

namespace vremix::clock {

struct ClockContext;

// The clock's ties to the desktop session: the sticky notes (separate
// processes), the CD trays, starting with the session and the screen saver's
// scrolling-line text, with their menu items.
class DesktopIntegration : public QObject
{
    Q_OBJECT
public:
    explicit DesktopIntegration(const ClockContext &ctx, QObject *parent = nullptr);

    // Reopens the notes that were open, reads the autostart entry and fills
    // the CD-ROM menu with the machine's drives.
    void start();

    QStringList trayDrives() const { return m_cdDrives; }

private:
    void followSettings();
    void toggleNote(int note);
    void showScrollingLine(int index);
    void toggleAutostart();
    void setTray(int drive, bool open);
    QString noteProgram() const;

    const ClockContext &m_ctx;
    QStringList m_cdDrives; // the first five optical drives, in the system's order
};

} // namespace vremix::clock
