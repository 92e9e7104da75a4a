#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>

class QLabel;
class QSlider;

namespace vremix::clock {

// "Настройка прозрачности": a slider for the clock's opacity, previewed live.
class TransparencyWindow : public ToolWindow
{
    Q_OBJECT
public:
    // storedLevel: the saved level 0..255; preview(level) blends the clock;
    // accept(level) keeps it; cancel() switches blending off.
    TransparencyWindow(int storedLevel, std::function<void(int)> preview,
                       std::function<void(int)> accept, std::function<void()> cancel,
                       QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Настройка прозрачности"); }
    QSlider *slider() const { return m_slider; }

protected:
    void showEvent(QShowEvent *event) override;
    // Escape is "Отмена".
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(int)> m_preview;
    std::function<void()> m_cancel;
    QSlider *m_slider;
    QLabel *m_value;
};

} // namespace vremix::clock
