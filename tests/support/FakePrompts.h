/*
 * Stands in for the program's message boxes. Every message, question and input box is recorded,
 * and answers come from queues the test fills, oldest first. An empty queue gives the cautious
 * answer: OK for a two-button box, No for a question, Cancel for an input.
 */
#pragma once

#include "common/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace vremix::test {

// Records every box and answers input boxes and questions from a script.
class FakePrompts : public Prompts
{
public:
    struct Shown
    {
        QString title;
        QString text;
        MessageIcon icon;
        bool topmost;
        QString otherButton; // empty for a box with OK alone
    };

    // Plain boxes take no answer, so no queue is touched, and otherButton stays empty.
    void message(const QString &title, const QString &text, MessageIcon icon, bool topmost) override
    {
        messages.append({title, text, icon, topmost, QString()});
        if (onMessage)
            onMessage();
    }
    // Records the box, lets onMessage look at the program, then takes the next scripted answer.
    bool messageOr(const QString &title, const QString &text, const QString &otherButton,
                   MessageIcon icon, bool topmost) override
    {
        messages.append({title, text, icon, topmost, otherButton});
        if (onMessage)
            onMessage();
        if (otherAnswers.empty())
            return false;
        const bool a = otherAnswers.front();
        otherAnswers.pop_front();
        return a;
    }
    // Questions and inputs are kept as one string joined by "|", so a test can compare all of it
    // in one go.
    bool askYesNo(const QString &title, const QString &text, MessageIcon icon) override
    {
        questions.append(title + u'|' + text);
        questionIcons.append(icon);
        if (yesNoAnswers.empty())
            return false;
        const bool a = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return a;
    }
    std::optional<QString> inputQuery(const QString &title, const QString &prompt,
                                      const QString &value) override
    {
        inputs.append(title + u'|' + prompt + u'|' + value);
        if (inputAnswers.empty())
            return std::nullopt;
        // A queued nullopt means Cancel; it is used up like any other answer, so the next query
        // gets the next entry.
        const bool cancel = !inputAnswers.front().has_value();
        const QString answer = inputAnswers.front().value_or(QString());
        inputAnswers.pop_front();
        if (cancel)
            return std::nullopt;
        return answer;
    }

    // Runs while a box is "open", to look at the program meanwhile.
    std::function<void()> onMessage;
    QList<Shown> messages;
    QStringList questions;
    QList<MessageIcon> questionIcons;
    QStringList inputs;
    std::deque<bool> yesNoAnswers;
    std::deque<bool> otherAnswers;                   // true = the second button, else OK
    std::deque<std::optional<QString>> inputAnswers; // nullopt = Cancel
};

} // namespace vremix::test
