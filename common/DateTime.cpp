/*
 * Implements the old runtime's date-time model, in which a TDateTime counts days since 1899-12-30
 * and the time of day is its fraction, and converts it to and from Qt dates and times. Formatter
 * walks a format in the old runtime's token language and writes the output into m_out, cut at 256
 * characters, expanding nested formats at most one level deep. fromQtFormat and fromLocale turn a
 * QLocale's formats into that language. Scanner underlies parseDate and parseTime, which read text
 * laid out by the settings' separators and date order.
 */
#include "common/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace vremix {
namespace {

// 24 * 60 * 60 * 1000 milliseconds.
constexpr qint64 kMsPerDay = 86'400'000;
// Both bounds excluded: the days 0001-01-01 to 9999-12-31 the old runtime could decode.
constexpr double kMinDateTime = -693594.0;
constexpr double kMaxDateTime = 2958466.0;
// The old formatter wrote into a fixed 256-character buffer and cut longer results.
constexpr qsizetype kMaxFormattedLength = 256;
// Nested formats (c, t, ddddd...) expand one level below the caller's format.
constexpr int kMaxFormatLevels = 2;

// Day zero: 1.5 is 1899-12-31 12:00 and 2.0 is 1900-01-01 00:00.
QDate epoch()
{
    return QDate(1899, 12, 30);
}

// msecs counts from midnight, 0 to 86 399 999.
struct Decoded
{
    QDate date;
    int msecs = 0;
};

// Rounds the whole value to milliseconds first, so a value a hair below
// midnight becomes the next day at 00:00:00.000 instead of an invalid time.
// Negative values keep the day in the whole part and the time in |fraction|.
std::optional<Decoded> decode(TDateTime value)
{
    // NaN and infinities are rejected first, so llrint only ever sees finite values inside the
    // range.
    if (!std::isfinite(value) || value <= kMinDateTime || value >= kMaxDateTime)
        return std::nullopt;
    // Worked example: 1.9999999999 gives 172 799 999.99 ms, which rounds to 172 800 000, that is 2
    // days and 0 ms: 1900-01-01 00:00:00.000.
    const qint64 total = std::llrint(value * double(kMsPerDay));
    // Integer division truncates toward zero: -1.25 gives -108 000 000 ms, so days is -1 and the
    // remainder -21 600 000; its absolute value is 06:00, and the date is 1899-12-29.
    const qint64 days = total / kMsPerDay;
    const int msecs = int(std::llabs(total % kMsPerDay));
    return Decoded{epoch().addDays(days), msecs};
}

bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// ---- Formatting --------------------------------------------------------------

class Formatter
{
public:
    // An invalid time is replaced by midnight, so the time tokens still print zeros.
    Formatter(QDate date, QTime time, const FormatSettings &settings)
        : m_date(date), m_time(time.isValid() ? time : QTime(0, 0)), m_settings(settings)
    {
    }

    // m_out accumulates across calls, so each Formatter is meant for one run.
    QString run(QStringView format)
    {
        // An empty format means "c", as with the old runtime.
        appendFormat(format.isEmpty() ? QStringView(u"c") : format, 0);
        return m_out;
    }

private:
    void appendText(QStringView text)
    {
        // m_out never grows past kMaxFormattedLength, since only this method appends to it, so
        // room is never negative; once it reaches 0, every later append adds nothing.
        const qsizetype room = kMaxFormattedLength - m_out.size();
        m_out += text.first(std::min(room, text.size()));
    }

    void appendNumber(int number, int digits)
    {
        // digits is a minimum width, not a cut: appendNumber(5, 2) gives "05", appendNumber(-7, 2)
        // gives "-07", and 2024 with 2 digits stays "2024".
        QString text = QString::number(std::abs(number)).rightJustified(digits, u'0');
        if (number < 0)
            text.prepend(u'-');
        appendText(text);
    }

