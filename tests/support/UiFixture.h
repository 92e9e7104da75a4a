#pragma once

#include "clock/core/ui/StripLook.h"
#include "clock/core/ui/ToolWindowHost.h"
#include "tests/support/FeatureFixture.h"

#include <QPushButton>

namespace vremix::test {

// A window's push button by its caption, as a person finds it.
inline QPushButton *findButton(QWidget *window, const QString &caption)
{
    for (QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// The strip's look as the appearance leaves it.
class FakeStripLook : public clock::StripLook
{
public:
    QFont clockFont() const override { return font; }
    void setClockFont(const QFont &f, int margin) override
    {
        font = f;
        heightMargin = margin;
    }
    void refit(int widthExtra) override { refits.append(widthExtra); }
    void setColours(const std::optional<QColor> &t, const std::optional<QColor> &p) override
    {
        text = t;
        panel = p;
    }
    QColor textColour() const override { return text.value_or(Qt::black); }
    QColor panelColour() const override { return panel.value_or(Qt::lightGray); }
    void setCornerRadius(int r) override { radius = r; }
    void setOpacity(double o) override { opacity = o; }
    void setStripStyleSheet(const QString &sheet) override { stripSheet = sheet; }

    QFont font;
    int heightMargin = 0;
    QList<int> refits;
    std::optional<QColor> text;
    std::optional<QColor> panel;
    int radius = -1;
    double opacity = 1.0;
    QString stripSheet;
};

// A feature fixture with the tool-window host the window features open into.
class UiFixture : public FeatureFixture
{
protected:
    clock::ToolWindowHost tools;
};

} // namespace vremix::test
