/*
 * Shows a note for users who installed over an old release and lets them either convert their
 * files or leave. A click on the convert button runs the conversion at once. When passwords must
 * be sealed and the key is not at hand, it first waits for the key through m_keyWait without
 * blocking, then converts. The report then replaces the note in the memo. Leaving by the exit
 * button or by closing the window starts the clock program and opens the web page through the
 * shell service, once only.
 */
#include "sovmest/ui/CompatibilityWindow.h"

#include "common/ui/QtTranslations.h"

#include "common/platform/DataProtection.h"
#include "common/platform/Shell.h"
#include "common/ui/Controls.h"
#include "common/ui/SealKeyWait.h"
#include "sovmest/logic/SettingsConversion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vremix::sovmest {

void configureApplication()
{
    // The display name follows the application name; set on its own, Qt
    // would append it to every window title.
    QCoreApplication::setApplicationName(CompatibilityWindow::title());
    installQtRussian();
}

// Seventeen lines, with an empty one parting the advice for installs over an old release from the
// advice for a fresh install; the constructor joins them with newlines into the memo.
QStringList CompatibilityWindow::noteLines()
{
    return {
        QStringLiteral("Если Вы установили программу поверх старой "),
        QStringLiteral("версии до 2.6.1 включительно нажмите кнопку  "),
        QStringLiteral("\"Совместимость\"  при этом  будут "),
        QStringLiteral("зашифрованы  идентификационные данные"),
        QStringLiteral("проверки E-Mail и отправки СМС/E-Mail,"),
        QStringLiteral("а также адреса  в адресной книге СМС."),
        QStringLiteral("Также станут видны  настройки будильников. "),
        QStringLiteral("После обработки проверьте  вышеупомянутые "),
        QStringLiteral("настройки."),
        QStringLiteral("Также удалите ярлык программы в папке "),
        QStringLiteral("\"Автозагрузка\" в дальнейшем загрузка программы "),
        QStringLiteral("будет осуществляться  из реестра и управляться "),
        QStringLiteral("из меню программы."),
        QString(),
        QStringLiteral("ЕСЛИ ВЫ УСТАНОВИЛИ ПРОГРАММУ ВПЕРВЫЕ"),
        QStringLiteral("ЛИБО ПОСЛИ УДАЛЕНИЯ СТАРОЙ ВЕРСИИ НАЖМИТЕ"),
        QStringLiteral("КНОПКУ \"ВЫХОД\""),
    };
}

CompatibilityWindow::CompatibilityWindow(Profile profile, ShellService &shell,
                                         DataProtection *protection, std::function<void()> quit,
                                         QWidget *parent)
    : QWidget(parent), m_profile(std::move(profile)), m_shell(shell), m_protection(protection),
      m_quit(std::move(quit))
{
    setWindowTitle(title());
    QGroupBox *group = ui::groupBox(this, "compatibility", QStringLiteral("Совместимость"));
    m_memo = ui::named(new QPlainTextEdit(group), "memo", QStringLiteral("Совместимость"));
    m_memo->setReadOnly(true);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    font.setBold(true);
    m_memo->setFont(font);
    m_memo->setPlainText(noteLines().join(u'\n'));
    // The minimum is 48 widths of the wide letter Ж by 19 line heights, which leaves room around
    // the note's 17 lines before adjustSize() settles the window.
    m_memo->setMinimumSize(QFontMetrics(font).horizontalAdvance(QString(48, u'Ж')),
                           QFontMetrics(font).lineSpacing() * 19);
    auto *convertButton = m_convertButton =
        ui::button(group, "convert", QStringLiteral("Совместимость"));
    auto *exitButton = ui::button(group, "exit", QStringLiteral("Выход"));

    auto *inner = new QVBoxLayout(group);
    inner->addWidget(m_memo);
    ui::addButtonRow(inner, {convertButton, exitButton});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);

    connect(convertButton, &QPushButton::clicked, this, &CompatibilityWindow::convert);
    connect(exitButton, &QPushButton::clicked, this, &CompatibilityWindow::leave);
    adjustSize();
    ui::centreOnScreen(this);
}

void CompatibilityWindow::convert()
{
    // A click while a key wait is running is ignored, so one wait cannot set off a second
    // conversion.
    if (m_keyWait.isWaiting())
        return;
    // The wait is needed only when there is a protection, it cannot seal right now, and
    // passwordsToSeal() finds at least one password. Otherwise the conversion runs at once,
    // including when protection is null.
    if (m_protection && !m_protection->canSeal() && passwordsToSeal(m_profile) > 0) {
        m_keyWait.start(*m_protection, m_convertButton, [this] { convertNow(); });
        return;
    }
    convertNow();
}

void CompatibilityWindow::convertNow()
{
    // The report replaces the note. It holds a done line, then the skipped files on one
    // comma-separated line and each problem on its own line; each group comes after an empty line
    // and appears only when not empty.
    const ConversionReport report = convertUserFiles(m_profile, m_protection);
    QStringList lines{QStringLiteral("Обработка произведена, выйдите из программы  и проверьте в "
                                     "Vremix указанные настройки.")};
    if (!report.skipped.isEmpty())
        lines << QString()
              << QStringLiteral("Уже были преобразованы раньше и не изменены: %1.")
                     .arg(report.skipped.join(QStringLiteral(", ")));
    if (!report.problems.isEmpty())
        lines << QString() << QStringLiteral("Не преобразовано:") << report.problems;
    m_memo->setPlainText(lines.join(u'\n'));
}

void CompatibilityWindow::startClockAndPage()
{
    // The flag opens the clock and page once, even when leave() is followed by the window's close
    // event.
    if (m_started)
        return;
    m_started = true;
    m_shell.open(m_profile.programDir() + QStringLiteral("clock"));
    m_shell.open(kWebPage.toString());
}

void CompatibilityWindow::leave()
{
    startClockAndPage();
    // The clock and page are started before the quit callback runs; from main() that callback
    // exits the event loop with code 0.
    m_quit();
}

void CompatibilityWindow::closeEvent(QCloseEvent *event)
{
    startClockAndPage();
    // Closing by the title bar also starts the clock and page, and the close is always accepted.
    event->accept();
}

} // namespace vremix::sovmest
