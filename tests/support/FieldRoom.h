#pragma once

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vremix::test {

// The width a line edit paints its text in: its contents less the text
// margins and the two pixels it keeps on either side.
inline int textRoom(const QLineEdit *field)
{
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.rect = field->contentsRect();
    opt.lineWidth = field->hasFrame()
                        ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field)
                        : 0;
    opt.state |= QStyle::State_Sunken;
    const QRect r = field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, field);
    return r.width() - field->textMargins().left() - field->textMargins().right() - 4;
}

} // namespace vremix::test
