#pragma once

#include "common/DateTime.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace vremix::clock {

inline constexpr int kMaxAlarms = 50;
inline constexpr int kSayTimeSlots = 10;
inline constexpr int kNotes = 5;
inline constexpr int kScrollTexts = 5;
inline constexpr int kRememberedPositions = 3;
inline constexpr int kSnoozeMinMinutes = 1;
inline constexpr int kSnoozeMaxMinutes = 60;

// The settings of the clock core, grouped by the feature that uses them. Every
// member starts empty here: the defaults, like the keys, are declared once, in
// the key table (SettingsTable.cpp); defaultSettings() gives them.

struct Position
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    bool operator==(const Position &) const = default;
};

struct PlacementSettings
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool autoPosition = false;
    std::int16_t autoOffsetLeft = 0;
    std::int16_t autoOffsetDown = 0;
    std::array<Position, kRememberedPositions> remembered{};
    bool stayOnTop = false;
    bool draggable = false;
    bool operator==(const PlacementSettings &) const = default;
};

// What the strip shows and how often.
struct FaceSettings
{
    QString format;
    QString tooltipFormat;
    bool tooltip = false;
    QString fontName;
    int fontSize = 0;
    bool fontBold = false;
    bool fontItalic = false;
    int tickPeriodMs = 0;
    bool operator==(const FaceSettings &) const = default;
};

struct SpeechSettings
{
    bool hourly = false;
    bool halfHourChime = false;
    bool signalBefore = false;
    bool greet = false;
    bool farewell = false;
    // Times of day; 0.0 marks an unused slot.
    std::array<TDateTime, kSayTimeSlots> sayTimes{};
    bool sayTimesOn = false;
    bool operator==(const SpeechSettings &) const = default;
};

struct AlarmRecord
{
    bool enabled = false;
    TDateTime date = 0.0;
    bool matchDay = false;
    bool matchMonth = false;
    bool matchYear = false;
    TDateTime time = 0.0;
    bool useWeekdays = false;
    QString weekdays;
    QString message;
    bool runProgram = false;
    QString commandLine;
    bool operator==(const AlarmRecord &) const = default;
};

struct AlarmSettings
{
    bool on = false;
    QList<AlarmRecord> records; // at most kMaxAlarms
    bool operator==(const AlarmSettings &) const = default;
};

// The interval reminder.
struct ReminderSettings
{
    int periodMs = 0;
    bool on = false;
    QString text;
    bool fullScreen = false;
    bool operator==(const ReminderSettings &) const = default;
};

struct AppearanceSettings
{
    bool transparency = false;
    QString skin;
    int fontColor = 0;     // Windows colour value 0x00BBGGRR
    int fontColorType = 0; // 0 standard, 1 own colour, 2 the skin's
    bool menuSkinOff = false;
    bool skinsOff = false;
    int backgroundColor = 0;
    bool operator==(const AppearanceSettings &) const = default;
};

struct DesktopSettings
{
    std::array<bool, kNotes> notes{};
    bool keyboardIndicator = false;
    // Read at start for the menu captions; written by the settings dialog only.
    std::array<QString, kScrollTexts> scrollTexts;
    bool operator==(const DesktopSettings &) const = default;
};

struct PowerSettings
{
    bool enabled = false;
    TDateTime date = 0.0;
    TDateTime time = 0.0;
    QString weekdays;
    bool matchDate = false;
    bool matchWeekdays = false;
    std::int16_t scheduledAction = 0;
    std::int16_t countdownAction = 0;
    std::int16_t period = 0; // seconds; while a countdown runs, the seconds left
    bool checkDiscs = false;
    bool operator==(const PowerSettings &) const = default;
};

struct PingSettings
{
    bool on = false;
    int intervalMs = 0;
    bool announce = false;
    bool announceMail = false;
    QString mail;
    bool operator==(const PingSettings &) const = default;
};

struct InfoWindowSettings
{
    bool on = false;
    int delayMs = 0;
    bool operator==(const InfoWindowSettings &) const = default;
};

// Options beyond the classic clock, all off unless the user turns them on.
struct AdvancedSettings
{
    bool desktopNotifications = false;
    // Time synchronisation speaks SNTP instead of the TIME protocol.
    bool ntp = false;
    bool operator==(const AdvancedSettings &) const = default;
};

// Beyond the older program, off unless turned on: the button that rings an
// alarm again a few minutes later.
struct SnoozeSettings
{
    bool on = false;
    int minutes = 0; // kSnoozeMinMinutes … kSnoozeMaxMinutes
    bool operator==(const SnoozeSettings &) const = default;
};

// Every setting of the clock core, as kept in memory from start to exit.
struct ClockSettings
{
    PlacementSettings place;
    FaceSettings face;
    SpeechSettings speech;
    AlarmSettings alarms;
    ReminderSettings reminder;
    bool journal = false;
    AppearanceSettings look;
    DesktopSettings desktop;
    PowerSettings power;
    PingSettings ping;
    InfoWindowSettings info;
    AdvancedSettings advanced;
    SnoozeSettings snooze;
    bool operator==(const ClockSettings &) const = default;
};

// Section and file names of the settings file.
namespace keys {
inline constexpr QStringView settingsFile = u" Vremix.ini";
inline constexpr QStringView general = u"Настройки";
inline constexpr QStringView sayTime = u"Скажи_время";
inline constexpr QStringView power = u"Выключение";
inline constexpr QStringView scrollLine = u"Бегущая_строка";
// A section of the Linux clock's own; other readers of the file skip it.
inline constexpr QStringView advanced = u"Дополнительно";
} // namespace keys

} // namespace vremix::clock
