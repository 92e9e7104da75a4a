/*
 * Tests the conversion between a memo's text, lines split by \n, and the bytes of its file in
 * CP1251. Reading accepts CRLF, LF or a lone CR as a line end and drops one final line end.
 * Writing puts CRLF after every line including the last, also breaks lines at lone CR and at
 * Unicode line and paragraph separators, and writes '?' for characters CP1251 cannot hold. Text
 * written this way reads back unchanged.
 */
#include "razezez/logic/NoteText.h"

#include "common/Cp1251.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace vremix;
using namespace vremix::razezez;

TEST(NoteText, FileLinesBecomeMemoLines)
{
    struct Case
    {
        QByteArray file;
        QString memo;
    };
    // A final line end closes the last line rather than starting an empty one, so "a\r\n\r\n"
    // reads as a followed by one empty line.
    const Case cases[] = {
        {"a\r\nb\r\n", QStringLiteral("a\nb")},
        {"a\r\nb", QStringLiteral("a\nb")},
        {"a\nb\n", QStringLiteral("a\nb")},
        {"a\rb\r", QStringLiteral("a\nb")},
        {"a\r\n\r\n", QStringLiteral("a\n")},
        {"\r\n", QString()},
        {"", QString()},
        {"\xcf\xf0\xe8\xe2\xe5\xf2 \xb9 1\r\n", QStringLiteral("Привет № 1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        EXPECT_EQ(noteTextFromFile(c.file), c.memo);
    }
}

TEST(NoteText, MemoLinesAreWrittenInCp1251WithCrLf)
{
    struct Case
    {
        QString memo;
        QByteArray file;
    };
    // An empty memo gives an empty file, not a lone CRLF; otherwise every line gets its CRLF, so
    // "a\n" is written as two lines.
    const Case cases[] = {
        {QStringLiteral("a\nb"), "a\r\nb\r\n"},
        {QStringLiteral("a\n"), "a\r\n\r\n"},
        {QString(), ""},
        {QStringLiteral("Привет № 1"), "\xcf\xf0\xe8\xe2\xe5\xf2 \xb9 1\r\n"},
        {QStringLiteral("日本"), "??\r\n"},
        {QStringLiteral("a\u2029b\u2028c\rd\r\ne"), "a\r\nb\r\nc\r\nd\r\ne\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.memo.toStdString());
        EXPECT_EQ(noteTextToFile(c.memo), c.file);
    }
}

TEST(NoteText, WhatIsWrittenReadsBackAsItWas)
{
    for (const QString &memo :
         {QString(), QStringLiteral("\n"), QStringLiteral("\n\n"), QStringLiteral("одна строка"),
          QStringLiteral("две\nстроки"), QStringLiteral("пустая в конце\n"),
          QStringLiteral("\nпустая в начале"), QStringLiteral("  пробелы  \n\tи табуляция ")}) {
        SCOPED_TRACE(memo.toStdString());
        // The round trip holds because the writer always adds exactly one final CRLF and the
        // reader drops exactly one.
        EXPECT_EQ(noteTextFromFile(noteTextToFile(memo)), memo);
    }
}
