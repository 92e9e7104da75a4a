#pragma once

#include "clock/net/logic/MailCheck.h"

#include <QPointer>

#include <QMessageBox>

namespace vremix::net {

// The notice of new mail: an information box above every window, with no
// owner and no modal loop, so the clock keeps ticking while it is open.
class MailNoticeBox : public MailNotice
{
public:
    explicit MailNoticeBox(QMessageBox::Icon icon = QMessageBox::Information,
                           QString objectName = QStringLiteral("mailNotice"))
        : m_icon(icon), m_objectName(std::move(objectName))
    {
    }
    ~MailNoticeBox() override;
    void show(const QString &title, const QString &text) override;
    void close() override;
    QMessageBox *box() const { return m_box; }

private:
    QMessageBox::Icon m_icon;
    QString m_objectName;
    QPointer<QMessageBox> m_box;
};

} // namespace vremix::net
