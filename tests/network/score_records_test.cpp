// The records that travel inside the requests: the participants record's fields and labels,
// and the strict reader of the judges' values.

#include "common/texts.h"
#include "network/network_texts.h"
#include "network/web_service.h"

#include <gtest/gtest.h>

using namespace kta;

// Checks the text form of records in both directions: a ParticipantRecord is cleaned in place and
// then joined into one line, and judges' values are parsed from text into a list of records read
// and a list of refused ones. Tabs separate the fields and a vertical bar ends each record, so
// cleaning has to come before joining, or a bar typed in a field would end the record early. The
// label test uses the program-wide language and leaves it at 1 for the tests that follow.
TEST(ParticipantsRecord, NoValueSplitsARecord)
{
    ParticipantRecord r{QStringLiteral("7"), QStringLiteral("Puig, Anna"), QStringLiteral("C|1"), QStringLiteral("1"),
                        QStringLiteral("4"), QStringLiteral("Inf\nantil"), QStringLiteral("C.G. Nord & Sud"),
                        QStringLiteral("1"), QStringLiteral("D1"), QStringLiteral("Salt"), QString(), QString()};
    cleanParticipantRecord(r);
    EXPECT_EQ(r.nom, QStringLiteral("Puig Anna"));
    // The ampersand is dropped without closing the gap, so both spaces around it stay.
    EXPECT_EQ(r.club, QStringLiteral("C.G. Nord  Sud"));
    // The two empty fields at the end keep their tabs, so the record still has twelve fields.
    EXPECT_EQ(participantRecordText(r), QStringLiteral("7\tPuig Anna\tC1\t1\t4\tInfantil\tC.G. Nord  Sud\t1\tD1\tSalt\t\t|"));
    // The category keeps its comma: only the name and the club lose it.
    ParticipantRecord c;
    c.categoria = QStringLiteral("Sènior, A");
    cleanParticipantRecord(c);
    EXPECT_EQ(c.categoria, QStringLiteral("Sènior, A"));
}

// Each label shortens when the other is present: with subdivision 2 and rotation 3 both take the
// short form, and either one alone is written in full. A subdivision of 0 gives an empty label,
// like one that is not set.
TEST(ParticipantsRecord, SubdivisionAndRotationLabels)
{
    Texts::setLanguage(1);
    struct Case {
        std::optional<int> sub;
        const char* rot;
        const char* subLabel;
        const char* rotLabel;
    };
    const Case cases[] = {
        {2, "3", "2ª Sub", "3ª Rot"},
        {2, "", "2ª Subdivisió", ""},
        {0, "3", "", "3ª Rotació"},
        {std::nullopt, "", "", ""},
    };
    for (const Case& c : cases) {
        // The subdivision label comes first because rotationLabel takes the finished label, not
        // the number, to choose its form.
        const QString sub = subdivisionLabel(c.sub, QString::fromUtf8(c.rot));
        EXPECT_EQ(sub, QString::fromUtf8(c.subLabel));
        EXPECT_EQ(rotationLabel(QString::fromUtf8(c.rot), sub), QString::fromUtf8(c.rotLabel));
    }
    Texts::setLanguage(3);
    EXPECT_EQ(subdivisionLabel(2, QString()), QStringLiteral("2ª Subdivision"));
    EXPECT_EQ(apparatusName(1), QStringLiteral("Vault"));
    Texts::setLanguage(1);
}

// Each case holds one record, which must end up in exactly one of the two lists. A value of -1 is
// read, as the mark for not scored, while -0.5 is refused.
TEST(ScoreRecords, StrictReadingKeepsTheGoodRecordsAndSaysWhyOthersAreRefused)
{
    struct Case {
        const char* name;
        const char* record;
        int reason; // 0: read
    };
    const Case cases[] = {
        {"E judge", "1\t12\t2\tE1\t1.5\t0", 0},
        {"not scored", "2\t12\t1\tD1\t-1\t2", 0},
        {"whole value", "3\t12\t4\tElem\t6\t0", 0},
        {"unknown function read", "4\t12\t4\tD2\t3.1\t0", 0},
        {"number not numeric", "5\tx\t2\tE1\t1.5\t0", netText::BadNumber},
        {"apparatus 9", "6\t12\t9\tE1\t1.5\t0", netText::BadApparatus},
        {"vault 1.5", "7\t12\t1\tE1\t1.5\t1.5", netText::BadVault},
        {"five fields", "8\t12\t2\tE1\t1.5", netText::NotSixFields},
        {"seven fields", "8\t12\t2\tE1\t1.5\t0\t0", netText::NotSixFields},
        {"identifier", "a\t12\t2\tE1\t1.5\t0", netText::BadIdentifier},
        {"comma decimal", "9\t12\t2\tE1\t1,5\t0", netText::BadValue},
        {"negative value", "9\t12\t2\tE1\t-0.5\t0", netText::BadValue},
        {"empty value", "9\t12\t2\tP\t\t0", netText::BadValue},
    };
    for (const Case& c : cases) {
        const ScoreRecords read = parseScoreRecords(QString::fromUtf8(c.record) + QLatin1Char('|'));
        if (c.reason == 0) {
            EXPECT_EQ(read.records.size(), 1u) << c.name;
            EXPECT_TRUE(read.refused.empty()) << c.name;
        } else {
            EXPECT_TRUE(read.records.empty()) << c.name;
            // An assertion that stops the test, since front() on an empty list is undefined.
            ASSERT_EQ(read.refused.size(), 1u) << c.name;
            EXPECT_EQ(read.refused.front().reason, c.reason) << c.name;
            // The refused text comes back with its tabs but without the closing bar.
            EXPECT_EQ(read.refused.front().text, QString::fromUtf8(c.record)) << c.name;
        }
    }
}

// The second of the five records is refused, so the indexes shift: records[1] is the one with
// identifier 3.
TEST(ScoreRecords, FieldsAndFunctionsAsRead)
{
    const ScoreRecords read =
        parseScoreRecords(QStringLiteral("1\t12\t2\tE1\t1.5\t0|x|3\t14\t1\tD1\t-1\t2|4\t15\t3\tD2\t4\t0|5\t15\t3\tP\t0.3\t0|"));
    ASSERT_EQ(read.records.size(), 4u);
    ASSERT_EQ(read.refused.size(), 1u);
    const ScoreRecord& e = read.records[0];
    EXPECT_EQ(e.id, 1);
    EXPECT_EQ(e.num, 12);
    EXPECT_EQ(e.aparell, 2);
    EXPECT_EQ(e.function, ScoreRecord::Function::E);
    EXPECT_EQ(e.judge, 1);
    EXPECT_EQ(e.valor, QStringLiteral("1.5"));
    EXPECT_FALSE(e.secondVault());
    EXPECT_TRUE(read.records[1].notScored());
    EXPECT_TRUE(read.records[1].secondVault());
    // D2 is read without an error, but as Other.
    EXPECT_EQ(read.records[2].function, ScoreRecord::Function::Other);
    EXPECT_EQ(read.records[3].function, ScoreRecord::Function::P);
    // Texts without "|" hold no record.
    for (const char* none : {"N/A", "Error: 1 - Connection refused", ""})
        EXPECT_TRUE(parseScoreRecords(QString::fromUtf8(none)).records.empty()) << none;
}
