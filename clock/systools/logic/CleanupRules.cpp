/*
 * Turns the text of cleanup rules into structured rules, matches file-name masks, and reads and
 * writes the rules and the two counters of the section. parseCleanupRule checks a trimmed text
 * first for the tree token anywhere in it, then for the empty or remove token as its last six
 * characters, and otherwise splits it at the last slash into folder and mask. The readers bound
 * "Count" to 0…kMaxCleanupRules and fill missing keys differently for the cleanups and for the
 * settings window. Counters are clamped both when read and when added to, so they stay within
 * 0…32767.
 */
#include "clock/systools/logic/CleanupRules.h"

#include "common/IniFile.h"

#include <algorithm>

namespace vremix::systools {
namespace {

constexpr QStringView kTreeToken = u"$sclear";
// Both ending tokens are six characters long, which the right(6) and chopped(6) of
// parseCleanupRule rely on.
constexpr QStringView kEmptyToken = u"$clear";
constexpr QStringView kRemoveToken = u"$kills";
// A missing rule parses as a Mask rule with an empty folder, and a walk never acts on an empty
// folder.
constexpr QStringView kMissingRule = u"none";

// Blanks separate the extensions; commas and semicolons, which a person
// writes in a list just as naturally, do too.
bool isExtensionSeparator(QChar c)
{
    return c.isSpace() || c == u',' || c == u';';
}

QStringList extensionWords(QStringView text)
{
    QStringList words;
    qsizetype start = -1;
    // The loop runs one step past the end, where i == size counts as a separator, so the last word
    // is still taken; runs of separators give no empty words, e.g. " tmp, BAK;;log" gives tmp,
    // bak, log.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || isExtensionSeparator(text[i]);
        if (separator && start >= 0) {
            words.append(text.mid(start, i - start).toString().toLower());
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return words;
}

// Glob matching over folded texts: '*' any run, '?' any one unit. The
// classic single-backtrack walk, linear in practice and never exponential.
bool globMatches(QStringView mask, QStringView name)
{
    // starAt keeps the last star seen and resumeAt the name position it was tried at; on a
    // mismatch the star takes one more unit and the mask resumes right after it. With "*.tmp" on
    // "a.b.tmp", the '.' fails first against "b" and then matches the second dot.
    qsizetype m = 0, n = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        // A star is a star even where the name has one.
        if (m < mask.size() && mask[m] == u'*') {
            starAt = m++;
            resumeAt = n;
        } else if (m < mask.size() && (mask[m] == u'?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starAt >= 0) {
            m = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" matches "abc".
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

int countOf(const IniFile &ini, int def)
{
    // A negative "Count" reads as 0, and a huge one as kMaxCleanupRules.
    return std::clamp(ini.readInteger(cleanupkeys::section, cleanupkeys::count, def), 0,
                      kMaxCleanupRules);
}

// A stored counter outside 0 … 32767 is one that wrapped over the top
// before (or was typed in); it reads as the top.
int counterOf(const IniFile &ini, QStringView key)
{
    const int v = ini.readInteger(cleanupkeys::section, key, 0);
    // For example, a stored -5 or 40000 reads as 32767.
    return v < 0 || v > kMaxCleanupCounter ? kMaxCleanupCounter : v;
}

} // namespace

CleanupRule parseCleanupRule(const QString &text)
{
    const QString t = text.trimmed();
    CleanupRule rule;
    // Found anywhere and case-sensitive: "/var/cache $sclear tmp bak" gives folder "/var/cache"
    // and extensions tmp, bak.
    if (const qsizetype at = t.indexOf(kTreeToken); at >= 0) {
        rule.kind = CleanupRuleKind::Tree;
        rule.folder = t.left(at).trimmed();
        rule.extensions = extensionWords(QStringView(t).mid(at + kTreeToken.size()));
        return rule;
    }
    // The ending is compared in lower case, so "/home/u/old$CLEAR" gives an EmptyFolder rule for
    // "/home/u/old".
    const QString ending = t.right(6).toLower();
    if (ending == kEmptyToken || ending == kRemoveToken) {
        rule.kind =
            ending == kEmptyToken ? CleanupRuleKind::EmptyFolder : CleanupRuleKind::RemoveFolder;
        rule.folder = t.chopped(6).trimmed();
        return rule;
    }
    rule.kind = CleanupRuleKind::Mask;
    const qsizetype slash = t.lastIndexOf(u'/');
    if (slash >= 0) {
        // "/x.tmp" gives folder "/" and mask "x.tmp"; text with no slash keeps the folder empty.
        rule.folder = slash == 0 ? QStringLiteral("/") : t.left(slash);
        rule.mask = t.mid(slash + 1);
    } else {
        rule.mask = t;
    }
    return rule;
}

bool cleanupMaskMatches(QStringView mask, QStringView name)
{
    // An empty mask matches nothing.
    if (mask.isEmpty())
        return false;
    const QString m = mask.toString().toCaseFolded();
    const QString n = name.toString().toCaseFolded();
    if (globMatches(m, n))
        return true;
    // "*.*" is every name, "readme.*" also the name without a dot.
    return m.endsWith(u".*") && globMatches(QStringView(m).chopped(2), n);
}

int addToCleanupCounter(int counter, qint64 by)
{
    // The sum is taken in 64 bits so a large `by` cannot overflow int; 32000 + 5000 gives 32767,
    // and a negative result gives 0.
    return int(std::clamp<qint64>(qint64(counter) + by, 0, kMaxCleanupCounter));
}

QString defaultCleanupRule(const QString &homeDir)
{
    QString home = homeDir;
    while (home.endsWith(u'/'))
        home.chop(1);
    return home + QStringLiteral("/tmp/*.tmp");
}

QStringList readCleanupRules(const IniFile &ini)
{
    QStringList rules;
    // Defaults to 0, so a file with no "Count" gives no rules at all.
    const int count = countOf(ini, 0);
    for (int i = 1; i <= count; ++i)
        rules.append(
            ini.readString(cleanupkeys::section, QString::number(i), kMissingRule.toString()));
    return rules;
}

QStringList readCleanupRulesForWindow(const IniFile &ini, const QString &homeDir)
{
    QStringList rules;
    const QString def = defaultCleanupRule(homeDir);
    // Defaults to 1, so the window shows the default rule when nothing is stored.
    const int count = countOf(ini, 1);
    for (int i = 1; i <= count; ++i)
        rules.append(ini.readString(cleanupkeys::section, QString::number(i), def));
    return rules;
}

void writeCleanupRules(IniFile &ini, const QStringList &rules)
{
    // "Count" is written unclamped; reading clamps it to kMaxCleanupRules.
    ini.writeInteger(cleanupkeys::section, cleanupkeys::count, int(rules.size()));
    for (qsizetype i = 0; i < rules.size(); ++i)
        ini.writeString(cleanupkeys::section, QString::number(i + 1), rules[i]);
}

CleanupCounters readCleanupCounters(const IniFile &ini)
{
    return {counterOf(ini, cleanupkeys::runs), counterOf(ini, cleanupkeys::deleted)};
}

void writeCleanupCounters(IniFile &ini, const CleanupCounters &counters)
{
    ini.writeInteger(cleanupkeys::section, cleanupkeys::deleted, counters.deleted);
    ini.writeInteger(cleanupkeys::section, cleanupkeys::runs, counters.runs);
}

} // namespace vremix::systools
