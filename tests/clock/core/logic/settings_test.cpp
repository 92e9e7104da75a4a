#include "clock/core/logic/ClockSettings.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::clock;
using vremix::test::readAll;
using vremix::test::writeAll;

namespace {

class SettingsTest : public ::testing::Test
{
protected:
    QString file() const { return dir.filePath(QStringLiteral("ivan Vremix.ini")); }
    void write(const QString &text) { writeAll(file(), toCp1251(text)); }
    ClockSettings load() const { return loadSettings(IniFile(file())); }
    QTemporaryDir dir;
};

ClockSettings changedEverywhere()
{
    ClockSettings s;
    s.left = 1200;
    s.top = -3;
    s.width = 300;
    s.height = 40;
    s.format = QStringLiteral("hh:nn 'ч'");
    s.tooltipFormat = QStringLiteral("dddd");
    s.halfHourChime = false;
    s.fontSize = 20;
    s.fontName = QStringLiteral("Liberation Serif");
    s.tickPeriodMs = 500;
    s.hourlySpeech = false;
    s.transparency = true;
    s.draggable = true;
    s.infoWindow = true;
    s.autoPosition = false;
    s.autoOffsetLeft = -5;
    s.autoOffsetDown = 7;
    s.alarmsOn = true;
    s.fontBold = true;
    s.fontItalic = true;
    s.reminderPeriodMs = 5000;
    s.reminderOn = true;
    s.reminderText = QStringLiteral("Перерыв");
    s.lockScreen = true;
    s.journal = true;
    s.greet = true;
    s.farewell = true;
    s.signalBefore = true;
    s.tooltip = true;
    s.remembered = {Position{1, 2}, Position{-3, 4}, Position{500, 600}};
    s.stayOnTop = false;
    s.skin = QStringLiteral("MacOS2 (internal)");
    s.notes = {true, false, true, false, true};
    s.ping = true;
    s.pingIntervalMs = 60000;
    s.pingAnnounce = true;
    s.pingAnnounceMail = true;
    s.pingMail = QStringLiteral("admin@example.org");
    s.infoDelayMs = 300;
    s.fontColor = 0x00FF00;
    s.fontColorType = 1;
    s.menuSkinOff = true;
    s.skinsOff = true;
    s.backgroundColor = 0x123456;
    s.checkDiscs = true;
    s.keyboardIndicator = true;
    s.sayTimes.fill(0.0);
    s.sayTimes[0] = 7.0 / 24 + 30.0 / 1440;
    s.sayTimes[9] = 23.0 / 24;
    s.sayTimesOn = true;
    AlarmRecord a;
    a.enabled = true;
    a.date = 46371.0; // 14.12.2026
    a.matchDay = a.matchMonth = a.matchYear = true;
    a.time = 6.5 / 24;
    a.useWeekdays = true;
    a.weekdays = QStringLiteral("12345");
    a.message = QStringLiteral("Подъём");
    a.runProgram = true;
    a.commandLine = QStringLiteral("/usr/bin/xmessage hi");
    AlarmRecord b;
    b.time = 0.25;
    s.alarms = {a, b};
    s.power = PowerSettings{true, 46372.0, 22.0 / 24, QStringLiteral("67"), true, true, 1, 3, 1800};
    return s;
}

} // namespace

TEST_F(SettingsTest, FreshUserGetsTheDefaults)
{
    const ClockSettings s = load();
    EXPECT_EQ(s, ClockSettings{});
    EXPECT_EQ(s.left, 385);
    EXPECT_EQ(s.top, 6);
    EXPECT_EQ(s.format, QStringLiteral("ddd/dd/mmm hh:mm:ss"));
    EXPECT_EQ(s.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.fontSize, 12);
    EXPECT_EQ(s.tickPeriodMs, 1000);
    EXPECT_TRUE(s.autoPosition && s.stayOnTop && s.hourlySpeech && s.halfHourChime);
    EXPECT_TRUE(s.alarms.isEmpty());
    EXPECT_EQ(s.power.date, 28031.0);
    EXPECT_EQ(s.sayTimes[0], kUnsetDateTime);
}

TEST_F(SettingsTest, SaveAndLoadRoundTrip)
{
    const ClockSettings s = changedEverywhere();
    ASSERT_TRUE(saveSettingsFile(s, file()));
    ClockSettings back = load();
    // Times come back to the millisecond, not to the last bit of the double.
    for (int i = 0; i < kSayTimeSlots; ++i)
        EXPECT_NEAR(back.sayTimes[i], s.sayTimes[i], 1e-8) << i;
    back.sayTimes = s.sayTimes;
    EXPECT_NEAR(back.alarms[0].time, s.alarms[0].time, 1e-8);
    back.alarms[0].time = s.alarms[0].time;
    EXPECT_NEAR(back.power.time, s.power.time, 1e-8);
    back.power.time = s.power.time;
    // Scrolling-line texts belong to the settings dialog; the save never writes them.
    EXPECT_EQ(back, s);
}

