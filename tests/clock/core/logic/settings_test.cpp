// The settings file: the key table, the load and the save, and the store.
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/SettingsTable.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;
using vremix::test::readAll;
using vremix::test::writeAll;

namespace {

// Each test gets its own temporary directory, so a test starts with no settings file unless it
// writes one.
class SettingsTest : public ::testing::Test
{
protected:
    QString file() const { return dir.filePath(QStringLiteral("ivan Vremix.ini")); }
    // Text is encoded with toCp1251 before writing, so tests hand the loader bytes in the form it
    // reads.
    void write(const QString &text) { writeAll(file(), toCp1251(text)); }
    // A fresh IniFile is opened on every load, so it sees exactly what is on disk at that moment.
    ClockSettings load() const { return loadSettings(IniFile(file())); }
    // The store writes into an IniFile opened on the existing file, so keys the settings do not
    // own stay; the result is that of ini.save().
    bool save(const ClockSettings &s) const
    {
        IniFile ini(file());
        storeSettings(s, ini);
        return ini.save();
    }
    // QTemporaryDir removes the directory with the fixture, which is why no test cleans up its
    // file.
    QTemporaryDir dir;
};

// Gives members values that differ from defaultSettings, so a member the key table misses keeps
// its default after a load and the round trip compare fails.
ClockSettings changedEverywhere()
{
    ClockSettings s = defaultSettings();
    s.place.left = 1200;
    s.place.top = -3;
    s.place.width = 300;
    s.place.height = 40;
    s.face.format = QStringLiteral("hh:nn 'ч'");
    s.face.tooltipFormat = QStringLiteral("dddd");
    s.speech.halfHourChime = false;
    s.face.fontSize = 20;
    s.face.fontName = QStringLiteral("Liberation Serif");
    s.face.tickPeriodMs = 500;
    s.speech.hourly = false;
    s.look.transparency = true;
    s.place.draggable = true;
    s.info.on = true;
    s.place.autoPosition = false;
    s.place.autoOffsetLeft = -5;
    s.place.autoOffsetDown = 7;
    s.alarms.on = true;
    s.face.fontBold = true;
    s.face.fontItalic = true;
    s.reminder.periodMs = 5000;
    s.reminder.on = true;
    s.reminder.text = QStringLiteral("Перерыв");
    s.reminder.fullScreen = true;
    s.journal = true;
    s.speech.greet = true;
    s.speech.farewell = true;
    s.speech.signalBefore = true;
    s.face.tooltip = true;
    // Three remembered positions, including a negative coordinate, each come back through their
    // own x and y keys.
    s.place.remembered = {Position{1, 2}, Position{-3, 4}, Position{500, 600}};
    s.place.stayOnTop = false;
    s.look.skin = QStringLiteral("MacOS2 (internal)");
    s.desktop.notes = {true, false, true, false, true};
    s.ping.on = true;
    s.ping.intervalMs = 60000;
    s.ping.announce = true;
    s.ping.announceMail = true;
    s.ping.mail = QStringLiteral("admin@example.org");
    s.info.delayMs = 300;
    s.look.fontColor = 0x00FF00;
    s.look.fontColorType = 1;
    s.look.menuSkinOff = true;
    s.look.skinsOff = true;
    s.look.backgroundColor = 0x123456;
    s.desktop.keyboardIndicator = true;
    // All slots are zeroed first, then slot 0 gets 07:30 (7/24 + 30/1440) and slot 9 gets 23:00.
    s.speech.sayTimes.fill(0.0);
    s.speech.sayTimes[0] = 7.0 / 24 + 30.0 / 1440;
    s.speech.sayTimes[9] = 23.0 / 24;
    s.speech.sayTimesOn = true;
    // Alarm a sets every field away from defaultAlarm; b changes only its time (0.25 of a day,
    // 06:00), so a near-default record is also round tripped.
    AlarmRecord a = defaultAlarm();
    a.enabled = true;
    a.date = 46371.0; // 14.12.2026
    a.matchDay = a.matchMonth = a.matchYear = true;
    a.time = 6.5 / 24;
    a.useWeekdays = true;
    a.weekdays = QStringLiteral("12345");
    a.message = QStringLiteral("Подъём");
    a.runProgram = true;
    a.commandLine = QStringLiteral("/usr/bin/xmessage hi");
    AlarmRecord b = defaultAlarm();
    b.time = 0.25;
    s.alarms.records = {a, b};
    // Aggregate initialisation fills PowerSettings' members in their declaration order.
    s.power =
        PowerSettings{true, 46372.0, 22.0 / 24, QStringLiteral("67"), true, true, 1, 3, 1800, true};
    return s;
}

// Times come back to the millisecond, not to the last bit of the double.
void expectSameTimes(ClockSettings &back, const ClockSettings &s)
{
    // 1e-8 of a day is under a millisecond; each time is checked to that, then copied over so the
    // later exact comparison of the whole struct does not fail on rounding.
    for (int i = 0; i < kSayTimeSlots; ++i)
        EXPECT_NEAR(back.speech.sayTimes[i], s.speech.sayTimes[i], 1e-8) << i;
    back.speech.sayTimes = s.speech.sayTimes;
    // Bounded by both sizes, so a differing record count is left to the final equality instead of
    // indexing past the end.
    for (int i = 0; i < s.alarms.records.size() && i < back.alarms.records.size(); ++i) {
        EXPECT_NEAR(back.alarms.records[i].time, s.alarms.records[i].time, 1e-8);
        back.alarms.records[i].time = s.alarms.records[i].time;
    }
    EXPECT_NEAR(back.power.time, s.power.time, 1e-8);
    back.power.time = s.power.time;
}

} // namespace

