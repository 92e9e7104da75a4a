/*
 * Builds a two-tab window over one events file: a viewer listing the entries of a chosen date and
 * the two days after it, and an editor with four text boxes for the kinds of entries of one date.
 * Nothing is cached: each refresh, load and save opens the file anew through IniFile, with
 * viewerLists, editorEntries and organizer::saveEditor turning it into lines or writing lines
 * back. The viewer refreshes when its date changes, when the first tab is chosen again and when
 * the program shows the window. The editor reloads whenever its date changes, starts at kNoDate
 * meaning "none", and saving is refused until a date is chosen.
 */
#include "clock/organizer/ui/EventsWindow.h"

#include "clock/organizer/logic/EventBook.h"
#include "clock/organizer/logic/TextLines.h"
#include "common/IniFile.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vremix::organizer {

namespace {

// Sized in pixels, not points, so the text has the same height in pixels whatever the screen's
// point scaling.
QFont arial(int pixels, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// A skin pads the text inside a date field for the usual font; the large
// one needs the room of its own letters, or they are cut.
void fitLargeText(QDateEdit *field)
{
    // The height comes from the field's current font, so this must follow setFont, as both callers
    // do.
    field->setStyleSheet(
        QStringLiteral("QDateEdit { min-height: %1px; }").arg(field->fontMetrics().height()));
}

// The editor's field shows nothing while no date is chosen: its lowest date
// stands for "none" and reads as a blank.
const QDate kNoDate(1752, 9, 14);

// Only the first letter is raised: "январь" becomes "Январь"; an empty word comes back unchanged.
QString capitalised(const QString &word)
{
    return word.isEmpty() ? word : word.left(1).toUpper() + word.mid(1);
}

} // namespace

// Tab 0 is the viewer and tab 1 the editor; the currentChanged handler below relies on that order.
EventsWindow::EventsWindow(QString eventsFile, std::function<QDate()> today, Prompts &prompts,
                           std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_file(std::move(eventsFile)), m_today(std::move(today)),
      m_prompts(prompts), m_tabs(ui::named(new QTabWidget(this), "tabs", windowName()))
{
    setWindowTitle(windowName());
    m_tabs->addTab(makeViewer(showHelp), QStringLiteral("События"));
    m_tabs->addTab(makeEditor(), QStringLiteral("Редактор"));
    // Coming back to the viewer rereads the file, so entries just saved in the editor show up.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0)
            refreshViewer();
    });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    // The window starts wide enough for the editor's row of buttons.
    resize(std::max(520, sizeHint().width()), 560);
}

QWidget *EventsWindow::makeViewer(const std::function<void(int)> &showHelp)
{
    auto *page = new QWidget(this);
    m_viewerDate = ui::dateEdit(page, "viewerDate", QStringLiteral("Дата"));
    m_viewerDate->setFont(arial(19, true));
    fitLargeText(m_viewerDate);
    // Every date change, typed or set by showEvent, rereads the file and refills all three lists.
    connect(m_viewerDate, &QDateEdit::dateChanged, this, &EventsWindow::refreshViewer);
    QPushButton *help = ui::button(page, "help", QStringLiteral("Help"));
    // The std::function is copied into the lambda, since the parameter is a reference that dies
    // with the constructor.
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });

    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(m_viewerDate, 1);
    top->addWidget(help);
    layout->addLayout(top);
    const std::array<QString, 3> captions = {QStringLiteral("Сегодня"), QStringLiteral("Завтра"),
                                             QStringLiteral("Послезавтра")};
    const std::array<const char *, 3> names = {"today", "tomorrow", "afterTomorrow"};
    // Index i is the day offset from the viewer's date, so m_lists[0] is that date itself, the
    // only one in bold.
    for (size_t i = 0; i < 3; ++i) {
        auto *list = ui::named(new QListWidget(page), names[i], captions[i]);
        list->setFont(arial(15, i == 0));
        // The lists are only read: no item can be selected and they never take focus.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        m_lists[i] = list;
        layout->addWidget(ui::buddyLabel(captions[i], list, page));
        layout->addWidget(list, 1);
    }
    return page;
}

