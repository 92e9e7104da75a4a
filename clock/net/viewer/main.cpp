// vremix-informer: the informer viewer, a program of its own so that only it
// maps the web engine and its OpenGL; the clock starts it from "Просмотр".
// Usage: vremix-informer INFORMER-FILE PAGE-FILE
#include "clock/net/viewer/InformerViewer.h"
#include "clock/net/viewer/ViewerChannel.h"
#include "common/ui/QtPrompts.h"
#include "common/ui/QtTranslations.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fputs("usage: vremix-informer INFORMER-FILE PAGE-FILE\n", stderr);
        return 2;
    }
    // The clock may be gone by the time this program writes to it.
    std::signal(SIGPIPE, SIG_IGN);
    // The web view needs this before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vremix"));
    vremix::installQtRussian();
    const QStringList args = QCoreApplication::arguments();

    vremix::QtPrompts prompts;
    vremix::net::ViewerChannel channel;
    const std::optional<QString> problem = vremix::net::webEngineProblem();
    vremix::net::InformerViewer viewer(args.at(1), args.at(2), problem, prompts,
                                       [&channel](int topic) { channel.askForHelp(topic); });
    viewer.setAttribute(Qt::WA_QuitOnClose, true);
    QObject::connect(&viewer, &vremix::ToolWindow::closed, &app, &QCoreApplication::quit);
    QObject::connect(&channel, &vremix::net::ViewerChannel::showRequested, &viewer, [&viewer] {
        viewer.showNormal();
        viewer.raise();
        viewer.activateWindow();
    });
    // Open dialogs included: the viewer ends with the clock.
    QObject::connect(&channel, &vremix::net::ViewerChannel::clockGone, &app,
                     [] { QCoreApplication::exit(0); });
    viewer.show();
    channel.announceShown(!problem);
    return app.exec();
}