// No file exists yet, so load must give exactly defaultSettings; the explicit checks pin the
// default values themselves, so a changed default fails here even though defaultSettings changes
// with it.
TEST_F(SettingsTest, FreshUserGetsTheDefaults)
{
    const ClockSettings s = load();
    EXPECT_EQ(s, defaultSettings());
    EXPECT_EQ(s.place.left, 385);
    EXPECT_EQ(s.place.top, 6);
    EXPECT_EQ(s.place.width, 144);
    EXPECT_EQ(s.place.height, 22);
    EXPECT_EQ(s.face.format, QStringLiteral("ddd/dd/mmm hh:mm:ss"));
    EXPECT_EQ(s.face.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.face.fontSize, 12);
    EXPECT_EQ(s.face.tickPeriodMs, 1000);
    EXPECT_TRUE(s.place.autoPosition && s.place.stayOnTop && s.speech.hourly &&
                s.speech.halfHourChime);
    // With no file the alarm count reads as zero, so no records are built.
    EXPECT_TRUE(s.alarms.records.isEmpty());
    EXPECT_EQ(s.power.date, 28031.0);
    EXPECT_EQ(s.speech.sayTimes[0], kUnsetDateTime);
    EXPECT_EQ(s.desktop.scrollTexts[4], QStringLiteral("Нет текста"));
    const AlarmRecord a = defaultAlarm();
    EXPECT_EQ(a.weekdays, QStringLiteral("0"));
    EXPECT_EQ(a.message, QStringLiteral("none"));
    EXPECT_EQ(a.commandLine, QStringLiteral("NULL"));
    EXPECT_EQ(a.date, kUnsetDateTime);
}

