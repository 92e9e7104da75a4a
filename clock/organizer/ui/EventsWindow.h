#pragma once

#include "common/ui/ToolWindow.h"

#include <QDate>

#include <array>
#include <functional>

class QDateEdit;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vremix {
class Prompts;
}

namespace vremix::organizer {

// "События, даты": the entries of a day and the two days after it, and an
// editor of the four kinds of entries of one day.
class EventsWindow : public ToolWindow
{
    Q_OBJECT
public:
    EventsWindow(QString eventsFile, std::function<QDate()> today, Prompts &prompts,
                 std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("События, даты"); }
    static constexpr int kHelpTopic = 30;

    QTabWidget *tabs() const { return m_tabs; }
    QDateEdit *viewerDate() const { return m_viewerDate; }
    // Сегодня, Завтра, Послезавтра.
    QListWidget *list(int day) const { return m_lists[size_t(day)]; }
    // No date is chosen in the editor until the user picks one.
    QDateEdit *editorDate() const { return m_editorDate; }
    bool editorHasDate() const;
    // Точно в этот день, каждый год, каждый месяц, N-ный день недели.
    QPlainTextEdit *box(int kind) const { return m_boxes[size_t(kind)]; }
    QGroupBox *boxGroup(int kind) const { return m_boxGroups[size_t(kind)]; }
    QPushButton *dayButton(int offset) const { return m_dayButtons[size_t(offset)]; }
    QPushButton *saveButton() const { return m_save; }

    void refreshViewer();
    void loadEditor();
    void saveEditor();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeViewer(const std::function<void(int)> &showHelp);
    QWidget *makeEditor();

    QString m_file;
    std::function<QDate()> m_today;
    Prompts &m_prompts;
    QTabWidget *m_tabs;
    QDateEdit *m_viewerDate = nullptr;
    std::array<QListWidget *, 3> m_lists{};
    QDateEdit *m_editorDate = nullptr;
    std::array<QPlainTextEdit *, 4> m_boxes{};
    std::array<QGroupBox *, 4> m_boxGroups{};
    std::array<QPushButton *, 3> m_dayButtons{};
    QPushButton *m_save = nullptr;
    // A file that could not be read is said once, not at every refresh.
    bool m_problemShown = false;
};

} // namespace vremix::organizer
