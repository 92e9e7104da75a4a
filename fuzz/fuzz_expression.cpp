// The expression calculator's chain on any text: rewrite, tokens, postfix,
// evaluation, the general format and the binary and hexadecimal fields; and
// the parser on its own alphabet, which the rewrite never hands it.
#include "clock/calc/logic/ExpressionCalculator.h"
#include "common/NumberText.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

using namespace vremix;
using namespace vremix::calc;
using namespace vremix::fuzz;

namespace {

void checkChain(ExpressionCalculator &calc, QChar separator, const QString &typed)
{
    const QString shown = calc.calculate(typed);
    const ExpressionCalculator::Bits bits = calc.bits(shown);
    if (calc.error() == 0) {
        // A value reads back as a number, so it has both fields.
        FUZZ_CHECK(tryStrToFloat(shown, separator).has_value());
        FUZZ_CHECK(bits.binary.size() == 32 && bits.hex.size() == 8);
    } else {
        FUZZ_CHECK(shown == ExpressionCalculator::errorMessage(calc.error()));
        FUZZ_CHECK(bits.binary.isEmpty() && bits.hex.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static ExpressionCalculator comma(u',');
    static ExpressionCalculator point(u'.');
    const QString latin1 =
        QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString utf16 = utf16Of(data, size);
    for (const QString &text : {latin1, utf16}) {
        checkChain(comma, u',', text);
        checkChain(point, u'.', text);

        ExpressionParser parser;
        parser.setExpression(text);
        if (parser.parse()) {
            const double value = parser.evaluate();
            FUZZ_CHECK(parser.error() != 0 ? value == 0 : std::isfinite(value));
        }
    }
    return 0;
}
