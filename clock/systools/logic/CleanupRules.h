#pragma once

#include <QString>
#include <QStringList>

namespace vremix {
class IniFile;
}

namespace vremix::systools {

// The section "Чистка" of the settings file: the rules and two counters.
namespace cleanupkeys {
inline constexpr QStringView section = u"Чистка";
inline constexpr QStringView count = u"Count";
inline constexpr QStringView runs = u"Запусков";
inline constexpr QStringView deleted = u"Удалено_файлов";
} // namespace cleanupkeys

// More rules than this is no list a person typed; a larger "Count" would
// only make every run and the window walk through that many missing keys.
inline constexpr int kMaxCleanupRules = 1000;
// The counters are kept as 16-bit signed numbers; they stop at the top.
inline constexpr int kMaxCleanupCounter = 32767;

enum class CleanupRuleKind
{
    Tree,         // folder "$sclear" extensions: the big cleanup
    EmptyFolder,  // folder "$clear": everything inside goes, the folder stays
    RemoveFolder, // folder "$kills": the folder goes with everything inside
    Mask,         // folder/mask: the matching entries of the folder
};

// What a rule's text says, before any file is looked at.
struct CleanupRule
{
    CleanupRuleKind kind = CleanupRuleKind::Mask;
    QString folder;
    QString mask;           // Mask only: the last path part, e.g. "*.tmp"
    QStringList extensions; // Tree only: lower case, no empty words
};

CleanupRule parseCleanupRule(const QString &text);

// Whether a file-name mask ("*" any run, "?" any one character) matches a
// name, without regard to letter case; "x.*" also matches "x".
bool cleanupMaskMatches(QStringView mask, QStringView name);

struct CleanupCounters
{
    int runs = 0;
    int deleted = 0;
};

// A counter after `by` more, stopping at kMaxCleanupCounter.
int addToCleanupCounter(int counter, qint64 by);

// The rule the settings window offers when the file has none: like
// "C:\TMP\*.tmp", *.tmp files of a folder that usually does not exist,
// here "tmp" in the user's home folder.
QString defaultCleanupRule(const QString &homeDir);

// The rules as the cleanups read them: "Count" rules, missing ones "none".
QStringList readCleanupRules(const IniFile &ini);
// The rules as the settings window shows them: one by default, missing
// ones the default rule.
QStringList readCleanupRulesForWindow(const IniFile &ini, const QString &homeDir);
// "Count" and the rules "1" … "Count"; keys beyond stay as they are.
void writeCleanupRules(IniFile &ini, const QStringList &rules);

CleanupCounters readCleanupCounters(const IniFile &ini);
void writeCleanupCounters(IniFile &ini, const CleanupCounters &counters);

} // namespace vremix::systools
