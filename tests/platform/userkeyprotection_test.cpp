#include "common/platform/linux/keys/UserKeyProtection.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vremix;

namespace {

// Asks for the key and waits until it is at hand or refused.
bool prepared(DataProtection &protection, DataProtection::KeyNeed need)
{
    QObject context;
    bool done = false;
    protection.prepareKey(need, &context, [&] { done = true; });
    return QTest::qWaitFor([&] { return done; }, 10000);
}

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
    // Nothing is at hand before it is asked for, and opening makes no key.
    EXPECT_EQ(protection.protect("x"), std::nullopt);
    ASSERT_TRUE(prepared(protection, DataProtection::KeyNeed::Open));
    EXPECT_FALSE(protection.canSeal());
    EXPECT_FALSE(QFile::exists(keyFile()));
    ASSERT_TRUE(prepared(protection, DataProtection::KeyNeed::Seal));
    ASSERT_TRUE(protection.canSeal()) << protection.problem().toStdString();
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
    ASSERT_TRUE(prepared(later, DataProtection::KeyNeed::Open));
    EXPECT_EQ(later.unprotect(*sealed), secret);
    EXPECT_EQ(later.unprotect(QByteArray()), std::nullopt);
    EXPECT_EQ(later.protect(QByteArray()).has_value(), true);
}

TEST_F(UserKeyProtectionTest, TamperedOrForeignValuesDoNotOpen)
{
    UserKeyProtection protection(keyFile(), false);
    ASSERT_TRUE(prepared(protection, DataProtection::KeyNeed::Seal));
    const std::optional<QByteArray> sealed = protection.protect("secret");
    ASSERT_TRUE(sealed.has_value());
    for (int i : {0, 12, int(sealed->size()) - 1}) {
        QByteArray bad = *sealed;
        bad[i] = char(bad[i] ^ 1);
        EXPECT_EQ(protection.unprotect(bad), std::nullopt) << i;
    }
    EXPECT_FALSE(protection.problem().isEmpty());

    QTemporaryDir otherDir;
    UserKeyProtection other(otherDir.filePath(QStringLiteral("k")), false);
    ASSERT_TRUE(prepared(other, DataProtection::KeyNeed::Seal));
    EXPECT_EQ(other.unprotect(*sealed), std::nullopt);
}

TEST_F(UserKeyProtectionTest, NoPlaceForTheKeyIsAClearFailure)
{
    // A file where the folder should be.
    test::writeAll(dir.filePath(QStringLiteral("blocked")), "x");
    UserKeyProtection protection(dir.filePath(QStringLiteral("blocked/Vremix/protection.key")),
                                 false);
    ASSERT_TRUE(prepared(protection, DataProtection::KeyNeed::Seal));
    EXPECT_FALSE(protection.canSeal());
    EXPECT_EQ(protection.protect("secret"), std::nullopt);
    EXPECT_TRUE(protection.problem().contains(QStringLiteral("ключ")))
        << protection.problem().toStdString();
}
