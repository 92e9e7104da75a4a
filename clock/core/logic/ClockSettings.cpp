/*
 * Converts between the settings file and the in-memory ClockSettings. loadSettings reads every key
 * through IniFile, using the matching value of a default-constructed ClockSettings as the
 * fallback. storeSettings writes the same keys back, and saveSettingsFile pairs it with a save to
 * a given path. Dates and times in the file always use one fixed Russian format profile, whatever
 * the user's display settings. Values are range-checked as they are read: 16-bit fields reject
 * out-of-range numbers, periods and sizes reject non-positive ones, and the alarm count is clamped
 * to kMaxAlarms.
 */
#include "clock/core/logic/ClockSettings.h"

#include "common/IniFile.h"

#include <algorithm>
#include <limits>

namespace vremix::clock {
namespace {

// Built once on first call as a function-local static and shared by load and store, so a date that
// storeSettings writes is parsed back by loadSettings in the same format.
const FormatSettings &fileProfile()
{
    static const FormatSettings fs = FormatSettings::russian();
    return fs;
}

// A value outside the 16-bit range is unreadable, not wrapped.
std::int16_t readInt16(const IniFile &ini, QStringView sec, QStringView key, std::int16_t def)
{
    // readInteger gives the stored number or def, and toInt16 then rejects values such as 40000 or
    // -40000. Those fall back to def rather than becoming a wrapped value such as -25536.
    return toInt16(ini.readInteger(sec, key, def)).value_or(def);
}

// Periods and sizes that must be positive to make sense (a zero timer period
// would stop the clock or spin the processor).
int readPositive(const IniFile &ini, QStringView sec, QStringView key, int def)
{
    // Zero or negative values in the file fall back to def, so a period of 0 or -100 becomes def;
    // positive values pass unchanged.
    const int v = ini.readInteger(sec, key, def);
    return v > 0 ? v : def;
}

QString slotKey(int i)
{
    // Say-time slots are keyed from zero, "0" through "9", unlike the scroll-line keys, which
    // start at "1".
    return QString::number(i);
}

} // namespace

std::optional<std::int16_t> toInt16(int value)
{
    // The range check against -32768..32767 comes before the narrowing cast, so the cast never
    // changes the value: 32767 passes and 32768 gives nullopt.
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

ClockSettings loadSettings(const IniFile &ini)
{
    // d supplies every fallback, so a key that is missing from the file keeps the
    // default-constructed value.
    const ClockSettings d;
    const FormatSettings &fs = fileProfile();
    // Most keys live in this general section; the say-time, power and scroll-line keys use
    // sections of their own.
    const QStringView g = keys::general;
    ClockSettings s;

    // Position and size come first. Width and height accept only positive values from the file,
    // and the two auto-position offsets go through the 16-bit check.
    s.left = ini.readInteger(g, u"Слева", d.left);
    s.top = ini.readInteger(g, u"Сверху", d.top);
    s.width = readPositive(ini, g, u"Длина", d.width);
    s.height = readPositive(ini, g, u"Ширина", d.height);
    s.autoPosition = ini.readBool(g, u"Автопозиция", d.autoPosition);
    s.autoOffsetLeft = readInt16(ini, g, u"Автопозиция_влево", d.autoOffsetLeft);
    s.autoOffsetDown = readInt16(ini, g, u"Автопозиция_вниз", d.autoOffsetDown);
    s.format = ini.readString(g, u"Формат", d.format);
    s.tooltipFormat = ini.readString(g, u"Формат подсказки", d.tooltipFormat);
    s.halfHourChime = ini.readBool(g, u"Сигнал_в_половину", d.halfHourChime);
    s.stayOnTop = ini.readBool(g, u"Поверх", d.stayOnTop);
    s.draggable = ini.readBool(g, u"Двигать", d.draggable);
    s.infoWindow = ini.readBool(g, u"Информ_окно", d.infoWindow);

    // One key per slot, "0" through "9", each read as a time of day in the fixed file format.
    for (int i = 0; i < kSayTimeSlots; ++i)
        s.sayTimes[i] = ini.readTime(keys::sayTime, slotKey(i), d.sayTimes[i], fs);
    s.sayTimesOn = ini.readBool(keys::sayTime, u"Общий_выключатель", d.sayTimesOn);

    // The count is read first because it says how many numbered alarm sections to read. A stored
    // 70 becomes 50, a negative count becomes 0, and a missing count means no alarms.
    const int count = std::clamp(ini.readInteger(g, u"Всего_будильников", 0), 0, kMaxAlarms);
    // The reservation matches the clamped count, so at most kMaxAlarms records are allocated.
    s.alarms.reserve(count);
    const AlarmRecord da;
    // Each alarm lives in its own section named by its zero-based index, "0" for the first. Every
    // key falls back to the value of a default-constructed AlarmRecord.
    for (int i = 0; i < count; ++i) {
        const QString sec = QString::number(i);
        AlarmRecord a;
        a.enabled = ini.readBool(sec, u"Включен", da.enabled);
        a.date = ini.readDate(sec, u"Дата", da.date, fs);
        a.matchDay = ini.readBool(sec, u"День", da.matchDay);
        a.matchMonth = ini.readBool(sec, u"Месяц", da.matchMonth);
        a.matchYear = ini.readBool(sec, u"Год", da.matchYear);
        a.time = ini.readTime(sec, u"Время", da.time, fs);
        a.useWeekdays = ini.readBool(sec, u"Учитываем_дни", da.useWeekdays);
        a.weekdays = ini.readString(sec, u"Дни_недели", da.weekdays);
        a.message = ini.readString(sec, u"Сообщение", da.message);
        a.runProgram = ini.readBool(sec, u"Запуск_программы", da.runProgram);
        a.commandLine = ini.readString(sec, u"Коммандная_строка", da.commandLine);
        s.alarms.push_back(a);
    }
    s.alarmsOn = ini.readBool(g, u"Выключатель_будильников", d.alarmsOn);

    s.fontSize = readPositive(ini, g, u"Размер_шрифта", d.fontSize);
    s.fontName = ini.readString(g, u"Шрифт", d.fontName);
    s.tickPeriodMs = readPositive(ini, g, u"Частота_обновления", d.tickPeriodMs);
    s.hourlySpeech = ini.readBool(g, u"Сказать_по_часам", d.hourlySpeech);
    s.fontBold = ini.readBool(g, u"Шрифт_жирный", d.fontBold);
    s.fontItalic = ini.readBool(g, u"Шрифт_наклонный", d.fontItalic);

    s.reminderPeriodMs = readPositive(ini, g, u"Таймер", d.reminderPeriodMs);
    s.reminderOn = ini.readBool(g, u"Выключатель_таймера", d.reminderOn);
    s.reminderText = ini.readString(g, u"Сообщение_таймера", d.reminderText);
    s.lockScreen = ini.readBool(g, u"Блокировка_экрана", d.lockScreen);
    s.journal = ini.readBool(g, u"Журнал", d.journal);
    s.greet = ini.readBool(g, u"Здороваться", d.greet);
    s.farewell = ini.readBool(g, u"Прощаться", d.farewell);
    s.signalBefore = ini.readBool(g, u"Звук_перед", d.signalBefore);
    s.tooltip = ini.readBool(g, u"Подсказка", d.tooltip);
    // Three remembered positions are stored as keys x1/y1 to x3/y3. Each is 16-bit and falls back
    // to 0.
    for (int i = 0; i < 3; ++i) {
        s.remembered[i].left = readInt16(ini, g, QString(u'x' + QString::number(i + 1)), 0);
        s.remembered[i].top = readInt16(ini, g, QString(u'y' + QString::number(i + 1)), 0);
    }
    s.transparency = ini.readBool(g, u"Прозрачность", d.transparency);
    s.skin = ini.readString(g, u"Шкура", d.skin);
    // Note flags use the keys "Записка1" to "Записка5", one-based, and are false when absent.
    for (int i = 0; i < kNotes; ++i)
        s.notes[i] = ini.readBool(g, QString(u"Записка" + QString::number(i + 1)), false);

    // Power-off settings come from their own section. The two action codes and the period go
    // through the 16-bit check and fall back to a default PowerSettings.
    const QStringView p = keys::power;
    const PowerSettings dp;
    s.power.enabled = ini.readBool(p, u"Выключатель", dp.enabled);
    s.power.date = ini.readDate(p, u"Дата", dp.date, fs);
    s.power.time = ini.readTime(p, u"Время", dp.time, fs);
    s.power.weekdays = ini.readString(p, u"Дни_недели", dp.weekdays);
    s.power.matchDate = ini.readBool(p, u"Выключатель_даты", dp.matchDate);
    s.power.matchWeekdays = ini.readBool(p, u"Выключатель_дни", dp.matchWeekdays);
    s.power.scheduledAction = readInt16(ini, p, u"Действие_время", dp.scheduledAction);
    s.power.countdownAction = readInt16(ini, p, u"Действие_таймер", dp.countdownAction);
    s.power.period = readInt16(ini, p, u"Период", dp.period);

    s.ping = ini.readBool(g, u"Пинг", d.ping);
    s.pingIntervalMs = readPositive(ini, g, u"Пинг_интервал", d.pingIntervalMs);
    s.pingAnnounce = ini.readBool(g, u"Пинг_оповещение", d.pingAnnounce);
    s.pingAnnounceMail = ini.readBool(g, u"Пинг_оповещение_Mail", d.pingAnnounceMail);
    s.pingMail = ini.readString(g, u"Пинг_Mail", d.pingMail);

    // Scroll-line texts use the keys "1" to "5" in their own section.
    for (int i = 0; i < kScrollTexts; ++i)
        s.scrollTexts[i] = ini.readString(keys::scrollLine, QString::number(i + 1), d.scrollTexts[i]);

    s.infoDelayMs = readPositive(ini, g, u"Задержка_ИО", d.infoDelayMs);
    // Colour values are read as raw integers with no range check.
    s.fontColor = ini.readInteger(g, u"Цвет_шрифта", d.fontColor);
    s.fontColorType = ini.readInteger(g, u"Цвет_шрифта_тип", d.fontColorType);
    s.keyboardIndicator = ini.readBool(g, u"Индикатор_клавиатуры", d.keyboardIndicator);
    s.menuSkinOff = ini.readBool(g, u"Выключатель_скина_меню", d.menuSkinOff);
    s.skinsOff = ini.readBool(g, u"Выключатель_скина", d.skinsOff);
    s.backgroundColor = ini.readInteger(g, u"Цвет_подложки", d.backgroundColor);
    s.checkDiscs = ini.readBool(g, u"Проверка_дисков_в_приводе", d.checkDiscs);
    return s;
}

// Writes the same sections and key names that loadSettings reads, so the two must stay in step: a
// key renamed in one must be renamed in the other.
void storeSettings(const ClockSettings &s, IniFile &ini)
{
    const FormatSettings &fs = fileProfile();
    const QStringView g = keys::general;

    ini.writeInteger(g, u"Слева", s.left);
    ini.writeInteger(g, u"Сверху", s.top);
    ini.writeInteger(g, u"Длина", s.width);
    ini.writeInteger(g, u"Ширина", s.height);
    ini.writeString(g, u"Формат", s.format);
    ini.writeString(g, u"Формат подсказки", s.tooltipFormat);
    ini.writeBool(g, u"Сигнал_в_половину", s.halfHourChime);
    ini.writeInteger(g, u"Размер_шрифта", s.fontSize);
    ini.writeString(g, u"Шрифт", s.fontName);
    ini.writeInteger(g, u"Частота_обновления", s.tickPeriodMs);
    ini.writeBool(g, u"Сказать_по_часам", s.hourlySpeech);
    ini.writeBool(g, u"Прозрачность", s.transparency);
    ini.writeBool(g, u"Двигать", s.draggable);
    ini.writeBool(g, u"Информ_окно", s.infoWindow);
    ini.writeBool(g, u"Автопозиция", s.autoPosition);
    ini.writeInteger(g, u"Автопозиция_влево", s.autoOffsetLeft);
    ini.writeInteger(g, u"Автопозиция_вниз", s.autoOffsetDown);

    for (int i = 0; i < kSayTimeSlots; ++i)
        ini.writeTime(keys::sayTime, slotKey(i), s.sayTimes[i], fs);

    // Writes at most kMaxAlarms records and stores that same clamped number as the count, so
    // loadSettings reads exactly the sections written here; 60 records in memory save as 50.
    const int count = int(std::min<qsizetype>(s.alarms.size(), kMaxAlarms));
    ini.writeInteger(g, u"Всего_будильников", count);
    ini.writeBool(g, u"Выключатель_будильников", s.alarmsOn);
    // Sections "0", "1", and so on mirror the load loop's zero-based names.
    for (int i = 0; i < count; ++i) {
        const AlarmRecord &a = s.alarms[i];
        const QString sec = QString::number(i);
        ini.writeBool(sec, u"Включен", a.enabled);
        ini.writeDate(sec, u"Дата", a.date, fs);
        ini.writeBool(sec, u"День", a.matchDay);
        ini.writeBool(sec, u"Месяц", a.matchMonth);
        ini.writeBool(sec, u"Год", a.matchYear);
        ini.writeTime(sec, u"Время", a.time, fs);
        ini.writeBool(sec, u"Учитываем_дни", a.useWeekdays);
        ini.writeString(sec, u"Дни_недели", a.weekdays);
        ini.writeString(sec, u"Сообщение", a.message);
        ini.writeBool(sec, u"Запуск_программы", a.runProgram);
        ini.writeString(sec, u"Коммандная_строка", a.commandLine);
    }
    // The say-time master switch goes into the say-time section, where loadSettings reads it, not
    // into the general section.
    ini.writeBool(keys::sayTime, u"Общий_выключатель", s.sayTimesOn);

    ini.writeBool(g, u"Шрифт_жирный", s.fontBold);
    ini.writeBool(g, u"Шрифт_наклонный", s.fontItalic);
    ini.writeInteger(g, u"Таймер", s.reminderPeriodMs);
    ini.writeBool(g, u"Выключатель_таймера", s.reminderOn);
    ini.writeString(g, u"Сообщение_таймера", s.reminderText);
    ini.writeBool(g, u"Блокировка_экрана", s.lockScreen);
    ini.writeBool(g, u"Журнал", s.journal);
    ini.writeBool(g, u"Здороваться", s.greet);
    ini.writeBool(g, u"Прощаться", s.farewell);
    ini.writeBool(g, u"Звук_перед", s.signalBefore);
    ini.writeBool(g, u"Подсказка", s.tooltip);
    // Uses the same x1/y1 to x3/y3 keys that loadSettings reads.
    for (int i = 0; i < 3; ++i) {
        ini.writeInteger(g, QString(u'x' + QString::number(i + 1)), s.remembered[i].left);
        ini.writeInteger(g, QString(u'y' + QString::number(i + 1)), s.remembered[i].top);
    }
    ini.writeBool(g, u"Поверх", s.stayOnTop);
    ini.writeString(g, u"Шкура", s.skin);
    for (int i = 0; i < kNotes; ++i)
        ini.writeBool(g, QString(u"Записка" + QString::number(i + 1)), s.notes[i]);

    const QStringView p = keys::power;
    ini.writeBool(p, u"Выключатель", s.power.enabled);
    ini.writeDate(p, u"Дата", s.power.date, fs);
    ini.writeTime(p, u"Время", s.power.time, fs);
    ini.writeString(p, u"Дни_недели", s.power.weekdays);
    ini.writeBool(p, u"Выключатель_даты", s.power.matchDate);
    ini.writeBool(p, u"Выключатель_дни", s.power.matchWeekdays);
    ini.writeInteger(p, u"Действие_время", s.power.scheduledAction);
    ini.writeInteger(p, u"Действие_таймер", s.power.countdownAction);
    ini.writeInteger(p, u"Период", s.power.period);

    ini.writeBool(g, u"Пинг", s.ping);
    ini.writeInteger(g, u"Пинг_интервал", s.pingIntervalMs);
    ini.writeBool(g, u"Пинг_оповещение", s.pingAnnounce);
    ini.writeBool(g, u"Пинг_оповещение_Mail", s.pingAnnounceMail);
    ini.writeString(g, u"Пинг_Mail", s.pingMail);
    ini.writeInteger(g, u"Задержка_ИО", s.infoDelayMs);
    ini.writeInteger(g, u"Цвет_шрифта", s.fontColor);
    ini.writeInteger(g, u"Цвет_шрифта_тип", s.fontColorType);
    ini.writeBool(g, u"Выключатель_скина_меню", s.menuSkinOff);
    ini.writeBool(g, u"Выключатель_скина", s.skinsOff);
    ini.writeInteger(g, u"Цвет_подложки", s.backgroundColor);
    ini.writeBool(g, u"Проверка_дисков_в_приводе", s.checkDiscs);
    ini.writeBool(g, u"Индикатор_клавиатуры", s.keyboardIndicator);
}

// Returns the result of ini.save(), so a caller can tell whether the write failed. The IniFile is
// local and is gone once this returns.
bool saveSettingsFile(const ClockSettings &settings, const QString &path)
{
    IniFile ini(path);
    storeSettings(settings, ini);
    return ini.save();
}

} // namespace vremix::clock
