#include "razezez/logic/NoteCommandLine.h"

#include <limits>

namespace vremix::razezez {
namespace {

// The argument as the error line quotes it: cut, and with control characters
// and direction marks made visible, so a long or odd argument cannot flood
// or garble the window.
QString quoted(const QString &argument)
{
    constexpr qsizetype kShown = 40;
    QString shown = argument.left(kShown);
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u'?';
    }
    if (argument.size() > kShown)
        shown += u'…';
    return u'«' + shown + u'»';
}

} // namespace

QString NoteCommandLine::missingNumberText()
{
    return QStringLiteral("Ошибка!!!  Не указан номер записки в командной строке");
}

NoteCommandLine NoteCommandLine::parse(const QStringList &arguments)
{
    NoteCommandLine result;
    const QString arg = arguments.value(1);
    if (arg.isEmpty()) {
        result.error = missingNumberText();
        return result;
    }
    // Only ASCII digits after one optional sign: no blanks, no hexadecimal,
    // no digits of other scripts.
    qsizetype i = (arg[0] == u'-' || arg[0] == u'+') ? 1 : 0;
    bool digits = i < arg.size();
    for (qsizetype j = i; j < arg.size(); ++j)
        digits = digits && arg[j] >= u'0' && arg[j] <= u'9';
    if (!digits) {
        result.error = QStringLiteral("Ошибка!!!  Номер записки в командной строке должен быть "
                                      "целым числом, а не %1")
                           .arg(quoted(arg));
        return result;
    }
    while (i < arg.size() - 1 && arg[i] == u'0')
        ++i;
    // Ten digits at most before the value is worked out, so it cannot overflow.
    const qsizetype length = arg.size() - i;
    qint64 value = length <= 10 ? arg.mid(i).toLongLong() : 0;
    if (arg[0] == u'-')
        value = -value;
    if (length > 10 || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        result.error = QStringLiteral("Ошибка!!!  Номер записки %1 вне допустимых пределов "
                                      "(от %2 до %3)")
                           .arg(quoted(arg))
                           .arg(std::numeric_limits<int>::min())
                           .arg(std::numeric_limits<int>::max());
        return result;
    }
    result.number = int(value);
    return result;
}

} // namespace vremix::razezez
