#pragma once

#include "common/ui/ToolWindow.h"

class QListWidget;

namespace vremix::clock {

// "Журнал": the days (and the counters) of the journal on the left, the
// chosen section's lines on the right.
class JournalWindow : public ToolWindow
{
    Q_OBJECT
public:
    explicit JournalWindow(const QString &journalPath, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Журнал"); }

    QListWidget *sectionList() const { return m_sections; }
    QListWidget *lineList() const { return m_lines; }

private:
    void showSection(const QString &section);

    QString m_path;
    QListWidget *m_sections;
    QListWidget *m_lines;
};

} // namespace vremix::clock
