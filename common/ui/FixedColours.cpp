/*
 * Sets the text and background colours in both the widget's palette and its own style sheet,
 * selected by its class name, so the colours hold whether painting follows the palette or the
 * style sheet.
 */
#include "common/ui/FixedColours.h"

#include <QPalette>
#include <QWidget>

namespace vremix {

void setFixedColours(QWidget *widget, const QColor &text, const QColor &background)
{
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, text);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
        p.setColor(role, background);
    widget->setPalette(p);
    widget->setStyleSheet(QStringLiteral("%1 { color: %2; background-color: %3; }")
                              .arg(QString::fromLatin1(widget->metaObject()->className()),
                                   text.name(), background.name()));
}

} // namespace vremix
