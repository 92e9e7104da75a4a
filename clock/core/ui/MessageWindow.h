#pragma once

#include "common/ui/ToolWindow.h"

class QLabel;

namespace vremix::clock {

// The interval reminder over the whole screen: bold red text on black,
// closed by a double click on the text or by the window manager's close.
class MessageWindow : public ToolWindow
{
    Q_OBJECT
public:
    MessageWindow(const QString &text, QSize screen, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("MessageWindow"); }
    QLabel *textLabel() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Escape does not close it: the reminder is meant to be seen.
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_text;
};

} // namespace vremix::clock
