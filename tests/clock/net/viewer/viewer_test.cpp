// The informer viewer with its real web view: it shows the generated page at a
// size that shows it, saves it and prints it to PDF, and offers the print and
// preview dialogs; without a view it says why and still generates. Then the
// program vremix-informer as the clock runs it. Offscreen, with the sandbox
// off in this process only (it runs as root on the build machines).
#include "clock/net/logic/InformerFile.h"
#include "clock/net/logic/InformerViewerProcess.h"
#include "clock/net/viewer/InformerViewer.h"
#include "clock/net/viewer/WebInformerBrowser.h"
#include "common/Cp1251.h"
#include "tests/support/FakePrompts.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace vremix;
using namespace vremix::net;

namespace {

QPushButton *button(QWidget *w, const QString &caption)
{
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

class ViewerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath(QStringLiteral("informer"));
        test::writeAll(informerFile,
                       toCp1251(QStringLiteral(
                           "[Картинка]\r\nТип=1\r\n0=pic.png\r\n"
                           "[Курсы]\r\nCount=2\r\n0=<b id=\"usd\">USD 90</b>\r\n1=<i>EUR</i>\r\n"
                           "[Новости]\r\nCount=1\r\n0=<p>Новости дня</p>\r\n")));
    }

    // Whatever modal dialog opens next is recorded and closed.
    void closeNextDialog()
    {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                dialogs << QString::fromLatin1(w->metaObject()->className());
                titles << w->windowTitle();
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
                poll->deleteLater();
            }
        });
        poll->start(10);
    }

    QTemporaryDir dir;
    QString informerFile = dir.filePath(QStringLiteral("informer/ivan informer.ini"));
    QString page = dir.filePath(QStringLiteral("informer/1.htm"));
    test::FakePrompts prompts;
    QList<int> topics;
    QStringList dialogs;
    QStringList titles;
};

} // namespace

