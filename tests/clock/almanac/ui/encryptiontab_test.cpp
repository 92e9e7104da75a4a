// The tab "Шифрование/CRC" of the window "Разное", on the offscreen platform,
// with the real ciphers.
#include "clock/almanac/ui/EncryptionTab.h"
#include "clock/almanac/ui/MiscTabs.h"
#include "clock/almanac/ui/MiscWindow.h"
#include "clock/almanac/ui/Miscellany.h"
#include "common/crypto/LockBoxCrypt.h"
#include "tests/support/UiFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vremix;
using namespace vremix::almanac;

namespace {

// Fixture opening Разное with only the encryption tab, built on the real LockBoxCrypt and wired so
// that the window's closed signal cancels a running job.
class EncryptionTabTest : public test::UiFixture
{
protected:
    EncryptionTabTest()
    {
        loadSettings();
        tabs.add(MiscTabs::Encryption, EncryptionTab::caption(), [this](ToolWindow &w) {
            auto *tab = new EncryptionTab(crypt, prompts);
            // The cancellation check at the end of the large-file test relies on this connection.
            QObject::connect(&w, &ToolWindow::closed, tab, &EncryptionTab::cancelJob);
            return tab;
        });
        misc = std::make_unique<Miscellany>(ctx, tools, tabs);
        menu.trigger(QStringLiteral("misc"));
        window = qobject_cast<MiscWindow *>(tools.find(MiscWindow::windowName()));
        tab = window ? window->findChild<EncryptionTab *>() : nullptr;
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Hidden entries are listed too, so a leftover hidden temporary file shows in the comparisons.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &m : prompts.messages)
            texts << m.text;
        return texts;
    }
    void press(const QString &caption)
    {
        QPushButton *b = test::findButton(window, caption);
        ASSERT_TRUE(b) << caption.toStdString();
        b->click();
    }
    // True while any action button is enabled; during a job all of them are disabled.
    bool anyActionEnabled() const
    {
        for (QPushButton *b : tab->actions())
            if (b->isEnabled())
                return true;
        return false;
    }

    QTemporaryDir dir;
    LockBoxCrypt crypt;
    MiscTabs tabs;
    std::unique_ptr<Miscellany> misc;
    MiscWindow *window = nullptr;
    EncryptionTab *tab = nullptr;
};

} // namespace

TEST_F(EncryptionTabTest, LargeFileJobRunsWithButtonsDisabled)
{
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->status()->text(), QStringLiteral("Готов!"));
    // DES is the slowest: the job lasts long enough to be seen running.
    QFile big(path("big.bin"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // 24 MiB is a multiple of 8, and the 3 extra bytes leave a remainder so that padding shows in
    // the output size.
    ASSERT_TRUE(big.resize(24 * 1024 * 1024 + 3));
    big.close();
    // The output name is the input with .cod appended, in Qt's separators although the input uses
    // native ones.
    tab->input()->setText(QDir::toNativeSeparators(path("big.bin")));
    EXPECT_EQ(tab->output()->text(), path("big.bin.cod"));
    tab->password()->setText(QStringLiteral("пароль"));

    QSignalSpy ended(tab, &EncryptionTab::jobEnded);
    bool progressShown = false;
    press(QStringLiteral("Шифруем  DES"));
    EXPECT_EQ(tab->status()->text(), QStringLiteral("Шифрую !!!"));
    EXPECT_FALSE(anyActionEnabled());
    // Polls up to 2000 times at 10 ms, 20 seconds in all, noting whether the progress bar was seen
    // at any poll.
    for (int i = 0; i < 2000 && ended.isEmpty(); ++i) {
        progressShown = progressShown || tab->progress()->isVisible();
        ended.wait(10);
    }
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(progressShown);
    EXPECT_EQ(tab->status()->text(), QStringLiteral("Готов!"));
    EXPECT_FALSE(tab->progress()->isVisible());
    EXPECT_TRUE(anyActionEnabled());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Зашифровано!")});
    // The 3 extra bytes are padded to one 8-byte DES block, so the file grows by 8.
    EXPECT_EQ(QFile(path("big.bin.cod")).size(), 24 * 1024 * 1024 + 8);

    // Decrypting back, then the window closes in the middle of a job: the
    // job stops and leaves neither output nor temporary file.
    tab->input()->setText(path("big.bin.cod"));
    // Taking .cod off gives back the source name, so the output is redirected to keep big.bin.
    EXPECT_EQ(tab->output()->text(), path("big.bin"));
    tab->output()->setText(path("back.bin"));
    press(QStringLiteral("ДЕшифруем  DES"));
    EXPECT_EQ(tab->status()->text(), QStringLiteral("ДЕшифрую !!!"));
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(QFile(path("back.bin")).size(), 24 * 1024 * 1024 + 3);
    EXPECT_EQ(messageTexts().last(), QStringLiteral("Дешифровано!"));

    tab->output()->setText(path("cancelled.bin"));
    press(QStringLiteral("ДЕшифруем  DES"));
    // Closed while the decryption runs; the closed signal reaches cancelJob.
    window->close();
    // Waits up to 5 seconds for three files; a leftover cancelled.bin or temporary file would keep
    // the count above three.
    for (int i = 0; i < 500 && files().size() != 3; ++i)
        QTest::qWait(10);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("back.bin"), QStringLiteral("big.bin"),
                                    QStringLiteral("big.bin.cod")}));
}

