/*
 * Factories for the common controls. Each creates a widget under the given parent and passes it
 * through named(), so it carries an object name and an accessible name. A few also set behaviour:
 * the time format, the auto-default of buttons, or the date picker's locale. A private line edit
 * subclass widens its size hints to fit given sample texts, and the layout helpers attach buddy
 * labels and button rows.
 */
#include "common/ui/Controls.h"

#include "common/ui/DatePicker.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimeEdit>

#include <algorithm>
#include <utility>

namespace vremix::ui {
namespace {

// Sizes itself from the sample texts given at construction; the samples are only measured, never
// shown.
class FittingLineEdit : public QLineEdit
{
public:
    FittingLineEdit(QStringList longest, QWidget *parent)
        : QLineEdit(parent), m_longest(std::move(longest))
    {
    }
    QSize sizeHint() const override { return widened(QLineEdit::sizeHint()); }
    QSize minimumSizeHint() const override { return widened(QLineEdit::minimumSizeHint()); }

private:
    QSize widened(QSize own) const
    {
        // Polishing first applies the style sheet and its font, so the widths measured below match
        // what is painted.
        ensurePolished();
        int text = 0;
        // Only the widest sample counts, measured in the widget's current font.
        for (const QString &t : m_longest)
            text = std::max(text, fontMetrics().horizontalAdvance(t));
        // As QLineEdit paints: two pixels either side of the text, the text
        // margins, and one for the cursor; the style adds frame and padding.
        const QMargins margins = textMargins();
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        const QSize wide = style()->sizeFromContents(
            QStyle::CT_LineEdit, &opt,
            QSize(text + 5 + margins.left() + margins.right(), own.height()), this);
        // Only the width grows, and never below Qt's own: if the style turns the samples into 190
        // pixels and Qt offered 120, the hint is 190 wide at Qt's height.
        return QSize(std::max(own.width(), wide.width()), own.height());
    }

    QStringList m_longest;
};

} // namespace

QLineEdit *lineEdit(QWidget *parent, QAnyStringView objectName, const QString &accessibleName)
{
    return named(new QLineEdit(parent), objectName, accessibleName);
}

QLineEdit *lineEditFor(QWidget *parent, QAnyStringView objectName, const QString &accessibleName,
                       const QStringList &longest)
{
    return named(new FittingLineEdit(longest, parent), objectName, accessibleName);
}

QCheckBox *checkBox(QWidget *parent, QAnyStringView objectName, const QString &caption)
{
    // The caption doubles as the accessible name, so a screen reader reads what is printed.
    return named(new QCheckBox(caption, parent), objectName, caption);
}

QCheckBox *switchBeside(QWidget *parent, QAnyStringView objectName, const QString &accessibleName)
{
    return named(new QCheckBox(parent), objectName, accessibleName);
}

QTimeEdit *timeEdit(QWidget *parent, QAnyStringView objectName, const QString &accessibleName)
{
    auto *edit = named(new QTimeEdit(parent), objectName, accessibleName);
    // A 24-hour clock with seconds, the same whatever the locale.
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QDateEdit *dateEdit(QWidget *parent, QAnyStringView objectName, const QString &accessibleName)
{
    // The picker and its calendar both take readerLocale(), so the long date form follows that
    // locale.
    return named(new DatePicker(readerLocale(), parent), objectName, accessibleName);
}

QGroupBox *groupBox(QWidget *parent, QAnyStringView objectName, const QString &title)
{
    return named(new QGroupBox(title, parent), objectName, title);
}

QPushButton *button(QWidget *parent, QAnyStringView objectName, const QString &caption)
{
    auto *b = named(new QPushButton(caption, parent), objectName, caption);
    b->setAutoDefault(true);
    return b;
}

QLabel *buddyLabel(const QString &caption, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

void addField(QFormLayout *form, const QString &caption, QWidget *field)
{
    // The label takes the field's parent widget, so label and field live under the same window.
    form->addRow(buddyLabel(caption, field, field->parentWidget()), field);
}

void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the trailing end, in the order given.
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

void centreOnScreen(QWidget *window)
{
    // Resizing to the content first makes rect() the final size, so the centring uses the real
    // dimensions.
    window->adjustSize();
    // Only the primary screen's available area is used; with no screen, the window is only
    // resized.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        window->move(s->availableGeometry().center() - window->rect().center());
}

QLocale readerLocale()
{
    const QLocale system = QLocale::system();
    // A system locale whose language is C is replaced by Russian in Russia; any other system
    // locale is used as it is.
    return system.language() == QLocale::C ? QLocale(QLocale::Russian, QLocale::Russia) : system;
}

} // namespace vremix::ui
