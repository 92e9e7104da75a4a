/*
 * Builds and runs the clock's settings window. The constructor lays a toolbar over five built-in
 * tabs, adds pages from the factories, then fill copies the store, the strip's position, the ping
 * list file, the scrolling texts and the alarm records into the controls. Применить and ОК run
 * apply, which walks applySteps in fixed order, writing each step into the store and stopping at
 * the first refusal, then asks each extra page; ОК saves only after all succeed. The alarm editor
 * and the countdown buttons act at once, on the store's alarm list and on PowerActions.
 */
#include "clock/core/ui/SettingsDialog.h"

#include "common/ui/Controls.h"
#include "common/ui/FixedColours.h"

#include "clock/core/logic/Alarms.h"
#include "clock/core/logic/ClockApp.h"
#include "clock/core/logic/Placement.h"
#include "clock/core/logic/PowerActions.h"
#include "clock/core/logic/SettingsStore.h"
#include "clock/core/logic/SettingsTable.h"
#include "common/Prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace vremix::clock {
namespace {

// Name of the ping address list in the user's profile; fill reads it and applySteps writes the
// edited list back to it.
const QString kPingListFile = QStringLiteral(" pinglist.txt");

using namespace vremix::ui;

// "Действие": shut down, restart, forced shutdown as codes 1, 2, 3; the first
// is checked until the settings say otherwise.
QButtonGroup *actionButtons(QGroupBox *box, const char *prefix)
{
    // The button ids are the action codes, so checkedId gives the code that goes into the
    // settings: choosing Перезагрузить yields 2.
    auto *group = new QButtonGroup(box);
    auto *layout = new QVBoxLayout(box);
    const QString captions[] = {QStringLiteral("Выключить"), QStringLiteral("Перезагрузить"),
                                QStringLiteral("Принудительно выключить")};
    for (int code = 1; code <= 3; ++code) {
        auto *button = named(new QRadioButton(captions[code - 1], box),
                             QLatin1String(prefix) + QString::number(code), captions[code - 1]);
        group->addButton(button, code);
        layout->addWidget(button);
    }
    // With button 1 checked from the start, a stored code of 0 finds no button in fill, 1 stays
    // checked, and apply then stores 1.
    group->button(1)->setChecked(true);
    return group;
}

// An invalid stored time shows as 00:00, and applying writes that midnight back.
void setTimeOrMidnight(QTimeEdit *edit, TDateTime value)
{
    const QTime t = tDateTimeTime(value);
    edit->setTime(t.isValid() ? t : QTime(0, 0));
}

// An invalid stored date leaves the editor's date as it was.
void setDateIfValid(QDateEdit *edit, TDateTime value)
{
    const QDate d = tDateTimeDate(value);
    if (d.isValid())
        edit->setDate(d);
}

} // namespace

SettingsDialog::SettingsDialog(const ClockContext &ctx, Placement &placement, PowerActions &power,
                               std::function<void(int)> showHelp,
                               const std::vector<SettingsPageFactory> &pages, QWidget *parent)
    : ToolWindow(windowName(), parent), m_ctx(ctx), m_placement(placement), m_power(power),
      m_showHelp(std::move(showHelp))
{
    setWindowTitle(windowName());
    // A dialog border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildToolbar());
    m_tabs = named(new QTabWidget(this), "tabs", QStringLiteral("Вкладки"));
    layout->addWidget(m_tabs);
    m_tabs->addTab(buildGeneralTab(), QStringLiteral("Общие"));
    m_tabs->addTab(buildPowerTab(), QStringLiteral("Автовыключение"));
    m_tabs->addTab(buildPingTab(), QStringLiteral("Пингование"));
    m_tabs->addTab(buildScrollTab(), QStringLiteral("Бегущая строка"));
    m_tabs->addTab(buildAlarmTab(), QStringLiteral("Будильники"));
    // Pages of one title share a tab, one under the other in the order given.
    for (const SettingsPageFactory &make : pages) {
        m_pages.push_back(make());
        const QString title = m_pages.back()->title();
        int index = -1;
        // No break: among several tabs of the same title the last one is used, and a title with no
        // tab gets a new one.
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->tabText(i) == title)
                index = i;
        if (index < 0) {
            auto *tab = new QWidget(m_tabs);
            auto *column = new QVBoxLayout(tab);
            // The stretch stays last: pages go in at count()-1, so two pages of one title stand
            // page1, page2, stretch, at the top of the tab.
            column->addStretch();
            index = m_tabs->addTab(tab, title);
        }
        QWidget *tab = m_tabs->widget(index);
        auto *column = static_cast<QVBoxLayout *>(tab->layout());
        column->insertWidget(column->count() - 1, m_pages.back()->create(tab));
        // m_pageTabs runs parallel to m_pages, holding each page's tab index for apply to bring
        // forward when that page refuses.
        m_pageTabs.push_back(index);
    }
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Filled before sizing, so labels such as the countdown state already hold their text when the
    // size is taken.
    fill();

    adjustSize();
    // Centred on the primary screen's free area; with no primary screen it is not moved.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// --- building ---------------------------------------------------------------

