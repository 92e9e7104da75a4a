#include "common/platform/linux/UserKeyProtection.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vremix;

namespace {

class UserKeyProtectionTest : public ::testing::Test
{
protected:
    QString keyFile() const { return dir.filePath(QStringLiteral("config/Vremix/protection.key")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(UserKeyProtectionTest, SealsWithAKeyFileOnlyTheUserReads)
{
    // No Secret Service: the tests run without a session bus.
    UserKeyProtection protection(keyFile());
    const QByteArray secret = "пароль 123";
    const std::optional<QByteArray> sealed = protection.protect(secret);
    ASSERT_TRUE(sealed.has_value()) << protection.problem().toStdString();
    EXPECT_EQ(protection.keySource(), QStringLiteral("file"));
    EXPECT_FALSE(sealed->contains("123"));
    // A nonce and a tag besides the text.
    EXPECT_EQ(sealed->size(), secret.size() + 12 + 16);
    EXPECT_EQ(protection.unprotect(*sealed), secret);

    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    // Two seals of one secret differ (a fresh nonce), and both open.
    const std::optional<QByteArray> again = protection.protect(secret);
    ASSERT_TRUE(again.has_value());
    EXPECT_NE(*again, *sealed);

    // Another process of the same user reads it with the same key.
    UserKeyProtection later(keyFile());
    EXPECT_EQ(later.unprotect(*sealed), secret);
    EXPECT_EQ(later.unprotect(QByteArray()), std::nullopt);
    EXPECT_EQ(later.protect(QByteArray()).has_value(), true);
}

TEST_F(UserKeyProtectionTest, TamperedOrForeignValuesDoNotOpen)
{
    UserKeyProtection protection(keyFile());
    const std::optional<QByteArray> sealed = protection.protect("secret");
    ASSERT_TRUE(sealed.has_value());
    for (int i : {0, 12, int(sealed->size()) - 1}) {
        QByteArray bad = *sealed;
        bad[i] = char(bad[i] ^ 1);
        EXPECT_EQ(protection.unprotect(bad), std::nullopt) << i;
    }
    EXPECT_FALSE(protection.problem().isEmpty());

    QTemporaryDir otherDir;
    UserKeyProtection other(otherDir.filePath(QStringLiteral("k")));
    EXPECT_EQ(other.unprotect(*sealed), std::nullopt);
}

TEST_F(UserKeyProtectionTest, NoPlaceForTheKeyIsAClearFailure)
{
    // A file where the folder should be.
    test::writeAll(dir.filePath(QStringLiteral("blocked")), "x");
    UserKeyProtection protection(dir.filePath(QStringLiteral("blocked/Vremix/protection.key")),
                                 false);
    EXPECT_EQ(protection.protect("secret"), std::nullopt);
    EXPECT_TRUE(protection.problem().contains(QStringLiteral("ключ")))
        << protection.problem().toStdString();
}
