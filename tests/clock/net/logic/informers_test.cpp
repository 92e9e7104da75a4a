// The informer file and the page made of it.
#include "clock/net/logic/InformerFile.h"
#include "clock/net/logic/InformerPage.h"
#include "common/Cp1251.h"
#include "common/IniFile.h"
#include "common/Profile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::net;

namespace {

// Each test gets its own temporary folder, an informer file inside it and the page path beside it.
class InformerTest : public ::testing::Test
{
protected:
    // The informer folder is made first because the file lives inside it; the text is stored in
    // code page 1251.
    void writeFile(const QString &text)
    {
        QDir(dir.path()).mkpath(QStringLiteral("informer"));
        test::writeAll(file.filePath(), toCp1251(text));
    }
    // Reads the file back as decoded text, to compare the exact bytes saved.
    QString fileText() const { return fromCp1251(test::readAll(file.filePath())); }

    QTemporaryDir dir;
    Profile profile{dir.path(), dir.path(), QString(), QStringLiteral("ivan")};
    // The first test shows the file lands at "informer/ivan informer.ini" under the folder, and
    // the page at "informer/1.htm".
    InformerFile file{InformerFile::path(profile)};
    QString page = InformerPage::path(InformerFile::folder(profile));
};

const QString kThree = QStringLiteral("[Погода]\r\nТип=1\r\n0=http://example.org/w.gif\r\n"
                                      "[Курсы]\r\nТип=0\r\nCount=3\r\n0=<b>USD</b>\r\n"
                                      "1=<i>EUR</i>\r\n2=<u>CNY</u>\r\n"
                                      "[Новости]\r\nCount=2\r\n0=<p>один</p>\r\n");

} // namespace

TEST_F(InformerTest, PlacesInTheInformerFolder)
{
    EXPECT_EQ(file.filePath(), dir.path() + QStringLiteral("/informer/ivan informer.ini"));
    EXPECT_EQ(page, dir.path() + QStringLiteral("/informer/1.htm"));
}

// Informers are laid out two per table: a row of titles, then a row of contents; with three
// informers the fourth title is "-" and its content cell is empty.
TEST_F(InformerTest, ThePageOfThreeInformersByteForByte)
{
    QDir(dir.path()).mkpath(QStringLiteral("informer"));
    writeFile(kThree);
    // nullopt means the page was written without a problem.
    ASSERT_EQ(InformerPage::generate(file.filePath(), page), std::nullopt);
    const QByteArray expected = toCp1251(QString(
        QStringLiteral("<HTML> <HEAD> <META http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=windows-1251\"> <TITLE> Информеры (сгенерировано Vremix)</TITLE> "
                       "</HEAD> <BODY bgcolor=\"#FFFFFF\"> <DIV align=\"center\"> <CENTER> "
                       "<TABLE border=\"1\" width=\"95%\">") +
        // The first pair: the graphic and the three-line text informer.
        QStringLiteral("<tr> <td align=\"center\" width=\"50%\" bgcolor=\"#008080\">Погода "
                       "</td> <td align=\"center\" width=\"50%\" bgcolor=\"#008080\">Курсы "
                       "</td> </tr> <tr> <td align=\"center\" width=\"50%\"><img "
                       "src=\"http://example.org/w.gif\"> </td> <td align=\"center\" "
                       "width=\"50%\"><b>USD</b><i>EUR</i><u>CNY</u> </td> </tr>") +
        // The second: the text informer whose second line is missing, and "-".
        QStringLiteral("<tr> <td align=\"center\" width=\"50%\" bgcolor=\"#008080\">Новости "
                       "</td> <td align=\"center\" width=\"50%\" bgcolor=\"#008080\">- </td> "
                       "</tr> <tr> <td align=\"center\" width=\"50%\"><p>один</p>- </td> <td "
                       "align=\"center\" width=\"50%\"> </td> </tr>") +
        QStringLiteral(" </table> </center> </div> </body> </html>")));
    const QByteArray written = test::readAll(page);
    EXPECT_EQ(written, expected) << written.toStdString();
    // The page is written as one line, with no line breaks at all.
    EXPECT_FALSE(written.contains('\n'));
}

// The folder does not exist yet; addNew must create it before writing the file.
TEST_F(InformerTest, TheFolderIsMadeWhenMissingAndAnEvenListHasNoFiller)
{
    ASSERT_FALSE(QFile::exists(InformerFile::folder(profile)));
    ASSERT_EQ(file.addNew(), std::nullopt);
    ASSERT_EQ(file.save(QStringLiteral("Второй"), true, QStringLiteral("pic.png")), std::nullopt);
    // The page is removed first, so the check below reads a page generate has just written.
    QFile::remove(page);
    ASSERT_EQ(InformerPage::generate(file.filePath(), page), std::nullopt);
    const QString text = fromCp1251(test::readAll(page));
    // Two informers fill exactly one pair: one title row and one content row, with no "-" filler
    // title.
    EXPECT_EQ(text.count(QStringLiteral("<tr>")), 2);
    EXPECT_TRUE(text.contains(QStringLiteral(">Новая запись </td>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=\"pic.png\"> </td>")));
    EXPECT_FALSE(text.contains(QStringLiteral("bgcolor=\"#008080\">- </td>")));
}

