/*
 * Builds the informer window: a row of buttons above either a web view or, when a view problem is
 * given, a label that explains it. The generate button is always wired, while refresh, save, print
 * and preview go to the browser or are disabled with a tooltip. On the first show the window loads
 * the last generated page; generateAndOpen writes the page anew and then opens it, or adds a line
 * to the label. Whether a view can exist is decided beforehand by webEngineProblem, whose answer
 * the caller passes in as viewProblem.
 */
#include "clock/net/viewer/InformerViewer.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/net/logic/InformerPage.h"
#include "clock/net/viewer/WebInformerBrowser.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <unistd.h>

namespace vremix::net {

namespace {

const QString kNoPageYet = QStringLiteral("Страница информеров ещё не составлена. Нажмите "
                                          "«Сгенерировать и открыть».");

} // namespace

// Gives a reason only when the effective user id is root and nothing turns the sandbox off; any
// other user always gets nullopt.
std::optional<QString> webEngineProblem()
{
    if (geteuid() != 0)
        return std::nullopt;
    // Either variable is enough: the first counts as soon as it is set, whatever its value, and
    // the second needs only to contain the flag somewhere among its Chromium flags.
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QLatin1String("--no-sandbox")))
        return std::nullopt;
    return QStringLiteral("веб-движок Qt WebEngine не работает от имени администратора (root) "
                          "без своей защитной «песочницы». Запустите часы от имени обычного "
                          "пользователя.");
}

InformerViewer::InformerViewer(QString informerFile, QString pagePath,
                               std::optional<QString> viewProblem, Prompts &prompts,
                               std::function<void(int)> showHelp, QWidget *parent)
    : ToolWindow(windowName(), parent), m_informerFile(std::move(informerFile)),
      m_pagePath(std::move(pagePath)), m_prompts(prompts)
{
    setWindowTitle(windowName());

    auto *generate = ui::button(this, "generate", QStringLiteral("Сгенерировать и открыть"));
    auto *refresh = ui::button(this, "refresh", QStringLiteral("Обновить "));
    auto *save = ui::button(this, "save", QStringLiteral("Сохранить"));
    auto *print = ui::button(this, "print", QStringLiteral("Печать "));
    auto *preview = ui::button(this, "preview", QStringLiteral("Предпросмотр печати"));
    auto *help = ui::button(this, "help", QStringLiteral("Help"));
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {generate, refresh, save, print, preview, help})
        bar->addWidget(b);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);

    // After this branch exactly one of m_browser and m_missing is non-null, and the other methods
    // choose their path by testing them.
    if (!viewProblem) {
        m_browser = new WebInformerBrowser(this);
        layout->addWidget(m_browser->widget(), 1);
    } else {
        m_missing = ui::named(
            new QLabel(QStringLiteral("Просмотр информеров недоступен: %1").arg(*viewProblem),
                       this),
            "missing", QStringLiteral("Просмотр недоступен"));
        m_missing->setWordWrap(true);
        m_missing->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        m_missing->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(m_missing, 1);
        // Generating the page needs no view; everything else shows or prints it.
        const QString why = QStringLiteral("Недоступно: нет просмотра страницы (%1)")
                                .arg(viewProblem->section(u'.', 0, 0));
        // The tooltip keeps only the problem's text before its first period, so "a. b" gives "a";
        // a problem with no period is kept whole.
        for (QPushButton *b : {refresh, save, print, preview}) {
            b->setEnabled(false);
            b->setToolTip(why);
        }
    }

    connect(generate, &QPushButton::clicked, this, &InformerViewer::generateAndOpen);
    // Without a browser the four buttons get no handler at all, so their being disabled is all
    // that stops a click.
    if (m_browser) {
        connect(refresh, &QPushButton::clicked, m_browser, &WebInformerBrowser::reload);
        connect(save, &QPushButton::clicked, m_browser, &WebInformerBrowser::saveAs);
        connect(print, &QPushButton::clicked, m_browser, &WebInformerBrowser::print);
        connect(preview, &QPushButton::clicked, m_browser, &WebInformerBrowser::printPreview);
    }
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(18); });

    // Room for the page (two columns of informers, a few rows of them), not
    // the size hint of a web view, which is a strip.
    QSize size(900, 680);
    // With a screen whose available area is 1280×720, 90% gives 1152×648, so 900×680 is bounded to
    // 900×648; with no screen the window stays 900×680 and is not moved.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    // expandedTo lets the layout's minimum size win over the screen cap.
    resize(size.expandedTo(minimumSizeHint()));
    // rect() is read after resize, so the window is centred using its new size.
    if (screen)
        move(screen->availableGeometry().center() - rect().center());
}

QString InformerViewer::missingViewText() const
{
    return m_missing ? m_missing->text() : QString();
}

// Only the first show loads anything, because m_shown is set on every show; a later show, such as
// after a restore, keeps whatever is displayed, including a page opened by generateAndOpen.
void InformerViewer::showEvent(QShowEvent *event)
{
    ToolWindow::showEvent(event);
    // The page of the last generation; before any, a note that says how to
    // make one (rather than the engine's English "file not found").
    if (!m_shown && m_browser) {
        // Whether the page exists is checked at show time rather than in the constructor.
        if (QFileInfo::exists(m_pagePath))
            m_browser->open(m_pagePath);
        else
            m_browser->showNote(kNoPageYet);
    }
    m_shown = true;
}

// generate returns an error text or nullopt; on an error the message box is all that happens, and
// the view or label stays as it was.
void InformerViewer::generateAndOpen()
{
    if (const auto problem = InformerPage::generate(m_informerFile, m_pagePath)) {
        m_prompts.message(clock::applicationTitle(), *problem, MessageIcon::Error);
        return;
    }
    if (m_browser) {
        m_browser->open(m_pagePath);
    } else if (m_missing) {
        const QString made = QStringLiteral("Страница информеров создана: %1")
                                 .arg(QDir::toNativeSeparators(m_pagePath));
        QString text = m_missing->text();
        // The path is the same on every generation, so this check keeps repeated clicks from
        // stacking the same line on the label.
        if (!text.contains(made))
            text += QStringLiteral("\n\n") + made;
        m_missing->setText(text);
    }
}

} // namespace vremix::net
