#pragma once

#include <QString>

#include <optional>

namespace vremix {

enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Question
};

// Message and input boxes. Logic talks to this interface; the windows use the
// Qt implementation and tests a scripted fake, so no test spins a modal loop.
class Prompts
{
public:
    virtual ~Prompts() = default;

    // A modal box with an OK button. `topmost` keeps it above every window
    // (alarms and reminders).
    virtual void message(const QString &title, const QString &text,
                         MessageIcon icon = MessageIcon::None, bool topmost = false) = 0;
    // The same box with a second button beside OK: true when the box was
    // ended by `otherButton`; OK or closing the box gives false.
    virtual bool messageOr(const QString &title, const QString &text, const QString &otherButton,
                           MessageIcon icon = MessageIcon::None, bool topmost = false) = 0;
    // Yes gives true.
    virtual bool askYesNo(const QString &title, const QString &text,
                          MessageIcon icon = MessageIcon::Question) = 0;
    // Cancel gives nullopt.
    virtual std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                              const QString &value) = 0;

    // Cancel gives the value back, as the classic input box does.
    QString inputBox(const QString &title, const QString &prompt, const QString &value)
    {
        return inputQuery(title, prompt, value).value_or(value);
    }
};

} // namespace vremix
