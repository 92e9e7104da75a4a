/*
 * Describes the settings file's layout as two tables of rows, one for the clock's settings and one
 * for each alarm record, and drives reading, writing and defaults from them. Each row holds a
 * section, a key, a kind, a default and an accessor returning a reference to the member it fills.
 * readKey, writeKey and applyDefaults switch on the kind and reach the member through at(). The
 * alarm rows are applied once per record section, and both tables are built on first use and then
 * shared.
 */
#include "clock/core/logic/SettingsTable.h"

#include "common/IniFile.h"

#include <algorithm>
#include <limits>

namespace vremix::clock {
namespace {

// Built once as a function-local static. This one Russian format profile decides how the file
// writes and parses every Date and Time row.
const FormatSettings &fileProfile()
{
    static const FormatSettings fs = FormatSettings::russian();
    return fs;
}

// Builds a key table row by row; each kind takes the member type it stores.
template <class R> class Rows
{
public:
    // Rows only appends to the list it is given, so the caller owns that list and it must outlive
    // the builder.
    explicit Rows(QList<SettingKey<R>> &out) : m_out(out) {}

    void number(QStringView section, const QString &key, SettingKind kind, int def,
                std::function<int &(R &)> field)
    {
        add(section, key, kind, def, std::move(field));
    }
    // A key of the options the older program lacks: see SettingKey::onceSet.
    void extraNumber(const QString &key, SettingKind kind, int def, std::function<int &(R &)> field)
    {
        // Extra rows go to the advanced section, are saved, and are onceSet. While such a row
        // holds its default, storeSettings leaves it out of a file that lacks its key.
        add(keys::advanced, key, kind, def, std::move(field), true, true);
    }
    void extraBoolean(const QString &key, bool def, std::function<bool &(R &)> field)
    {
        add(keys::advanced, key, SettingKind::Bool, def, std::move(field), true, true);
    }
    void int16(QStringView section, const QString &key, int def,
               std::function<std::int16_t &(R &)> field)
    {
        add(section, key, SettingKind::Int16, def, std::move(field));
    }
    void boolean(QStringView section, const QString &key, bool def,
                 std::function<bool &(R &)> field)
    {
        add(section, key, SettingKind::Bool, def, std::move(field));
    }
    void string(QStringView section, const QString &key, const QString &def,
                std::function<QString &(R &)> field, bool saved = true)
    {
        // With saved set to false, storeSettings skips the row, but loadSettings still reads it.
        add(section, key, SettingKind::String, def, std::move(field), saved);
    }
    void date(QStringView section, const QString &key, double def,
              std::function<double &(R &)> field)
    {
        add(section, key, SettingKind::Date, def, std::move(field));
    }
    void time(QStringView section, const QString &key, double def,
              std::function<double &(R &)> field)
    {
        add(section, key, SettingKind::Time, def, std::move(field));
    }
    void alarms(SettingKind kind, const QString &key,
                std::function<QList<AlarmRecord> &(R &)> field)
    {
        // Both alarm rows use the general section and the same list member. Their default is an
        // empty SettingDefault, because applyDefaults clears the list instead of reading a
        // default.
        add(keys::general, key, kind, {}, std::move(field));
    }

private:
    // Every row passes through here, so saved is true and onceSet is false unless a builder says
    // otherwise. The accessor type F picks the alternative that the field variant holds, and at()
    // must later ask for that same alternative.
    template <class F>
    void add(QStringView section, const QString &key, SettingKind kind, SettingDefault def, F field,
             bool saved = true, bool onceSet = false)
    {
        SettingKey<R> k;
        k.section = section.toString();
        k.key = key;
        k.kind = kind;
        k.def = std::move(def);
        k.field = std::move(field);
        k.saved = saved;
        k.onceSet = onceSet;
        m_out.push_back(std::move(k));
    }

    QList<SettingKey<R>> &m_out;
};

QList<ClockKey> buildClockTable()
{
    using S = ClockSettings;
    using K = SettingKind;
    // Rows are read and written in table order. The alarm count row must come before the alarm
    // records row, because the count row sizes the list that the records row then fills.
    QList<ClockKey> t;
    Rows<S> r(t);
    const QStringView g = keys::general;

    // Coordinate rows accept -32768 to 32767 from the file; a stored 40000 here reads as the
    // default 385.
    r.number(
        g, QStringLiteral("Слева"), K::Coordinate, 385,
        [](S & s) -> auto & { return s.place.left; });
    r.number(
        g, QStringLiteral("Сверху"), K::Coordinate, 6, [](S & s) -> auto & { return s.place.top; });
    // "Длина" (length) holds the width and "Ширина" (width) the height.
    r.number(
        g, QStringLiteral("Длина"), K::Size, 144, [](S & s) -> auto & { return s.place.width; });
    r.number(
        g, QStringLiteral("Ширина"), K::Size, 22, [](S & s) -> auto & { return s.place.height; });
    r.string(
        g, QStringLiteral("Формат"), QStringLiteral("ddd/dd/mmm hh:mm:ss"),
        [](S & s) -> auto & { return s.face.format; });
    r.string(
        g, QStringLiteral("Формат подсказки"),
        QStringLiteral("Сегодня - dddd dd mmmm yyyy года.  Сейчас - hh:mm"),
        [](S & s) -> auto & { return s.face.tooltipFormat; });
    r.boolean(
        g, QStringLiteral("Сигнал_в_половину"), true,
        [](S & s) -> auto & { return s.speech.halfHourChime; });
    r.number(
        g, QStringLiteral("Размер_шрифта"), K::Positive, 12,
        [](S & s) -> auto & { return s.face.fontSize; });
    r.string(
        g, QStringLiteral("Шрифт"), QStringLiteral("Arial"),
        [](S & s) -> auto & { return s.face.fontName; });
    // Positive rows accept 1 and up, so a stored 0 or a negative number here reads as the default
    // 1000.
    r.number(
        g, QStringLiteral("Частота_обновления"), K::Positive, 1000,
        [](S & s) -> auto & { return s.face.tickPeriodMs; });
    r.boolean(
        g, QStringLiteral("Сказать_по_часам"), true,
        [](S & s) -> auto & { return s.speech.hourly; });
    r.boolean(
        g, QStringLiteral("Прозрачность"), false,
        [](S & s) -> auto & { return s.look.transparency; });
    r.boolean(
        g, QStringLiteral("Двигать"), false, [](S & s) -> auto & { return s.place.draggable; });
    r.boolean(
        g, QStringLiteral("Информ_окно"), false, [](S & s) -> auto & { return s.info.on; });
    r.boolean(
        g, QStringLiteral("Автопозиция"), true,
        [](S & s) -> auto & { return s.place.autoPosition; });
    r.int16(
        g, QStringLiteral("Автопозиция_влево"), 0,
        [](S & s) -> auto & { return s.place.autoOffsetLeft; });
    r.int16(
        g, QStringLiteral("Автопозиция_вниз"), 0,
        [](S & s) -> auto & { return s.place.autoOffsetDown; });

    // Say-time slots use the keys "0" upward in their own section, and each slot starts at
    // kUnsetDateTime.
    for (int i = 0; i < kSayTimeSlots; ++i)
        r.time(
            keys::sayTime, QString::number(i),
            kUnsetDateTime, [i](S & s) -> auto & { return s.speech.sayTimes[i]; });

    // On read, clamps the stored count to 0..kMaxAlarms and replaces the list with that many
    // default records. On write, stores the list size capped at kMaxAlarms.
    r.alarms(
        K::AlarmCount, QStringLiteral("Всего_будильников"),
        [](S & s) -> auto & { return s.alarms.records; });
    r.boolean(
        g, QStringLiteral("Выключатель_будильников"), false,
        [](S & s) -> auto & { return s.alarms.on; });
    // Empty key: this row stores no value of its own, but reads or writes each record in the
    // sections "0", "1" and on through the alarm table.
    r.alarms(
        K::AlarmRecords, QString(), [](S & s) -> auto & { return s.alarms.records; });
    r.boolean(
        keys::sayTime, QStringLiteral("Общий_выключатель"), false,
        [](S & s) -> auto & { return s.speech.sayTimesOn; });

    r.boolean(
        g, QStringLiteral("Шрифт_жирный"), false, [](S & s) -> auto & { return s.face.fontBold; });
    r.boolean(
        g, QStringLiteral("Шрифт_наклонный"), false,
        [](S & s) -> auto & { return s.face.fontItalic; });
    r.number(
        g, QStringLiteral("Таймер"), K::Positive, 1000,
        [](S & s) -> auto & { return s.reminder.periodMs; });
    r.boolean(
        g, QStringLiteral("Выключатель_таймера"), false,
        [](S & s) -> auto & { return s.reminder.on; });
    r.string(
        g, QStringLiteral("Сообщение_таймера"), QStringLiteral("Привет"),
        [](S & s) -> auto & { return s.reminder.text; });
    r.boolean(
        g, QStringLiteral("Блокировка_экрана"), false,
        [](S & s) -> auto & { return s.reminder.fullScreen; });
    r.boolean(
        g, QStringLiteral("Журнал"), false, [](S & s) -> auto & { return s.journal; });
    r.boolean(
        g, QStringLiteral("Здороваться"), false, [](S & s) -> auto & { return s.speech.greet; });
    r.boolean(
        g, QStringLiteral("Прощаться"), false, [](S & s) -> auto & { return s.speech.farewell; });
    r.boolean(
        g, QStringLiteral("Звук_перед"), false,
        [](S & s) -> auto & { return s.speech.signalBefore; });
    r.boolean(
        g, QStringLiteral("Подсказка"), false, [](S & s) -> auto & { return s.face.tooltip; });
    // Keys x1, y1, x2, y2 and on hold the remembered positions as 16-bit values.
    for (int i = 0; i < kRememberedPositions; ++i) {
        r.int16(
            g, u'x' + QString::number(i + 1),
            0, [i](S & s) -> auto & { return s.place.remembered[i].left; });
        r.int16(
            g, u'y' + QString::number(i + 1),
            0, [i](S & s) -> auto & { return s.place.remembered[i].top; });
    }
    r.boolean(
        g, QStringLiteral("Поверх"), true, [](S & s) -> auto & { return s.place.stayOnTop; });
    r.string(
        g, QStringLiteral("Шкура"), QStringLiteral("Pulsar"),
        [](S & s) -> auto & { return s.look.skin; });
    for (int i = 0; i < kNotes; ++i)
        r.boolean(
            g, QStringLiteral("Записка") + QString::number(i + 1),
            false, [i](S & s) -> auto & { return s.desktop.notes[i]; });

    const QStringView p = keys::power;
    r.boolean(
        p, QStringLiteral("Выключатель"), false, [](S & s) -> auto & { return s.power.enabled; });
    r.date(
        p, QStringLiteral("Дата"), 28031.0 /* 28.09.1976 */,
        [](S & s) -> auto & { return s.power.date; });
    r.time(
        p, QStringLiteral("Время"), kUnsetDateTime, [](S & s) -> auto & { return s.power.time; });
    r.string(
        p, QStringLiteral("Дни_недели"), QStringLiteral("0"),
        [](S & s) -> auto & { return s.power.weekdays; });
    r.boolean(
        p, QStringLiteral("Выключатель_даты"), false,
        [](S & s) -> auto & { return s.power.matchDate; });
    r.boolean(
        p, QStringLiteral("Выключатель_дни"), false,
        [](S & s) -> auto & { return s.power.matchWeekdays; });
    r.int16(
        p, QStringLiteral("Действие_время"), 0,
        [](S & s) -> auto & { return s.power.scheduledAction; });
    r.int16(
        p, QStringLiteral("Действие_таймер"), 0,
        [](S & s) -> auto & { return s.power.countdownAction; });
    r.int16(
        p, QStringLiteral("Период"), 0, [](S & s) -> auto & { return s.power.period; });

    r.boolean(
        g, QStringLiteral("Пинг"), false, [](S & s) -> auto & { return s.ping.on; });
    // 0 is kept: the ping monitor stays on and its timer never fires.
    r.number(
        g, QStringLiteral("Пинг_интервал"), K::Integer, 300000,
        [](S & s) -> auto & { return s.ping.intervalMs; });
    r.boolean(
        g, QStringLiteral("Пинг_оповещение"), false,
        [](S & s) -> auto & { return s.ping.announce; });
    r.boolean(
        g, QStringLiteral("Пинг_оповещение_Mail"), false,
        [](S & s) -> auto & { return s.ping.announceMail; });
    r.string(
        g, QStringLiteral("Пинг_Mail"), QStringLiteral("name@example.com"),
        [](S & s) -> auto & { return s.ping.mail; });
    r.number(
        g, QStringLiteral("Задержка_ИО"), K::Positive, 1000,
        [](S & s) -> auto & { return s.info.delayMs; });
    r.number(
        g, QStringLiteral("Цвет_шрифта"), K::Integer, 9999,
        [](S & s) -> auto & { return s.look.fontColor; });
    r.number(
        g, QStringLiteral("Цвет_шрифта_тип"), K::Integer, 2,
        [](S & s) -> auto & { return s.look.fontColorType; });
    r.boolean(
        g, QStringLiteral("Выключатель_скина_меню"), false,
        [](S & s) -> auto & { return s.look.menuSkinOff; });
    r.boolean(
        g, QStringLiteral("Выключатель_скина"), false,
        [](S & s) -> auto & { return s.look.skinsOff; });
    r.number(
        g, QStringLiteral("Цвет_подложки"), K::Integer, 255,
        [](S & s) -> auto & { return s.look.backgroundColor; });
    r.boolean(
        g, QStringLiteral("Проверка_дисков_в_приводе"), false,
        [](S & s) -> auto & { return s.power.checkDiscs; });
    r.boolean(
        g, QStringLiteral("Индикатор_клавиатуры"), false,
        [](S & s) -> auto & { return s.desktop.keyboardIndicator; });

    r.extraBoolean(
        QStringLiteral("NTP"), false, [](S & s) -> auto & { return s.advanced.ntp; });

    // The scrolling-line texts: read for the menu captions, written by the
    // settings dialog itself and never by the settings save.
    for (int i = 0; i < kScrollTexts; ++i)
        r.string(
            keys::scrollLine, QString::number(i + 1),
            QStringLiteral("Нет текста"), [i](S & s) -> auto & { return s.desktop.scrollTexts[i]; },
            false);

    r.extraBoolean(
        QStringLiteral("Уведомления"), false,
        [](S & s) -> auto & { return s.advanced.desktopNotifications; });
    r.extraBoolean(
        QStringLiteral("Отложить_будильник"), false, [](S & s) -> auto & { return s.snooze.on; });
    r.extraNumber(
        QStringLiteral("Отложить_минут"), K::Minutes, 10,
        [](S & s) -> auto & { return s.snooze.minutes; });
    return t;
}

// The rows here carry an empty section, because readAlarms and writeAlarms pass each record's own
// section number in its place.
QList<AlarmKey> buildAlarmTable()
{
    using A = AlarmRecord;
    QList<AlarmKey> t;
    Rows<A> r(t);
    const QStringView own; // the record's own section
    r.boolean(
        own, QStringLiteral("Включен"), false, [](A & a) -> auto & { return a.enabled; });
    r.date(
        own, QStringLiteral("Дата"), kUnsetDateTime, [](A & a) -> auto & { return a.date; });
    r.boolean(
        own, QStringLiteral("День"), false, [](A & a) -> auto & { return a.matchDay; });
    r.boolean(
        own, QStringLiteral("Месяц"), false, [](A & a) -> auto & { return a.matchMonth; });
    r.boolean(
        own, QStringLiteral("Год"), false, [](A & a) -> auto & { return a.matchYear; });
    r.time(
        own, QStringLiteral("Время"), kUnsetDateTime, [](A & a) -> auto & { return a.time; });
    r.boolean(
        own, QStringLiteral("Учитываем_дни"), false, [](A & a) -> auto & { return a.useWeekdays; });
    r.string(
        own, QStringLiteral("Дни_недели"), QStringLiteral("0"),
        [](A & a) -> auto & { return a.weekdays; });
    r.string(
        own, QStringLiteral("Сообщение"), QStringLiteral("none"),
        [](A & a) -> auto & { return a.message; });
    r.boolean(
        own, QStringLiteral("Запуск_программы"), false,
        [](A & a) -> auto & { return a.runProgram; });
    r.string(
        own, QStringLiteral("Коммандная_строка"), QStringLiteral("NULL"),
        [](A & a) -> auto & { return a.commandLine; });
    return t;
}

// std::get throws std::bad_variant_access if a row's kind asks for a type other than the one its
// accessor was built with. Each Rows builder method pairs its kinds with a matching accessor type.
template <class T, class R> T &at(const SettingKey<R> &k, R &record)
{
    return std::get<std::function<T &(R &)>>(k.field)(record);
}

// An out-of-range value gives the default rather than being clamped: with low 1 and high 32767,
// both 0 and 40000 give def.
int readRanged(const IniFile &ini, const QString &section, const QString &key, int def, int low,
               int high)
{
    const int v = ini.readInteger(section, key, def);
    return v >= low && v <= high ? v : def;
}

// Declared ahead because readAlarms and writeAlarms, defined before the templates, call them for
// alarm records. readKey and writeKey in turn call those two for the clock record.
template <class R>
void readKey(const IniFile &ini, const QString &section, const SettingKey<R> &k, R &r);
template <class R>
void writeKey(IniFile &ini, const QString &section, const SettingKey<R> &k, R &r);

void readAlarms(const IniFile &ini, QList<AlarmRecord> &alarms)
{
    // The count row has already sized the list, and record i reads from section "i". So three
    // alarms read the sections "0", "1" and "2", each key starting from its table default.
    for (int i = 0; i < alarms.size(); ++i) {
        const QString section = QString::number(i);
        for (const AlarmKey &k : alarmKeyTable())
            readKey(ini, section, k, alarms[i]);
    }
}

void writeAlarms(IniFile &ini, QList<AlarmRecord> &alarms)
{
    // Capped at kMaxAlarms, the same number the count row writes, so the stored count and the
    // written sections agree.
    const int count = int(std::min<qsizetype>(alarms.size(), kMaxAlarms));
    for (int i = 0; i < count; ++i) {
        const QString section = QString::number(i);
        for (const AlarmKey &k : alarmKeyTable())
            writeKey(ini, section, k, alarms[i]);
    }
}

template <class R>
void readKey(const IniFile &ini, const QString &section, const SettingKey<R> &k, R &r)
{
    const FormatSettings &fs = fileProfile();
    switch (k.kind) {
    case SettingKind::Integer:
        at<int>(k, r) = ini.readInteger(section, k.key, std::get<int>(k.def));
        break;
    case SettingKind::Coordinate:
        at<int>(k, r) = readRanged(ini, section, k.key, std::get<int>(k.def),
                                   std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::int16_t>::max());
        break;
    case SettingKind::Size:
        at<int>(k, r) = readRanged(ini, section, k.key, std::get<int>(k.def), 1,
                                   std::numeric_limits<std::int16_t>::max());
        break;
    case SettingKind::Positive:
        at<int>(k, r) = readRanged(ini, section, k.key, std::get<int>(k.def), 1,
                                   std::numeric_limits<int>::max());
        break;
    case SettingKind::Minutes:
        at<int>(k, r) = readRanged(ini, section, k.key, std::get<int>(k.def), kSnoozeMinMinutes,
                                   kSnoozeMaxMinutes);
        break;
    case SettingKind::Int16: {
        const int def = std::get<int>(k.def);
        // A value outside the 16-bit range gives the default rather than a wrapped number, so a
        // stored 70000 reads as def.
        at<std::int16_t>(k, r) =
            toInt16(ini.readInteger(section, k.key, def)).value_or(static_cast<std::int16_t>(def));
        break;
    }
    case SettingKind::Bool:
        at<bool>(k, r) = ini.readBool(section, k.key, std::get<bool>(k.def));
        break;
    case SettingKind::String:
        at<QString>(k, r) = ini.readString(section, k.key, std::get<QString>(k.def));
        break;
    case SettingKind::Date:
        at<double>(k, r) = ini.readDate(section, k.key, std::get<double>(k.def), fs);
        break;
    case SettingKind::Time:
        at<double>(k, r) = ini.readTime(section, k.key, std::get<double>(k.def), fs);
        break;
    case SettingKind::AlarmCount: {
        // More records than the list holds are left unread.
        const int count = std::clamp(ini.readInteger(section, k.key, 0), 0, kMaxAlarms);
        // Each record starts from the alarm table's defaults, so a key missing from its section
        // keeps its default.
        at<QList<AlarmRecord>>(k, r) = QList<AlarmRecord>(count, defaultAlarm());
        break;
    }
    case SettingKind::AlarmRecords:
        readAlarms(ini, at<QList<AlarmRecord>>(k, r));
        break;
    }
}

template <class R> void writeKey(IniFile &ini, const QString &section, const SettingKey<R> &k, R &r)
{
    const FormatSettings &fs = fileProfile();
    switch (k.kind) {
    case SettingKind::Integer:
    case SettingKind::Coordinate:
    case SettingKind::Size:
    case SettingKind::Positive:
    case SettingKind::Minutes:
        ini.writeInteger(section, k.key, at<int>(k, r));
        break;
    case SettingKind::Int16:
        ini.writeInteger(section, k.key, at<std::int16_t>(k, r));
        break;
    case SettingKind::Bool:
        ini.writeBool(section, k.key, at<bool>(k, r));
        break;
    case SettingKind::String:
        ini.writeString(section, k.key, at<QString>(k, r));
        break;
    case SettingKind::Date:
        ini.writeDate(section, k.key, at<double>(k, r), fs);
        break;
    case SettingKind::Time:
        ini.writeTime(section, k.key, at<double>(k, r), fs);
        break;
    case SettingKind::AlarmCount:
        ini.writeInteger(section, k.key,
                         int(std::min<qsizetype>(at<QList<AlarmRecord>>(k, r).size(), kMaxAlarms)));
        break;
    case SettingKind::AlarmRecords:
        writeAlarms(ini, at<QList<AlarmRecord>>(k, r));
        break;
    }
}

// Sets each row's member to its table default. For the alarm rows that means an empty list, so
// default settings hold no alarms.
template <class R> void applyDefaults(const QList<SettingKey<R>> &table, R &r)
{
    for (const SettingKey<R> &k : table) {
        switch (k.kind) {
        case SettingKind::Integer:
        case SettingKind::Coordinate:
        case SettingKind::Size:
        case SettingKind::Positive:
        case SettingKind::Minutes:
            at<int>(k, r) = std::get<int>(k.def);
            break;
        case SettingKind::Int16:
            at<std::int16_t>(k, r) = static_cast<std::int16_t>(std::get<int>(k.def));
            break;
        case SettingKind::Bool:
            at<bool>(k, r) = std::get<bool>(k.def);
            break;
        case SettingKind::String:
            at<QString>(k, r) = std::get<QString>(k.def);
            break;
        case SettingKind::Date:
        case SettingKind::Time:
            at<double>(k, r) = std::get<double>(k.def);
            break;
        case SettingKind::AlarmCount:
        case SettingKind::AlarmRecords:
            at<QList<AlarmRecord>>(k, r).clear();
            break;
        }
    }
}

// Resets a copy for this one row and compares it with the record. Every other member is equal by
// construction, so only this row's member decides the result; R must support ==.
template <class R> bool atDefault(const SettingKey<R> &k, R &r)
{
    R fresh = r;
    applyDefaults(QList<SettingKey<R>>{k}, fresh);
    return fresh == r;
}

} // namespace

const QList<ClockKey> &clockKeyTable()
{
    // Built on the first call and kept, so later calls share the same list.
    static const QList<ClockKey> table = buildClockTable();
    return table;
}

const QList<AlarmKey> &alarmKeyTable()
{
    static const QList<AlarmKey> table = buildAlarmTable();
    return table;
}

// The key table is the one source of defaults. Every row's member gets its table default, and
// members without a row keep the values ClockSettings is constructed with.
ClockSettings defaultSettings()
{
    ClockSettings s;
    applyDefaults(clockKeyTable(), s);
    return s;
}

AlarmRecord defaultAlarm()
{
    AlarmRecord a;
    applyDefaults(alarmKeyTable(), a);
    return a;
}

// Returns nullopt instead of truncating: -32769 and 32768 are refused, while -32768 and 32767 are
// kept.
std::optional<std::int16_t> toInt16(int value)
{
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// Every row is read with its own default, so a missing file or key leaves the table default in
// that member.
ClockSettings loadSettings(const IniFile &ini)
{
    ClockSettings s;
    for (const ClockKey &k : clockKeyTable())
        readKey(ini, k.section, k, s);
    return s;
}

// Only sets keys in ini, and the caller must save it afterwards; rows whose saved flag is false
// are skipped.
void storeSettings(const ClockSettings &settings, IniFile &ini)
{
    // The table's accessors take a mutable record; a copy keeps the caller's untouched.
    ClockSettings s = settings;
    for (const ClockKey &k : clockKeyTable()) {
        if (!k.saved)
            continue;
        // An onceSet row still at its default is left out while the file lacks its key. Once the
        // key exists in the file, or the value differs from the default, the row is written on
        // every save.
        if (k.onceSet && atDefault(k, s) && !ini.valueExists(k.section, k.key))
            continue;
        writeKey(ini, k.section, k, s);
    }
}

} // namespace vremix::clock
