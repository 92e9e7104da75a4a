#include "clock/net/ui/NoticeBox.h"

#include <QMessageBox>

namespace vremix::net {

NoticeBox::~NoticeBox()
{
    delete m_box;
}

void NoticeBox::show(const QString &title, const QString &text)
{
    close();
    auto *box =
        new QMessageBox(m_icon, title, text, QMessageBox::Ok, nullptr,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    box->setObjectName(m_objectName);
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

void NoticeBox::close()
{
    if (m_box)
        m_box->close();
}

} // namespace vremix::net
