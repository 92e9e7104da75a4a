/*
 * Builds the informer viewer window: a button bar above a web view that comes from a separately
 * loaded module. browserFactory() resolves the module's entry point once per path and keeps it in
 * statics; the constructor then asks it for a browser parented to the window. Without a browser,
 * the window shows why, and every button but Help is disabled. The first show opens the page
 * generated last, and "Сгенерировать и открыть" writes the page again from the informer file
 * before opening it.
 */
#include "clock/net/ui/InformerViewer.h"

#include "clock/core/logic/ClockApp.h"
#include "clock/net/logic/InformerPage.h"
#include "clock/net/ui/InformerBrowser.h"
#include "common/Prompts.h"
#include "common/ui/Controls.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QPushButton>
#include <QVBoxLayout>

namespace vremix::net {

namespace {

// Loads the module once; it stays loaded until the program ends.
CreateInformerBrowser browserFactory(const QString &modulePath, QString *problem)
{
    // Both statics live for the whole program, so every viewer built later with the same path
    // reuses the entry point without loading again.
    static QString loadedFrom;
    static CreateInformerBrowser create = nullptr;
    // The cache is keyed by path: a different path loads anew and replaces the cached entry point.
    // A failed load caches nothing, so the next viewer tries again.
    if (create && loadedFrom == modulePath)
        return create;
    QLibrary module(modulePath);
    // resolve() loads the library if it is not loaded yet. Letting `module` go out of scope does
    // not unload it, which keeps `create` callable.
    create = reinterpret_cast<CreateInformerBrowser>(module.resolve(kCreateInformerBrowser));
    if (create)
        loadedFrom = modulePath;
    else
        *problem = module.errorString();
    return create;
}

} // namespace

QString InformerViewer::modulePath(const QString &programDir)
{
    // The name is appended directly, so programDir must already end with a separator.
    return programDir + QStringLiteral("libvremix_informer_browser.so");
}

InformerViewer::InformerViewer(QString modulePath, QString informerFile, QString pagePath,
                               Prompts &prompts, std::function<void(int)> showHelp, QWidget *parent)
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

    if (const CreateInformerBrowser create = browserFactory(modulePath, &m_moduleProblem))
        m_browser = create(this);
    if (m_browser) {
        layout->addWidget(m_browser->widget(), 1);
    } else {
        auto *missing =
            ui::named(new QLabel(QStringLiteral("Просмотр информеров недоступен: не загружен "
                                                "модуль %1 (%2).")
                                     .arg(QDir::toNativeSeparators(modulePath), m_moduleProblem),
                                 this),
                      "missing", QStringLiteral("Просмотр недоступен"));
        missing->setWordWrap(true);
        layout->addWidget(missing, 1);
        // Help stays enabled. The other buttons, whose lambdas below call m_browser, cannot be
        // clicked while there is no browser.
        for (QPushButton *b : {generate, refresh, save, print, preview})
            b->setEnabled(false);
    }

    connect(generate, &QPushButton::clicked, this, &InformerViewer::generateAndOpen);
    connect(refresh, &QPushButton::clicked, this, [this] { m_browser->reload(); });
    connect(save, &QPushButton::clicked, this, [this] { m_browser->saveAs(); });
    connect(print, &QPushButton::clicked, this, [this] { m_browser->print(); });
    connect(preview, &QPushButton::clicked, this, [this] { m_browser->printPreview(); });
    connect(help, &QPushButton::clicked, this, [showHelp] { showHelp(18); });

    resize(860, 620);
    ui::centreOnScreen(this);
}

void InformerViewer::showEvent(QShowEvent *event)
{
    // The base class handles the show first; the page is opened afterwards.
    ToolWindow::showEvent(event);
    // The page of the last generation; before any there is only the view's
    // own note that the file is missing.
    if (!m_shown && m_browser)
        m_browser->open(m_pagePath);
    m_shown = true;
}

void InformerViewer::generateAndOpen()
{
    // generate() returns a problem only on failure. In that case nothing is opened and the view
    // keeps its earlier page.
    if (const auto problem = InformerPage::generate(m_informerFile, m_pagePath)) {
        m_prompts.message(clock::applicationTitle(), *problem, MessageIcon::Error);
        return;
    }
    // Without a browser the page is still written to m_pagePath; only showing it is skipped.
    if (m_browser)
        m_browser->open(m_pagePath);
}

} // namespace vremix::net
