#pragma once

#include "clock/core/logic/ClockContext.h"
#include "clock/core/logic/ClockSettings.h"
#include "clock/core/logic/SettingsForm.h"
#include "clock/core/ui/SettingsPage.h"
#include "common/ui/ToolWindow.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace vremix::clock {

class Placement;
class PowerActions;

// "Настроики": every setting of the clock on five tabs. The controls are
// filled from the settings store when the window is made; "Применить" and
// "ОК!" put them into the store, which the running clock follows, and "ОК!"
// also saves and closes. The alarm editor and the countdown buttons act at once.
class SettingsDialog : public ToolWindow
{
    Q_OBJECT
public:
    SettingsDialog(const ClockContext &ctx, Placement &placement, PowerActions &power,
                   std::function<void(int)> showHelp,
                   const std::vector<SettingsPageFactory> &pages = {}, QWidget *parent = nullptr);
    ~SettingsDialog() override;

    static QString windowName() { return QStringLiteral("Настроики"); }
    static constexpr int kHelpTopic = 3;

    // Takes the controls into the settings step by step; false when a field
    // stopped it (the steps before that field keep their new values).
    bool apply();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *buildToolbar();
    QWidget *buildGeneralTab();
    QWidget *buildPowerTab();
    QWidget *buildPingTab();
    QWidget *buildScrollTab();
    QWidget *buildAlarmTab();
    void fill();

    bool applySteps();
    // The field's value, or nullopt after the box that refuses it.
    std::optional<int> takeField(QLineEdit *field, const FieldValue &value);
    void okClicked();

    void startCountdown();
    void stopCountdown();
    void showCountdownState();

    // The alarm editor.
    AlarmRecord alarmFromControls() const;
    void showAlarm(const AlarmRecord &alarm);
    void alarmChosen(int row);
    void storeCurrentAlarm();
    void storeAlarmAsNew();
    void addEmptyAlarm();
    void removeSelectedAlarm();
    void chooseProgram();
    bool appendAndShow(const AlarmRecord &alarm);
    void refreshAlarmList();

    const ClockContext &m_ctx;
    Placement &m_placement;
    PowerActions &m_power;
    std::function<void(int)> m_showHelp;
    std::vector<std::unique_ptr<SettingsPage>> m_pages;
    // The tab each page sits on.
    std::vector<int> m_pageTabs;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_ok = nullptr;

    // "Общие"
    QLineEdit *m_left = nullptr;
    QLineEdit *m_top = nullptr;
    QLineEdit *m_format = nullptr;
    QLineEdit *m_tooltipFormat = nullptr;
    QCheckBox *m_tooltip = nullptr;
    QLineEdit *m_tickPeriod = nullptr;
    QCheckBox *m_sayTimesOn = nullptr;
    std::array<QTimeEdit *, kSayTimeSlots> m_sayTimes{}; // by slot
    QCheckBox *m_reminderOn = nullptr;
    QLineEdit *m_reminderSeconds = nullptr;
    QLineEdit *m_reminderText = nullptr;
    QCheckBox *m_fullScreen = nullptr;
    QCheckBox *m_journal = nullptr;
    QCheckBox *m_hourlySpeech = nullptr;
    QCheckBox *m_halfHourChime = nullptr;
    QCheckBox *m_signalBefore = nullptr;
    QCheckBox *m_farewell = nullptr;
    QCheckBox *m_greet = nullptr;
    QLineEdit *m_infoDelay = nullptr;

    // "Автовыключение"
    QCheckBox *m_scheduleOn = nullptr;
    QTimeEdit *m_scheduleTime = nullptr;
    QDateEdit *m_scheduleDate = nullptr;
    QCheckBox *m_scheduleDateOn = nullptr;
    QLineEdit *m_scheduleWeekdays = nullptr;
    QCheckBox *m_scheduleWeekdaysOn = nullptr;
    QButtonGroup *m_scheduleAction = nullptr;
    QLabel *m_countdownState = nullptr;
    QLineEdit *m_countdownSeconds = nullptr;
    QButtonGroup *m_countdownAction = nullptr;

    // "Пингование"
    QCheckBox *m_pingOn = nullptr;
    QLineEdit *m_pingSeconds = nullptr;
    QCheckBox *m_pingAnnounce = nullptr;
    QCheckBox *m_pingAnnounceMail = nullptr;
    QLineEdit *m_pingMail = nullptr;
    QPlainTextEdit *m_pingList = nullptr;

    // "Бегущая строка"
    std::array<QLineEdit *, kScrollTexts> m_scrollTexts{};

    // "Будильники"
    QCheckBox *m_alarmsOn = nullptr;
    QListWidget *m_alarmList = nullptr;
    QCheckBox *m_alarmEnabled = nullptr;
    QTimeEdit *m_alarmTime = nullptr;
    QDateEdit *m_alarmDate = nullptr;
    QCheckBox *m_alarmDay = nullptr;
    QCheckBox *m_alarmMonth = nullptr;
    QCheckBox *m_alarmYear = nullptr;
    QLineEdit *m_alarmWeekdays = nullptr;
    QCheckBox *m_alarmWeekdaysOn = nullptr;
    QLineEdit *m_alarmMessage = nullptr;
    QCheckBox *m_alarmRun = nullptr;
    QLineEdit *m_alarmCommand = nullptr;
    int m_alarmIndex = 0;
};

} // namespace vremix::clock
