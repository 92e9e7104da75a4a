// The yardstick for an idle clock: a bare Qt label that shows the time, updated
// by a one-second timer.
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label;
    auto show = [&label] {
        label.setText(QDateTime::currentDateTime().toString(QStringLiteral("ddd dd MMM hh:mm:ss")));
    };
    show();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, show);
    tick.start(1000);
    label.show();
    return app.exec();
}
