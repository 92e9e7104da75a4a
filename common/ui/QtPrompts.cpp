/*
 * Implements the prompt calls with modal Qt dialogs parented to m_parent: plain messages, a
 * message with an extra button, yes/no questions and a text query. Every message box gets a spacer
 * from titleRoom so the window is wide enough for its title, and the query's line edit gets the
 * same width.
 */
#include "common/ui/QtPrompts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace vremix {
namespace {

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    // None, and any value not listed, gives no icon.
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A small box would have its title cut short by the window manager, which
// writes it in bold beside an icon and three buttons; Qt leaves less room.
void keepTitleWhole(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // A box whose layout is not a grid keeps Qt's size.
    if (!grid)
        return;
    // The spacer sits in a new bottom row spanning every column, which sets a minimum width
    // without adding height.
    grid->addItem(new QSpacerItem(QtPrompts::titleRoom(box.windowTitle()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int QtPrompts::titleRoom(const QString &title)
{
    QFont bold = QApplication::font();
    bold.setBold(true);
    // Each title-bar button is counted as at least 16 pixels wide.
    const int button = qMax(16, QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // A 200-pixel bold title with 24-pixel title bars needs 200 + 96 + 16 = 312 pixels: room for
    // the icon and three buttons, plus a margin.
    return QFontMetrics(bold).horizontalAdvance(title) + 4 * button + 16;
}

void QtPrompts::message(const QString &title, const QString &text, MessageIcon icon, bool topmost)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, m_parent);
    // Application-modal, so no window of the program takes input while the box is open.
    box.setWindowModality(Qt::ApplicationModal);
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    keepTitleWhole(box);
    box.exec();
}

bool QtPrompts::messageOr(const QString &title, const QString &text, const QString &otherButton,
                          MessageIcon icon, bool topmost)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, m_parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    QPushButton *other = box.addButton(otherButton, QMessageBox::ActionRole);
    other->setObjectName(QStringLiteral("otherButton"));
    box.setDefaultButton(QMessageBox::Ok);
    // Escape and the close box mean OK, as in the box without the button.
    box.setEscapeButton(QMessageBox::Ok);
    keepTitleWhole(box);
    box.exec();
    // True only when the extra button was clicked; OK, Escape and closing give false.
    return box.clickedButton() == other;
}

bool QtPrompts::askYesNo(const QString &title, const QString &text, MessageIcon icon)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Yes);
    keepTitleWhole(box);
    // Any result other than Yes, including closing the box, counts as no.
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtPrompts::inputQuery(const QString &title, const QString &prompt,
                                             const QString &value)
{
    QInputDialog dlg(m_parent);
    dlg.setWindowTitle(title);
    dlg.setLabelText(prompt);
    dlg.setTextValue(value);
    dlg.setInputMode(QInputDialog::TextInput);
    // The dialog takes its size from its fields alone.
    if (auto *edit = dlg.findChild<QLineEdit *>())
        edit->setMinimumWidth(titleRoom(title));
    // Cancelling gives no value, which is distinct from an accepted empty text.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

} // namespace vremix