// Gives every table key a value of its own, saves, loads and expects the same settings back;
// duplicated section/key pairs are caught as they are met.
TEST_F(SettingsTest, KeyTableNamesEachKeyOnceAndEachMemberOnce)
{
    // Every saved key gets a value of its own through the table; after a save
    // and a load each must come back, so two keys on one member, or a key the
    // load and the save treat differently, show here.
    ClockSettings s = defaultSettings();
    QSet<QString> seen;
    int n = 0;
    // n counts keys in table order, so each value is distinct: for n = 3 an Integer gets 100003, a
    // Coordinate -1003, an Int16 -3003.
    for (const ClockKey &k : clockKeyTable()) {
        ++n;
        EXPECT_FALSE(seen.contains(k.section + u'/' + k.key)) << qPrintable(k.key);
        seen.insert(k.section + u'/' + k.key);
        // Each kind gets a value inside the range its loader accepts, otherwise the load would
        // fall back to the default and the compare would fail for a reason other than the table.
        switch (k.kind) {
        case SettingKind::Integer:
            std::get<std::function<int &(ClockSettings &)>>(k.field)(s) = 100000 + n;
            break;
        case SettingKind::Coordinate:
            std::get<std::function<int &(ClockSettings &)>>(k.field)(s) = -1000 - n;
            break;
        case SettingKind::Size:
        case SettingKind::Positive:
            std::get<std::function<int &(ClockSettings &)>>(k.field)(s) = 2000 + n;
            break;
        case SettingKind::Minutes:
            // The default modulo kSnoozeMaxMinutes plus one stays within 1..kSnoozeMaxMinutes and
            // differs from the default whenever the default is below the maximum.
            std::get<std::function<int &(ClockSettings &)>>(k.field)(s) =
                std::get<int>(k.def) % kSnoozeMaxMinutes + 1;
            break;
        case SettingKind::Int16:
            std::get<std::function<std::int16_t &(ClockSettings &)>>(k.field)(s) =
                static_cast<std::int16_t>(-3000 - n);
            break;
        case SettingKind::Bool:
            // Flipping the default makes every bool key differ from what a missing key reads as.
            std::get<std::function<bool &(ClockSettings &)>>(k.field)(s) = !std::get<bool>(k.def);
            break;
        case SettingKind::String:
            std::get<std::function<QString &(ClockSettings &)>>(k.field)(s) =
                QStringLiteral("значение %1").arg(n);
            break;
        case SettingKind::Date:
            // Whole day counts are used for dates, since only the day survives the date text form.
            std::get<std::function<double &(ClockSettings &)>>(k.field)(s) = 46000.0 + n;
            break;
        case SettingKind::Time:
            // (60 + n)/1440 is 01:00 plus n minutes, whole minutes that the time text form keeps.
            std::get<std::function<double &(ClockSettings &)>>(k.field)(s) = (60.0 + n) / 1440;
            break;
        // Both alarm kinds set the same two records, so meeting the case twice leaves the same
        // state.
        case SettingKind::AlarmCount:
        case SettingKind::AlarmRecords:
            s.alarms.records = {defaultAlarm(), defaultAlarm()};
            s.alarms.records[1].message = QStringLiteral("второй");
            // An unset time is saved as midnight; a real one comes back.
            s.alarms.records[0].time = s.alarms.records[1].time = 0.25;
            break;
        }
    }
    // The save must succeed before anything is read back.
    ASSERT_TRUE(save(s));
    ClockSettings back = load();
    // expectSameTimes also copies the times over, so the equality below is exact.
    expectSameTimes(back, s);
    // The scrolling-line texts are never written by the save.
    EXPECT_EQ(back.desktop.scrollTexts, defaultSettings().desktop.scrollTexts);
    // The scroll texts are copied back so the final compare covers every other member.
    back.desktop.scrollTexts = s.desktop.scrollTexts;
    EXPECT_EQ(back, s);
}

// Complements the table test: every member is changed by hand, so a member no key points at shows
// as a difference after the load.
TEST_F(SettingsTest, EveryMemberRoundTrips)
{
    // A member the table forgets keeps its default after a load.
    const ClockSettings s = changedEverywhere();
    ASSERT_TRUE(save(s));
    ClockSettings back = load();
    expectSameTimes(back, s);
    EXPECT_EQ(back, s);
}

