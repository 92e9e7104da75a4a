// The clock strip itself: how it shows the time, its look, and what it
// reports; the features that drive it are tested on their own.
#include "clock/core/ui/MainWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vremix::clock;

// Checks the defaults set on construction: frameless, stays-on-top and Tool flags, the starting
// label text and accessible name, and WA_QuitOnClose turned off, so closing the strip does not end
// the application.
TEST(MainWindow, ABorderlessTopmostStripWithoutATaskbarButton)
{
    MainWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Часы toolbox от --= Ortiva =--"));
    EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    EXPECT_EQ(w.clockLabel()->text(), QStringLiteral("--==Ortiva==--"));
    EXPECT_EQ(w.clockLabel()->accessibleName(), QStringLiteral("Часы"));
    EXPECT_FALSE(w.testAttribute(Qt::WA_QuitOnClose));

    // The window is shown before the flag change because in Qt setWindowFlags hides a visible
    // widget; the isVisible check proves setStayOnTop shows it again.
    w.show();
    w.setStayOnTop(false);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible()); // changing the flags does not leave it hidden
    w.setStayOnTop(true);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(MainWindow, SizedToTheTextWithItsMargin)
{
    MainWindow w;
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    // The second argument of setClockFont becomes the height margin; the first fit adds 14 pixels
    // to the width, so 12 pt gives text advance + 14 by font height + 6.
    w.setClockFont(f, 6);
    w.showTime(QStringLiteral("Вт.15.дек 07:00:00"), QStringLiteral("Сегодня"));
    // Expected sizes come from the label's own font metrics, so the test holds whatever font the
    // platform substitutes for Arial.
    const QFontMetrics fm(w.clockLabel()->font());
    EXPECT_EQ(w.clockLabel()->text(), QStringLiteral("Вт.15.дек 07:00:00"));
    EXPECT_EQ(w.clockLabel()->toolTip(), QStringLiteral("Сегодня"));
    EXPECT_EQ(w.size(), QSize(fm.horizontalAdvance(w.clockLabel()->text()) + 14, fm.height() + 6));
    // A font change measures the text again with 12 more pixels, not 14.
    f.setPointSize(20);
    w.setClockFont(f, 5);
    // refit remeasures the current text with the new font and the width margin it is given, 12
    // here, while the height margin stays the 5 from setClockFont, as heightMargin() confirms.
    w.refit(12);
    const QFontMetrics big(w.clockLabel()->font());
    EXPECT_EQ(w.size(),
              QSize(big.horizontalAdvance(w.clockLabel()->text()) + 12, big.height() + 5));
    EXPECT_EQ(w.heightMargin(), 5);
}

TEST(MainWindow, ASkinsBorderAndPaddingNeverClipTheText)
{
    MainWindow w;
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(12);
    w.setClockFont(f, 6);
    // More room than the classic 14 pixels: 2 x 1 border, 2 x 9 padding.
    w.setStripStyleSheet(QStringLiteral("QFrame#PANEL { border: 1px solid red; }"
                                        "QLabel#clockText { padding: 1px 9px; }"));
    w.showTime(QStringLiteral("пт.18.дек. 02:13:20"), QString());
    w.show();
    // Lets the style sheet and layout take effect before the label's contents rectangle is read.
    QApplication::processEvents();
    const QFontMetrics fm(w.clockLabel()->font());
    const int text = fm.horizontalAdvance(w.clockLabel()->text());
    EXPECT_GE(w.clockLabel()->contentsRect().width(), text);
    // 20 = 2 border + 18 padding, so the strip grows past the default 14 and the contents
    // rectangle still holds the whole text.
    EXPECT_EQ(w.width(), text + 20);
}

TEST(MainWindow, ColoursOutlineAndOpacity)
{
    MainWindow w;
    w.show();
    w.showTime(QStringLiteral("07:00"), QString());
    w.setColours(QColor(0, 0, 255), QColor(255, 0, 0));
    EXPECT_EQ(w.textColour(), QColor(0, 0, 255));
    EXPECT_EQ(w.panelColour(), QColor(255, 0, 0));
    // Passing nullopt for the panel drops the override, so the panel colour goes back to the
    // style's and is no longer the red set above.
    w.setColours(QColor(0x12, 0x34, 0x56), std::nullopt);
    EXPECT_EQ(w.textColour(), QColor(0x12, 0x34, 0x56));
    EXPECT_NE(w.panelColour(), QColor(255, 0, 0)); // back to the style's

    w.setCornerRadius(6);
    // A radius of 6 rounds the corners: the top-left pixel falls outside the mask while the centre
    // stays inside.
    EXPECT_FALSE(w.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(w.mask().contains(QPoint(w.width() / 2, w.height() / 2)));
    w.showTime(QStringLiteral("07:00:00 длиннее"), QString()); // the outline follows a resize
    // After the longer text widens the strip, a point 8 pixels from the new right edge is inside,
    // so the mask was rebuilt for the new size.
    EXPECT_TRUE(w.mask().contains(QPoint(w.width() - 8, w.height() / 2)));
    w.setCornerRadius(0);
    // A radius of zero clears the mask instead of setting a full rectangle.
    EXPECT_TRUE(w.mask().isEmpty());

    w.setOpacity(0.5);
    EXPECT_NEAR(w.windowOpacity(), 0.5, 0.01);
}

TEST(MainWindow, ReportsWhatTheUserDoes)
{
    MainWindow w;
    w.show();
    w.showTime(QStringLiteral("07:00"), QString());
    QSignalSpy doubleClicks(&w, &MainWindow::doubleClicked);
    QSignalSpy menus(&w, &MainWindow::menuRequested);
    QSignalSpy entered(&w, &MainWindow::mouseEntered);
    QSignalSpy left(&w, &MainWindow::mouseLeft);
    QSignalSpy closed(&w, &MainWindow::closedByUser);

    // The double-click goes to the label, not the window, so the window has to see its label's
    // mouse events.
    QTest::mouseDClick(w.clockLabel(), Qt::LeftButton);
    EXPECT_EQ(doubleClicks.count(), 1);
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), w.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&w, &ev);
    ASSERT_EQ(menus.count(), 1);
    // The signal carries the event's global position, ready for placing a menu.
    EXPECT_EQ(menus.at(0).at(0).toPoint(), w.mapToGlobal(QPoint(5, 5)));
    QEvent enter(QEvent::Enter);
    // Enter and leave are also sent to the label; each must be reported exactly once.
    QApplication::sendEvent(w.clockLabel(), &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.clockLabel(), &leave);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(left.count(), 1);
    // A plain close() counts as a close by the user and emits closedByUser once.
    w.close();
    EXPECT_EQ(closed.count(), 1);
}

TEST(MainWindow, DragsOnlyWhenAllowed)
{
    MainWindow w;
    w.move(100, 100);
    w.show();
    w.showTime(QStringLiteral("07:00"), QString());
    // Offscreen there is no window manager to move it: the strip moves itself.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(&w, QPoint(40, 30));
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(40, 30));
    // Without setDraggable the press, move and release leave the position unchanged.
    EXPECT_EQ(w.pos(), QPoint(100, 100));
    w.setDraggable(true);
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(2, 2));
    // The move is built by hand so that LeftButton is in its held-buttons state during the drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), w.mapToGlobal(QPointF(40, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(40, 30));
    // 100 + (40 − 2) = 138 and 100 + (30 − 2) = 128: the strip moves by the offset from the press
    // point.
    EXPECT_EQ(w.pos(), QPoint(138, 128));
}
