// The two descending sorts: order of values and which of two equal values ends first.

#include "ranking/sorts.h"
#include "ranking_fixture.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

// Marks numbers with # and unset values with <unset>, so the number 0, the text "0", an empty text
// and an unset value look different in a comparison.
QStringList texts(const std::vector<SortValue>& v)
{
    QStringList out;
    for (const auto& x : v)
        out << (x.kind() == SortValue::Kind::Text     ? x.text()
                : x.kind() == SortValue::Kind::Number ? QStringLiteral("#") + QString::number(x.number())
                                                           : QStringLiteral("<unset>"));
    return out;
}

// Keeps only the second part of each pair, which shows where each of several equal scores ended
// up.
QStringList tags(const std::vector<SortPair>& v)
{
    QStringList out;
    for (const auto& p : v)
        out << p.second;
    return out;
}

TEST(DescendingSort, ScoreTextsNumbersAndUnsetValues)
{
    struct Case {
        const char* name;
        std::vector<SortValue> in;
        QStringList out;
    };
    // Texts compare by character code, so scores need their leading zero: "9.900" would come
    // before "14.100", but "09.900" comes after it. Numbers compare by value, so 12.25 precedes 7.
    const Case cases[] = {
        {"score texts", {"14.100", "12.500", "13.800", "09.900"}, test::L({"14.100", "13.800", "12.500", "09.900"})},
        {"a 0 for a missing score", {"12.500", 0.0, "13.000", "11.000"}, test::L({"13.000", "12.500", "11.000", "#0"})},
        {"unset last", {"12.500", SortValue(), "13.000", "00.000"},
         test::L({"13.000", "12.500", "00.000", "<unset>"})},
        {"empty text last", {"", "12.500", "13.000"}, test::L({"13.000", "12.500", ""})},
        {"numbers", {3.5, 12.25, 0.0, 7.0}, test::L({"#12.25", "#7", "#3.5", "#0"})},
        {"texts by character code", {"b", "B", "a", "A"}, test::L({"b", "a", "B", "A"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sort works in place and the cases are const, so it gets a copy.
        std::vector<SortValue> v = c.in;
        OrdenarDescendent(v);
        EXPECT_EQ(texts(v), c.out);
    }
}

TEST(DescendingSort, BoundsAndShortStretches)
{
    std::vector<SortValue> v{"01.000", "03.000", "02.000", "05.000"};
    // Bounds of -1 ask for the whole vector, and the call writes the real ones back: 0 and 3 for
    // four values. They must therefore be variables.
    int first = -1, last = -1;
    OrdenarDescendent(v, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);

    std::vector<SortValue> w{"01.000", "03.000", "02.000"};
    // A stretch of one position, or one whose start lies after its end, leaves the values as they
    // are.
    int one = 1, same = 1;
    OrdenarDescendent(w, one, same);
    int high = 2, low = 0;
    OrdenarDescendent(w, high, low);
    EXPECT_EQ(texts(w), test::L({"01.000", "03.000", "02.000"}));
    // Positions 1 and 2 are already in descending order, and 01.000 at position 0 lies outside the
    // stretch, so nothing moves.
    int from = 1, to = 2;
    OrdenarDescendent(w, from, to);
    EXPECT_EQ(texts(w), test::L({"01.000", "03.000", "02.000"}));
    // Only the start is set again; the end must still be 2 for the whole vector to be sorted.
    from = 0;
    OrdenarDescendent(w, from, to);
    EXPECT_EQ(texts(w), test::L({"03.000", "02.000", "01.000"}));
}

// Equal scores do not keep their order: the partition swaps them, and which one counts for
// a team follows from that.
TEST(PairSort, EqualScoresMoveAsThePartitionSwapsThem)
{
    std::vector<SortPair> three{{"10.000", "a"}, {"10.000", "b"}, {"10.000", "c"}};
    OrdenarParelles(three);
    EXPECT_EQ(tags(three), test::L({"c", "b", "a"}));

    // Positions 0..3 take position 2 as the first pivot.
    std::vector<SortPair> four{{"10.000", "a"}, {"10.000", "b"}, {"10.000", "c"}, {"10.000", "d"}};
    // Swapping from both ends turns a, b, c, d into d, c, b, a; each half is then swapped once
    // more, giving c, d, a, b.
    OrdenarParelles(four);
    EXPECT_EQ(tags(four), test::L({"c", "d", "a", "b"}));

    // Unset scores go last, and of the two equal 09.000 the later one, 3-11, ends first.
    std::vector<SortPair> mixed{{"09.000", "1-10"}, {SortValue(), ""}, {"12.000", "2-10"},
                                        {"09.000", "3-11"}, {SortValue(), ""}};
    OrdenarParelles(mixed);
    EXPECT_EQ(tags(mixed), test::L({"2-10", "3-11", "1-10", "", ""}));
}

} // namespace
