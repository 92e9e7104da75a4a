#pragma once

#include <QColor>

class QWidget;

namespace vremix {

// Colours a window keeps whatever the skin: a reminder is red on black, help
// is black on white. A widget's own style sheet wins over the skin's.
void setFixedColours(QWidget *widget, const QColor &text, const QColor &background);

} // namespace vremix
