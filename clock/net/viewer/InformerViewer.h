#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>
#include <optional>

class QLabel;

namespace vremix {
class Prompts;
}

namespace vremix::net {

class WebInformerBrowser;

// "Информеры": generates the page of all informers and shows it in the web
// view, which refreshes, saves and prints it. When the web engine cannot run
// here the window says why, and generating the page still works.
class InformerViewer : public ToolWindow
{
    Q_OBJECT
public:
    // `viewProblem`: why there can be no web view, or nullopt.
    InformerViewer(QString informerFile, QString pagePath, std::optional<QString> viewProblem,
                   Prompts &prompts, std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Информеры"); }

    // "Сгенерировать и открыть".
    void generateAndOpen();
    WebInformerBrowser *browser() const { return m_browser; }
    // The text that stands in for the view, when there is none.
    QString missingViewText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_informerFile;
    QString m_pagePath;
    Prompts &m_prompts;
    WebInformerBrowser *m_browser = nullptr;
    QLabel *m_missing = nullptr;
    bool m_shown = false;
};

// Why the web engine cannot run in this process, or nullopt: Chromium ends a
// process run as root unless its sandbox is turned off, which this program
// never does by itself.
std::optional<QString> webEngineProblem();

} // namespace vremix::net
