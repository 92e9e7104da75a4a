#pragma once

#include "clock/net/logic/Notice.h"

#include <QMessageBox>
#include <QPointer>

namespace vremix::net {

// A notice as a message box above every window, with no owner and no modal
// loop, so the clock keeps ticking while it is open: new mail (information)
// or the ping report (warning).
class NoticeBox : public Notice
{
public:
    explicit NoticeBox(QMessageBox::Icon icon = QMessageBox::Information,
                       QString objectName = QStringLiteral("mailNotice"))
        : m_icon(icon), m_objectName(std::move(objectName))
    {
    }
    ~NoticeBox() override;
    void show(const QString &title, const QString &text) override;
    void close() override;
    QMessageBox *box() const { return m_box; }

private:
    QMessageBox::Icon m_icon;
    QString m_objectName;
    QPointer<QMessageBox> m_box;
};

} // namespace vremix::net
