// The growable text buffer: growth by whole chunks, 0-based insert and remove that refuse
// positions outside the content, 1-based search within the content, giving chunks back.

#include "network/string_builder.h"

#include <gtest/gtest.h>

using namespace kta;

// Checks a text buffer whose content (Length) and reserved space (Capacity) are separate: the
// space grows in multiples of the chunk size and mostly stays when the content shrinks. Inserting
// and removing count positions from 0 and throw SubscriptOutOfRange outside the content, while
// Find counts from 1 and answers 0 for no match. A new builder reserves nothing until text is
// added.
TEST(StringBuilder, NewBuilderIsEmptyWithTheDefaultChunk)
{
    const cStringBuilder b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(b.ToString(), QString());
}

TEST(StringBuilder, GrowsByWholeChunksAndKeepsTheContent)
{
    cStringBuilder b;
    b.Append(QStringLiteral("abc"));
    EXPECT_EQ(b.Length(), 3);
    EXPECT_EQ(b.Capacity(), 8192);
    // A text longer than two chunks grows by as many chunks as needed in one call.
    const QString big(2 * 8192 + 10, QLatin1Char('x'));
    // 3 + 16,394 characters are 13 more than two chunks hold, so a third chunk is needed.
    b.Append(big);
    EXPECT_EQ(b.Capacity(), 3 * 8192);
    EXPECT_EQ(b.ToString(), QStringLiteral("abc") + big);
    b.Append(QString());
    EXPECT_EQ(b.Length(), 3 + big.size());
}

TEST(StringBuilder, RemovingEverythingKeepsTheBufferForReuse)
{
    cStringBuilder b;
    b.Append(QStringLiteral("abcdef"));
    b.Remove(0, b.Length());
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 8192);
    b.Append(QStringLiteral("xy"));
    EXPECT_EQ(b.ToString(), QStringLiteral("xy"));
    EXPECT_EQ(b.Capacity(), 8192);
}

// Every case starts from the same six letters. Index 6, just past the last letter, is still valid
// for inserting and for removing nothing; index 7 is not.
TEST(StringBuilder, InsertAndRemoveInsideTheContent)
{
    struct Case {
        const char* name;
        bool insert;
        int index;
        int count;   // remove
        const char* text; // insert
        bool fails;
        const char* after;
    };
    const Case cases[] = {
        {"insert at start", true, 0, 0, "x", false, "xabcdef"},
        {"insert in the middle", true, 3, 0, "XY", false, "abcXYdef"},
        {"insert at Length appends", true, 6, 0, "x", false, "abcdefx"},
        {"insert past Length", true, 7, 0, "x", true, "abcdef"},
        {"insert before start", true, -1, 0, "x", true, "abcdef"},
        {"remove in the middle", false, 2, 2, "", false, "abef"},
        {"remove to the end", false, 2, 4, "", false, "ab"},
        {"remove nothing at Length", false, 6, 0, "", false, "abcdef"},
        {"remove 5 from 2 of 6", false, 2, 5, "", true, "abcdef"},
        {"remove from past Length", false, 7, 0, "", true, "abcdef"},
        {"remove a negative count", false, 2, -1, "", true, "abcdef"},
    };
    for (const Case& c : cases) {
        cStringBuilder b;
        b.Append(QStringLiteral("abcdef"));
        // Wrapped in a lambda so that the same call can be checked both for throwing and for not
        // throwing.
        auto act = [&] {
            if (c.insert)
                b.Insert(c.index, QString::fromUtf8(c.text));
            else
                b.Remove(c.index, c.count);
        };
        if (c.fails)
            EXPECT_THROW(act(), SubscriptOutOfRange) << c.name;
        else
            EXPECT_NO_THROW(act()) << c.name;
        // Checked after a refused call too: it must leave the content as it was, not half changed.
        EXPECT_EQ(b.ToString(), QString::fromUtf8(c.after)) << c.name;
        EXPECT_EQ(b.Capacity(), 8192) << c.name;
    }
}

TEST(StringBuilder, InsertThatGrowsMovesTheTail)
{
    cStringBuilder b;
    // Set before the first text, so that "abcd" fills one small chunk and the insert has to grow
    // the buffer: 4 + 6 = 10 characters take three chunks of 4, which is 12.
    b.setChunkSize(4);
    b.Append(QStringLiteral("abcd"));
    b.Insert(1, QStringLiteral("123456"));
    EXPECT_EQ(b.ToString(), QStringLiteral("a123456bcd"));
    EXPECT_EQ(b.Capacity(), 12);
}

TEST(StringBuilder, FindAnswersOneBasedPositionsWithinTheContent)
{
    cStringBuilder b;
    b.Append(QStringLiteral("abcABC"));
    EXPECT_EQ(b.Find(QStringLiteral("c"), 1), 3);
    // A start of 0 searches from the beginning, as 1 does.
    EXPECT_EQ(b.Find(QStringLiteral("c"), 0), 3);
    EXPECT_EQ(b.Find(QStringLiteral("C"), 1), 6);
    EXPECT_EQ(b.Find(QStringLiteral("C"), 1, Qt::CaseInsensitive), 3);
    // The search starts at position 4, past the small c at 3, and finds the capital at 6.
    EXPECT_EQ(b.Find(QStringLiteral("c"), 4, Qt::CaseInsensitive), 6);
    EXPECT_EQ(b.Find(QStringLiteral("z"), 1), 0);
    // A match that runs into the blanks after the content is none.
    EXPECT_EQ(b.Find(QStringLiteral("C "), 1), 0);
    // The content is now "abc", and a removed letter must not be found even though the buffer
    // keeps its space.
    b.Remove(3, 3);
    EXPECT_EQ(b.Find(QStringLiteral("A"), 1), 0);
}

TEST(StringBuilder, SettingTheStringReplacesTheContent)
{
    cStringBuilder b;
    b.Append(QString(3 * 8192, QLatin1Char('x')));
    b.setTheString(QStringLiteral("new"));
    EXPECT_EQ(b.ToString(), QStringLiteral("new"));
    EXPECT_EQ(b.Capacity(), 3 * 8192); // a larger capacity stays
    // Setting an empty string gives the whole buffer back, whereas removing all the content keeps
    // it.
    b.setTheString(QString());
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
}

TEST(StringBuilder, HeapMinimizeKeepsAtMostOneFreeChunk)
{
    cStringBuilder b;
    b.Append(QString(3 * 8192, QLatin1Char('x')));
    b.Remove(0, b.Length());
    // All three chunks are free here, and one is kept for the next text. The second call finds
    // just that one and changes nothing.
    b.HeapMinimize();
    EXPECT_EQ(b.Capacity(), 8192);
    b.HeapMinimize();
    EXPECT_EQ(b.Capacity(), 8192);

    cStringBuilder c;
    // 8,197 characters in two chunks leave 8,187 free, five short of a whole chunk.
    c.Append(QString(8192 + 5, QLatin1Char('y')));
    c.HeapMinimize(); // free space below one chunk: nothing
    EXPECT_EQ(c.Capacity(), 2 * 8192);
    EXPECT_EQ(c.Length(), 8192 + 5);
}
