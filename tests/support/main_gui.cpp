#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // Window tests always run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = vremix::test::runAllTests();
    // Every window a test made ends with it: one left here was never deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int left = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        std::fprintf(stderr, "window left at exit: %s \"%s\" (%s)\n", w->metaObject()->className(),
                     qPrintable(w->objectName()), qPrintable(w->windowTitle()));
        ++left;
    }
    return left ? 1 : result;
}