QWidget *EventsWindow::makeEditor()
{
    auto *page = new QWidget(this);
    m_editorDate = ui::dateEdit(page, "editorDate", QStringLiteral("Дата в редакторе"));
    m_editorDate->setFont(arial(19, true));
    fitLargeText(m_editorDate);
    // The blank text shows only while the date equals the minimum, so both the minimum and the
    // starting date must be kNoDate.
    m_editorDate->setMinimumDate(kNoDate);
    m_editorDate->setSpecialValueText(QStringLiteral(" "));
    m_editorDate->setDate(kNoDate);
    // Connected after setDate, so the starting value does not call loadEditor.
    connect(m_editorDate, &QDateEdit::dateChanged, this, &EventsWindow::loadEditor);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_editorDate);
    const std::array<QString, 4> titles = {
        QStringLiteral("Точно в этот день"), QStringLiteral("В этот день каждый год"),
        QStringLiteral("В этот день каждый месяц"), QStringLiteral("N-ный день недели в месяце")};
    const std::array<const char *, 4> names = {"exact", "yearly", "monthly", "weekdayOfMonth"};
    // The order exact, yearly, monthly, weekday-of-month is the index order of editorEntries and
    // boxLines; loadEditor retitles group 3 for each date.
    for (size_t k = 0; k < 4; ++k) {
        QGroupBox *group = ui::groupBox(page, names[k], titles[k]);
        auto *box = ui::named(new QPlainTextEdit(group), names[k], titles[k]);
        // ui::named gave the box the same object name as its group; the suffix keeps the two apart
        // for findChild.
        box->setObjectName(QString::fromLatin1(names[k]) + QStringLiteral("Box"));
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(box);
        m_boxGroups[k] = group;
        m_boxes[k] = box;
        layout->addWidget(group, 1);
    }

    const std::array<QString, 3> dayCaptions = {QStringLiteral("Сегодня"), QStringLiteral("Завтра"),
                                                QStringLiteral("Послезавтра")};
    const std::array<const char *, 3> dayNames = {"editToday", "editTomorrow", "editAfterTomorrow"};
    for (size_t i = 0; i < 3; ++i) {
        m_dayButtons[i] = ui::button(page, dayNames[i], dayCaptions[i]);
        // Button i sets today plus i days, so i = 2 picks the day after tomorrow; the date change
        // then runs loadEditor, but only if the date differs from the current one.
        connect(m_dayButtons[i], &QPushButton::clicked, this,
                [this, i] { m_editorDate->setDate(m_today().addDays(qint64(i))); });
    }
    m_save = ui::button(page, "save", QStringLiteral("Сохранить изменения"));
    connect(m_save, &QPushButton::clicked, this, &EventsWindow::saveEditor);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : m_dayButtons)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    return page;
}

bool EventsWindow::editorHasDate() const
{
    return m_editorDate->date() != kNoDate;
}

void EventsWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // A show from the window system, such as a restore, keeps whatever date the user had picked;
    // only a show by the program jumps back to today.
    if (event->spontaneous())
        return;
    // Setting today fires the change, which refreshes the lists; the same
    // day again would not, so refresh then too.
    const QDate today = m_today();
    if (m_viewerDate->date() == today)
        refreshViewer();
    else
        m_viewerDate->setDate(today);
}

void EventsWindow::refreshViewer()
{
    const IniFile file(m_file);
    // The warning is given once per window; the lists are still filled from whatever the file
    // yielded.
    if (file.readProblem() && !m_problemShown) {
        m_problemShown = true;
        m_prompts.message(windowName(), *file.readProblem(), MessageIcon::Warning);
    }
    const std::array<QStringList, 3> lists = viewerLists(file, m_viewerDate->date());
    for (size_t i = 0; i < 3; ++i) {
        // Painting is held off while a list is cleared and refilled, so it repaints once instead
        // of per item.
        m_lists[i]->setUpdatesEnabled(false);
        m_lists[i]->clear();
        m_lists[i]->addItems(lists[i]);
        m_lists[i]->setUpdatesEnabled(true);
    }
}

void EventsWindow::loadEditor()
{
    // Boxes are emptied first, so with no date chosen the editor shows nothing.
    for (QPlainTextEdit *box : m_boxes)
        box->clear();
    if (!editorHasDate())
        return;
    const QDate day = m_editorDate->date();
    const IniFile file(m_file);
    const std::array<QStringList, 4> entries = editorEntries(file, day);
    for (size_t k = 0; k < 4; ++k)
        m_boxes[k]->setPlainText(boxText(entries[k]));
    // The standalone month name in the reader's locale, capitalised, goes into the fourth group's
    // title, which depends on the day.
    const QString month = capitalised(ui::readerLocale().standaloneMonthName(day.month()));
    m_boxGroups[3]->setTitle(weekdayOfMonthTitle(day, month));
}

void EventsWindow::saveEditor()
{
    if (!editorHasDate()) {
        m_prompts.message(windowName(),
                          QStringLiteral("Сначала выберите в редакторе дату, к которой относятся "
                                         "записи: кнопкой «Сегодня», «Завтра», «Послезавтра» "
                                         "или в поле даты."),
                          MessageIcon::Information);
        return;
    }
    std::array<QStringList, 4> boxes;
    for (size_t k = 0; k < 4; ++k)
        boxes[k] = boxLines(m_boxes[k]->toPlainText());
    // The file is read again just before writing, so entries of other dates are kept as they are
    // now; on a read problem nothing is written, so the file is not overwritten with a partial
    // picture.
    IniFile file(m_file);
    if (file.readProblem()) {
        m_prompts.message(windowName(),
                          *file.readProblem() +
                              QStringLiteral("\n\nИзменения не сохранены, файл не перезаписан."),
                          MessageIcon::Error);
        return;
    }
    // The namespace qualifier picks the free function rather than this member of the same name.
    organizer::saveEditor(file, m_editorDate->date(), boxes);
    if (!file.save())
        m_prompts.message(windowName(),
                          QStringLiteral("Не удалось записать файл событий %1. Изменения не "
                                         "сохранены.")
                              .arg(m_file),
                          MessageIcon::Error);
}

} // namespace vremix::organizer