// No informer file at all: the page still has the head and an empty table.
TEST_F(InformerTest, AnEmptyFileGivesAnEmptyTable)
{
    ASSERT_EQ(InformerPage::generate(file.filePath(), page), std::nullopt);
    EXPECT_TRUE(fromCp1251(test::readAll(page))
                    .endsWith(QStringLiteral("width=\"95%\"> </table> </center> </div> </body> "
                                             "</html>")));
}

// With a folder in the page's place, writing fails and generate returns a text that names the
// page.
TEST_F(InformerTest, APageThatCannotBeWrittenSaysWhy)
{
    // A folder stands where the page should be.
    QDir(dir.path()).mkpath(QStringLiteral("informer/1.htm"));
    const auto problem = InformerPage::generate(file.filePath(), page);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(QStringLiteral("1.htm"))) << problem->toStdString();
}

// Edge cases of Count: two billion is capped at kMaxLines, a negative count gives no lines, and a
// graphic informer with no line gets "-".
TEST_F(InformerTest, ReadingInformers)
{
    writeFile(kThree + QStringLiteral("[Огромный]\r\nCount=2000000000\r\n[Отрицательный]\r\n"
                                      "Count=-5\r\n0=x\r\n[Пустой графический]\r\nТип=1\r\n"));
    EXPECT_EQ(file.names(),
              (QStringList{QStringLiteral("Погода"), QStringLiteral("Курсы"),
                           QStringLiteral("Новости"), QStringLiteral("Огромный"),
                           QStringLiteral("Отрицательный"), QStringLiteral("Пустой графический")}));
    EXPECT_EQ(
        file.read(QStringLiteral("Погода")),
        (Informer{QStringLiteral("Погода"), true, {QStringLiteral("http://example.org/w.gif")}}));
    EXPECT_EQ(file.read(QStringLiteral("Курсы")).lines,
              (QStringList{QStringLiteral("<b>USD</b>"), QStringLiteral("<i>EUR</i>"),
                           QStringLiteral("<u>CNY</u>")}));
    EXPECT_EQ(file.read(QStringLiteral("Огромный")).lines.size(), InformerFile::kMaxLines);
    EXPECT_TRUE(file.read(QStringLiteral("Отрицательный")).lines.isEmpty());
    EXPECT_EQ(file.read(QStringLiteral("Пустой графический")).lines,
              QStringList{QStringLiteral("-")});
}

TEST_F(InformerTest, ChangesOfTheSettingsWindow)
{
    ASSERT_EQ(file.addNew(), std::nullopt);
    // addNew writes this exact text: a text informer named "Новая запись" holding the single line
    // "-".
    EXPECT_EQ(fileText(), QStringLiteral("[Новая запись]\r\nТип=0\r\n0=-\r\nCount=1\r\n"));

    // Text: the memo's lines and their count; an empty memo holds "-".
    ASSERT_EQ(file.save(QStringLiteral("Курсы"), false, QStringLiteral("a\nb\nc")), std::nullopt);
    EXPECT_EQ(file.read(QStringLiteral("Курсы")).lines,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    ASSERT_EQ(file.save(QStringLiteral("Пусто"), false, QString()), std::nullopt);
    EXPECT_EQ(file.read(QStringLiteral("Пусто")).lines, QStringList{QStringLiteral("-")});
    // Graphic: the first line alone.
    ASSERT_EQ(file.save(QStringLiteral("Картинка"), true, QStringLiteral("http://x/y.png\nrest")),
              std::nullopt);
    EXPECT_EQ(file.read(QStringLiteral("Картинка")),
              (Informer{QStringLiteral("Картинка"), true, {QStringLiteral("http://x/y.png")}}));
    EXPECT_TRUE(fileText().contains(QStringLiteral("[Картинка]\r\nТип=1\r\n0=http://x/y.png\r\n")))
        << fileText().toStdString();

    // Replace after renaming: the old section goes, the new one comes.
    ASSERT_EQ(file.replace(QStringLiteral("Курсы"), QStringLiteral("Валюта"), false,
                           QStringLiteral("usd")),
              std::nullopt);
    EXPECT_EQ(file.names(), (QStringList{QStringLiteral("Новая запись"), QStringLiteral("Пусто"),
                                         QStringLiteral("Картинка"), QStringLiteral("Валюта")}));
    EXPECT_EQ(file.read(QStringLiteral("Валюта")).lines, QStringList{QStringLiteral("usd")});

    ASSERT_EQ(file.remove(QStringLiteral("Пусто")), std::nullopt);
    EXPECT_FALSE(file.names().contains(QStringLiteral("Пусто")));

    // No name, no section: keys would land before the first section.
    EXPECT_TRUE(file.save(QString(), false, QStringLiteral("x")).has_value());
    EXPECT_TRUE(fileText().startsWith(QStringLiteral("[Новая запись]")));
}
