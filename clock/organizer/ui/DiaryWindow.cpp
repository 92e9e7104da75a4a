/*
 * The diary window. A month calendar picks the day, and two tabs hold that day's free-text note
 * and a table of time slots, both kept in a DiaryBook. Each note edit is stored in the book at
 * once. A single-shot timer writes it to disk once typing pauses. Changing the day, saving the
 * schedule, clearing, closing and destruction all write at once through flush. A problem reading
 * the file is reported once, after construction, and also silences later write-failure messages.
 */
#include "clock/organizer/ui/DiaryWindow.h"

#include "clock/organizer/logic/TextLines.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace vremix::organizer {

namespace {

// Sizes in pixels rather than points, so the text does not grow with the screen's DPI setting.
QFont arial(int pixels, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

DiaryWindow::DiaryWindow(const QString &diaryFile, std::function<QDate()> today,
                         FormatSettings display, Prompts &prompts,
                         std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_book(diaryFile), m_today(std::move(today)),
      m_display(std::move(display)), m_prompts(prompts),
      m_calendar(ui::named(new QCalendarWidget(this), "calendar", QStringLiteral("Календарь"))),
      m_dayLabel(ui::named(new QLabel(this), "dayLabel", QStringLiteral("Выбранный день"))),
      m_clear(ui::button(this, "clear", QStringLiteral("Очистить "))),
      m_saveSchedule(ui::button(this, "saveSchedule", QStringLiteral("Сохранить расписание"))),
      m_tabs(ui::named(new QTabWidget(this), "tabs", windowName())),
      m_note(ui::named(new QPlainTextEdit(this), "note", QStringLiteral("Записи"))),
      m_schedule(ui::named(new QTableWidget(DiaryBook::kSlots, 2, this), "schedule",
                           QStringLiteral("Расписание")))
{
    setWindowTitle(windowName());
    // Single-shot and restarted by each note edit, so it fires kSaveDelayMs after the last
    // keystroke.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &DiaryWindow::flush);

    m_calendar->setGridVisible(true);
    m_calendar->setLocale(ui::readerLocale());
    m_calendar->setFirstDayOfWeek(Qt::Monday);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setStyleSheet(
        QStringLiteral("QCalendarWidget { background: black; }"
                       "QCalendarWidget QWidget#qt_calendar_navigationbar { background: navy; }"
                       "QCalendarWidget QToolButton { color: white; background: navy; }"
                       "QCalendarWidget QAbstractItemView { background: #87ceeb; color: black;"
                       " selection-background-color: navy; selection-color: white; }"));
    // The weekday names stand on the black background: light letters.
    QTextCharFormat header;
    header.setForeground(QColor(0xf0, 0xf0, 0xf0));
    header.setBackground(Qt::black);
    m_calendar->setHeaderTextFormat(header);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DiaryWindow::loadDay);
    // A day chosen with the keys or the month bar is the day shown too, or
    // typing would go to a day other than the one selected.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] {
        // Comparing with m_day skips a reload when the selection lands on the day already shown. A
        // reload would drop a schedule cell still being typed in.
        if (m_calendar->selectedDate() != m_day)
            loadDay(m_calendar->selectedDate());
    });

    m_dayLabel->setFont(arial(19, false, true));
    m_dayLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The notes tab (index 0) is current at first; tabChanged swaps which of the two buttons is
    // enabled.
    m_saveSchedule->setEnabled(false);
    QPushButton *help = ui::button(this, "help", QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });
    connect(m_clear, &QPushButton::clicked, this, &DiaryWindow::clearNote);
    connect(m_saveSchedule, &QPushButton::clicked, this, &DiaryWindow::saveSchedule);

    m_note->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_note->setStyleSheet(QStringLiteral("QPlainTextEdit { background: black; color: #f0f0f0; }"));
    connect(m_note, &QPlainTextEdit::textChanged, this, &DiaryWindow::noteChanged);

    m_schedule->setFont(arial(15, true));
    // Dark text, or a skin's light one would be lost on the sky blue.
    m_schedule->setStyleSheet(QStringLiteral(
        "QTableWidget { background: #87ceeb; color: black; gridline-color: #5fa8c8; }"));
    m_schedule->horizontalHeader()->hide();
    m_schedule->verticalHeader()->hide();
    m_schedule->setColumnWidth(0, 50);
    m_schedule->setColumnWidth(1, 419);
    m_schedule->verticalHeader()->setDefaultSectionSize(24);
    m_schedule->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Column 0 holds the slot's key and is enabled but neither selectable nor editable. Column 1
    // gets an empty item on every row, because loadDay and saveSchedule use item(row, 1) without
    // checking it.
    for (int row = 0; row < DiaryBook::kSlots; ++row) {
        auto *time = new QTableWidgetItem(DiaryBook::slotKey(row));
        time->setFlags(Qt::ItemIsEnabled);
        m_schedule->setItem(row, 0, time);
        m_schedule->setItem(row, 1, new QTableWidgetItem);
    }

    m_tabs->addTab(m_note, QStringLiteral("Записи"));
    m_tabs->addTab(m_schedule, QStringLiteral("Расписание"));
    connect(m_tabs, &QTabWidget::currentChanged, this, &DiaryWindow::tabChanged);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_clear);
    bar->addWidget(m_saveSchedule);
    bar->addWidget(help);
    bar->addWidget(m_dayLabel, 1);
    auto *body = new QHBoxLayout;
    // The calendar takes the window's height: its own size hint leaves out
    // what the style sheets add and would cut its last week.
    body->addWidget(m_calendar);
    body->addWidget(m_tabs, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addLayout(body, 1);
    resize(860, 480);

    if (m_book.readProblem()) {
        // Set now so that a later failed save adds no second message on top of this one.
        m_problemShown = true;
        // Queued, so the warning comes from the event loop after the constructor returns, not from
        // inside construction.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_prompts.message(windowName(),
                                  *m_book.readProblem() +
                                      QStringLiteral("\n\nЗаписи ежедневника можно смотреть и "
                                                     "править, но этот файл не перезаписывается."),
                                  MessageIcon::Warning);
            },
            Qt::QueuedConnection);
    }
}

