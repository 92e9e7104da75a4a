#include "clock/net/ui/MailNoticeBox.h"

#include <QMessageBox>

namespace vremix::net {

MailNoticeBox::~MailNoticeBox()
{
    delete m_box;
}

void MailNoticeBox::show(const QString &title, const QString &text)
{
    close();
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("mailNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    box->setWindowModality(Qt::NonModal);
    m_box = box;
    box->show();
}

void MailNoticeBox::close()
{
    if (m_box)
        m_box->close();
}

} // namespace vremix::net
