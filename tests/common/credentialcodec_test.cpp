/*
 * Tests the credential codec's two stored forms. The text form is a static encodeText/decodeText
 * pair whose output grows by four characters for each started group of three bytes, plus one, and
 * which refuses 64 or more bytes. The password form goes through a CredentialCodec instance built
 * on a protection object: writePassword seals the value behind kPasswordMarker, and readPassword
 * accepts both sealed values and text-form values. Every refusal comes back as a false Result
 * whose error text names the field it concerned.
 */
#include "common/Cp1251.h"
#include "common/CredentialCodec.h"
#include "common/Xxe.h"
#include "tests/support/FakeServices.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix;

namespace {

// The field name that every error message must quote; the guillemets and Cyrillic letters check
// that the name reaches the message unchanged.
const QString kField = QStringLiteral("«Логин» ящика «Первый»");

// Returns n ASCII letters cycling through a..z, so bytesOf(28) ends in "ab". Its length in
// characters equals its length in code page 1251 bytes.
QString bytesOf(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(u'a' + i % 26));
    return s;
}

} // namespace

TEST(CredentialCodec, TextFormRoundTripsUpTo63Bytes)
{
    const QString cases[] = {
        QString(),
        bytesOf(1),
        bytesOf(2),
        bytesOf(3),
        bytesOf(62),
        bytesOf(63),
        // Cyrillic is one byte a letter in code page 1251.
        QString(63, u'ж'),
        QStringLiteral("Пётр Иванович"),
    };
    for (const QString &text : cases) {
        const CredentialCodec::Result encoded = CredentialCodec::encodeText(text, kField);
        ASSERT_TRUE(encoded) << text.size();
        // One leading character plus four for each started group of three bytes. 63 bytes give 1 +
        // 65/3*4 = 1 + 21*4 = 85, one byte gives 5, and an empty text gives 1. Here size() equals
        // the byte count in every case.
        EXPECT_EQ(encoded.value->size(), 1 + (text.size() + 2) / 3 * 4);
        const CredentialCodec::Result decoded = CredentialCodec::decodeText(*encoded.value, kField);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded.value, text);
    }
}

TEST(CredentialCodec, SixtyFourBytesAreRefusedNamingTheField)
{
    // Both a 64-letter ASCII text and 64 Cyrillic letters are one byte past the 63 the text form
    // takes; the error must name both the field and that limit.
    for (const QString &text : {bytesOf(64), QString(64, u'ж')}) {
        const CredentialCodec::Result r = CredentialCodec::encodeText(text, kField);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.error.contains(QStringLiteral("«Логин» ящика «Первый»")))
            << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("63"))) << r.error.toStdString();
    }
}

TEST(CredentialCodec, PlaceholderDecodesToItsThreeBytes)
{
    // The decoded value is a QString, so it is converted back to code page 1251 to be compared as
    // bytes.
    const CredentialCodec::Result r = CredentialCodec::decodeText(u"7nLNv", kField);
    ASSERT_TRUE(r);
    EXPECT_EQ(toCp1251(*r.value), QByteArray("\xCD\x76\x7B"));
    // A password field reads it the same way.
    test::FakeProtection protection;
    const CredentialCodec codec(&protection);
    // A value without the password marker is read by readPassword through the text-form decoder,
    // so it must give the same text as the static call.
    EXPECT_EQ(codec.readPassword(u"7nLNv", kField).value, r.value);
}

TEST(CredentialCodec, MalformedValuesAreNotDecodableAndNamed)
{
    test::FakeProtection protection;
    const CredentialCodec codec(&protection);
    // Each of these stored values must be refused by readPassword, and the refusal must still name
    // the field.
    for (const QString &stored : {QStringLiteral("!abc"), QStringLiteral("1Eq3"),
                                  QStringLiteral("*VXP1*%%%"), QStringLiteral("*VXP1*QUJD")}) {
        const CredentialCodec::Result r = codec.readPassword(stored, kField);
        EXPECT_FALSE(r) << stored.toStdString();
        EXPECT_TRUE(r.error.contains(QStringLiteral("«Логин» ящика «Первый»")))
            << r.error.toStdString();
    }
    // The static decoder refuses a malformed value on its own as well, without a codec instance.
    EXPECT_FALSE(CredentialCodec::decodeText(u"1Eq!o", kField));
}

TEST(CredentialCodec, PasswordFormIsSealedAndReadsBack)
{
    test::FakeProtection protection;
    const CredentialCodec codec(&protection);
    const QString password = QStringLiteral("s3cret пароль");
    const CredentialCodec::Result stored = codec.writePassword(password, kField);
    ASSERT_TRUE(stored);
    // The sealed value starts with the marker, isPasswordForm recognises it, and the plain
    // password must not appear anywhere in it.
    EXPECT_TRUE(stored.value->startsWith(CredentialCodec::kPasswordMarker));
    EXPECT_TRUE(CredentialCodec::isPasswordForm(*stored.value));
    EXPECT_FALSE(stored.value->contains(QStringLiteral("s3cret")));
    // One write makes exactly one sealing call on the protection object.
    EXPECT_EQ(protection.protects, 1);
    EXPECT_EQ(codec.readPassword(*stored.value, kField).value, password);

    // Sealed under another key: not readable, and said so.
    test::FakeProtection other;
    // A second protection object with a different key must fail to read the value sealed under the
    // first.
    other.key = "K2:";
    const CredentialCodec otherCodec(&other);
    EXPECT_FALSE(otherCodec.readPassword(*stored.value, kField));
}

TEST(CredentialCodec, TextFormPasswordIsReadAndRewrittenSealed)
{
    test::FakeProtection protection;
    const CredentialCodec codec(&protection);
    // xxeEncode builds a text-form value for "qwerty"; it is dereferenced unchecked, so it must
    // succeed for this input.
    const QString old = *xxeEncode(u"qwerty");
    const CredentialCodec::Result read = codec.readPassword(old, kField);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read.value, QStringLiteral("qwerty"));
    const CredentialCodec::Result rewritten = codec.writePassword(*read.value, kField);
    ASSERT_TRUE(rewritten);
    // Writing always produces the sealed form, so a password read from the text form is rewritten
    // into a different, marked value.
    EXPECT_NE(*rewritten.value, old);
    EXPECT_TRUE(CredentialCodec::isPasswordForm(*rewritten.value));
}

TEST(CredentialCodec, NoKeyMeansNoPasswordWrittenAtAll)
{
    test::FakeProtection protection;
    // With the protection object marked broken, writePassword fails instead of storing anything
    // else, and the error still names the field.
    protection.broken = true;
    const CredentialCodec codec(&protection);
    const CredentialCodec::Result r = codec.writePassword(QStringLiteral("x"), kField);
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.error.contains(QStringLiteral("«Логин» ящика «Первый»")))
        << r.error.toStdString();
    // A codec built with a null protection pointer refuses to write too.
    EXPECT_FALSE(CredentialCodec(nullptr).writePassword(QStringLiteral("x"), kField));
}
