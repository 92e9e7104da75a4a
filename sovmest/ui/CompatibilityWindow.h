#pragma once

#include "common/Profile.h"
#include "common/ui/SealKeyWait.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPushButton;

namespace vremix {
class DataProtection;
class ShellService;
} // namespace vremix

namespace vremix::sovmest {

// The application's name and title, as main() sets them: the window's own
// title.
void configureApplication();

// The program's web page, opened when the tool ends.
inline constexpr QStringView kWebPage = u"https://vremix.sourceforge.io/";

// "Совместимость версий Vremix": the note for users of old releases, the
// button that converts their files and the button that leaves. Either way
// the clock starts and the web page opens when the tool ends.
class CompatibilityWindow : public QWidget
{
    Q_OBJECT
public:
    // `quit` ends the program at once ("Выход").
    CompatibilityWindow(Profile profile, ShellService &shell, DataProtection *protection,
                        std::function<void()> quit, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Совместимость версий Vremix"); }
    static QStringList noteLines();

    // Converts; passwords to seal may first need the key, which is asked for
    // without blocking: the conversion then follows once it is at hand.
    void convert();
    void leave();
    bool isConverting() const { return m_keyWait.isWaiting(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void startClockAndPage();
    void convertNow();

    Profile m_profile;
    ShellService &m_shell;
    DataProtection *m_protection;
    std::function<void()> m_quit;
    QPlainTextEdit *m_memo;
    QPushButton *m_convertButton;
    bool m_started = false;
    SealKeyWait m_keyWait;
};

} // namespace vremix::sovmest
