/*
 * A dialog with a 1-100 slider over the clock's opacity. The stored level goes in through
 * sliderFromLevel. Every move, the first show and Пойдет pass levelFromSlider of the position to
 * preview or accept. Отмена and a bare Escape call cancel, and each of these buttons then closes
 * the window.
 */
#include "clock/core/ui/TransparencyWindow.h"

#include "clock/core/logic/AppearanceRules.h"
#include "common/ui/Controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace vremix::clock {

TransparencyWindow::TransparencyWindow(int storedLevel, std::function<void(int)> preview,
                                       std::function<void(int)> accept,
                                       std::function<void()> cancel, QWidget *parent)
    : ToolWindow(windowName(), parent), m_preview(std::move(preview)), m_cancel(std::move(cancel)),
      m_slider(new QSlider(Qt::Horizontal, this)), m_value(new QLabel(this))
{
    setWindowTitle(windowName());
    setWindowFlag(Qt::Dialog, true);
    auto *title = ui::buddyLabel(QStringLiteral("Уровень общей непрозрачности %"), m_slider, this);
    m_slider->setRange(1, 100);
    m_slider->setTickInterval(5);
    m_slider->setTickPosition(QSlider::TicksBelow);
    ui::named(m_slider, "level", QStringLiteral("Уровень общей непрозрачности %"));
    // Set before the valueChanged connection below, so building the window previews nothing;
    // showEvent sends the first preview.
    m_slider->setValue(sliderFromLevel(storedLevel));
    QFont big = m_value->font();
    big.setPointSizeF(big.pointSizeF() * 2.5);
    big.setBold(true);
    m_value->setFont(big);
    m_value->setAlignment(Qt::AlignCenter);
    // The big label shows the slider position, not the converted level.
    m_value->setNum(m_slider->value());

    auto *ok = ui::button(this, "ok", QStringLiteral("Пойдет"));
    auto *no = ui::button(this, "cancel", QStringLiteral("Отмена"));
    ok->setDefault(true);
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_value->setNum(v);
        m_preview(levelFromSlider(v));
    });
    // accept is captured by copy, as the window keeps no member for it.
    connect(ok, &QPushButton::clicked, this, [this, accept] {
        accept(levelFromSlider(m_slider->value()));
        close();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        m_cancel();
        close();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_slider);
    layout->addWidget(m_value);
    ui::addButtonRow(layout, {ok, no});
    resize(360, sizeHint().height());
}

void TransparencyWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Escape cancels; with any modifier the key goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel();
        close();
        return;
    }
    ToolWindow::keyPressEvent(event);
}

void TransparencyWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    m_preview(levelFromSlider(m_slider->value()));
}

} // namespace vremix::clock
