#pragma once

#include "common/DateTime.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace vremix {
class IniFile;
}

namespace vremix::clock {

inline constexpr int kMaxAlarms = 50;
inline constexpr int kSayTimeSlots = 10;
inline constexpr int kNotes = 5;
inline constexpr int kScrollTexts = 5;
inline constexpr TDateTime kPowerDefaultDate = 28031.0; // 1976-09-28

struct AlarmRecord
{
    bool enabled = false;
    TDateTime date = kUnsetDateTime;
    bool matchDay = false;
    bool matchMonth = false;
    bool matchYear = false;
    TDateTime time = kUnsetDateTime;
    bool useWeekdays = false;
    QString weekdays = QStringLiteral("0");
    QString message = QStringLiteral("none");
    bool runProgram = false;
    QString commandLine = QStringLiteral("NULL");

    bool operator==(const AlarmRecord &) const = default;
};

struct PowerSettings
{
    bool enabled = false;
    TDateTime date = kPowerDefaultDate;
    TDateTime time = kUnsetDateTime;
    QString weekdays = QStringLiteral("0");
    bool matchDate = false;
    bool matchWeekdays = false;
    std::int16_t scheduledAction = 0;
    std::int16_t countdownAction = 0;
    std::int16_t period = 0; // seconds; while a countdown runs, the seconds left

    bool operator==(const PowerSettings &) const = default;
};

struct Position
{
    std::int16_t left = 0;
    std::int16_t top = 0;
    bool operator==(const Position &) const = default;
};

// Every setting of the clock core, as kept in memory from start to exit.
struct ClockSettings
{
    int left = 385;
    int top = 6;
    int width = 144;
    int height = 22;
    QString format = QStringLiteral("ddd/dd/mmm hh:mm:ss");
    QString tooltipFormat = QStringLiteral("Сегодня - dddd dd mmmm yyyy года.  Сейчас - hh:mm");
    bool halfHourChime = true;
    int fontSize = 12;
    QString fontName = QStringLiteral("Arial");
    int tickPeriodMs = 1000;
    bool hourlySpeech = true;
    bool transparency = false;
    bool draggable = false;
    bool infoWindow = false;
    bool autoPosition = true;
    std::int16_t autoOffsetLeft = 0;
    std::int16_t autoOffsetDown = 0;
    bool alarmsOn = false;
    bool fontBold = false;
    bool fontItalic = false;
    int reminderPeriodMs = 1000;
    bool reminderOn = false;
    QString reminderText = QStringLiteral("Привет");
    bool lockScreen = false;
    bool journal = false;
    bool greet = false;
    bool farewell = false;
    bool signalBefore = false;
    bool tooltip = false;
    std::array<Position, 3> remembered{};
    bool stayOnTop = true;
    QString skin = QStringLiteral("Pulsar");
    std::array<bool, kNotes> notes{};
    bool ping = false;
    int pingIntervalMs = 300000;
    bool pingAnnounce = false;
    bool pingAnnounceMail = false;
    QString pingMail = QStringLiteral("name@example.com");
    int infoDelayMs = 1000;
    int fontColor = 9999;
    int fontColorType = 2;
    bool menuSkinOff = false;
    bool skinsOff = false;
    int backgroundColor = 255;
    bool checkDiscs = false;
    bool keyboardIndicator = false;

    std::array<TDateTime, kSayTimeSlots> sayTimes{kUnsetDateTime, kUnsetDateTime, kUnsetDateTime,
                                                   kUnsetDateTime, kUnsetDateTime, kUnsetDateTime,
                                                   kUnsetDateTime, kUnsetDateTime, kUnsetDateTime,
                                                   kUnsetDateTime};
    bool sayTimesOn = false;

    QList<AlarmRecord> alarms; // at most kMaxAlarms

    PowerSettings power;

    // Read at start for the menu captions; written only by the settings dialog.
    std::array<QString, kScrollTexts> scrollTexts{
        QStringLiteral("Нет текста"), QStringLiteral("Нет текста"), QStringLiteral("Нет текста"),
        QStringLiteral("Нет текста"), QStringLiteral("Нет текста")};

    bool operator==(const ClockSettings &) const = default;
};

// Section and file names of the settings file.
namespace keys {
inline constexpr QStringView settingsFile = u" Vremix.ini";
inline constexpr QStringView general = u"Настройки";
inline constexpr QStringView sayTime = u"Скажи_время";
inline constexpr QStringView power = u"Выключение";
inline constexpr QStringView scrollLine = u"Бегущая_строка";
} // namespace keys

// The 16-bit fields of the settings: nullopt when the value does not fit.
std::optional<std::int16_t> toInt16(int value);

// Reads every key of the clock core; a missing or unreadable value gives its
// default. Dates and times use the fixed file profile.
ClockSettings loadSettings(const IniFile &ini);
// Writes the clock core's keys in their fixed order into `ini`, leaving every
// other section and key as it is. The caller saves the file.
void storeSettings(const ClockSettings &settings, IniFile &ini);

// The whole settings save for the settings file: opens the file as it is on
// disk now, replaces the clock core's keys and writes it once.
bool saveSettingsFile(const ClockSettings &settings, const QString &path);

} // namespace vremix::clock