    // 0 = Monday ... 6 = Sunday, -1 for an invalid date.
    int dayIndex() const { return m_date.isValid() ? m_date.dayOfWeek() - 1 : -1; }

    void appendDayName(const std::array<QString, 7> &names)
    {
        // An invalid date writes no day name at all.
        const int i = dayIndex();
        if (i >= 0)
            appendText(names[std::size_t(i)]);
    }

    void appendMonthName(const std::array<QString, 12> &names)
    {
        // Month 0 stands for an invalid date and writes nothing.
        const int month = m_date.isValid() ? m_date.month() : 0;
        if (month >= 1)
            appendText(names[std::size_t(month - 1)]);
    }

    void appendFormat(QStringView format, int level)
    {
        // The top-level format runs at level 0 and the nested ones at level 1, so a nested format
        // that itself names c, t or ddddd stops here instead of recursing without end.
        if (level >= kMaxFormatLevels)
            return;
        // A NUL ends the format, as it ended the old runtime's C string.
        const qsizetype nul = format.indexOf(QChar(u'\0'));
        if (nul >= 0)
            format = format.first(nul);

        const qsizetype n = format.size();
        // The last letter token seen; a blank here means none yet. A colon does not change it, so
        // in "h:mm" the m still follows H.
        char16_t lastToken = u' ';
        // Once a 12-hour marker has been seen it stays on for the rest of this format.
        bool use12Hour = false;
        qsizetype i = 0;

        while (i < n) {
            const QChar starter = format[i++];
            char16_t token = starter.unicode();
            // Only ASCII letters are folded to upper case; every other character keeps its own
            // value and falls through to the default case.
            if (token >= u'a' && token <= u'z')
                token = char16_t(token - 32);
            if (token >= u'A' && token <= u'Z') {
                // "hh:mm" prints minutes while "dd.mm" prints the month; the token is renamed N
                // before lastToken is stored.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            // The run of the same character (case-sensitive) starting at the starter.
            const auto takeCount = [&] {
                const qsizetype start = i - 1;
                while (i < n && format[i] == starter)
                    ++i;
                return int(i - start);
            };
            // Matches case-insensitively at an absolute position, so "AM/PM", "am/pm" and "Am/Pm"
            // all match.
            const auto at = [&](qsizetype pos, QStringView what) {
                return format.sliced(pos).startsWith(what, Qt::CaseInsensitive);
            };

            switch (token) {
            // "y" and "yy" give the last two digits (2024 gives "24"); three or more give the full
            // year padded to four digits.
            case u'Y': {
                const int count = takeCount();
                if (count <= 2)
                    appendNumber(m_date.year() % 100, 2);
                else
                    appendNumber(m_date.year(), 4);
                break;
            }
            // "m" gives "3", "mm" gives "03", "mmm" the short month name, and four or more the
            // long one.
            case u'M': {
                const int count = takeCount();
                if (count <= 2)
                    appendNumber(m_date.month(), count);
                else if (count == 3)
                    appendMonthName(m_settings.shortMonthNames);
                else
                    appendMonthName(m_settings.longMonthNames);
                break;
            }
            // "d" and "dd" give the day number, "ddd" and "dddd" the day names, "ddddd" the short
            // date format, and six or more the long date format.
            case u'D': {
                const int count = takeCount();
                if (count <= 2)
                    appendNumber(m_date.day(), count);
                else if (count == 3)
                    appendDayName(m_settings.shortDayNames);
                else if (count == 4)
                    appendDayName(m_settings.longDayNames);
                else if (count == 5)
                    appendFormat(m_settings.shortDateFormat, level + 1);
                else
                    appendFormat(m_settings.longDateFormat, level + 1);
                break;
            }
            case u'H': {
                const int count = takeCount();
                // Look ahead up to the next h for a 12-hour marker outside quotes;
                // the first 'a' outside quotes ends the search either way.
                bool betweenQuotes = false;
                for (qsizetype p = i; p < n; ++p) {
                    const QChar c = format[p];
                    if ((c == u'a' || c == u'A') && !betweenQuotes) {
                        if (at(p, u"am/pm") || at(p, u"a/p") || at(p, u"ampm"))
                            use12Hour = true;
                        break;
                    }
                    if (c == u'h' || c == u'H')
                        break;
                    if (c == u'\'' || c == u'"')
                        betweenQuotes = !betweenQuotes;
                }
                // With a 12-hour marker, hour 0 becomes 12, 13 becomes 1, and 12 stays 12, so
                // 00:30 prints as 12:30.
                int hour = m_time.hour();
                if (use12Hour) {
                    if (hour == 0)
                        hour = 12;
                    else if (hour > 12)
                        hour -= 12;
                }
                // Runs longer than two still print at most two-digit padding: "hhh" at 9:00 gives
                // "09".
                appendNumber(hour, std::min(count, 2));
                break;
            }
            case u'N':
                // Minutes come only from n, or from m right after h, which was renamed N above.
                appendNumber(m_time.minute(), std::min(takeCount(), 2));
                break;
            case u'S':
                appendNumber(m_time.second(), std::min(takeCount(), 2));
                break;
            case u'Z':
                // Up to three digits: "z" at 5 ms gives "5", "zzz" gives "005".
                appendNumber(m_time.msec(), std::min(takeCount(), 3));
                break;
            case u'T':
                // "t" expands the short time format; "tt" or a longer run expands the long one.
                if (takeCount() == 1)
                    appendFormat(m_settings.shortTimeFormat, level + 1);
                else
                    appendFormat(m_settings.longTimeFormat, level + 1);
                break;
            case u'A': {
                // p is the position of the 'a' itself, which was already consumed, so each branch
                // skips its token's length minus one.
                const qsizetype p = i - 1;
                const bool pm = m_time.hour() >= 12;
                if (at(p, u"am/pm")) {
                    // The format's own letters, in the case they were written.
                    appendText(format.sliced(pm ? p + 3 : p, 2));
                    i += 4;
                    use12Hour = true;
                } else if (at(p, u"a/p")) {
                    appendText(format.sliced(pm ? p + 2 : p, 1));
                    i += 2;
                    use12Hour = true;
                } else if (at(p, u"ampm")) {
                    // Only the ampm form uses the settings' strings; the other two forms copy
                    // letters from the format.
                    appendText(pm ? m_settings.timePMString : m_settings.timeAMString);
                    i += 3;
                    use12Hour = true;
                } else if (at(p, u"aaaa")) {
                    appendDayName(m_settings.longDayNames);
                    i += 3;
                } else if (at(p, u"aaa")) {
                    appendDayName(m_settings.shortDayNames);
                    i += 2;
                } else {
                    // A lone 'a' that starts none of the forms is copied as written.
                    appendText(QStringView(&starter, 1));
                }
                break;
            }
            case u'C':
                // The run is swallowed, so "cc" acts the same as "c".
                takeCount();
                appendFormat(m_settings.shortDateFormat, level + 1);
                // Milliseconds do not count: 00:00:00.500 still shows the date alone.
                if (m_time.hour() != 0 || m_time.minute() != 0 || m_time.second() != 0) {
                    appendText(u" ");
                    appendFormat(m_settings.longTimeFormat, level + 1);
                }
                break;
            case u'/':
                // '/' always prints the settings' separator; a null separator prints nothing, so
                // "dd/mm" would become "0103".
                if (!m_settings.dateSeparator.isNull())
                    appendText(QStringView(&m_settings.dateSeparator, 1));
                break;
            case u':':
                if (!m_settings.timeSeparator.isNull())
                    appendText(QStringView(&m_settings.timeSeparator, 1));
                break;
            case u'\'':
            case u'"': {
                // Copied up to the matching quote; an unterminated quote runs to the end.
                const qsizetype start = i;
                while (i < n && format[i] != starter)
                    ++i;
                appendText(format.sliced(start, i - start));
                // Skips the closing quote when there is one.
                if (i < n)
                    ++i;
                break;
            }
            default:
                // Every other character, unknown letters included, is copied in its original case.
                appendText(QStringView(&starter, 1));
                break;
            }
        }
    }

    QDate m_date;
    QTime m_time;
    const FormatSettings &m_settings;
    QString m_out;
};

// ---- Qt locale formats to the formatter's language ---------------------------

// Text the formatter copies as it is: single-quoted, with a single quote itself
// written inside double quotes.
void appendLiteral(QString &out, QStringView text)
{
    // Worked example: "o'clock" becomes 'o'"'"'clock': the single-quoted o, a double-quoted single
    // quote, then the single-quoted clock.
    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            out += u'\'' + run + u'\'';
        run.clear();
    };
    for (QChar c : text) {
        if (c == u'\'') {
            flush();
            out += u"\"'\"";
        } else {
            run += c;
        }
    }
    flush();
}

// The first punctuation character outside quotes, else the first blank.
QChar separatorOf(QStringView qtFormat)
{
    // "dd.MM.yyyy" gives '.', "HH:mm" gives ':', "d MMMM yyyy" gives the blank, and a format of
    // letters only gives a null QChar.
    QChar blank;
    bool quoted = false;
    for (QChar c : qtFormat) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted || c.isLetterOrNumber())
            continue;
        if (c.isSpace()) {
            if (blank.isNull())
                blank = c;
            continue;
        }
        return c;
    }
    return blank;
}

