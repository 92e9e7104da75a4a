// The informer viewer with its real web view: the module loads at first use,
// shows the generated page, saves it and prints it to PDF, and offers the
// print and preview dialogs. Offscreen, with the sandbox off for this test
// only (it runs as root on the build machines).
#include "clock/net/logic/InformerFile.h"
#include "clock/net/ui/InformerBrowser.h"
#include "clock/net/ui/InformerViewer.h"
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
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;

namespace {

// Whether Qt WebEngine is in this process.
bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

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
    // The web engine comes with the first viewer, not before.
    EXPECT_FALSE(webEngineMapped());
    InformerViewer viewer(QStringLiteral(INFORMER_BROWSER_MODULE), informerFile, page, prompts,
                          [this](int t) { topics << t; });
    EXPECT_TRUE(webEngineMapped());
    InformerBrowser *browser = viewer.browser();
    ASSERT_TRUE(browser) << viewer.moduleProblem().toStdString();
    int loads = 0;
    bool lastOk = false;
    browser->setLoadedHandler([&](bool ok) {
        ++loads;
        lastOk = ok;
    });
    viewer.show();
    // Before any generation the view opens the missing page and says so itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads == 1; }, 20000));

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
