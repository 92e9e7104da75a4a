#include "common/ui/QtPrompts.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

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
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void QtPrompts::message(const QString &title, const QString &text, MessageIcon icon, bool topmost)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Ok, m_parent);
    box.setWindowModality(Qt::ApplicationModal);
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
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
    box.exec();
    return box.clickedButton() == other;
}

bool QtPrompts::askYesNo(const QString &title, const QString &text, MessageIcon icon)
{
    QMessageBox box(toQt(icon), title, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Yes);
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
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

} // namespace vremix
