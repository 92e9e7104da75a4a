/*
 * Builds the note window: one plain-text memo filling a margin-free layout, with its own font and
 * colours. place() and placement() move between the window and a NotePlacement. A close goes
 * through the handler the owner sets, and after each show the window is taken off the taskbar.
 */
#include "razezez/ui/NoteWindow.h"

#include "common/ui/Controls.h"
#include "common/ui/X11Desktop.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vremix::razezez {

NoteWindow::NoteWindow(QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("NoteWindow"));
    m_memo = ui::named(new QPlainTextEdit(this), "memo", QStringLiteral("Текст записки"));
    // A font and colours of its own: the widget's own sheet wins over the
    // skin's rules for edits, and the palette serves when there is no skin.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    m_memo->setFont(font);
    QPalette palette = m_memo->palette();
    // All three colour groups are set, so the memo stays black on white when the window is
    // inactive and when showError() disables the memo.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    m_memo->setPalette(palette);
    m_memo->setStyleSheet(QStringLiteral("QPlainTextEdit { color: #000000; background-color: "
                                         "#ffffff; font-family: Arial; font-size: 16px; "
                                         "font-weight: bold; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memo);
    // Text and size are set here, so the window is usable before any placement is loaded or when
    // only the error is shown.
    setText(initialText());
    place(NotePlacement());
}

QString NoteWindow::initialText()
{
    return QStringLiteral("Введите текст");
}

QString NoteWindow::errorTitle()
{
    return QStringLiteral("НЕТ Записки");
}

QString NoteWindow::text() const
{
    return m_memo->toPlainText();
}

void NoteWindow::setText(const QString &text)
{
    m_memo->setPlainText(text);
}

void NoteWindow::showError(const QString &line)
{
    setWindowTitle(errorTitle());
    setText(line);
    // Disabled so the error line cannot be edited. The palette set above keeps it readable.
    m_memo->setEnabled(false);
}

void NoteWindow::place(const NotePlacement &placement)
{
    move(placement.left, placement.top);
    resize(placement.width, placement.height);
}

NotePlacement NoteWindow::placement() const
{
    NotePlacement p;
    // move() and pos() use the frame's outer corner, while resize(), width() and height() use the
    // inside. This matches place(), so a placement read back and placed again leaves the window
    // unchanged.
    p.top = pos().y();
    p.left = pos().x();
    p.width = width();
    p.height = height();
    return p;
}

void NoteWindow::closeEvent(QCloseEvent *event)
{
    // With no handler set every close is accepted. A handler returning false ignores the event and
    // the window stays open.
    if (m_closeHandler && !m_closeHandler())
        event->ignore();
    else
        event->accept();
}

void NoteWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // No taskbar button: the desktop must be told after the window is mapped.
    QTimer::singleShot(0, this, [this] { x11::setSkipTaskbar(this); });
}

} // namespace vremix::razezez
