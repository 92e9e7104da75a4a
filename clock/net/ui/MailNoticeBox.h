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
    ~MailNoticeBox() override;
    void show(const QString &title, const QString &text) override;
    void close() override;
    QMessageBox *box() const { return m_box; }

private:
    QPointer<QMessageBox> m_box;
};

} // namespace vremix::net