// Checks that a save into an empty file writes sections and keys in the table's order; one default
// alarm adds its section "0".
TEST_F(SettingsTest, FreshSaveWritesKeysInTheirOrder)
{
    ClockSettings s = defaultSettings();
    s.alarms.records = {defaultAlarm()};
    ASSERT_TRUE(save(s));
    const IniFile ini(file());
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("Настройки"), QStringLiteral("Скажи_время"),
                           QStringLiteral("0"), QStringLiteral("Выключение")}));
    // The key "Формат подсказки" holds a space, so it is written with a no-break space to survive
    // split on ' ' and then turned back into a plain space.
    const QStringList general =
        QStringLiteral(
            "Слева Сверху Длина Ширина Формат ФорматПодсказки Сигнал_в_половину Размер_шрифта "
            "Шрифт "
            "Частота_обновления Сказать_по_часам Прозрачность Двигать Информ_окно Автопозиция "
            "Автопозиция_влево Автопозиция_вниз Всего_будильников Выключатель_будильников "
            "Шрифт_жирный "
            "Шрифт_наклонный Таймер Выключатель_таймера Сообщение_таймера Блокировка_экрана Журнал "
            "Здороваться Прощаться Звук_перед Подсказка x1 y1 x2 y2 x3 y3 Поверх Шкура Записка1 "
            "Записка2 "
            "Записка3 Записка4 Записка5 Пинг Пинг_интервал Пинг_оповещение Пинг_оповещение_Mail "
            "Пинг_Mail "
            "Задержка_ИО Цвет_шрифта Цвет_шрифта_тип Выключатель_скина_меню Выключатель_скина "
            "Цвет_подложки Проверка_дисков_в_приводе Индикатор_клавиатуры")
            .replace(QStringLiteral("ФорматПодсказки"), QStringLiteral("Формат\u00A0подсказки"))
            .split(u' ')
            .replaceInStrings(QStringLiteral("\u00A0"), QStringLiteral(" "));
    EXPECT_EQ(ini.keys(u"Настройки"), general);
    EXPECT_EQ(ini.keys(u"Скажи_время"),
              QStringLiteral("0 1 2 3 4 5 6 7 8 9 Общий_выключатель").split(u' '));
    EXPECT_EQ(ini.keys(u"0"),
              QStringLiteral("Включен Дата День Месяц Год Время Учитываем_дни "
                             "Дни_недели Сообщение Запуск_программы Коммандная_строка")
                  .split(u' '));
    EXPECT_EQ(ini.keys(u"Выключение"),
              QStringLiteral("Выключатель Дата Время Дни_недели Выключатель_даты Выключатель_дни "
                             "Действие_время Действие_таймер Период")
                  .split(u' '));
    // Values in their stored forms; an unset time is written as midnight.
    EXPECT_EQ(ini.readString(u"Настройки", u"Формат подсказки", {}),
              QStringLiteral("Сегодня - dddd dd mmmm yyyy года.  Сейчас - hh:mm"));
    // The unset time is written as midnight, and the next line shows it reads back as 0.0.
    EXPECT_EQ(ini.readString(u"Скажи_время", u"0", {}), QStringLiteral("0:00:00"));
    EXPECT_EQ(loadSettings(ini).speech.sayTimes[0], 0.0); // so a saved unset slot becomes unused
    // Unset dates are written in their stored date text form and checked literally.
    EXPECT_EQ(ini.readString(u"0", u"Дата", {}), QStringLiteral("13.10.2173"));
    EXPECT_EQ(ini.readString(u"Выключение", u"Дата", {}), QStringLiteral("28.09.1976"));
    // Lines are ended with CR LF.
    EXPECT_TRUE(readAll(file()).contains("\r\n"));
}

// The minutes key reads only values in 1..60 (0, 61, -5, a word and empty all give 10); the
// section is written only after snooze was once on.
TEST_F(SettingsTest, SnoozeKeysAreBoundedAndWrittenOnceSet)
{
    struct Case
    {
        const char *minutes;
        int read;
    };
    const Case cases[] = {{"1", 1},   {"60", 60}, {"25", 25},   {"0", 10},
                          {"61", 10}, {"-5", 10}, {"пять", 10}, {"", 10}};
    // Each case overwrites the file with only the snooze section, so nothing from the previous
    // case is read.
    for (const Case &c : cases) {
        write(QStringLiteral("[Дополнительно]\r\nОтложить_будильник=1\r\nОтложить_минут=") +
              QString::fromUtf8(c.minutes) + QStringLiteral("\r\n"));
        const ClockSettings s = load();
        EXPECT_TRUE(s.snooze.on) << c.minutes;
        EXPECT_EQ(s.snooze.minutes, c.read) << c.minutes;
    }
    EXPECT_FALSE(defaultSettings().snooze.on);
    EXPECT_EQ(defaultSettings().snooze.minutes, 10);

    // Never turned on: the section is not written at all.
    QFile::remove(file());
    ASSERT_TRUE(save(defaultSettings()));
    EXPECT_FALSE(IniFile(file()).sectionExists(u"Дополнительно"));

    // On, then off again: both keys stay in the file with what was chosen.
    ClockSettings s = defaultSettings();
    // Turning snooze on writes both keys; turning it off afterwards must rewrite them, not drop
    // the section.
    s.snooze = {true, 25};
    ASSERT_TRUE(save(s));
    EXPECT_EQ(load().snooze, (SnoozeSettings{true, 25}));
    s.snooze.on = false;
    ASSERT_TRUE(save(s));
    const IniFile ini(file());
    EXPECT_EQ(ini.keys(u"Дополнительно"), (QStringList{QStringLiteral("Отложить_будильник"),
                                                       QStringLiteral("Отложить_минут")}));
    EXPECT_EQ(ini.readString(u"Дополнительно", u"Отложить_будильник", {}), QStringLiteral("0"));
    EXPECT_EQ(ini.readInteger(u"Дополнительно", u"Отложить_минут", 0), 25);
}