TEST_F(ViewerTest, GeneratesShowsSavesAndPrintsThePage)
{
    InformerViewer viewer(informerFile, page, std::nullopt, prompts,
                          [this](int t) { topics << t; });
    WebInformerBrowser *browser = viewer.browser();
    ASSERT_TRUE(browser);
    int loads = 0;
    bool lastOk = false;
    browser->setLoadedHandler([&](bool ok) {
        ++loads;
        lastOk = ok;
    });
    viewer.show();
    // The page gets most of the (800 by 600 offscreen) screen, not a strip.
    EXPECT_GE(viewer.width(), 700);
    EXPECT_GE(viewer.height(), 500);
    EXPECT_GE(browser->widget()->height(), viewer.height() * 3 / 4);
    // Before any generation the view says, in Russian, how to make the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1; }, 20000));
    std::optional<QString> shownText;
    static_cast<QWebEngineView *>(browser->widget())->page()->toPlainText([&](const QString &t) {
        shownText = t;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownText.has_value(); }, 20000));
    EXPECT_EQ(shownText->trimmed(), QStringLiteral("Страница информеров ещё не составлена. Нажмите "
                                                   "«Сгенерировать и открыть»."));

    QTest::mouseClick(button(&viewer, QStringLiteral("Сгенерировать и открыть")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 2; }, 20000));
    EXPECT_TRUE(lastOk);
    EXPECT_EQ(browser->title(), QStringLiteral("Информеры (сгенерировано Vremix)"));
    EXPECT_TRUE(QFile::exists(page));

    QTest::mouseClick(button(&viewer, QStringLiteral("Обновить ")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 3; }, 20000));
    EXPECT_TRUE(lastOk);

    // Saved as the page the view holds.
    const QString saved = dir.filePath(QStringLiteral("saved.htm"));
    std::optional<bool> savedOk;
    browser->save(saved, [&](bool ok) { savedOk = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedOk.has_value(); }, 20000));
    EXPECT_TRUE(*savedOk);
    const QByteArray html = test::readAll(saved);
    EXPECT_TRUE(html.contains("USD 90")) << html.left(400).toStdString();

    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    std::optional<bool> printedOk;
    browser->printToPdf(pdf, [&](bool ok) { printedOk = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return printedOk.has_value(); }, 20000));
    EXPECT_TRUE(*printedOk);
    EXPECT_TRUE(test::readAll(pdf).startsWith("%PDF"));

    // The print buttons offer their dialogs; closing them prints nothing.
    closeNextDialog();
    QTest::mouseClick(button(&viewer, QStringLiteral("Печать ")), Qt::LeftButton);
    closeNextDialog();
    QTest::mouseClick(button(&viewer, QStringLiteral("Предпросмотр печати")), Qt::LeftButton);
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_TRUE(dialogs.value(0).contains(QStringLiteral("PrintDialog")))
        << dialogs.value(0).toStdString();
    EXPECT_EQ(dialogs.value(1), QStringLiteral("QPrintPreviewDialog"));
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Печать "), QStringLiteral("Предпросмотр печати")}));

    QTest::mouseClick(button(&viewer, QStringLiteral("Help")), Qt::LeftButton);
    EXPECT_EQ(topics, QList<int>{18});
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ViewerTest, WithoutAViewItSaysWhyAndStillGenerates)
{
    InformerViewer viewer(informerFile, page, QStringLiteral("нет веб-движка. Вторая фраза."),
                          prompts, [this](int t) { topics << t; });
    EXPECT_FALSE(viewer.browser());
    viewer.show();
    EXPECT_EQ(viewer.missingViewText(),
              QStringLiteral("Просмотр информеров недоступен: нет веб-движка. Вторая фраза."));
    // Every greyed button says why.
    for (const char *caption : {"Обновить ", "Сохранить", "Печать ", "Предпросмотр печати"}) {
        QPushButton *b = button(&viewer, QString::fromUtf8(caption));
        ASSERT_TRUE(b) << caption;
        EXPECT_FALSE(b->isEnabled()) << caption;
        EXPECT_EQ(b->toolTip(),
                  QStringLiteral("Недоступно: нет просмотра страницы (нет веб-движка)"))
            << caption;
    }
    // Generating needs no view.
    QPushButton *generate = button(&viewer, QStringLiteral("Сгенерировать и открыть"));
    ASSERT_TRUE(generate);
    EXPECT_TRUE(generate->isEnabled());
    QTest::mouseClick(generate, Qt::LeftButton);
    EXPECT_TRUE(test::readAll(page).contains("USD 90"));
    EXPECT_TRUE(viewer.missingViewText().endsWith(QStringLiteral("Страница информеров создана: ") +
                                                  QDir::toNativeSeparators(page)));
    QTest::mouseClick(button(&viewer, QStringLiteral("Help")), Qt::LeftButton);
    EXPECT_EQ(topics, QList<int>{18});
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(ViewerTest, TheProgramRunsOnceTalksToTheClockAndEndsWithIt)
{
    // As root the program must not end as Chromium would have it, but show its
    // window and say why there is no view: its child does not inherit this
    // process's sandbox switches.
    const bool root = geteuid() == 0;
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (root) {
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    }
    InformerViewerProcess viewer(QStringLiteral(INFORMER_PROGRAM));
    QList<bool> shown;
    QStringList failures;
    QObject::connect(&viewer, &InformerViewerProcess::shown,
                     [&](bool withView) { shown << withView; });
    QObject::connect(&viewer, &InformerViewerProcess::failed,
                     [&](const QString &why) { failures << why; });
    viewer.open({informerFile, page});
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty() || !failures.isEmpty(); }, 30000));
    EXPECT_EQ(shown, QList<bool>{!root}) << failures.join(u'\n').toStdString();
    // Opened again, the same viewer comes to the front.
    viewer.open({informerFile, page});
    QTest::qWait(200);
    EXPECT_TRUE(viewer.isRunning());
    EXPECT_EQ(shown.size(), 1);
    // The clock ends: so does the viewer, cleanly.
    viewer.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isRunning(); }, 20000));
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Chromium's sandbox refuses to run as root; this test alone turns it off.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return vremix::test::runAllTests();
}