DiaryWindow::~DiaryWindow()
{
    // The program may end with the window open: what is typed is kept.
    m_book.save();
}

void DiaryWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // Only a show the program makes jumps back to today.
    if (event->spontaneous())
        return;
    const QDate today = m_today();
    m_calendar->setSelectedDate(today);
    // The explicit load also runs when today was already selected and shown, so each show
    // refreshes the note and schedule from the book.
    loadDay(today);
}

void DiaryWindow::closeEvent(QCloseEvent *event)
{
    // Stops the pending timer and writes the unsaved note before the window goes.
    flush();
    ToolWindow::closeEvent(event);
}

void DiaryWindow::loadDay(QDate day)
{
    // What was typed for the day before is on disk before another day shows.
    if (m_book.hasUnsavedChanges())
        flush();
    // A cell still being typed in lands in the old day's row, which the load
    // then replaces: unsaved schedule edits go with the day.
    m_schedule->setCurrentItem(nullptr);
    m_day = day;
    {
        // Without the blocker, textChanged would call noteChanged and store the just-loaded note
        // back as an edit of the new day.
        const QSignalBlocker blocker(m_note);
        m_note->setPlainText(boxText(m_book.note(day)));
    }
    const DiaryBook::Schedule cells = m_book.schedule(day);
    for (int row = 0; row < DiaryBook::kSlots; ++row) {
        // m_stored marks the rows that held stored text when the day loaded; saveSchedule hands it
        // to storeSchedule with the new cells.
        m_stored[size_t(row)] = !cells[size_t(row)].isEmpty();
        m_schedule->item(row, 1)->setText(cells[size_t(row)]);
    }
    // The time is fixed at midnight only to build the QDateTime that formatDateTime takes; the
    // "dddddd" pattern is formatted with m_display.
    m_dayLabel->setText(formatDateTime(u"dddddd", QDateTime(day, QTime(0, 0)), m_display));
}

void DiaryWindow::noteChanged()
{
    // Before any day is loaded, m_day is invalid and edits are not stored.
    if (!m_day.isValid())
        return;
    m_book.storeNote(m_day, boxLines(m_note->toPlainText()));
    // Starting the timer again on each edit pushes the write back until typing pauses.
    if (m_book.hasUnsavedChanges())
        m_saveTimer.start();
}

void DiaryWindow::saveSchedule()
{
    if (!m_day.isValid())
        return;
    m_schedule->setCurrentItem(nullptr); // commits the cell being typed in
    DiaryBook::Schedule cells;
    for (int row = 0; row < DiaryBook::kSlots; ++row)
        cells[size_t(row)] = m_schedule->item(row, 1)->text();
    m_book.storeSchedule(m_day, cells, m_stored);
    // A row stays marked once stored, and a row typed into now becomes marked. For example, stored
    // row 3 emptied by the user stays true, and empty row 5 given text turns true.
    for (int row = 0; row < DiaryBook::kSlots; ++row)
        m_stored[size_t(row)] = m_stored[size_t(row)] || !cells[size_t(row)].isEmpty();
    flush();
}

void DiaryWindow::clearNote()
{
    {
        // Blocked so that noteChanged does not store the empty text; the book is cleared and
        // written at once instead.
        const QSignalBlocker blocker(m_note);
        m_note->clear();
    }
    // With no day loaded, only the editor is emptied.
    if (!m_day.isValid())
        return;
    m_book.clearNote(m_day);
    flush();
}

bool DiaryWindow::flush()
{
    // Stopped first, so a pending timeout does not write a second time.
    m_saveTimer.stop();
    if (!m_book.hasUnsavedChanges())
        return true;
    if (m_book.save())
        return true;
    // The message appears at most once per window, and not at all after the read-problem warning.
    if (!m_problemShown) {
        m_problemShown = true;
        m_prompts.message(windowName(),
                          QStringLiteral("Не удалось записать ежедневник в файл %1. Пока окно "
                                         "открыто, записи остаются в нём.")
                              .arg(m_book.path()),
                          MessageIcon::Error);
    }
    return false;
}

void DiaryWindow::tabChanged(int index)
{
    // Index 0 is the notes tab, the first added in the constructor.
    const bool notes = index == 0;
    m_clear->setEnabled(notes);
    m_saveSchedule->setEnabled(!notes);
}

} // namespace vremix::organizer
