#include "clock/net/logic/DesktopFirstNotice.h"

#include "clock/core/logic/DesktopNotice.h"

namespace vremix::net {

void DesktopFirstNotice::show(const QString &title, const QString &text)
{
    // The box of the last run goes, whichever way this one is told.
    m_box.close();
    clock::noticeOrBox(m_ctx, &m_answers, title, text,
                       [this, title, text] { m_box.show(title, text); });
}

void DesktopFirstNotice::close()
{
    m_box.close();
}

} // namespace vremix::net
