/*
 * Builds the window that shows the screen saver program, the shell and the install path read from
 * a ScreenSaverService, with buttons that change them. Each value sits in a read-only field, and
 * the writable choice box supplies the text for the "Новая" and "Новый " buttons, typed by hand or
 * filled by choose(). Writes that return a flag go through write(), which either reads all three
 * values again through showValues() or reports the failure and leaves them. configure() and the
 * Test button pass callbacks to the service, and configure keeps its button disabled until its
 * callback runs.
 */
#include "clock/systools/ui/ScreenSaverWindow.h"

#include "clock/systools/logic/ScreenSaverChoice.h"
#include "common/Prompts.h"
#include "common/platform/ScreenSaver.h"
#include "common/ui/Controls.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vremix::systools {

namespace {

// Default chooser for when the constructor gets an empty ChooseFile; QFileDialog returns an empty
// string on cancel, which matches the ChooseFile contract.
QString askForFile(QWidget *parent, const QString &start)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Выбор"), start,
                                        screenSaverFileFilter());
}

QLineEdit *valueField(QWidget *parent, QAnyStringView objectName, const QString &accessibleName)
{
    QLineEdit *field = ui::lineEdit(parent, objectName, accessibleName);
    field->setReadOnly(true);
    // Sized for about 40 'x' characters of the current font, so a path is readable even though the
    // field cannot be edited.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(u'x') * 40);
    return field;
}

// "Текущая" and the value on one line, the buttons on the next.
QGroupBox *valueGroup(QWidget *parent, QAnyStringView objectName, const QString &title,
                      const QString &current, QLineEdit *field,
                      std::initializer_list<QPushButton *> buttons)
{
    QGroupBox *box = ui::groupBox(parent, objectName, title);
    auto *grid = new QGridLayout(box);
    grid->addWidget(ui::buddyLabel(current, field, box), 0, 0);
    grid->addWidget(field, 0, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    // The button row spans both columns, and its leading stretch pushes the buttons to the right
    // edge.
    grid->addLayout(row, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    return box;
}

} // namespace

ScreenSaverWindow::ScreenSaverWindow(ScreenSaverService &saver, Prompts &prompts,
                                     std::function<void(int)> showHelp, ChooseFile chooseFile,
                                     QWidget *parent)
    : ToolWindow(windowName(), parent), m_service(saver), m_prompts(prompts),
      m_chooseFile(chooseFile ? std::move(chooseFile) : ChooseFile(askForFile)),
      m_saver(valueField(this, "saver", QStringLiteral("Текущая заставка"))),
      m_shell(valueField(this, "shell", QStringLiteral("Текущая оболочка"))),
      m_path(valueField(this, "path", QStringLiteral("Текущий путь установки"))),
      m_choice(ui::lineEdit(this, "choice", QStringLiteral("Выбор ")))
{
    setWindowTitle(windowName());

    auto *newSaver = ui::button(this, "newSaver", QStringLiteral("Новая"));
    auto *test = ui::button(this, "test", QStringLiteral("Тест"));
    m_configure = ui::button(this, "configure", QStringLiteral("Настроить"));
    auto *disable = ui::button(this, "disable", QStringLiteral("Отключить"));
    auto *newShell = ui::button(this, "newShell", QStringLiteral("Новая"));
    auto *explorer = ui::button(this, "explorer", QStringLiteral("Explorer"));
    auto *newPath = ui::button(this, "newPath", QStringLiteral("Новый "));
    auto *chooseButton = ui::button(this, "choose", QStringLiteral("Выбрать"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));

    QGroupBox *saverBox =
        valueGroup(this, "saverGroup", QStringLiteral("Экранная заставка"),
                   QStringLiteral("Текущая"), m_saver, {newSaver, test, m_configure, disable});
    QGroupBox *shellBox = valueGroup(this, "shellGroup", QStringLiteral("Оболочка Windows"),
                                     QStringLiteral("Текущая"), m_shell, {newShell, explorer});
    QGroupBox *pathBox = valueGroup(this, "pathGroup", QStringLiteral("Windows install path"),
                                    QStringLiteral("Текущий"), m_path, {newPath});
    QGroupBox *choiceBox = ui::groupBox(this, "choiceGroup", QStringLiteral("Выбор "));
    auto *choiceRow = new QHBoxLayout(choiceBox);
    choiceRow->addWidget(m_choice, 1);
    choiceRow->addWidget(chooseButton);
    choiceRow->addWidget(help);

    // When the service says shell and path changes do not take effect, those controls stay usable
    // but carry windowsOnlyToolTip().
    if (!m_service.shellAndPathTakeEffect()) {
        for (QWidget *w : std::initializer_list<QWidget *>{shellBox, m_shell, newShell, explorer,
                                                           pathBox, m_path, newPath})
            w->setToolTip(windowsOnlyToolTip());
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(saverBox);
    layout->addWidget(shellBox);
    layout->addWidget(pathBox);
    layout->addWidget(choiceBox);
    layout->addStretch(1);

    connect(chooseButton, &QPushButton::clicked, this, &ScreenSaverWindow::choose);
    connect(newSaver, &QPushButton::clicked, this,
            [this] { write(m_service.setSaverProgram(m_choice->text())); });
    connect(disable, &QPushButton::clicked, this, [this] { write(m_service.disableSaver()); });
    connect(test, &QPushButton::clicked, this, [this] {
        // A saver that cannot start shows nothing, as a missing program would.
        m_service.activate(this, [](bool started) {
            if (!started)
                qWarning("clock: no screen saver could be started");
        });
    });
    connect(m_configure, &QPushButton::clicked, this, &ScreenSaverWindow::configure);
    connect(newShell, &QPushButton::clicked, this,
            [this] { write(m_service.setShell(m_choice->text())); });
    connect(explorer, &QPushButton::clicked, this,
            [this] { write(m_service.setShell(QStringLiteral("explorer.exe"))); });
    // Only a failure goes through write(), which then shows the error message; a success changes
    // nothing on screen.
    connect(newPath, &QPushButton::clicked, this, [this] {
        // The shown path stays as it was until the window shows the values again.
        if (!m_service.setInstallPath(installFolderOf(m_choice->text())))
            write(false);
    });
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(kHelpTopic); });

    // The values are read once here; afterwards they change only through write(), a finished
    // configure or a call to showValues from outside.
    showValues();
    ui::centreOnScreen(this);
    // The box is where a choice begins.
    m_choice->setFocus();
}