// The Linux clock's own options: a file gains their section only once one is
// on, and keeps the key, then off, once it has it.
TEST_F(SettingsTest, OptionsOfTheirOwnSectionAreWrittenOnceTurnedOn)
{
    // The NTP option is off by default, so the first save must not create the section.
    ClockSettings s = defaultSettings();
    EXPECT_FALSE(s.advanced.ntp);
    ASSERT_TRUE(save(s));
    EXPECT_FALSE(IniFile(file()).sections().contains(QStringLiteral("Дополнительно")));

    s.advanced.ntp = true;
    ASSERT_TRUE(save(s));
    // Once on, the key is written as "1"; turned off again, it stays with "0" rather than being
    // removed.
    EXPECT_EQ(IniFile(file()).readString(u"Дополнительно", u"NTP", {}), QStringLiteral("1"));
    EXPECT_TRUE(load().advanced.ntp);

    s.advanced.ntp = false;
    ASSERT_TRUE(save(s));
    EXPECT_EQ(IniFile(file()).readString(u"Дополнительно", u"NTP", {}), QStringLiteral("0"));
    EXPECT_FALSE(load().advanced.ntp);
}

// Sections and keys that no settings member owns must survive a save unchanged, next to the owned
// keys it rewrites.
TEST_F(SettingsTest, SaveLeavesOtherOwnersKeysAlone)
{
    // The file mixes foreign sections, a foreign key inside "Настройки", a scroll text and an
    // alarm section past the count, which here is zero.
    write(QStringLiteral(
        "[ВК]\r\nОсновная_валюта=RUB\r\n"
        "[Настройки]\r\nУровень_прозрачности=200\r\nСлева=1\r\nОтсчет_1=01.01.2027\r\n"
        "[Бегущая_строка]\r\n1=Привет всем\r\n"
        "[Чемпион]\r\nИмя=Вася\r\n"
        "[7]\r\nСообщение=старый будильник\r\n"));
    ClockSettings s = load();
    EXPECT_EQ(s.place.left, 1);
    EXPECT_EQ(s.desktop.scrollTexts[0], QStringLiteral("Привет всем"));
    // The scroll text is changed only in memory; the save never writes scroll texts, so the file
    // keeps the old line.
    s.place.left = 99;
    s.desktop.scrollTexts[0] = QStringLiteral("изменено в памяти");
    ASSERT_TRUE(save(s));
    const IniFile ini(file());
    EXPECT_EQ(ini.readString(u"ВК", u"Основная_валюта", {}), QStringLiteral("RUB"));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Уровень_прозрачности", 0), 200);
    EXPECT_EQ(ini.readString(u"Настройки", u"Отсчет_1", {}), QStringLiteral("01.01.2027"));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Слева", 0), 99);
    EXPECT_EQ(ini.readString(u"Бегущая_строка", u"1", {}), QStringLiteral("Привет всем"));
    EXPECT_EQ(ini.readString(u"Чемпион", u"Имя", {}), QStringLiteral("Вася"));
    // Alarm sections beyond the count stay, and are never read.
    EXPECT_EQ(ini.readString(u"7", u"Сообщение", {}), QStringLiteral("старый будильник"));
    // The existing section order is kept, so the foreign section that came first is still first.
    EXPECT_EQ(ini.sections().first(), QStringLiteral("ВК"));
}

