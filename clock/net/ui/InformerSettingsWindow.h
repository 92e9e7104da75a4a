#pragma once

#include "clock/net/logic/InformerFile.h"
#include "common/ui/ToolWindow.h"

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace vremix {
class Prompts;
}

namespace vremix::net {

// "Настройка информеров": the user's informers, each a picture address or a
// block of HTML source, edited straight in the informer file.
class InformerSettingsWindow : public ToolWindow
{
    Q_OBJECT
public:
    InformerSettingsWindow(const QString &informerFile, Prompts &prompts,
                           std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Настройка информеров"); }

    // The list shows the file's informers again.
    void refreshList();
    // Clicking an informer of the list.
    void select(const QString &name);
    void addInformer();
    void deleteInformer();
    void saveInformer();
    void replaceInformer();

    QListWidget *list() const { return m_list; }
    QLineEdit *nameBox() const { return m_name; }
    QPlainTextEdit *memo() const { return m_memo; }
    QRadioButton *graphicButton() const { return m_graphic; }
    QRadioButton *textButton() const { return m_text; }
    const QString &selected() const { return m_selected; }

protected:
    bool event(QEvent *e) override;

private:
    // A failed change is reported; the list follows the file either way.
    void done(const std::optional<QString> &problem);
    bool nameGiven();

    InformerFile m_file;
    Prompts &m_prompts;
    QString m_selected;
    QRadioButton *m_graphic;
    QRadioButton *m_text;
    QLineEdit *m_name;
    QPlainTextEdit *m_memo;
    QListWidget *m_list;
};

} // namespace vremix::net
