#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>

class QPlainTextEdit;

namespace vremix {

class Prompts;

// The help window: one read-only text that shows help/T.txt for a topic T.
class HelpWindow : public ToolWindow
{
    Q_OBJECT
public:
    // pathForTopic maps a topic to its file; prompts reports a missing file.
    HelpWindow(std::function<QString(int)> pathForTopic, Prompts &prompts,
               const QString &errorTitle, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Help"); }

    // Stores the topic and shows the window again, which loads the topic's text.
    void showTopic(int topic);
    QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadTopic();

    std::function<QString(int)> m_pathForTopic;
    Prompts &m_prompts;
    QString m_errorTitle;
    QPlainTextEdit *m_text;
    int m_topic = 0;
};

} // namespace vremix