TEST_F(SettingsTest, FreshSaveWritesKeysInTheirOrder)
{
    ClockSettings s;
    s.alarms = {AlarmRecord{}};
    ASSERT_TRUE(saveSettingsFile(s, file()));
    const IniFile ini(file());
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Настройки"), QStringLiteral("Скажи_время"),
                                           QStringLiteral("0"), QStringLiteral("Выключение")}));
    const QStringList general = QStringLiteral(
        "Слева Сверху Длина Ширина Формат ФорматПодсказки Сигнал_в_половину Размер_шрифта Шрифт "
        "Частота_обновления Сказать_по_часам Прозрачность Двигать Информ_окно Автопозиция "
        "Автопозиция_влево Автопозиция_вниз Всего_будильников Выключатель_будильников Шрифт_жирный "
        "Шрифт_наклонный Таймер Выключатель_таймера Сообщение_таймера Блокировка_экрана Журнал "
        "Здороваться Прощаться Звук_перед Подсказка x1 y1 x2 y2 x3 y3 Поверх Шкура Записка1 Записка2 "
        "Записка3 Записка4 Записка5 Пинг Пинг_интервал Пинг_оповещение Пинг_оповещение_Mail Пинг_Mail "
        "Задержка_ИО Цвет_шрифта Цвет_шрифта_тип Выключатель_скина_меню Выключатель_скина "
        "Цвет_подложки Проверка_дисков_в_приводе Индикатор_клавиатуры")
        .replace(QStringLiteral("ФорматПодсказки"), QStringLiteral("Формат\u00A0подсказки"))
        .split(u' ')
        .replaceInStrings(QStringLiteral("\u00A0"), QStringLiteral(" "));
    EXPECT_EQ(ini.keys(u"Настройки"), general);
    EXPECT_EQ(ini.keys(u"Скажи_время"),
              QStringLiteral("0 1 2 3 4 5 6 7 8 9 Общий_выключатель").split(u' '));
    EXPECT_EQ(ini.keys(u"0"), QStringLiteral("Включен Дата День Месяц Год Время Учитываем_дни "
                                             "Дни_недели Сообщение Запуск_программы Коммандная_строка")
                                  .split(u' '));
    EXPECT_EQ(ini.keys(u"Выключение"),
              QStringLiteral("Выключатель Дата Время Дни_недели Выключатель_даты Выключатель_дни "
                             "Действие_время Действие_таймер Период")
                  .split(u' '));
    // Values in their stored forms; an unset time is written as midnight.
    EXPECT_EQ(ini.readString(u"Настройки", u"Формат подсказки", {}),
              QStringLiteral("Сегодня - dddd dd mmmm yyyy года.  Сейчас - hh:mm"));
    EXPECT_EQ(ini.readString(u"Скажи_время", u"0", {}), QStringLiteral("0:00:00"));
    EXPECT_EQ(loadSettings(ini).sayTimes[0], 0.0); // so a saved unset slot becomes unused
    EXPECT_EQ(ini.readString(u"0", u"Дата", {}), QStringLiteral("13.10.2173"));
    EXPECT_EQ(ini.readString(u"Выключение", u"Дата", {}), QStringLiteral("28.09.1976"));
    EXPECT_TRUE(readAll(file()).contains("\r\n"));
}

TEST_F(SettingsTest, SaveLeavesOtherOwnersKeysAlone)
{
    write(QStringLiteral("[ВК]\r\nОсновная_валюта=RUB\r\n"
                         "[Настройки]\r\nУровень_прозрачности=200\r\nСлева=1\r\nОтсчет_1=01.01.2027\r\n"
                         "[Бегущая_строка]\r\n1=Привет всем\r\n"
                         "[Чемпион]\r\nИмя=Вася\r\n"
                         "[7]\r\nСообщение=старый будильник\r\n"));
    ClockSettings s = load();
    EXPECT_EQ(s.left, 1);
    EXPECT_EQ(s.scrollTexts[0], QStringLiteral("Привет всем"));
    s.left = 99;
    s.scrollTexts[0] = QStringLiteral("изменено в памяти");
    ASSERT_TRUE(saveSettingsFile(s, file()));
    const IniFile ini(file());
    EXPECT_EQ(ini.readString(u"ВК", u"Основная_валюта", {}), QStringLiteral("RUB"));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Уровень_прозрачности", 0), 200);
    EXPECT_EQ(ini.readString(u"Настройки", u"Отсчет_1", {}), QStringLiteral("01.01.2027"));
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Слева", 0), 99);
    EXPECT_EQ(ini.readString(u"Бегущая_строка", u"1", {}), QStringLiteral("Привет всем"));
    EXPECT_EQ(ini.readString(u"Чемпион", u"Имя", {}), QStringLiteral("Вася"));
    // Alarm sections beyond the count stay, and are never read.
    EXPECT_EQ(ini.readString(u"7", u"Сообщение", {}), QStringLiteral("старый будильник"));
    EXPECT_EQ(ini.sections().first(), QStringLiteral("ВК"));
}

