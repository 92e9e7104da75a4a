#pragma once

#include "common/Prompts.h"

class QString;
class QWidget;

namespace vremix {

class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}

    void message(const QString &title, const QString &text, MessageIcon icon,
                 bool topmost) override;
    bool messageOr(const QString &title, const QString &text, const QString &otherButton,
                   MessageIcon icon, bool topmost) override;
    bool askYesNo(const QString &title, const QString &text, MessageIcon icon) override;
    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &value) override;

    // The width a box needs for the window manager to show its whole title.
    static int titleRoom(const QString &title);

private:
    QWidget *m_parent;
};

} // namespace vremix
