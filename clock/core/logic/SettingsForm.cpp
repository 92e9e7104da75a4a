/*
 * Checks the settings dialog's whole-number fields and turns picked times and dates into TDateTime
 * values. It also moves the ping address list and the scrolling-line texts between the dialog and
 * their files. Every field reader first tries tryStrToInt. Text that is no number gives a refusal
 * flagged notANumber, a number out of range gives a refusal alone, and an accepted number gives a
 * value with an empty refusal. The ping list is converted from code page 1251 when read and back
 * to it, with CR LF endings, when written.
 */
#include "clock/core/logic/SettingsForm.h"

#include "clock/core/logic/Power.h"
#include "clock/core/logic/SettingsTable.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/NumberText.h"

#include <QSaveFile>
#include <QStringList>

#include <limits>

namespace vremix::clock {
namespace {

// The largest count of seconds whose milliseconds still fit an int: 2147483647 / 1000 = 2147483,
// and 2147483 s gives 2147483000 ms, while 2147484 s would give 2147484000, past the int range.
constexpr int kMaxSecondsAsMs = std::numeric_limits<int>::max() / 1000;

FieldValue refused(QString text)
{
    FieldValue v;
    v.refusal = std::move(text);
    return v;
}

FieldValue notANumber(const QString &text)
{
    // Keeps the conversion message and sets the flag, so a caller can tell text that is no number
    // from a number that is out of range.
    FieldValue v = refused(invalidIntegerMessage(text));
    v.notANumber = true;
    return v;
}

FieldValue accepted(int value)
{
    FieldValue v;
    v.value = value;
    return v;
}

} // namespace

FieldValue readWholeField(const QString &text)
{
    const std::optional<int> v = tryStrToInt(text);
    return v ? accepted(*v) : notANumber(text);
}

FieldValue readPeriodField(PeriodField field, const QString &text)
{
    const std::optional<int> v = tryStrToInt(text);
    if (!v)
        return notANumber(text);
    switch (field) {
    case PeriodField::TickMs:
        if (*v <= 0)
            return refused(QStringLiteral("Частота обновления должна быть больше нуля."));
        return accepted(*v);
    case PeriodField::InfoDelayMs:
        if (*v <= 0)
            return refused(
                QStringLiteral("Задержка информационного окна должна быть больше нуля."));
        return accepted(*v);
    case PeriodField::ReminderSeconds:
        if (*v <= 0 || *v > kMaxSecondsAsMs)
            return refused(QStringLiteral("Период напоминалки должен быть от 1 до %1 секунд.")
                               .arg(kMaxSecondsAsMs));
        // Seconds become milliseconds only after the range check above, so the product cannot
        // overflow: 300 gives 300000.
        return accepted(*v * 1000);
    case PeriodField::PingSeconds:
        // 0 keeps the monitor on without a timer: hosts are pinged on demand only.
        if (*v < 0 || *v > kMaxSecondsAsMs)
            return refused(QStringLiteral("Период проверки должен быть от 0 до %1 секунд "
                                          "(0 — только по команде «Пингануть сейчас»).")
                               .arg(kMaxSecondsAsMs));
        return accepted(*v * 1000);
    }
    // Reached only for a field value outside the four enumerators that the switch returns for.
    return notANumber(text);
}

FieldValue readCountdownField(const QString &text)
{
    const std::optional<int> v = tryStrToInt(text);
    if (!v)
        return notANumber(text);
    if (*v < 1 || *v > kMaxCountdownSeconds)
        return refused(countdownRangeMessage());
    return accepted(*v);
}

TDateTime timeOfDay(QTime time)
{
    // Pins the date to the TDateTime epoch day, so only the fraction for the time of day remains.
    return toTDateTime(QDate(1899, 12, 30), time);
}

TDateTime dateOnly(QDate date)
{
    return toTDateTime(date);
}

QString pingListText(const QByteArray &fileBytes)
{
    QString text = fromCp1251(fileBytes);
    // CR LF is folded first, because replacing lone CR first would turn each CR LF into two line
    // breaks and double every line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QByteArray pingListFileBytes(const QString &text)
{
    // Empty text gives an empty file, not a single CR LF.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(u'\n');
    // "a\nb\n" holds two lines, not three.
    if (text.endsWith(u'\n'))
        lines.removeLast();
    QString out;
    for (const QString &line : std::as_const(lines))
        out += line + QStringLiteral("\r\n");
    return toCp1251(out);
}

bool writePingList(const QString &path, const QString &text)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = pingListFileBytes(text);
    // A short write counts as a failure, and cancelWriting discards the pending write so the old
    // list stays as it was.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // The target file is untouched until commit succeeds, and commit then replaces it in one step.
    return file.commit();
}

QString programFileFilter()
{
    return QStringLiteral("Все файлы (*);;Программы (*.sh *.py *.AppImage *.exe);;"
                          "Хранители экрана (*.scr)");
}

std::array<QString, kScrollTexts> readScrollTexts(const QString &settingsPath)
{
    // The key table knows these keys and their default.
    return loadSettings(IniFile(settingsPath)).desktop.scrollTexts;
}

bool writeScrollTexts(const QString &settingsPath, const std::array<QString, kScrollTexts> &texts)
{
    IniFile ini(settingsPath);
    // Keys run from 1, matching the scrolling-line rows of the key table, and only these keys are
    // set before the file is saved.
    for (int i = 0; i < kScrollTexts; ++i)
        ini.writeString(keys::scrollLine, QString::number(i + 1), texts[i]);
    return ini.save();
}

} // namespace vremix::clock