QWidget *SettingsDialog::buildToolbar()
{
    // Neither movable nor floatable, so the bar stays fixed above the tabs.
    auto *bar = named(new QToolBar(this), "toolbar", QStringLiteral("Кнопки"));
    bar->setMovable(false);
    bar->setFloatable(false);
    auto add = [bar](const QString &caption, QAnyStringView objectName) {
        QPushButton *b = button(bar, objectName, caption);
        bar->addWidget(b);
        return b;
    };
    m_ok = add(QStringLiteral("ОК!"), "ok");
    QFont bold = m_ok->font();
    bold.setBold(true);
    m_ok->setFont(bold);
    // ОК is the default button; keyPressEvent also sends a plain Enter to it.
    m_ok->setDefault(true);
    QPushButton *applyButton = add(QStringLiteral("Применить"), "apply");
    // Green that reads on the skin's buttons, light or dark.
    applyButton->ensurePolished();
    // Read after polishing so the palette is the style's; a button lightness below 128 counts as
    // dark and gets the light green.
    applyButton->setStyleSheet(applyButton->palette().color(QPalette::Button).lightness() < 128
                                   ? QStringLiteral("color: #6ee07a;")
                                   : QStringLiteral("color: #006b1b;"));
    QPushButton *exitButton = add(QStringLiteral("Выход"), "exit");
    exitButton->setFont(bold);
    QPushButton *help = add(QStringLiteral("Help"), "help");

    connect(m_ok, &QPushButton::clicked, this, &SettingsDialog::okClicked);
    connect(applyButton, &QPushButton::clicked, this, [this] { apply(); });
    // Выход closes without applying or saving; what Применить already put in the store stays there
    // unsaved.
    connect(exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] { m_showHelp(kHelpTopic); });
    return bar;
}

// Two columns: placement, formats, tick period and the say-time pickers on the left; the reminder
// and the speech and journal switches on the right.
QWidget *SettingsDialog::buildGeneralTab()
{
    auto *page = new QWidget(m_tabs);
    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    auto *place = groupBox(page, "placeGroup", QStringLiteral("Положение"));
    left->addWidget(place);
    auto *placeForm = new QFormLayout(place);
    m_left = lineEdit(place, "left", QStringLiteral("Слева"));
    addField(placeForm, QStringLiteral("Слева"), m_left);
    m_top = lineEdit(place, "top", QStringLiteral("Сверху"));
    addField(placeForm, QStringLiteral("Сверху"), m_top);

    const QString formatCaption = QStringLiteral("Строка формата часов и подсказки");
    auto *formats = groupBox(page, "formatGroup", formatCaption);
    left->addWidget(formats);
    auto *formatLayout = new QVBoxLayout(formats);
    m_format = lineEdit(formats, "format", QStringLiteral("Строка формата часов"));
    formatLayout->addWidget(m_format);
    m_tooltipFormat =
        lineEdit(formats, "tooltipFormat", QStringLiteral("Строка формата подсказки"));
    formatLayout->addWidget(m_tooltipFormat);
    m_tooltip = checkBox(formats, "tooltip", QStringLiteral("Выключатель подсказки"));
    formatLayout->addWidget(m_tooltip);

    auto *tickForm = new QFormLayout;
    left->addLayout(tickForm);
    m_tickPeriod = lineEdit(page, "tickPeriod", QStringLiteral("Частота обновления"));
    addField(tickForm, QStringLiteral("Частота обновления"), m_tickPeriod);

    auto *say = groupBox(page, "sayTimeGroup", QStringLiteral("Сказать время"));
    left->addWidget(say);
    auto *sayLayout = new QVBoxLayout(say);
    m_sayTimesOn = checkBox(say, "sayTimesOn", QStringLiteral("Общий выключатель"));
    sayLayout->addWidget(m_sayTimesOn);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("sayTimeGrid"));
    sayLayout->addLayout(grid);
    // Cells hold picker numbers, 0 for an empty cell; picker p lands in m_sayTimes[p-1]. fill and
    // applySteps touch every slot, so each of 1 to kSayTimeSlots must appear in the grid.
    for (int row = 0; row < int(kSayTimePickerGrid.size()); ++row) {
        for (int column = 0; column < int(kSayTimePickerGrid[row].size()); ++column) {
            const int picker = kSayTimePickerGrid[row][column];
            if (picker == 0)
                continue;
            auto *edit = timeEdit(say, QStringLiteral("sayTime%1").arg(picker),
                                  QStringLiteral("Сказать время %1").arg(picker));
            m_sayTimes[picker - 1] = edit;
            grid->addWidget(edit, row, column);
        }
    }

    const QString reminderCaption = QStringLiteral("Напоминалка (таймер) ");
    auto *reminder = groupBox(page, "reminderGroup", reminderCaption);
    right->addWidget(reminder);
    auto *reminderLayout = new QVBoxLayout(reminder);
    auto *every = new QHBoxLayout;
    reminderLayout->addLayout(every);
    m_reminderOn = switchBeside(reminder, "reminderOn", QStringLiteral("Напоминалка включена"));
    every->addWidget(m_reminderOn);
    m_reminderSeconds = lineEdit(reminder, "reminderSeconds", QStringLiteral("Каждые ... секунд"));
    every->addWidget(buddyLabel(QStringLiteral("Каждые"), m_reminderSeconds, reminder));
    every->addWidget(m_reminderSeconds);
    every->addWidget(new QLabel(QStringLiteral("секунд выводить сообщение:"), reminder));
    m_reminderText = lineEdit(reminder, "reminderText", QStringLiteral("Сообщение напоминалки"));
    reminderLayout->addWidget(m_reminderText);
    m_fullScreen = checkBox(reminder, "fullScreen", QStringLiteral("Полный экран"));
    reminderLayout->addWidget(m_fullScreen);

    m_journal = checkBox(page, "journal", QStringLiteral("Вести журнал"));
    right->addWidget(m_journal);
    m_hourlySpeech = checkBox(page, "hourlySpeech", QStringLiteral("Говорить время"));
    right->addWidget(m_hourlySpeech);
    m_halfHourChime = checkBox(page, "halfHourChime", QStringLiteral("Сигнал в половину"));
    right->addWidget(m_halfHourChime);
    m_signalBefore = checkBox(page, "signalBefore", QStringLiteral("Звук перед временем"));
    right->addWidget(m_signalBefore);
    m_farewell = checkBox(page, "farewell", QStringLiteral("Прощание"));
    right->addWidget(m_farewell);
    m_greet = checkBox(page, "greet", QStringLiteral("Приветствие"));
    right->addWidget(m_greet);

    auto *infoForm = new QFormLayout;
    right->addLayout(infoForm);
    m_infoDelay = lineEdit(page, "infoDelay", QStringLiteral("Задержка информационного окна"));
    addField(infoForm, QStringLiteral("Задержка информационного окна"), m_infoDelay);
    left->addStretch();
    right->addStretch();
    return page;
}

