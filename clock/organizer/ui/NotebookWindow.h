#pragma once

#include "clock/organizer/logic/Notebook.h"
#include "common/DateTime.h"
#include "common/ui/ToolWindow.h"

#include <QDateTime>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace vremix {
class Prompts;
}

namespace vremix::organizer {

// "Записи ": five plain pages and the secret page.
class NotebookWindow : public ToolWindow
{
    Q_OBJECT
public:
    struct Files
    {
        std::array<QString, 5> pages;
        QString secret;
        QString secretClearText; // what an older release left in the clear
    };

    NotebookWindow(Files files, SecretPasswords &passwords, BlockCrypt &crypt, QString userName,
                   std::function<QDateTime()> now, FormatSettings display, Prompts &prompts,
                   std::function<void(int)> showHelp, QWidget *parent = nullptr);
    ~NotebookWindow() override;

    static QString windowName() { return QStringLiteral("Записи "); }
    static constexpr int kHelpTopic = 9;
    static constexpr int kSecretTab = 5;

    QTabWidget *tabs() const { return m_tabs; }
    // Pages 0..4 and the secret page 5.
    QPlainTextEdit *page(int index) const { return m_pages[size_t(index)]; }
    QCheckBox *userNameBox() const { return m_userNameBox; }
    QCheckBox *rememberBox() const { return m_remember; }
    QLineEdit *passwordField() const { return m_password; }
    QPushButton *button(const char *objectName) const;

    void insertDate();
    void insertTime();
    void clearPage();
    void openSecret();
    void saveSecret();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPlainTextEdit *activePage() const;
    void pasteAtCaret(const QString &text);
    void loadPages();
    // `sayProblems` is false when the program ends: nothing may wait for a
    // person then.
    void savePages(bool sayProblems);
    void userNameToggled(bool on);

    Files m_files;
    SecretPasswords &m_passwords;
    BlockCrypt &m_crypt;
    QString m_userName;
    std::function<QDateTime()> m_now;
    FormatSettings m_display;
    Prompts &m_prompts;
    QTabWidget *m_tabs;
    std::array<QPlainTextEdit *, 6> m_pages{};
    // Pages whose file could not be read are not written over.
    std::array<bool, 5> m_keep{};
    QCheckBox *m_userNameBox = nullptr;
    QCheckBox *m_remember = nullptr;
    QLineEdit *m_password = nullptr;
    bool m_saved = false;
};

} // namespace vremix::organizer
