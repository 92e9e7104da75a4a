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
    auto *box =
        new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok, nullptr,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    box->setObjectName(QStringLiteral("mailNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    m_box = box;
    box->show();
    // The box settles its own window flags on its first show; above every
    // window it goes after that.
    if (!box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
        box->show();
    }
}

void MailNoticeBox::close()
{
    if (m_box)
        m_box->close();
}

} // namespace vremix::net