// Two groups side by side, the dated schedule and the countdown, each with its own action buttons
// from actionButtons.
QWidget *SettingsDialog::buildPowerTab()
{
    auto *page = new QWidget(m_tabs);
    auto *pageLayout = new QVBoxLayout(page);
    const QString outerCaption = QStringLiteral("Авто выключение, перезагрузка");
    auto *outer = groupBox(page, "powerGroup", outerCaption);
    pageLayout->addWidget(outer);
    auto *outerLayout = new QHBoxLayout(outer);

    // The schedule.
    auto *timed = groupBox(outer, "scheduleGroup", QStringLiteral("В заданное время"));
    outerLayout->addWidget(timed);
    auto *timedLayout = new QVBoxLayout(timed);
    m_scheduleOn = checkBox(timed, "scheduleOn", QStringLiteral("Выключатель"));
    timedLayout->addWidget(m_scheduleOn);
    m_scheduleTime = timeEdit(timed, "scheduleTime", QStringLiteral("Время выключения"));
    timedLayout->addWidget(m_scheduleTime);
    auto *dateRow = new QHBoxLayout;
    timedLayout->addLayout(dateRow);
    m_scheduleDate = dateEdit(timed, "scheduleDate", QStringLiteral("Дата выключения"));
    dateRow->addWidget(m_scheduleDate);
    m_scheduleDateOn = switchBeside(timed, "scheduleDateOn", QStringLiteral("Учитывать дату"));
    dateRow->addWidget(m_scheduleDateOn);
    auto *weekdays = groupBox(timed, "scheduleWeekdaysGroup", QStringLiteral("Дни недели"));
    timedLayout->addWidget(weekdays);
    auto *weekdaysRow = new QHBoxLayout(weekdays);
    m_scheduleWeekdays = lineEdit(weekdays, "scheduleWeekdays", QStringLiteral("Дни недели"));
    weekdaysRow->addWidget(m_scheduleWeekdays);
    m_scheduleWeekdaysOn =
        switchBeside(weekdays, "scheduleWeekdaysOn", QStringLiteral("Учитывать дни недели"));
    weekdaysRow->addWidget(m_scheduleWeekdaysOn);
    auto *scheduleActions = groupBox(timed, "scheduleActionGroup", QStringLiteral("Действие"));
    timedLayout->addWidget(scheduleActions);
    m_scheduleAction = actionButtons(scheduleActions, "scheduleAction");
    timedLayout->addStretch();

    // The countdown.
    const QString laterCaption = QStringLiteral("Через определенное время");
    auto *later = groupBox(outer, "countdownGroup", laterCaption);
    outerLayout->addWidget(later);
    auto *laterLayout = new QVBoxLayout(later);
    auto *stateRow = new QHBoxLayout;
    laterLayout->addLayout(stateRow);
    // Its text is what a screen reader reads; the caption stands beside it.
    m_countdownState = new QLabel(later);
    m_countdownState->setObjectName(QStringLiteral("countdownState"));
    QFont stateFont = m_countdownState->font();
    stateFont.setBold(true);
    stateFont.setPixelSize(16);
    m_countdownState->setFont(stateFont);
    stateRow->addWidget(new QLabel(QStringLiteral("Состояние"), later));
    // Stretch 1 gives the state text the rest of the row.
    stateRow->addWidget(m_countdownState, 1);
    auto *secondsForm = new QFormLayout;
    laterLayout->addLayout(secondsForm);
    m_countdownSeconds = lineEdit(later, "countdownSeconds", QStringLiteral("Через ... секунд"));
    addField(secondsForm, QStringLiteral("Через ... секунд"), m_countdownSeconds);
    auto *countdownActions = groupBox(later, "countdownActionGroup", QStringLiteral("Действие"));
    laterLayout->addWidget(countdownActions);
    m_countdownAction = actionButtons(countdownActions, "countdownAction");
    auto *buttons = new QHBoxLayout;
    laterLayout->addLayout(buttons);
    auto *start = button(later, "countdownStart", QStringLiteral("Старт"));
    auto *stop = button(later, "countdownStop", QStringLiteral("Стоп"));
    buttons->addWidget(start);
    buttons->addWidget(stop);
    laterLayout->addStretch();
    connect(start, &QPushButton::clicked, this, &SettingsDialog::startCountdown);
    connect(stop, &QPushButton::clicked, this, &SettingsDialog::stopCountdown);
    return page;
}