TEST_F(SettingsTest, AtMostFiftyAlarmsAreHeld)
{
    QString text = QStringLiteral("[Настройки]\r\nВсего_будильников=60\r\n");
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("[%1]\r\nСообщение=a%1\r\n").arg(i);
    write(text);
    ClockSettings s = load();
    ASSERT_EQ(s.alarms.size(), kMaxAlarms);
    EXPECT_EQ(s.alarms.last().message, QStringLiteral("a49"));

    s.alarms.resize(3); // alarms deleted: the higher sections stay but are not read
    ASSERT_TRUE(saveSettingsFile(s, file()));
    const ClockSettings back = load();
    EXPECT_EQ(back.alarms.size(), 3);
    EXPECT_TRUE(IniFile(file()).sectionExists(u"49"));
}

TEST_F(SettingsTest, UnreadableValuesFallBackToDefaults)
{
    QByteArray bytes = toCp1251(QStringLiteral(
        "мусор без знака равенства\r[Настройки]\rСлева=левее\rСверху=70000\r"
        "Формат=\rЧастота_обновления=0\rРазмер_шрифта=-4\rАвтопозиция_влево=40000\r"
        "Длина=99999999999999999999\rПоверх=да\r"
        "[Скажи_время]\r0=25:00:00\r1=7:30\r"));
    bytes += QByteArray("\x00\xff\xfe\x01garbage\x00=\x00\r", 16);
    bytes += toCp1251(QStringLiteral("[Выключение]\rДата=31.02.2026\rПериод=abc\r"
                                     "[Чистка]\rПапка=/tmp\r"));
    bytes += toCp1251(QStringLiteral("Огромное=")) + QByteArray(3 * 1024 * 1024, 'x');
    writeAll(file(), bytes);

    const ClockSettings s = load();
    const ClockSettings d;
    EXPECT_EQ(s.left, d.left);
    EXPECT_EQ(s.top, 70000); // a plain int: read as written
    EXPECT_EQ(s.format, QString());
    EXPECT_EQ(s.tickPeriodMs, d.tickPeriodMs);
    EXPECT_EQ(s.fontSize, d.fontSize);
    EXPECT_EQ(s.autoOffsetLeft, d.autoOffsetLeft);
    EXPECT_EQ(s.width, d.width);
    EXPECT_EQ(s.stayOnTop, d.stayOnTop);
    EXPECT_EQ(s.sayTimes[0], kUnsetDateTime);
    EXPECT_NEAR(s.sayTimes[1], 7.5 / 24, 1e-9);
    EXPECT_EQ(s.power.date, kPowerDefaultDate);
    EXPECT_EQ(s.power.period, 0);

    ASSERT_TRUE(saveSettingsFile(s, file()));
    const IniFile ini(file());
    EXPECT_EQ(ini.readInteger(u"Настройки", u"Частота_обновления", 0), 1000);
    EXPECT_EQ(ini.readString(u"Выключение", u"Дата", {}), QStringLiteral("28.09.1976"));
    EXPECT_EQ(ini.readString(u"Чистка", u"Папка", {}), QStringLiteral("/tmp"));
    EXPECT_EQ(ini.readString(u"Чистка", u"Огромное", {}).size(), IniFile::kMaxValueLength);
    EXPECT_EQ(loadSettings(ini).tickPeriodMs, 1000);
}

TEST_F(SettingsTest, TimeInAnotherRegionalFormatReadsAsUnset)
{
    write(QStringLiteral("[Скажи_время]\r\n0=9:05:00 PM\r\n1=21.05.00\r\n"));
    const ClockSettings s = load();
    EXPECT_NEAR(s.sayTimes[0], 21.0 / 24 + 5.0 / 1440, 1e-9);
    EXPECT_EQ(s.sayTimes[1], kUnsetDateTime);
}