void ScreenSaverWindow::showValues()
{
    m_saver->setText(m_service.saverProgram());
    m_shell->setText(m_service.shell());
    m_path->setText(m_service.installPath());
}

void ScreenSaverWindow::choose()
{
    // The dialog starts in the folder of the path in the box, while it exists.
    const QString current = m_choice->text();
    // For example, "C:/x/a.scr" gives the folder "C:/x", and a bare "a.scr" gives the absolute
    // current folder; if that folder does not exist, the start stays empty and the dialog uses its
    // own default.
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    const QString start = QFileInfo(folder).isDir() ? folder : QString();
    const QString file = m_chooseFile(this, start);
    // A cancelled dialog returns an empty string, so the box keeps its text.
    if (!file.isEmpty())
        m_choice->setText(file);
}

void ScreenSaverWindow::configure()
{
    // The window, the clock and its alarms go on while the settings program
    // runs; the button waits for it, and its changes show when it ends.
    m_configure->setEnabled(false);
    m_service.configure(this, [this](bool ran) {
        // Re-enabled on both outcomes; without this the button would stay disabled after a failed
        // run.
        m_configure->setEnabled(true);
        if (ran)
            showValues();
        else
            qWarning("clock: no screen saver settings program was found");
    });
}

void ScreenSaverWindow::write(bool ok)
{
    if (!ok) {
        // trimmed() drops the trailing space of the window name, which serves as the message
        // title.
        m_prompts.message(windowName().trimmed(),
                          QStringLiteral("Значение не записано: файл настроек недоступен "
                                         "для записи или не может хранить такое значение."),
                          MessageIcon::Error);
        return;
    }
    // After a successful write all three fields are read again, not just the one written.
    showValues();
}

} // namespace vremix::systools