QWidget *SettingsDialog::buildPingTab()
{
    auto *page = new QWidget(m_tabs);
    auto *pageLayout = new QVBoxLayout(page);
    auto *general = groupBox(page, "pingGroup", QStringLiteral("Общие"));
    pageLayout->addWidget(general);
    auto *form = new QFormLayout(general);
    m_pingOn = checkBox(general, "pingOn", QStringLiteral("Выключатель"));
    form->addRow(m_pingOn);
    m_pingSeconds = lineEdit(general, "pingSeconds", QStringLiteral("Период проверки ... секунд"));
    addField(form, QStringLiteral("Период проверки ... секунд"), m_pingSeconds);
    m_pingAnnounce = checkBox(general, "pingAnnounce", QStringLiteral("Оповещение"));
    form->addRow(m_pingAnnounce);
    m_pingAnnounceMail =
        checkBox(general, "pingAnnounceMail", QStringLiteral("Также через E-Mail"));
    form->addRow(m_pingAnnounceMail);
    m_pingMail = lineEdit(general, "pingMail", QStringLiteral("Адрес E-Mail"));
    addField(form, QStringLiteral("Адрес E-Mail"), m_pingMail);

    auto *hosts = groupBox(page, "pingListGroup", QStringLiteral("Пингуемые адреса"));
    pageLayout->addWidget(hosts, 1);
    auto *hostsLayout = new QVBoxLayout(hosts);
    m_pingList = named(new QPlainTextEdit(hosts), "pingList", QStringLiteral("Пингуемые адреса"));
    m_pingList->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars always show, and lines don't wrap, so long addresses scroll sideways.
    m_pingList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pingList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control; the list has no use for tab characters.
    m_pingList->setTabChangesFocus(true);
    setFixedColours(m_pingList, QColor(0xE0, 0xE0, 0xE0), Qt::black);
    hostsLayout->addWidget(m_pingList);
    return page;
}

QWidget *SettingsDialog::buildScrollTab()
{
    auto *page = new QWidget(m_tabs);
    auto *form = new QFormLayout(page);
    for (int i = 0; i < kScrollTexts; ++i) {
        const QString caption = QStringLiteral("Строка %1").arg(i + 1);
        m_scrollTexts[i] = lineEdit(page, QStringLiteral("scroll%1").arg(i + 1), caption);
        addField(form, caption, m_scrollTexts[i]);
    }
    return page;
}