// Removes Qt's time-zone token with one blank beside it (Qt writes "HH:mm:ss t"
// or "t HH:mm:ss"; this formatter has no time zones).
QString withoutTimeZone(QStringView qtFormat)
{
    // Examples: "HH:mm:ss t" and "t HH:mm:ss" both become "HH:mm:ss", while a quoted 't' is kept.
    QString out;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = qtFormat.size();
    while (i < n) {
        const QChar c = qtFormat[i];
        // The quote character itself is copied as well; it only toggles whether a t counts as a
        // token.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            out += c;
            ++i;
            continue;
        }
        while (i < n && qtFormat[i] == u't')
            ++i;
        // The blank before the token is preferred; when there is none, the one after it is
        // dropped.
        if (out.endsWith(u' '))
            out.chop(1);
        else if (i < n && qtFormat[i] == u' ')
            ++i;
    }
    return out.trimmed();
}

// Converts a Qt date/time format to the formatter's language: Qt's M (month)
// becomes m, Qt's m (minute) becomes n, AP/ap becomes ampm, h and H both become h
// (the formatter switches to 12 hours only when ampm follows). Literal text is
// quoted wherever the formatter would otherwise read it as a token.
QString fromQtFormat(QStringView qtFormat, QChar dateSeparator, QChar timeSeparator)
{
    // Examples: "dd.MM.yyyy" becomes "dd.mm.yyyy", "HH:mm:ss" becomes "hh:nn:ss", and "d MMMM yyyy
    // 'г.'" becomes "d mmmm yyyy 'г.'".
    const QString qt = withoutTimeZone(qtFormat);
    const qsizetype n = qt.size();
    QString out;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = qt[i];
        if (c == u'\'') {
            // Qt: '' is a quote character, '...' is literal text with '' inside.
            if (i + 1 < n && qt[i + 1] == u'\'') {
                // A doubled quote outside any quoted text stands for one literal single quote.
                appendLiteral(out, u"'");
                i += 2;
                continue;
            }
            QString text;
            ++i;
            while (i < n) {
                if (qt[i] == u'\'') {
                    if (i + 1 < n && qt[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += qt[i++];
            }
            // An unterminated quoted run takes the rest of the format as text.
            appendLiteral(out, text);
            continue;
        }
        // Each case consumes at most its own maximum run; what is left is read again on the next
        // pass.
        qsizetype run = 1;
        while (i + run < n && qt[i + run] == c)
            ++run;
        const auto put = [&](QStringView token, qsizetype used) {
            out += token;
            i += used;
        };
        switch (c.unicode()) {
        case u'd':
            put(QString(std::min<qsizetype>(run, 4), u'd'), std::min<qsizetype>(run, 4));
            break;
        case u'M':
            put(QString(std::min<qsizetype>(run, 4), u'm'), std::min<qsizetype>(run, 4));
            break;
        case u'y':
            // "yyyy" gives the four-digit year, and any shorter run, "y" included, becomes "yy".
            if (run >= 4)
                put(u"yyyy", 4);
            else
                put(u"yy", run);
            break;
        case u'h':
        case u'H':
            put(QString(std::min<qsizetype>(run, 2), u'h'), std::min<qsizetype>(run, 2));
            break;
        case u'm':
            put(QString(std::min<qsizetype>(run, 2), u'n'), std::min<qsizetype>(run, 2));
            break;
        case u's':
            put(QString(std::min<qsizetype>(run, 2), u's'), std::min<qsizetype>(run, 2));
            break;
        case u'z':
            if (run >= 3)
                put(u"zzz", 3);
            else
                put(u"z", 1);
            break;
        case u'A':
        case u'a':
            // "AP" and "ap" consume both letters; a lone "A" or "a" consumes one. Either way the
            // result is "ampm", the only form that uses the locale's AM and PM texts.
            if (i + 1 < n && (qt[i + 1] == u'P' || qt[i + 1] == u'p'))
                put(u"ampm", 2);
            else
                put(u"ampm", 1);
            break;
        default: {
            // ASCII letters and '"' would be read as tokens or as a quote, so they are quoted. '/'
            // and ':' are quoted only when the settings' separator differs, because the formatter
            // would otherwise swap them. Non-ASCII letters such as 'г' pass through as they are.
            const bool plain = !isAsciiLetter(c) && c != u'"' &&
                               !(c == u'/' && dateSeparator != u'/') &&
                               !(c == u':' && timeSeparator != u':');
            if (plain)
                out += c;
            else
                appendLiteral(out, QStringView(&c, 1));
            ++i;
            break;
        }
        }
    }
    return out;
}

// ---- Parsing -----------------------------------------------------------------

class Scanner
{
public:
    // The position only moves forward; character() is the one call that can undo its own skipping.
    explicit Scanner(QStringView text) : m_text(text) {}

    void skipBlanks()
    {
        while (m_pos < m_text.size() && isBlank(m_text[m_pos]))
            ++m_pos;
    }

    // Blanks, then 1..maxDigits ASCII digits.
    std::optional<std::pair<int, int>> number(int maxDigits)
    {
        // Leading zeros count as digits, so "007" with a maximum of 2 fails. A failure still
        // leaves the blanks and the digits it has read consumed.
        skipBlanks();
        int value = 0;
        int digits = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= u'0' && m_text[m_pos] <= u'9') {
            if (++digits > maxDigits)
                return std::nullopt;
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++m_pos;
        }
        if (digits == 0)
            return std::nullopt;
        return std::pair{value, digits};
    }

    // Blanks, then the character; the position is unchanged when it is not there.
    bool character(QChar c)
    {
        // A null character never matches, so a settings separator left null makes any field after
        // it fail.
        const qsizetype saved = m_pos;
        skipBlanks();
        if (!c.isNull() && m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        m_pos = saved;
        return false;
    }

    QStringView rest()
    {
        // Only leading blanks are skipped; the rest is returned as it stands.
        skipBlanks();
        return m_text.sliced(m_pos);
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

enum class DatePart
{
    Day,
    Month,
    Year
};

// The order of day, month and year in a short date format, by the first d, m
// and y outside quotes; a part the format lacks goes last.
std::array<DatePart, 3> dateOrder(QStringView format)
{
    // Examples: "dd.mm.yyyy" gives day, month, year; "yyyy/mm/dd" gives year, month, day; "mm
    // yyyy" gives month, year, day.
    qsizetype day = -1, month = -1, year = -1;
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        // Folded to lower case, so "MM" and "mmmm" count as the month too.
        const char16_t lower = c.toLower().unicode();
        if (lower == u'd' && day < 0)
            day = i;
        else if (lower == u'm' && month < 0)
            month = i;
        else if (lower == u'y' && year < 0)
            year = i;
    }
    const auto key = [](qsizetype pos) {
        return pos < 0 ? std::numeric_limits<qsizetype>::max() : pos;
    };
    std::array<std::pair<qsizetype, DatePart>, 3> parts = {
        {{key(day), DatePart::Day}, {key(month), DatePart::Month}, {key(year), DatePart::Year}}};
    // Missing parts share the same key, and stable_sort keeps them in the listed order: day, then
    // month, then year.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    return {parts[0].second, parts[1].second, parts[2].second};
}

} // namespace

// ---- Conversions ---------------------------------------------------------------

TDateTime toTDateTime(QDate date, QTime time)
{
    // kUnsetDateTime stands for no date at all.
    if (!date.isValid())
        return kUnsetDateTime;
    const qint64 days = epoch().daysTo(date);
    // An invalid time counts as midnight: only the whole number of days is returned.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / double(kMsPerDay) : 0.0;
    // Before 1899-12-30 the time still counts forward: -1.25 is 1899-12-29 06:00.
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

TDateTime toTDateTime(const QDateTime &wallClock)
{
    return toTDateTime(wallClock.date(), wallClock.time());
}

QDate tDateTimeDate(TDateTime value)
{
    // This, tDateTimeTime and fromTDateTime each decode on their own; a value out of range gives
    // an invalid QDate, QTime or QDateTime.
    const auto d = decode(value);
    return d ? d->date : QDate();
}

QTime tDateTimeTime(TDateTime value)
{
    const auto d = decode(value);
    return d ? QTime::fromMSecsSinceStartOfDay(d->msecs) : QTime();
}

QDateTime fromTDateTime(TDateTime value)
{
    const auto d = decode(value);
    if (!d)
        return QDateTime();
    return QDateTime(d->date, QTime::fromMSecsSinceStartOfDay(d->msecs));
}

// ---- Regional settings -----------------------------------------------------------

FormatSettings FormatSettings::russian()
{
    // A fixed set that does not depend on QLocale: month names here are nominative, and the
    // separators are '.', ':' and ','.
    FormatSettings s;
    s.dateSeparator = u'.';
    s.timeSeparator = u':';
    s.decimalSeparator = u',';
    s.shortDateFormat = QStringLiteral("dd.mm.yyyy");
    s.longDateFormat = QStringLiteral("d mmmm yyyy 'г.'");
    s.shortTimeFormat = QStringLiteral("h:nn");
    s.longTimeFormat = QStringLiteral("h:nn:ss");
    s.timeAMString = QStringLiteral("AM");
    s.timePMString = QStringLiteral("PM");
    s.longDayNames = {QStringLiteral("понедельник"), QStringLiteral("вторник"),
                      QStringLiteral("среда"),       QStringLiteral("четверг"),
                      QStringLiteral("пятница"),     QStringLiteral("суббота"),
                      QStringLiteral("воскресенье")};
    s.shortDayNames = {QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"),
                       QStringLiteral("Чт"), QStringLiteral("Пт"), QStringLiteral("Сб"),
                       QStringLiteral("Вс")};
    s.longMonthNames = {
        QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
        QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
        QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
        QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    s.shortMonthNames = {QStringLiteral("янв"), QStringLiteral("фев"), QStringLiteral("мар"),
                         QStringLiteral("апр"), QStringLiteral("май"), QStringLiteral("июн"),
                         QStringLiteral("июл"), QStringLiteral("авг"), QStringLiteral("сен"),
                         QStringLiteral("окт"), QStringLiteral("ноя"), QStringLiteral("дек")};
    return s;
}

FormatSettings FormatSettings::fromLocale(const QLocale &locale)
{
    // Without a locale of its own the session reads the program's language:
    // the words and forms of the Russian locale.
    if (locale.language() == QLocale::C || locale.name() == u"C")
        return fromLocale(QLocale(QLocale::Russian, QLocale::Russia));

    FormatSettings s;
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString longDate = locale.dateFormat(QLocale::LongFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    const QString longTime = locale.timeFormat(QLocale::LongFormat);

    // Fallbacks apply only when the Qt format holds no punctuation and no blank.
    s.dateSeparator = separatorOf(shortDate);
    if (s.dateSeparator.isNull())
        s.dateSeparator = u'/';
    s.timeSeparator = separatorOf(shortTime);
    if (s.timeSeparator.isNull())
        s.timeSeparator = u':';
    const QString decimal = locale.decimalPoint();
    // Only the first character of Qt's decimal point string is kept.
    s.decimalSeparator = decimal.isEmpty() ? QChar(u'.') : decimal.front();

    // The separators just found are passed along, so a '/' or ':' that differs from them is quoted
    // instead of swapped.
    s.shortDateFormat = fromQtFormat(shortDate, s.dateSeparator, s.timeSeparator);
    s.longDateFormat = fromQtFormat(longDate, s.dateSeparator, s.timeSeparator);
    s.shortTimeFormat = fromQtFormat(shortTime, s.dateSeparator, s.timeSeparator);
    s.longTimeFormat = fromQtFormat(longTime, s.dateSeparator, s.timeSeparator);
    s.timeAMString = locale.amText();
    s.timePMString = locale.pmText();

    // Month names in the form Qt itself uses for MMMM inside a date (genitive in
    // Russian: "28 сентября"), since names mostly appear inside long dates.
    for (int i = 0; i < 7; ++i) {
        // Qt's day 1 is Monday, which matches index 0 in dayIndex.
        s.longDayNames[std::size_t(i)] = locale.dayName(i + 1, QLocale::LongFormat);
        s.shortDayNames[std::size_t(i)] = locale.dayName(i + 1, QLocale::ShortFormat);
    }
    for (int i = 0; i < 12; ++i) {
        s.longMonthNames[std::size_t(i)] = locale.monthName(i + 1, QLocale::LongFormat);
        s.shortMonthNames[std::size_t(i)] = locale.monthName(i + 1, QLocale::ShortFormat);
    }
    return s;
}

const FormatSettings &FormatSettings::system()
{
    // Read once, on the first call; a locale change later in the session is not seen.
    static const FormatSettings settings = fromLocale(QLocale::system());
    return settings;
}

// ---- Formatting and parsing -------------------------------------------------------

QString formatDateTime(QStringView format, const QDateTime &wallClock,
                       const FormatSettings &settings)
{
    // An invalid QDateTime formats with an invalid date at midnight, like an undecodable TDateTime
    // below.
    return Formatter(wallClock.date(), wallClock.time(), settings).run(format);
}

QString formatDateTime(QStringView format, TDateTime value, const FormatSettings &settings)
{
    const auto d = decode(value);
    // With the Russian settings, "c" then gives "00.00.0000", since an invalid QDate's day, month
    // and year are 0 and its names print nothing.
    if (!d)
        return Formatter(QDate(), QTime(0, 0), settings).run(format);
    return Formatter(d->date, QTime::fromMSecsSinceStartOfDay(d->msecs), settings).run(format);
}

std::optional<TDateTime> parseDate(QStringView text, const FormatSettings &settings)
{
    // Blanks may surround each number and separator: " 1 . 3 . 24" reads the same as "1.3.24".
    Scanner scan(text);
    std::array<std::pair<int, int>, 3> fields; // value, digit count
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !scan.character(settings.dateSeparator))
            return std::nullopt;
        // Each field takes up to four digits; day and month are held to two only once the order is
        // known.
        const auto field = scan.number(4);
        if (!field)
            return std::nullopt;
        fields[std::size_t(i)] = *field;
    }
    // Anything left after the third field, other than blanks, makes the text invalid.
    if (!scan.rest().isEmpty())
        return std::nullopt;

    int day = 0, month = 0, year = 0, yearDigits = 0;
    // Worked example: "1.3.24" under "dd.mm.yyyy" gives fields (1,1), (3,1) and (24,2), so day 1,
    // month 3, and year 24, which becomes 2024.
    const auto order = dateOrder(settings.shortDateFormat);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto [value, digits] = fields[i];
        switch (order[i]) {
        case DatePart::Day:
            if (digits > 2)
                return std::nullopt;
            day = value;
            break;
        case DatePart::Month:
            if (digits > 2)
                return std::nullopt;
            month = value;
            break;
        case DatePart::Year:
            year = value;
            yearDigits = digits;
            break;
        }
    }
    // A one- or two-digit year is read against a fixed pivot, never the current
    // date, so the same file reads the same way every year: 00..49 are 2000..2049,
    // 50..99 are 1950..1999. Three and four digits are the year itself.
    if (yearDigits <= 2)
        year += year < 50 ? 2000 : 1900;

    // QDate rejects impossible days such as 31.02, and parseDate then returns nullopt.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return toTDateTime(date);
}

std::optional<TDateTime> parseTime(QStringView text, const FormatSettings &settings)
{
    // Accepts "h", "h:nn", "h:nn:ss" and "h:nn:ss.zzz", each optionally followed by an AM or PM
    // marker.
    Scanner scan(text);
    const auto hour = scan.number(2);
    if (!hour)
        return std::nullopt;
    int minute = 0, second = 0, msec = 0;
    // Minutes and seconds may have one digit: "9:5" is 09:05.
    if (scan.character(settings.timeSeparator)) {
        const auto m = scan.number(2);
        if (!m)
            return std::nullopt;
        minute = m->first;
        if (scan.character(settings.timeSeparator)) {
            const auto s = scan.number(2);
            if (!s)
                return std::nullopt;
            second = s->first;
            // Milliseconds after a point or the decimal separator, always three digits.
            if (scan.character(u'.') || scan.character(settings.decimalSeparator)) {
                const auto z = scan.number(3);
                // Exactly three digits are required: ".5" and ".50" both fail.
                if (!z || z->second != 3)
                    return std::nullopt;
                msec = z->first;
            }
        }
    }

    int h = hour->first;
    const QStringView marker = scan.rest();
    if (!marker.isEmpty()) {
        const auto is = [&](const QString &candidate) {
            return !candidate.isEmpty() && marker.compare(candidate, Qt::CaseInsensitive) == 0;
        };
        // The English "AM" and "PM" are accepted alongside the settings' strings.
        const bool am = is(settings.timeAMString) || is(QStringLiteral("AM"));
        const bool pm = is(settings.timePMString) || is(QStringLiteral("PM"));
        // am == pm means either no string matched or both did; with a marker, the hour must be 1
        // to 12.
        if (am == pm || h < 1 || h > 12)
            return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
        h = (h % 12) + (pm ? 12 : 0);
    }
    // Checked after the marker is applied; "24:00" and "10:60" fail.
    if (h > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Only the fraction of a day, always below 1: 6:00 gives 21 600 000 / 86 400 000 = 0.25.
    return (((h * 60 + minute) * 60 + second) * 1000 + msec) / double(kMsPerDay);
}

QString dateToStr(TDateTime value, const FormatSettings &settings)
{
    // Dates use the short date format, while timeToStr below uses the long time format.
    return formatDateTime(settings.shortDateFormat, value, settings);
}

QString timeToStr(TDateTime value, const FormatSettings &settings)
{
    return formatDateTime(settings.longTimeFormat, value, settings);
}

} // namespace vremix
