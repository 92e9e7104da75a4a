#pragma once

#include <QAnyStringView>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <initializer_list>

class QBoxLayout;
class QCheckBox;
class QDateEdit;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

// The house kit of controls: every control comes out with an object name (for
// tests) and an accessible name (for screen readers), every field with its
// label as buddy, so windows get both by construction.
namespace vremix::ui {

template <class W> W *named(W *widget, QAnyStringView objectName, const QString &accessibleName)
{
    widget->setObjectName(objectName);
    widget->setAccessibleName(accessibleName);
    return widget;
}

QLineEdit *lineEdit(QWidget *parent, QAnyStringView objectName, const QString &accessibleName);
// A line edit never narrower than the widest of `longest` needs in its font,
// whatever its layout offers and whatever the skin's padding.
QLineEdit *lineEditFor(QWidget *parent, QAnyStringView objectName, const QString &accessibleName,
                       const QStringList &longest);
QCheckBox *checkBox(QWidget *parent, QAnyStringView objectName, const QString &caption);
// A check box beside another control, with no caption of its own.
QCheckBox *switchBeside(QWidget *parent, QAnyStringView objectName, const QString &accessibleName);
QTimeEdit *timeEdit(QWidget *parent, QAnyStringView objectName, const QString &accessibleName);
// A date picker in the reader's long date form, with a calendar to pick from;
// typed and stepped part by part (DatePicker).
QDateEdit *dateEdit(QWidget *parent, QAnyStringView objectName, const QString &accessibleName);
QGroupBox *groupBox(QWidget *parent, QAnyStringView objectName, const QString &title);
// Enter on a focused button presses it, as in any dialog.
QPushButton *button(QWidget *parent, QAnyStringView objectName, const QString &caption);
// The label of a field; the field is its buddy.
QLabel *buddyLabel(const QString &caption, QWidget *buddy, QWidget *parent);
// A form row: the caption as the field's label.
void addField(QFormLayout *form, const QString &caption, QWidget *field);
// Buttons in a row at the end of a layout, after a stretch.
void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> buttons);

// Puts a window in the middle of the screen it is on.
void centreOnScreen(QWidget *window);

// The regional settings for what the user reads; without a locale of its own
// the program speaks Russian.
QLocale readerLocale();

} // namespace vremix::ui