QWidget *SettingsDialog::buildAlarmTab()
{
    auto *page = new QWidget(m_tabs);
    auto *pageLayout = new QVBoxLayout(page);
    m_alarmsOn = checkBox(page, "alarmsOn", QStringLiteral("Общий выключатель"));
    pageLayout->addWidget(m_alarmsOn);
    auto *columns = new QHBoxLayout;
    pageLayout->addLayout(columns);

    auto *listColumn = new QVBoxLayout;
    columns->addLayout(listColumn);
    m_alarmList = named(new QListWidget(page), "alarmList", QStringLiteral("Будильники"));
    m_alarmList->setSelectionMode(QAbstractItemView::SingleSelection);
    listColumn->addWidget(buddyLabel(QStringLiteral("Будильники"), m_alarmList, page));
    listColumn->addWidget(m_alarmList);

    auto *editor = new QVBoxLayout;
    columns->addLayout(editor, 1);
    auto *current = groupBox(page, "alarmGroup", QStringLiteral("Текущий будильник"));
    editor->addWidget(current);
    auto *currentLayout = new QVBoxLayout(current);
    m_alarmEnabled = checkBox(current, "alarmEnabled", QStringLiteral("Выключатель"));
    currentLayout->addWidget(m_alarmEnabled);
    auto *timeForm = new QFormLayout;
    currentLayout->addLayout(timeForm);
    m_alarmTime = timeEdit(current, "alarmTime", QStringLiteral("Время"));
    addField(timeForm, QStringLiteral("Время"), m_alarmTime);

    auto *date = groupBox(current, "alarmDateGroup", QStringLiteral("Дата"));
    currentLayout->addWidget(date);
    auto *dateLayout = new QHBoxLayout(date);
    m_alarmDate = dateEdit(date, "alarmDate", QStringLiteral("Дата"));
    dateLayout->addWidget(m_alarmDate);
    m_alarmDay = checkBox(date, "alarmDay", QStringLiteral("день"));
    dateLayout->addWidget(m_alarmDay);
    m_alarmMonth = checkBox(date, "alarmMonth", QStringLiteral("месяц"));
    dateLayout->addWidget(m_alarmMonth);
    m_alarmYear = checkBox(date, "alarmYear", QStringLiteral("год"));
    dateLayout->addWidget(m_alarmYear);

    auto *weekdays = groupBox(current, "alarmWeekdaysGroup", QStringLiteral("Дни недели"));
    currentLayout->addWidget(weekdays);
    auto *weekdaysRow = new QHBoxLayout(weekdays);
    m_alarmWeekdays = lineEdit(weekdays, "alarmWeekdays", QStringLiteral("Дни недели"));
    // Defaults for the editor while no record has been shown; fill overwrites them from the first
    // record when there is one.
    m_alarmWeekdays->setText(QStringLiteral("0"));
    weekdaysRow->addWidget(m_alarmWeekdays);
    m_alarmWeekdaysOn =
        switchBeside(weekdays, "alarmWeekdaysOn", QStringLiteral("Учитывать дни недели"));
    weekdaysRow->addWidget(m_alarmWeekdaysOn);

    auto *messageForm = new QFormLayout;
    currentLayout->addLayout(messageForm);
    m_alarmMessage = lineEdit(current, "alarmMessage", QStringLiteral("Сообщение"));
    m_alarmMessage->setText(QStringLiteral("None"));
    addField(messageForm, QStringLiteral("Сообщение"), m_alarmMessage);

    auto *run = groupBox(current, "alarmRunGroup", QStringLiteral("Запуск программы"));
    currentLayout->addWidget(run);
    auto *runLayout = new QHBoxLayout(run);
    m_alarmRun = checkBox(run, "alarmRun", QStringLiteral("Выключатель"));
    runLayout->addWidget(m_alarmRun);
    m_alarmCommand = lineEdit(run, "alarmCommand", QStringLiteral("Командная строка"));
    runLayout->addWidget(m_alarmCommand, 1);
    auto *choose = button(run, "alarmChoose", QStringLiteral("Выбор"));
    runLayout->addWidget(choose);

    auto *buttons = new QHBoxLayout;
    editor->addLayout(buttons);
    auto add = [&](const QString &caption, QAnyStringView objectName) {
        QPushButton *b = button(page, objectName, caption);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *store = add(QStringLiteral("Записать"), "alarmStore");
    QPushButton *storeNew = add(QStringLiteral("Записать как новый"), "alarmStoreNew");
    QPushButton *addButton = add(QStringLiteral("Добавить"), "alarmAdd");
    QPushButton *remove = add(QStringLiteral("Удалить"), "alarmRemove");
    editor->addStretch();

    // Both signals load the record: a click on the current row emits no currentRowChanged, so
    // itemClicked reloads it and drops unsaved edits; a click on another row triggers both.
    connect(m_alarmList, &QListWidget::currentRowChanged, this, &SettingsDialog::alarmChosen);
    connect(m_alarmList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { alarmChosen(m_alarmList->row(item)); });
    connect(store, &QPushButton::clicked, this, &SettingsDialog::storeCurrentAlarm);
    connect(storeNew, &QPushButton::clicked, this, &SettingsDialog::storeAlarmAsNew);
    connect(addButton, &QPushButton::clicked, this, &SettingsDialog::addEmptyAlarm);
    connect(remove, &QPushButton::clicked, this, &SettingsDialog::removeSelectedAlarm);
    connect(choose, &QPushButton::clicked, this, &SettingsDialog::chooseProgram);
    return page;
}

// --- showing ----------------------------------------------------------------

void SettingsDialog::fill()
{
    const ClockSettings &s = m_ctx.store.get();

    // The clock may have been dragged or placed automatically since the
    // settings were read; the strip knows where it stands now.
    const QPoint place = m_placement.shownPosition();
    m_left->setText(QString::number(place.x()));
    m_top->setText(QString::number(place.y()));
    m_format->setText(s.face.format);
    m_tooltipFormat->setText(s.face.tooltipFormat);
    m_tooltip->setChecked(s.face.tooltip);
    m_tickPeriod->setText(QString::number(s.face.tickPeriodMs));
    m_sayTimesOn->setChecked(s.speech.sayTimesOn);
    for (int slot = 0; slot < kSayTimeSlots; ++slot)
        setTimeOrMidnight(m_sayTimes[slot], s.speech.sayTimes[slot]);
    m_reminderOn->setChecked(s.reminder.on);
    // Stored milliseconds show as whole seconds: 90500 shows as 90.
    m_reminderSeconds->setText(QString::number(s.reminder.periodMs / 1000));
    m_reminderText->setText(s.reminder.text);
    m_fullScreen->setChecked(s.reminder.fullScreen);
    m_journal->setChecked(s.journal);
    m_hourlySpeech->setChecked(s.speech.hourly);
    m_halfHourChime->setChecked(s.speech.halfHourChime);
    m_signalBefore->setChecked(s.speech.signalBefore);
    m_farewell->setChecked(s.speech.farewell);
    m_greet->setChecked(s.speech.greet);
    m_infoDelay->setText(QString::number(s.info.delayMs));

    const PowerSettings &p = s.power;
    m_scheduleOn->setChecked(p.enabled);
    setTimeOrMidnight(m_scheduleTime, p.time);
    setDateIfValid(m_scheduleDate, p.date);
    m_scheduleDateOn->setChecked(p.matchDate);
    m_scheduleWeekdays->setText(p.weekdays);
    m_scheduleWeekdaysOn->setChecked(p.matchWeekdays);
    // Codes other than 1, 2, 3 leave the buttons as they are.
    if (QAbstractButton *b = m_scheduleAction->button(p.scheduledAction))
        b->setChecked(true);
    if (QAbstractButton *b = m_countdownAction->button(p.countdownAction))
        b->setChecked(true);
    m_countdownSeconds->setText(QString::number(p.period));
    showCountdownState();

    m_pingOn->setChecked(s.ping.on);
    // The ping interval is likewise stored in milliseconds and shown in seconds.
    m_pingSeconds->setText(QString::number(s.ping.intervalMs / 1000));
    m_pingAnnounce->setChecked(s.ping.announce);
    m_pingAnnounceMail->setChecked(s.ping.announceMail);
    m_pingMail->setText(s.ping.mail);
    // A missing or unreadable list leaves the box empty, and applying then writes that empty list
    // to the file.
    QFile list(m_ctx.profile.userFile(kPingListFile));
    if (list.open(QIODevice::ReadOnly))
        m_pingList->setPlainText(pingListText(list.readAll()));

    // The scrolling texts come from the settings file on disk at the store's path, not from the
    // loaded settings.
    const auto texts = readScrollTexts(m_ctx.store.path());
    for (int i = 0; i < kScrollTexts; ++i)
        m_scrollTexts[i]->setText(texts[i]);

    m_alarmsOn->setChecked(s.alarms.on);
    // Index 0 stands for the first record even when there are none; Записать then leaves it to
    // storeAlarm, and the names are refreshed only if it reports a store.
    m_alarmIndex = 0;
    refreshAlarmList();
    if (!s.alarms.records.isEmpty())
        showAlarm(s.alarms.records.first());
}

void SettingsDialog::showCountdownState()
{
    // Asks PowerActions, not the settings, whether a countdown runs; fill, Старт and Стоп call it.
    m_countdownState->setText(m_power.countdownRunning() ? QStringLiteral("Работа !!!")
                                                         : QStringLiteral("Стоп!"));
}

// --- applying ---------------------------------------------------------------

SettingsDialog::~SettingsDialog() = default;

bool SettingsDialog::apply()
{
    // Each step goes into the store at once, so the clock follows whatever
    // the steps reached, also when a field stopped them.
    if (!applySteps())
        return false;
    // Pages are asked only after every built-in step passed, in order; the first refusal brings
    // its tab forward and the pages after it are not asked. The pointer difference is the page's
    // position: the third page gives 2, so m_pageTabs[2] picks the tab.
    for (const auto &page : m_pages) {
        if (!page->apply()) {
            m_tabs->setCurrentIndex(m_pageTabs[size_t(&page - m_pages.data())]);
            return false;
        }
    }
    return true;
}

// A valid value goes straight back; otherwise the field's tab is brought forward, its text
// selected for retyping, and the refusal shown with an error icon for text that is not a number
// and a warning for other refusals.
std::optional<int> SettingsDialog::takeField(QLineEdit *field, const FieldValue &value)
{
    if (value.value)
        return value.value;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(field))
            m_tabs->setCurrentIndex(i);
    }
    field->setFocus();
    field->selectAll();
    m_ctx.prompts.message(applicationTitle(), value.refusal,
                          value.notANumber ? MessageIcon::Error : MessageIcon::Warning);
    return std::nullopt;
}