TEST_F(SettingsTest, NewKeysStayOutOfTheFileUntilTurnedOn)
{
    // The classic clock's file is left without the new section while the
    // options keep their defaults; once on, the key stays, also when off again.
    ClockSettings s = defaultSettings();
    ASSERT_TRUE(save(s));
    EXPECT_FALSE(IniFile(file()).sectionExists(u"Дополнительно"));
    EXPECT_FALSE(load().advanced.desktopNotifications);

    s.advanced.desktopNotifications = true;
    ASSERT_TRUE(save(s));
    EXPECT_EQ(IniFile(file()).readString(u"Дополнительно", u"Уведомления", {}),
              QStringLiteral("1"));
    EXPECT_TRUE(load().advanced.desktopNotifications);

    s.advanced.desktopNotifications = false;
    ASSERT_TRUE(save(s));
    EXPECT_EQ(IniFile(file()).readString(u"Дополнительно", u"Уведомления", {}),
              QStringLiteral("0"));
    EXPECT_FALSE(load().advanced.desktopNotifications);
}

// A count of 60 is read as kMaxAlarms records, taken from sections 0 upwards; the last one held is
// "a49".
TEST_F(SettingsTest, AtMostFiftyAlarmsAreHeld)
{
    QString text = QStringLiteral("[Настройки]\r\nВсего_будильников=60\r\n");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("[%1]\r\nСообщение=a%1\r\n").arg(i);
    write(text);
    ClockSettings s = load();
    ASSERT_EQ(s.alarms.records.size(), kMaxAlarms);
    EXPECT_EQ(s.alarms.records.last().message, QStringLiteral("a49"));

    s.alarms.records.resize(3); // alarms deleted: the higher sections stay but are not read
    ASSERT_TRUE(save(s));
    const ClockSettings back = load();
    EXPECT_EQ(back.alarms.records.size(), 3);
    // Section 49 is still on disk although the count is now 3, so it is simply not read.
    EXPECT_TRUE(IniFile(file()).sectionExists(u"49"));
}

// Malformed lines and out-of-range or unparsable values each fall back to a default or an empty
// value, and the file still loads and saves.
TEST_F(SettingsTest, UnreadableValuesFallBackToDefaults)
{
    // Lines end with a bare CR, and the first line has no equals sign and no section.
    QByteArray bytes = toCp1251(
        QStringLiteral("мусор без знака равенства\r[Настройки]\rСлева=левее\rСверху=70000\r"
                       "Формат=\rЧастота_обновления=0\rРазмер_шрифта=-4\rАвтопозиция_влево=40000\r"
                       "Длина=99999999999999999999\rШирина=2147483647\rx1=40000\rПоверх=да\r"
                       "[Скажи_время]\r0=25:00:00\r1=7:30\r"));
    // The explicit length of 16 keeps the embedded zero bytes, which a plain C-string constructor
    // would stop at.
    bytes += QByteArray("\x00\xff\xfe\x01garbage\x00=\x00\r", 16);
    bytes += toCp1251(QStringLiteral("[Выключение]\rДата=31.02.2026\rПериод=abc\r"
                                     "[Чистка]\rПапка=/tmp\r"));
    // A 3 MiB value under the "Чистка" section tests the value length limit.
    bytes += toCp1251(QStringLiteral("Огромное=")) + QByteArray(3 * 1024 * 1024, 'x');
    writeAll(file(), bytes);

    const ClockSettings s = load();
    const ClockSettings d = defaultSettings();
    // "левее" is not a number, so the default is kept.
    EXPECT_EQ(s.place.left, d.place.left);
    // Places and sizes outside the screen's 16-bit coordinates are unreadable.
    EXPECT_EQ(s.place.top, d.place.top);
    EXPECT_EQ(s.place.width, d.place.width);
    EXPECT_EQ(s.place.height, d.place.height);
    // x1=40000 is out of range and reads as 0.
    EXPECT_EQ(s.place.remembered[0].left, 0);
    // An empty Формат is kept as an empty string instead of the default format.
    EXPECT_EQ(s.face.format, QString());
    // A zero period and a negative font size are unreadable and give the defaults.
    EXPECT_EQ(s.face.tickPeriodMs, d.face.tickPeriodMs);
    EXPECT_EQ(s.face.fontSize, d.face.fontSize);
    EXPECT_EQ(s.place.autoOffsetLeft, d.place.autoOffsetLeft);
    EXPECT_EQ(s.place.stayOnTop, d.place.stayOnTop);
    // 25:00:00 is not a time and leaves the slot unset; "7:30" without seconds reads as 07:30.
    EXPECT_EQ(s.speech.sayTimes[0], kUnsetDateTime);
    EXPECT_NEAR(s.speech.sayTimes[1], 7.5 / 24, 1e-9);
    // 31.02 is not a real date, so the default date is kept; Период=abc reads as 0.
    EXPECT_EQ(s.power.date, 28031.0);
    EXPECT_EQ(s.power.period, 0);

    ASSERT_TRUE(save(s));
    const IniFile ini(file());
    // The fallback period 1000 is written back over the stored 0, and a second load reads 1000.
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Частота_обновления", 0), 1000);
    EXPECT_EQ(ini.readString(u"Выключение", u"Дата", {}), QStringLiteral("28.09.1976"));
    EXPECT_EQ(ini.readString(u"Чистка", u"Папка", {}), QStringLiteral("/tmp"));
    // The oversized value comes back cut to IniFile::kMaxValueLength characters.
    EXPECT_EQ(ini.readString(u"Чистка", u"Огромное", {}).size(), IniFile::kMaxValueLength);
    EXPECT_EQ(loadSettings(ini).face.tickPeriodMs, 1000);
}

