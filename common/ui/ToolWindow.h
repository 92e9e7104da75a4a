#pragma once

#include <QWidget>

namespace vremix {

// A window opened from the clock's menu. It is never destroyed inside its own
// close handling: closing only announces it, and its owner frees it later.
class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ToolWindow(const QString &name, QWidget *parent = nullptr);

signals:
    void closed(vremix::ToolWindow *window);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace vremix
