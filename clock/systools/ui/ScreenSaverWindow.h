#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace vremix {
class Prompts;
class ScreenSaverService;
} // namespace vremix

namespace vremix::systools {

// "Выбор заставки, оболочки, пути ": shows and changes the screen saver
// program, the shell program and the installation source path, and starts
// or configures the screen saver.
class ScreenSaverWindow : public ToolWindow
{
    Q_OBJECT
public:
    // `chooseFile` asks for a file (the "Выбор" dialog); empty when cancelled.
    using ChooseFile = std::function<QString(QWidget *parent, const QString &start)>;
    ScreenSaverWindow(ScreenSaverService &saver, Prompts &prompts,
                      std::function<void(int)> showHelp, ChooseFile chooseFile = {},
                      QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Выбор заставки, оболочки, пути "); }
    static constexpr int kHelpTopic = 11;

    QLineEdit *saverField() const { return m_saver; }
    QLineEdit *shellField() const { return m_shell; }
    QLineEdit *pathField() const { return m_path; }
    QLineEdit *choiceField() const { return m_choice; }

    // Reads the three values again.
    void showValues();

private:
    void choose();
    void configure();
    // Runs a write; a failed one is reported and the shown values stay.
    void write(bool ok);

    ScreenSaverService &m_service;
    Prompts &m_prompts;
    ChooseFile m_chooseFile;
    QLineEdit *m_saver;
    QLineEdit *m_shell;
    QLineEdit *m_path;
    QLineEdit *m_choice;
    QPushButton *m_configure = nullptr;
};

} // namespace vremix::systools
