#pragma once

#include "common/ui/ToolWindow.h"

#include <functional>

class QLabel;
class QPushButton;

namespace vremix {
class Prompts;
}

namespace vremix::net {

class InformerBrowser;

// "Информеры": generates the page of all informers and shows it in the web
// view, which refreshes, saves and prints it. The web view comes from a
// module loaded when the first viewer opens; without it the window says why.
class InformerViewer : public ToolWindow
{
    Q_OBJECT
public:
    InformerViewer(QString modulePath, QString informerFile, QString pagePath, Prompts &prompts,
                   std::function<void(int)> showHelp, QWidget *parent = nullptr);

    static QString windowName() { return QStringLiteral("Информеры"); }
    // The module beside the program.
    static QString modulePath(const QString &programDir);

    // "Сгенерировать и открыть".
    void generateAndOpen();
    InformerBrowser *browser() const { return m_browser; }
    // Why there is no browser, when there is none.
    const QString &moduleProblem() const { return m_moduleProblem; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_informerFile;
    QString m_pagePath;
    Prompts &m_prompts;
    InformerBrowser *m_browser = nullptr;
    QString m_moduleProblem;
    bool m_shown = false;
};

} // namespace vremix::net