// A 12-hour value with PM reads as the 24-hour time; a dotted time is not read and leaves the slot
// unset.
TEST_F(SettingsTest, TimeInAnotherRegionalFormatReadsAsUnset)
{
    write(QStringLiteral("[Скажи_время]\r\n0=9:05:00 PM\r\n1=21.05.00\r\n"));
    const ClockSettings s = load();
    EXPECT_NEAR(s.speech.sayTimes[0], 21.0 / 24 + 5.0 / 1440, 1e-9);
    EXPECT_EQ(s.speech.sayTimes[1], kUnsetDateTime);
}

// SettingsStore saves in a fixed order: save hooks first, then the settings file, then each
// companion file in the order it was added.
TEST_F(SettingsTest, StoreSavesLiveStateThenTheCompanionFiles)
{
    // Уровень_прозрачности is a key no setting owns; it must survive the store's save.
    write(QStringLiteral("[Настройки]\r\nСлева=10\r\nУровень_прозрачности=99\r\n"));
    SettingsStore store(file());
    QSignalSpy changed(&store, &SettingsStore::changed);
    store.load();
    EXPECT_EQ(store.get().place.left, 10);
    store.update([](ClockSettings &s) { s.place.top = 77; });
    // changed is emitted once by load and once by update.
    EXPECT_EQ(changed.count(), 2);

    QStringList order;
    // A save hook can adjust the settings just before they are written; the value it sets is what
    // reaches the file.
    store.addSaveHook([&](ClockSettings &s) {
        order << QStringLiteral("hook");
        s.place.left = 640; // where the strip really is
    });
    // This companion reads the file it runs after, proving the hook's 640 was already written.
    store.addCompanionFile([&] {
        // The settings file is already written when a companion saves.
        order << QStringLiteral("mail %1").arg(
            IniFile(file()).readInteger(u"Настройки", u"Слева", 0));
        return true;
    });
    bool wallpaperOk = true;
    store.addCompanionFile([&] {
        order << QStringLiteral("wallpaper");
        return wallpaperOk;
    });
    // save returns true only while every companion returns true.
    EXPECT_TRUE(store.save());
    EXPECT_EQ(order, (QStringList{QStringLiteral("hook"), QStringLiteral("mail 640"),
                                  QStringLiteral("wallpaper")}));
    const IniFile ini(file());
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Сверху", 0), 77);
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Уровень_прозрачности", 0), 99);

    // A key another feature wrote at once survives the next save.
    ASSERT_TRUE(store.writeKeys(
        [](IniFile &f) { f.writeInteger(u"Настройки", u"Уровень_прозрачности", 5); }));
    EXPECT_EQ(store.readFile().readInteger(u"Настройки", u"Уровень_прозрачности", 0), 5);
    wallpaperOk = false;
    // A failing companion makes save return false, though the settings file is still rewritten and
    // the foreign key written through writeKeys keeps its value.
    EXPECT_FALSE(store.save());
    EXPECT_EQ(IniFile(file()).readInteger(u"Настройки", u"Уровень_прозрачности", 0), 5);
}
