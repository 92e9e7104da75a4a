#pragma once

#include "clock/systools/logic/CleanupRules.h"
#include "common/ui/ToolWindow.h"

#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vremix::systools {

// The window "Настройка чистки": the cleanup rules in a list, the selected
// one edited live in the box below it, and the two counters. The rules come
// in when it opens and go to `save` when it closes.
class CleanupSettingsWindow : public ToolWindow
{
    Q_OBJECT
public:
    using Save = std::function<void(const QStringList &)>;

    CleanupSettingsWindow(const QStringList &rules, const CleanupCounters &counters, Save save,
                          std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("CleanupSettings"); }
    static constexpr int kHelpTopic = 15;

    QStringList rules() const;
    void showCounters(const CleanupCounters &counters);

    QListWidget *ruleList() const { return m_list; }
    QLineEdit *ruleEdit() const { return m_edit; }
    QLabel *runsLabel() const { return m_runs; }
    QLabel *deletedLabel() const { return m_deleted; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addRule();
    void deleteRule();
    void editChanged(const QString &text);

    Save m_save;
    QListWidget *m_list = nullptr;
    QLineEdit *m_edit = nullptr;
    QLabel *m_runs = nullptr;
    QLabel *m_deleted = nullptr;
};

} // namespace vremix::systools
