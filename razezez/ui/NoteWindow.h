#pragma once

#include "razezez/logic/NotePlacement.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;

namespace vremix::razezez {

// The note: one memo filling a small resizable tool window with only a close
// box. The memo keeps its bold black Arial on white whatever the skin.
class NoteWindow : public QWidget
{
    Q_OBJECT
public:
    explicit NoteWindow(QWidget *parent = nullptr);

    QPlainTextEdit *memo() const { return m_memo; }
    QString text() const;
    void setText(const QString &text);
    // The error window: the line in a memo that takes no input.
    void showError(const QString &line);

    // The window's place and size; the skin is not the window's to know.
    void place(const NotePlacement &placement);
    NotePlacement placement() const;

    // Asked when the user closes the window; false keeps it open.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

    static QString initialText();
    static QString errorTitle();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPlainTextEdit *m_memo;
    std::function<bool()> m_closeHandler;
};

} // namespace vremix::razezez
