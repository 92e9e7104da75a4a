// The cleanup rules over any input: the section "Чистка" of the settings
// file as the cleanups and the settings window read it, every rule's kind,
// folder and extensions, and the mask matching of any mask and name. Nothing
// here touches a file but the input itself: rules from the fuzzer are never
// applied.
#include "clock/systools/logic/CleanupRules.h"
#include "common/IniFile.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix;
using namespace vremix::systools;
using namespace vremix::fuzz;

namespace {

void checkRule(const QString &text)
{
    const CleanupRule rule = parseCleanupRule(text);
    const QString t = text.trimmed();
    switch (rule.kind) {
    case CleanupRuleKind::Tree:
        FUZZ_CHECK(t.contains(u"$sclear"));
        FUZZ_CHECK(t.startsWith(rule.folder));
        for (const QString &x : rule.extensions) {
            FUZZ_CHECK(!x.isEmpty());
            FUZZ_CHECK(x == x.toLower());
            FUZZ_CHECK(!x.contains(u' ') && !x.contains(u',') && !x.contains(u';'));
        }
        break;
    case CleanupRuleKind::EmptyFolder:
    case CleanupRuleKind::RemoveFolder:
        FUZZ_CHECK(!t.contains(u"$sclear"));
        FUZZ_CHECK(t.right(6).toLower() == (rule.kind == CleanupRuleKind::EmptyFolder
                                                ? QStringLiteral("$clear")
                                                : QStringLiteral("$kills")));
        FUZZ_CHECK(t.startsWith(rule.folder));
        FUZZ_CHECK(rule.extensions.isEmpty() && rule.mask.isEmpty());
        break;
    case CleanupRuleKind::Mask:
        FUZZ_CHECK(!t.contains(u"$sclear"));
        FUZZ_CHECK(!rule.mask.contains(u'/'));
        // The folder and the mask are the text on either side of its last "/".
        FUZZ_CHECK(t.startsWith(rule.folder) && t.endsWith(rule.mask));
        FUZZ_CHECK(rule.folder.isEmpty() == !t.contains(u'/'));
        FUZZ_CHECK(rule.folder.size() + rule.mask.size() + (rule.folder.isEmpty() ? 0 : 1) ==
                       t.size() ||
                   (rule.folder == u"/" && rule.mask.size() + 1 == t.size()));
        break;
    }
}

void checkMask(const QString &mask, const QString &name)
{
    const bool matches = cleanupMaskMatches(mask, name);
    FUZZ_CHECK(!mask.isEmpty() || !matches);
    FUZZ_CHECK(cleanupMaskMatches(mask.toCaseFolded(), name) == matches);
    FUZZ_CHECK(cleanupMaskMatches(mask, name.toCaseFolded()) == matches);
    if (!mask.isEmpty() && !mask.contains(u'*') && !mask.contains(u'?'))
        FUZZ_CHECK(cleanupMaskMatches(mask, mask));
    FUZZ_CHECK(cleanupMaskMatches(QStringLiteral("*"), name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // As the settings file.
    const IniFile ini(fileWith("cleanup.ini", data, size));
    const QStringList rules = readCleanupRules(ini);
    FUZZ_CHECK(rules.size() <= kMaxCleanupRules);
    const QStringList shown = readCleanupRulesForWindow(ini, QStringLiteral("/home/ivan"));
    FUZZ_CHECK(shown.size() <= kMaxCleanupRules);
    for (const QString &r : rules)
        checkRule(r);
    for (const QString &r : shown)
        checkRule(r);
    const CleanupCounters counters = readCleanupCounters(ini);
    FUZZ_CHECK(counters.runs >= 0 && counters.runs <= kMaxCleanupCounter);
    FUZZ_CHECK(counters.deleted >= 0 && counters.deleted <= kMaxCleanupCounter);
    FUZZ_CHECK(addToCleanupCounter(counters.runs, 1) <= kMaxCleanupCounter);

    // As a typed rule, and as a mask and a name.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRule(text);
    const qsizetype cut = text.indexOf(u'\n');
    if (cut >= 0)
        checkMask(text.left(cut), text.mid(cut + 1));
    else
        checkMask(text, text);
    return 0;
}