// Steps run in the numbered order; a refused field returns false after takeField has shown its
// message, and a failed file write after a message naming the path.
bool SettingsDialog::applySteps()
{
    auto set = [this](auto &&change) { m_ctx.store.update(change); };

    // 1. Position: the strip moves once, to the new left and top together.
    const auto left = takeField(m_left, readWholeField(m_left->text()));
    if (!left)
        return false;
    // Both coordinates are checked before either is stored: left 100 with top abc stops here, and
    // neither the settings nor the strip move.
    const auto top = takeField(m_top, readWholeField(m_top->text()));
    if (!top)
        return false;
    set([&](ClockSettings &s) {
        s.place.left = *left;
        s.place.top = *top;
    });
    m_placement.moveTo(QPoint(*left, *top));

    // 2. Formats.
    set([this](ClockSettings &s) {
        // Format strings are taken as typed, without a check.
        s.face.format = m_format->text();
        s.face.tooltipFormat = m_tooltipFormat->text();
    });

    // 3. Tick period.
    const auto tick =
        takeField(m_tickPeriod, readPeriodField(PeriodField::TickMs, m_tickPeriod->text()));
    if (!tick)
        return false;
    set([&](ClockSettings &s) { s.face.tickPeriodMs = *tick; });

    // 4. Speech and the say-time list.
    set([this](ClockSettings &s) {
        s.speech.halfHourChime = m_halfHourChime->isChecked();
        s.speech.hourly = m_hourlySpeech->isChecked();
        s.speech.sayTimesOn = m_sayTimesOn->isChecked();
        for (int slot = 0; slot < kSayTimeSlots; ++slot)
            s.speech.sayTimes[slot] = timeOfDay(m_sayTimes[slot]->time());
    });

    // 5. The editor has changed the alarm list already; only the switch is left.
    // 6.
    set([this](ClockSettings &s) {
        // The general tab's remaining switches, stored together with the alarms' main switch.
        s.alarms.on = m_alarmsOn->isChecked();
        s.speech.signalBefore = m_signalBefore->isChecked();
        s.speech.farewell = m_farewell->isChecked();
        s.speech.greet = m_greet->isChecked();
        s.face.tooltip = m_tooltip->isChecked();
    });

    // 7. Interval reminder.
    set([this](ClockSettings &s) { s.reminder.on = m_reminderOn->isChecked(); });
    // The reminder switch above is already stored, so it sticks even when these seconds are
    // refused.
    const auto reminder = takeField(m_reminderSeconds, readPeriodField(PeriodField::ReminderSeconds,
                                                                       m_reminderSeconds->text()));
    if (!reminder)
        return false;
    set([&](ClockSettings &s) {
        // One update covers the reminder text and screen, the journal, the schedule, the countdown
        // action and the ping switches and address, none of which can be refused.
        s.reminder.periodMs = *reminder;
        s.reminder.text = m_reminderText->text();
        s.reminder.fullScreen = m_fullScreen->isChecked();
        // 8.
        s.journal = m_journal->isChecked();

        // 9. Scheduled power action.
        PowerSettings &p = s.power;
        p.enabled = m_scheduleOn->isChecked();
        p.time = timeOfDay(m_scheduleTime->time());
        p.date = dateOnly(m_scheduleDate->date());
        p.matchDate = m_scheduleDateOn->isChecked();
        p.weekdays = m_scheduleWeekdays->text();
        p.matchWeekdays = m_scheduleWeekdaysOn->isChecked();
        // checkedId is the code 1 to 3 set up by actionButtons.
        p.scheduledAction = static_cast<std::int16_t>(m_scheduleAction->checkedId());

        // 10. Countdown action; the seconds are "Старт"'s business.
        p.countdownAction = static_cast<std::int16_t>(m_countdownAction->checkedId());

        // 11. Ping monitor and its address list.
        s.ping.on = m_pingOn->isChecked();
        s.ping.announce = m_pingAnnounce->isChecked();
        s.ping.announceMail = m_pingAnnounceMail->isChecked();
        s.ping.mail = m_pingMail->text();
    });
    // The ping seconds are checked only after the switches and address above were stored.
    const auto ping =
        takeField(m_pingSeconds, readPeriodField(PeriodField::PingSeconds, m_pingSeconds->text()));
    if (!ping)
        return false;
    set([&](ClockSettings &s) { s.ping.intervalMs = *ping; });
    const QString listPath = m_ctx.profile.userFile(kPingListFile);
    // The address list goes to its file here; a failed write stops before the info delay and the
    // scrolling texts.
    if (!writePingList(listPath, m_pingList->toPlainText())) {
        m_ctx.prompts.message(
            applicationTitle(),
            QStringLiteral("Не удалось записать список адресов в файл\n%1").arg(listPath),
            MessageIcon::Error);
        return false;
    }

    // 12.
    const auto delay =
        takeField(m_infoDelay, readPeriodField(PeriodField::InfoDelayMs, m_infoDelay->text()));
    if (!delay)
        return false;
    set([&](ClockSettings &s) { s.info.delayMs = *delay; });

    // 13. Scrolling-line texts go to the file at once.
    std::array<QString, kScrollTexts> texts;
    for (int i = 0; i < kScrollTexts; ++i)
        texts[i] = m_scrollTexts[i]->text();
    const QString settingsPath = m_ctx.store.path();
    // The texts reach the store only after this file write worked.
    if (!writeScrollTexts(settingsPath, texts)) {
        m_ctx.prompts.message(
            applicationTitle(),
            QStringLiteral("Не удалось записать бегущую строку в файл\n%1").arg(settingsPath),
            MessageIcon::Error);
        return false;
    }
    set([&](ClockSettings &s) { s.desktop.scrollTexts = texts; });
    return true;
}

