// The yardstick: the smallest Qt Widgets program that shows one label.
#include "bench/FirstPaint.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Вт.15.дек 07:00:00"));
    QuitAfterFirstPaint watcher;
    label.installEventFilter(&watcher);
    label.show();
    return app.exec();
}
