/*
 * A tool window holding one read-only plain text view, filled from a topic's file when the window
 * is shown. showTopic stores the topic and shows the window again; showEvent then queues
 * loadTopic, which maps the topic to a path and reports a file it cannot open through the prompts.
 */
#include "common/ui/HelpWindow.h"

#include "common/ui/Controls.h"

#include "common/Cp1251.h"
#include "common/Prompts.h"
#include "common/ui/FixedColours.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace vremix {

HelpWindow::HelpWindow(std::function<QString(int)> pathForTopic, Prompts &prompts,
                       const QString &errorTitle, QWidget *parent)
    : ToolWindow(windowName(), parent), m_pathForTopic(std::move(pathForTopic)), m_prompts(prompts),
      m_errorTitle(errorTitle), m_text(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Help"));
    m_text->setReadOnly(true);
    // With no wrapping and both scroll bars always on, the help keeps its lines as written.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui::named(m_text, "text", QStringLiteral("Help"));
    // A fixed font, sized in pixels and independent of the application or skin.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setBold(true);
    m_text->setFont(font);
    setFixedColours(m_text, Qt::black, Qt::white);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(820, 560);
}

QString HelpWindow::text() const
{
    return m_text->toPlainText();
}

void HelpWindow::showTopic(int topic)
{
    m_topic = topic;
    // Hiding first makes show() send a new show event even when the window is already open, so a
    // second topic still loads.
    hide();
    show();
    raise();
    activateWindow();
}

void HelpWindow::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // Loading may show an error box; let the window finish appearing first.
    QTimer::singleShot(0, this, &HelpWindow::loadTopic);
}

void HelpWindow::loadTopic()
{
    const QString path = m_pathForTopic(m_topic);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_prompts.message(m_errorTitle,
                          QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()),
                          MessageIcon::Error);
        // When the file cannot be opened, the earlier text stays.
        return;
    }
    m_text->setPlainText(fromCp1251(f.readAll()));
}

} // namespace vremix