// Saving happens only after everything applied; a refusal keeps the dialog open, with the steps
// that passed already in the store but not saved.
void SettingsDialog::okClicked()
{
    if (!apply())
        return;
    m_ctx.store.save();
    close();
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return or keypad Enter with no other modifier clicks ОК; keypad Enter carries the keypad
    // modifier, which the mask drops, while Shift+Return goes to the base handler.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        m_ok->click();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

// --- countdown --------------------------------------------------------------

void SettingsDialog::startCountdown()
{
    // A refused count shows the usual message and leaves the countdown as it was; the state label
    // is refreshed either way.
    const auto seconds =
        takeField(m_countdownSeconds, readCountdownField(m_countdownSeconds->text()));
    if (seconds)
        m_power.startCountdown(static_cast<std::int16_t>(*seconds));
    showCountdownState();
}

void SettingsDialog::stopCountdown()
{
    m_power.stopCountdown();
    showCountdownState();
}

// --- alarm editor -------------------------------------------------------------

AlarmRecord SettingsDialog::alarmFromControls() const
{
    // Builds a record only from the editor's controls; nothing is read from the store.
    AlarmRecord a;
    a.enabled = m_alarmEnabled->isChecked();
    a.time = timeOfDay(m_alarmTime->time());
    a.date = dateOnly(m_alarmDate->date());
    a.matchDay = m_alarmDay->isChecked();
    a.matchMonth = m_alarmMonth->isChecked();
    a.matchYear = m_alarmYear->isChecked();
    a.useWeekdays = m_alarmWeekdaysOn->isChecked();
    a.weekdays = m_alarmWeekdays->text();
    a.message = m_alarmMessage->text();
    a.runProgram = m_alarmRun->isChecked();
    a.commandLine = m_alarmCommand->text();
    return a;
}

void SettingsDialog::showAlarm(const AlarmRecord &a)
{
    // Mirrors alarmFromControls field for field, with the same midnight and invalid-date rules as
    // the other pickers.
    m_alarmEnabled->setChecked(a.enabled);
    setTimeOrMidnight(m_alarmTime, a.time);
    setDateIfValid(m_alarmDate, a.date);
    m_alarmDay->setChecked(a.matchDay);
    m_alarmMonth->setChecked(a.matchMonth);
    m_alarmYear->setChecked(a.matchYear);
    m_alarmWeekdaysOn->setChecked(a.useWeekdays);
    m_alarmWeekdays->setText(a.weekdays);
    m_alarmMessage->setText(a.message);
    m_alarmRun->setChecked(a.runProgram);
    m_alarmCommand->setText(a.commandLine);
}

void SettingsDialog::alarmChosen(int row)
{
    // Rows outside the list, such as -1 for no current row, are ignored.
    const QList<AlarmRecord> &alarms = m_ctx.store.get().alarms.records;
    if (row < 0 || row >= alarms.size())
        return;
    m_alarmIndex = row;
    showAlarm(alarms[row]);
}

void SettingsDialog::storeCurrentAlarm()
{
    // The current record was deleted: the controls become a new one rather
    // than overwrite the record that moved into its place.
    if (m_alarmIndex < 0) {
        appendAndShow(alarmFromControls());
        return;
    }
    bool stored = false;
    // storeAlarm reports whether the record was written; the names are refreshed only then.
    m_ctx.store.update([&](ClockSettings &s) {
        stored = storeAlarm(s.alarms.records, m_alarmIndex, alarmFromControls());
    });
    if (stored)
        refreshAlarmList();
}

void SettingsDialog::storeAlarmAsNew()
{
    // The controls become a new record at the end of the list, and the current record is left as
    // stored.
    appendAndShow(alarmFromControls());
}

void SettingsDialog::addEmptyAlarm()
{
    // Adds newEmptyAlarm's record while the controls keep what they show.
    appendAndShow(newEmptyAlarm());
}

bool SettingsDialog::appendAndShow(const AlarmRecord &alarm)
{
    std::optional<int> index;
    m_ctx.store.update([&](ClockSettings &s) { index = appendAlarm(s.alarms.records, alarm); });
    // appendAlarm gives no index when the list is full; the user is warned and nothing is added.
    if (!index) {
        m_ctx.prompts.message(applicationTitle(), alarmListFullMessage(), MessageIcon::Warning);
        return false;
    }
    // "Записать" writes to the new record from now on; the controls keep what
    // they hold, so nothing typed is lost.
    m_alarmIndex = *index;
    refreshAlarmList();
    return true;
}

void SettingsDialog::removeSelectedAlarm()
{
    // The selection, not the current row, chooses what goes, and refreshAlarmList clears it, so
    // each removal needs a fresh pick.
    const QModelIndexList selected = m_alarmList->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    bool removed = false;
    // removeAlarm reports whether the row went; for records A, B, C with C current at 2, removing
    // A makes the index 1, still C, and removing C makes it -1 so Записать appends.
    m_ctx.store.update([&](ClockSettings &s) { removed = removeAlarm(s.alarms.records, row); });
    if (!removed)
        return;
    // The current index follows its record; when the record itself is gone
    // there is none, and the controls keep what they hold.
    if (row == m_alarmIndex)
        m_alarmIndex = -1;
    else if (row < m_alarmIndex)
        --m_alarmIndex;
    refreshAlarmList();
}

void SettingsDialog::chooseProgram()
{
    // The Linux counterparts of programs: scripts and AppImages; anything
    // else still opens with its desktop application.
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Выбор"), QString(), programFileFilter());
    // An empty name means the choice was cancelled, and the command line stays.
    if (!file.isEmpty())
        m_alarmCommand->setText(file);
}

void SettingsDialog::refreshAlarmList()
{
    // Nothing is selected until the user picks an entry, so "Удалить" never
    // goes on from one record to the next by itself.
    const QSignalBlocker blocker(m_alarmList);
    // The blocker keeps clear and refill from emitting currentRowChanged, so m_alarmIndex and the
    // editor stay as they were.
    m_alarmList->clear();
    m_alarmList->addItems(alarmNames(m_ctx.store.get().alarms.records));
}

} // namespace vremix::clock
