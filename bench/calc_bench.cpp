// The expression calculator runs its whole chain (rewrite, tokens, postfix,
// evaluation, general format, binary and hexadecimal fields) on every
// keystroke; the goal is under 20 microseconds for a 100-character expression.
#include "clock/calc/logic/ExpressionCalculator.h"
#include "common/DateTime.h"

#include <benchmark/benchmark.h>

using namespace vremix;
using namespace vremix::calc;

namespace {

// Numbers, constants, every kind of operator and several functions.
const QString kExpression = QStringLiteral(
    "(12,5+3*sin(30))^2/7-ln(e)+sqr(144)*2:7+200%+10-abs(-3,25)*int(7,9)+exp(1)-atg(1)/"
    "pi+1E3*0,001-ld(5)");

void chain(const QString &typed, ExpressionCalculator &calc)
{
    const QString shown = calc.calculate(typed);
    const ExpressionCalculator::Bits bits = calc.bits(shown);
    benchmark::DoNotOptimize(shown.constData());
    benchmark::DoNotOptimize(bits.binary.constData());
}

// The keystroke that completes the expression: the chain on all 100 characters.
void BM_Keystroke100Characters(benchmark::State &state)
{
    if (kExpression.size() != 100) {
        state.SkipWithError("the expression must be 100 characters long");
        return;
    }
    ExpressionCalculator calc(FormatSettings::russian().decimalSeparator);
    if (calc.calculate(kExpression).startsWith(u'О')) {
        state.SkipWithError("the expression must evaluate");
        return;
    }
    for (auto _ : state)
        chain(kExpression, calc);
}
BENCHMARK(BM_Keystroke100Characters);

// Typing it from the first character to the last, most prefixes being errors;
// the time is per keystroke.
void BM_TypingThe100Characters(benchmark::State &state)
{
    ExpressionCalculator calc(FormatSettings::russian().decimalSeparator);
    QList<QString> prefixes;
    for (qsizetype n = 1; n <= kExpression.size(); ++n)
        prefixes << kExpression.left(n);
    for (auto _ : state) {
        for (const QString &typed : std::as_const(prefixes))
            chain(typed, calc);
    }
    state.SetItemsProcessed(state.iterations() * prefixes.size());
}
BENCHMARK(BM_TypingThe100Characters);

} // namespace

BENCHMARK_MAIN();