TEST_F(EncryptionTabTest, MessagesTextAndDigest)
{
    ASSERT_TRUE(tab);
    // Each press lacks one input: the file jobs check the input, then the output, then the
    // password, while text encryption asks for text first although the password is still empty.
    press(QStringLiteral("Шифруем  Rijndael"));
    tab->input()->setText(path("short.cod"));
    tab->output()->clear();
    press(QStringLiteral("ДЕшифруем Blowfish"));
    tab->output()->setText(path("short"));
    press(QStringLiteral("Дешифруем  Rijndael"));
    press(QStringLiteral("Шифруем текст"));
    EXPECT_EQ(messageTexts(),
              (QStringList{QStringLiteral("Укажите исходный файл"),
                           QStringLiteral("Укажите выходной файл"),
                           QStringLiteral("Укажите пароль"), QStringLiteral("Введите текст")}));
    prompts.messages.clear();

    // A cipher text cut short: the library's message, "Готов!", no success.
    QFile shortFile(path("short.cod"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    // 15 bytes, shorter than one 16-byte Rijndael block.
    shortFile.write("fifteen bytes!!");
    shortFile.close();
    tab->password()->setText(QStringLiteral("secret"));
    QSignalSpy ended(tab, &EncryptionTab::jobEnded);
    press(QStringLiteral("Дешифруем  Rijndael"));
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(tab->status()->text(), QStringLiteral("Готов!"));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Invalid file format"));
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
    EXPECT_FALSE(QFile::exists(path("short")));

    tab->text()->setPlainText(QStringLiteral("abc"));
    press(QStringLiteral("Шифруем текст"));
    const QString sealed = tab->text()->toPlainText();
    // 24 Base64 characters ending in == encode 16 bytes of cipher text.
    EXPECT_EQ(sealed.size(), 24);
    EXPECT_TRUE(sealed.endsWith(QLatin1String("==")));
    press(QStringLiteral("Дешифруем текст"));
    EXPECT_EQ(tab->text()->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(tab->status()->text(), QStringLiteral("Готов!"));

    QFile empty(path("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    tab->input()->setText(path("empty"));
    press(QStringLiteral("Считаем  CRC MD5"));
    EXPECT_EQ(tab->status()->text(), QStringLiteral("Считаю !!!"));
    ASSERT_TRUE(ended.wait(10000));
    // The MD5 of zero bytes, in upper-case hex.
    EXPECT_EQ(tab->checksum()->text(), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    // mid(1) skips the "Invalid file format" error from earlier.
    EXPECT_EQ(messageTexts().mid(1),
              (QStringList{QStringLiteral("Зашифровано!"), QStringLiteral("Дешифровано!"),
                           QStringLiteral("Посчитал!")}));
}
