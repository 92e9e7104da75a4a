#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;

namespace vremix::clock {

// The small borderless window that names the keyboard layout near the mouse
// for two seconds.
class LayoutIndicatorWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LayoutIndicatorWindow(QWidget *parent = nullptr);

    // Shows `text` 10 pixels right of and below `cursor`.
    void showAt(const QString &text, QPoint cursor);
    QString text() const;
    QTimer &hideTimer() { return m_hide; }

private:
    QLabel *m_label;
    QTimer m_hide;
};

} // namespace vremix::clock
