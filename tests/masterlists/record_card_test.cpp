// The record cards without their windows: saving with its refusals and questions, the
// take-over of a person of another discipline, cancel and delete, the club card's rename and
// delete carried into the gymnasts, the sub-teams' default, and the report to the import.

#include "common/program_state.h"
#include "common/texts.h"
#include "masterlists/master_texts.h"
#include "masterlists/record_card.h"
#include "masterlists/sub_teams.h"
#include "master_fixture.h"

using namespace kta;
using namespace kta::test;

// Drives record cards and the sub-team list against the fixture's database and checks the result
// from three sides: what the call returned, which questions the prompter recorded, and which rows
// are left in the tables. A test first fills the tables, then scripts the answers, then opens a
// card through cardOn or newCard, changes fields and calls save, cancel or remove. Answers have to
// be scripted before the call that asks for them. The database, the prompter and the program state
// last for a whole test, so tests that loop over cases clear what the round before left behind.
class RecordCardTest : public MasterFixture {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // With 0 here, cancelling a new row goes back to the row on screen. A test that wants the
        // cancel to close the card sets it to 1 itself.
        state().ModeFitxa = 0;
        state().SeguentLlicencia = 0;
    }

    // A card over its whole list, standing on the row with that code.
    std::unique_ptr<RecordCard> cardOn(CardKind kind, qint64 code)
    {
        // The caller owns the card. It is opened here before it is handed out, so a test can set
        // values, save or remove at once.
        auto card = std::make_unique<RecordCard>(*db, kind, QStringLiteral("(Cap)"));
        CardOpening o;
        o.currentCode = code;
        card->open(o);
        return card;
    }
    // The card is opened on an existing row before the new one is started, because startNew takes
    // values such as club, category and town from the row on screen. The row named by onCode
    // therefore decides what the new row begins with.
    std::unique_ptr<RecordCard> newCard(CardKind kind, qint64 onCode = 0)
    {
        auto card = cardOn(kind, onCode);
        card->startNew();
        return card;
    }
    // The default condition keeps the WHERE valid when a test wants the whole table. The condition
    // is pasted into the SQL as it stands, so text values in it need their own quotes. Both texts
    // go in with one arg call, so a percent mark inside the condition is not taken for a
    // placeholder.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"), const QVariantList& values = {})
    {
        return scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2").arg(table, where), values).toInt();
    }
    // Gives an empty string when nothing was asked, so a test that expected a message fails on the
    // comparison instead of reading the last element of an empty list.
    QString lastText() const { return prompter.asked().isEmpty() ? QString() : prompter.asked().last().text; }
};

TEST_F(RecordCardTest, ASaveWithAMissingOrTakenValueIsRefusedAndWritesNothing)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    // A code held by a row of another discipline only is taken too.
    addPerson(QStringLiteral("Gimnasta"), {7, QStringLiteral("Serra"), QStringLiteral("Laia"), {}, {}, false, QStringLiteral("Rit")});
    struct Case {
        const char* what;
        const char* code;
        const char* name;
        const char* surnames;
        QString message;
        const char* focus;
    };
    // The cases also fix the order of the checks. With both names empty the message is the one for
    // the first name, so that is looked at before the surnames. Surnames made of a single blank
    // count as missing.
    const QList<Case> cases = {
        {"no code", "", "Berta", "Puig", Texts::get(mltext::NoCode), "licencia"},
        {"no first name", "20", "", "Puig", Texts::get(mltext::NoName), "Nom"},
        {"no name at all, the proposed code kept", "8", "", "", Texts::get(mltext::NoName), "Nom"},
        {"no surnames", "20", "Berta", " ", Texts::get(mltext::NoSurnames), "Cognom1"},
        {"code of a women's row", "3", "Berta", "Puig", QStringLiteral("EL NÚMERO DE CODI 3 JA EXISTEIX."), "licencia"},
        {"code of another discipline's row", "7", "Berta", "Puig", QStringLiteral("EL NÚMERO DE CODI 7 JA EXISTEIX."),
         "licencia"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, lastText could still give the message of the case before, and a case that
        // asked nothing would look right.
        prompter.clear();
        // No case writes a row, so the table still holds codes 3 and 7 in each round and the
        // proposal stays 8.
        auto card = newCard(CardKind::Gymnast, 3);
        const QString proposed = card->text(QStringLiteral("licencia"));
        EXPECT_EQ(proposed, QStringLiteral("8")); // one above every code of the table
        card->setValue(QStringLiteral("licencia"), QString::fromUtf8(c.code));
        card->setValue(QStringLiteral("Nom"), QString::fromUtf8(c.name));
        card->setValue(QStringLiteral("Cognom1"), QString::fromUtf8(c.surnames));
        // The result carries the name of the field the user has to correct, which is compared with
        // the case's focus below.
        const RecordCard::SaveResult r = card->save();
        EXPECT_FALSE(r.written);
        EXPECT_EQ(r.focus, QString::fromUtf8(c.focus));
        EXPECT_EQ(lastText(), c.message);
        // A refused save leaves the card in editing, so what was typed can be corrected and saved
        // again.
        EXPECT_TRUE(card->isEditing());
        EXPECT_EQ(count(QStringLiteral("Gimnasta")), 2);
        // The label of the case decides whether this check runs: it must begin with "code of" for
        // the cases with a taken code. Rewording a label silently drops the check.
        if (QByteArray(c.what).startsWith("code of")) {
            EXPECT_EQ(card->text(QStringLiteral("licencia")), proposed); // the proposed code comes back
        }
    }
}

TEST_F(RecordCardTest, AnExistingPersonGivenATakenCodeKeepsHersAndHerOtherChangesAreWritten)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    addGymnast(12, QStringLiteral("Puig"), QStringLiteral("Berta"));
    auto card = cardOn(CardKind::Gymnast, 3);
    ASSERT_EQ(card->text(QStringLiteral("Nom")), QStringLiteral("Anna"));
    // Code 12 belongs to Berta. On a new row a taken code stops the save, but here the row already
    // has a code to fall back on, so only the change of code is given up.
    card->setValue(QStringLiteral("licencia"), QStringLiteral("12"));
    card->setValue(QStringLiteral("telefon"), QStringLiteral("555 12 12"));
    card->save();
    EXPECT_EQ(lastText(), QStringLiteral("EL NÚMERO DE CODI 12 JA EXISTEIX."));
    // The telephone is looked up under code 3, which shows both that the row kept its code and
    // that the other change was written to it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT telefon FROM Gimnasta WHERE licencia = 3")).toString(), QStringLiteral("555 12 12"));
    // Still one row with code 12, Berta's own.
    EXPECT_EQ(count(QStringLiteral("Gimnasta"), QStringLiteral("licencia = 12")), 1);
    EXPECT_EQ(card->text(QStringLiteral("licencia")), QStringLiteral("3"));
}

TEST_F(RecordCardTest, OnlyATelephoneChangedIsWrittenWithoutAQuestion)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    auto card = cardOn(CardKind::Gymnast, 3);
    card->setValue(QStringLiteral("telefon"), QStringLiteral("93 000"));
    EXPECT_TRUE(card->save().written);
    // No answer was scripted, since neither her name nor her code changed and there is nothing to
    // ask about.
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_FALSE(card->isEditing());
    EXPECT_TRUE(card->listChanged());
    EXPECT_EQ(scalar(QStringLiteral("SELECT telefon FROM Gimnasta WHERE licencia = 3")).toString(), QStringLiteral("93 000"));
}

TEST_F(RecordCardTest, ARepeatedFederationLicenceIsANoticeAndTheRowIsSaved)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    // The licence is set by SQL because the addGymnast call above does not give one.
    db->exec(QStringLiteral("UPDATE Gimnasta SET LicenciaFed = 'B-77' WHERE licencia = 3"));
    auto card = newCard(CardKind::Gymnast, 3);
    card->setValue(QStringLiteral("Nom"), QStringLiteral("Berta"));
    card->setValue(QStringLiteral("Cognom1"), QStringLiteral("Puig"));
    card->setValue(QStringLiteral("LicenciaFed"), QStringLiteral("B-77"));
    // The repeated licence holds nothing up: the row is written although another one has the same
    // value, unlike a repeated code.
    EXPECT_TRUE(card->save().written);
    ASSERT_EQ(prompter.asked().size(), 1);
    // An information prompt only tells, so the test scripts no answer for it.
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    EXPECT_EQ(lastText(), QStringLiteral("EL NÚMERO DE LLICÈNCIA B-77 JA EXISTEIX."));
    EXPECT_EQ(count(QStringLiteral("Gimnasta"), QStringLiteral("LicenciaFed = 'B-77'")), 2);
    // The new row got code 4, one above the 3 on screen. The column Gimnasta holds the full name,
    // which the card put together from surnames and first name as "Puig, Berta".
    EXPECT_EQ(scalar(QStringLiteral("SELECT Gimnasta FROM Gimnasta WHERE licencia = 4")).toString(), QStringLiteral("Puig, Berta"));
}

TEST_F(RecordCardTest, AKeyNameOfAnotherWomansRowIsAskedForGymnastsAndRefusedForJudges)
{
    struct Case {
        CardKind kind;
        QString table;
        Answer answer;
        // Counts the rows called "Roca, Anna" after the save: 2 means that row 12 took the name
        // too, 1 that only row 3 has it.
        int rowsWithTheName;
        bool asked;
    };
    // The judge's case scripts a Yes on purpose: the name is refused all the same, so the answer
    // must make no difference there.
    const QList<Case> cases = {
        {CardKind::Gymnast, QStringLiteral("Gimnasta"), Answer::Yes, 2, true},
        {CardKind::Gymnast, QStringLiteral("Gimnasta"), Answer::No, 1, true},
        {CardKind::Judge, QStringLiteral("Jutges"), Answer::Yes, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table.toStdString() + (c.answer == Answer::Yes ? " yes" : " no"));
        // Two cases share the table Gimnasta, so the rows of the first must go before codes 3 and
        // 12 can be added again.
        db->exec(QStringLiteral("DELETE FROM \"%1\"").arg(c.table));
        addPerson(c.table, {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
        addPerson(c.table, {12, QStringLiteral("Puig"), QStringLiteral("Berta"), {}, {}, true, {}});
        prompter.clear();
        prompter.script({c.answer});
        auto card = cardOn(c.kind, 12);
        // Row 12 gets exactly the surnames and first name of row 3, so the two full names become
        // equal.
        card->setValue(QStringLiteral("Cognom1"), QStringLiteral("Roca"));
        card->setValue(QStringLiteral("Nom"), QStringLiteral("Anna"));
        const RecordCard::SaveResult r = card->save();
        // The row was written exactly when the name is now there twice, so the expected result is
        // derived from the count and needs no field of its own.
        EXPECT_EQ(r.written, c.rowsWithTheName == 2);
        ASSERT_EQ(prompter.asked().size(), 1);
        // Compares two truth values: gymnasts must get a yes or no question, judges a prompt of
        // some other kind.
        EXPECT_EQ(prompter.asked()[0].kind == PromptKind::YesNo, c.asked);
        EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("ROCA, ANNA")));
        // In both tables the full name sits in a column called like the table itself, which is why
        // the table name serves as column name here.
        EXPECT_EQ(count(c.table, QStringLiteral("\"%1\" = 'Roca, Anna'").arg(c.table)), c.rowsWithTheName);
    }
}

TEST_F(RecordCardTest, APersonOfAnotherDisciplineIsTakenIntoThisOneInsteadOfANewRow)
{
    // The table is filled afresh in each round, so the No and the Yes start from the same two
    // rows.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        db->exec(QStringLiteral("DELETE FROM Gimnasta"));
        addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
        // She starts outside women's gymnastics, with the men's flag set. The update below adds
        // the rhythmic flag, so the question has two disciplines to list.
        addPerson(QStringLiteral("Gimnasta"), {40, QStringLiteral("Serra"), QStringLiteral("Laia"), {}, {}, false, QStringLiteral("Mas")});
        db->exec(QStringLiteral("UPDATE Gimnasta SET Rit = 1 WHERE licencia = 40"));
        prompter.clear();
        prompter.script({answer});
        // The new card starts on Anna, then gets the name of the person with code 40. It is the
        // name, not the code, that leads the save to her row.
        auto card = newCard(CardKind::Gymnast, 3);
        card->setValue(QStringLiteral("Cognom1"), QStringLiteral("Serra"));
        card->setValue(QStringLiteral("Nom"), QStringLiteral("Laia"));
        const RecordCard::SaveResult r = card->save();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text,
                  QStringLiteral("La fitxa SERRA, LAIA està associada a altres disciplines (MASCULINA, RÍTMICA). La vols "
                                 "incloure a la disciplina d'artística femenina ?."));
        EXPECT_EQ(count(QStringLiteral("Gimnasta")), 2); // never a second row of her
        // On Yes the existing row gets the women's flag, on No it stays as it was.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Fem FROM Gimnasta WHERE licencia = 40")).toInt(), answer == Answer::Yes ? 1 : 0);
        EXPECT_EQ(r.written, answer == Answer::Yes);
        if (answer == Answer::Yes) {
            // After the take-over the card stands on her own row with code 40, and the code
            // proposed for the new row is dropped.
            EXPECT_EQ(card->text(QStringLiteral("licencia")), QStringLiteral("40"));
            EXPECT_FALSE(card->isEditing());
        }
    }
}

TEST_F(RecordCardTest, DeletingAPersonOfTwoDisciplinesOnlyTakesHerOutOfThisOne)
{
    struct Case {
        const char* what;
        // Name of a second discipline column to set for the person, or empty when she belongs to
        // this one alone.
        QString otherFlag;
        Answer answer;
        // Rows in the whole table, against the women's rows below. When she is also in rhythmic
        // the two differ: her row stays, so 2 are left, but only 1 of them is a woman of this
        // discipline.
        int rowsLeft;
        int womenLeft;
    };
    const QList<Case> cases = {
        {"only ours, yes", {}, Answer::Yes, 1, 1},
        {"also rhythmic, yes", QStringLiteral("Rit"), Answer::Yes, 2, 1},
        {"only ours, no", {}, Answer::No, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM Gimnasta"));
        addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
        addPerson(QStringLiteral("Gimnasta"), {12, QStringLiteral("Puig"), QStringLiteral("Berta"), {}, {}, true, c.otherFlag});
        prompter.clear();
        prompter.script({c.answer});
        auto card = cardOn(CardKind::Gymnast, 12);
        // The return value says whether the card has to close. Code 3 is still in the list in each
        // case, so the card stays open whatever the answer was.
        EXPECT_FALSE(card->remove());
        EXPECT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(count(QStringLiteral("Gimnasta")), c.rowsLeft);
        EXPECT_EQ(count(QStringLiteral("Gimnasta"), QStringLiteral("Fem <> 0")), c.womenLeft);
        // The card's own list must agree with the table after the delete, and it counts the
        // women's rows only.
        EXPECT_EQ(card->rowCount(), c.womenLeft);
    }
    // The last person of the list: the card closes.
    db->exec(QStringLiteral("DELETE FROM Gimnasta WHERE licencia = 12"));
    // The last round answered No, so both rows were still there. With 12 taken out by SQL, code 3
    // is the only one in the list when this card opens.
    prompter.script({Answer::Yes});
    auto card = cardOn(CardKind::Gymnast, 3);
    EXPECT_TRUE(card->remove());
    EXPECT_EQ(count(QStringLiteral("Gimnasta"), QStringLiteral("Fem <> 0")), 0);
}

TEST_F(RecordCardTest, ANewRowTakesOverTheRowOnScreenAndItsCancelGoesBackToIt)
{
    addClub(5, QStringLiteral("Egara"), QStringLiteral("Catalana"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"), QStringLiteral("Benjamí"));
    db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FCG', ciutat = 'Terrassa', CodiPostal = '08221', telefon = '93' "
                            "WHERE licencia = 3"));
    auto card = newCard(CardKind::Gymnast, 3);
    EXPECT_TRUE(card->isEditing());
    EXPECT_TRUE(card->isNewRow());
    EXPECT_EQ(card->text(QStringLiteral("licencia")), QStringLiteral("4"));
    // The pairs show which values pass from row 3 to the new row. Club, federation, category, town
    // and postcode are taken over; telephone and first name start empty although row 3 holds "93"
    // and "Anna".
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"club", "Egara"}, {"fed", "FCG"}, {"categoria", "Benjamí"}, {"ciutat", "Terrassa"}, {"CodiPostal", "08221"},
             {"telefon", ""}, {"Nom", ""}})
        EXPECT_EQ(card->text(QString::fromLatin1(field)), QString::fromUtf8(value)) << field;
    // False means the card stays open, standing again on row 3.
    EXPECT_FALSE(card->cancel());
    EXPECT_EQ(card->text(QStringLiteral("Nom")), QStringLiteral("Anna"));
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(count(QStringLiteral("Gimnasta")), 1);
    // Opened to add a person: its cancel closes the card.
    state().ModeFitxa = 1;
    // The steps are the same as above and the row on screen is the same, so the changed ModeFitxa
    // alone makes the cancel close the card.
    auto adding = newCard(CardKind::Gymnast, 3);
    EXPECT_TRUE(adding->cancel());
}

TEST_F(RecordCardTest, TheGymnastCardOfTheImportReportsOnlyARowItWrote)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    // The incomplete round has to come first: it writes nothing, so code 77 is still free for the
    // complete one.
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "without surnames");
        RecordCard card(*db, CardKind::Gymnast, QStringLiteral("(Cap)"));
        // Takes the place of the usual open with a current code.
        card.openForImport();
        card.startNew();
        // The fields are filled while the card is set as not ready. It is made ready again before
        // save, and this order should be kept.
        card.setReady(false);
        card.setValue(QStringLiteral("licencia"), QStringLiteral("77"));
        card.setValue(QStringLiteral("Nom"), QStringLiteral("Clara"));
        card.setValue(QStringLiteral("Cognom1"), complete ? QStringLiteral("Mas") : QString());
        // The test adds no club row of that name, yet the complete card is saved and the report
        // carries the name.
        card.setValue(QStringLiteral("club"), QStringLiteral("Egara"));
        card.setReady(true);
        card.save();
        // The report is an optional that stays empty when the save was refused, so the import can
        // tell a written row from an abandoned one.
        EXPECT_EQ(card.report().has_value(), complete);
        if (complete) {
            EXPECT_EQ(card.report()->InsCodi, 77);
            EXPECT_EQ(card.report()->CogGim, QStringLiteral("Mas"));
            EXPECT_EQ(card.report()->InsInst, QStringLiteral("Egara"));
        }
        EXPECT_EQ(count(QStringLiteral("Gimnasta"), QStringLiteral("licencia = 77")), complete ? 1 : 0);
    }
}

TEST_F(RecordCardTest, AListValueTheRowAlreadyHoldsIsKeptWhenItIsNoLongerAnEntryOfTheList)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(6, QStringLiteral("Unselected"));
    // Both clubs are in the table but only Egara is marked as selected, so "Unselected" is a club
    // that exists and is still not offered to gymnasts.
    db->exec(QStringLiteral("UPDATE Club SET selec = 1 WHERE licencia = 5"));
    struct Case {
        const char* what;
        CardKind kind;
        const char* table;
        const char* field;  // the list field whose stored value no list offers
        const char* stored;
        const char* phone;  // the field changed
    };
    const QList<Case> cases = {
        {"a coach of a club no longer in the master list", CardKind::Coach, "Entrenador", "club", "CG Lleida", "telefon"},
        {"a gymnast of a club no longer selected", CardKind::Gymnast, "Gimnasta", "club", "Unselected", "telefon"},
        {"a gymnast of a category no longer there", CardKind::Gymnast, "Gimnasta", "categoria", "Benjamí", "telefon"},
        {"a judge of a category no longer there", CardKind::Judge, "Jutges", "categoria", "Nacional", "telefon1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::fromLatin1(c.table);
        db->exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        addPerson(table, {40, QStringLiteral("Planas"), QStringLiteral("Jordi"), {}, {}, true, {}});
        // The value is put in by SQL, since the card itself would refuse one that is not in its
        // list. That is the state a row is in after its club or category has left the list.
        db->exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ?").arg(table, QString::fromLatin1(c.field)),
                 {QString::fromUtf8(c.stored)});
        prompter.clear();
        auto card = cardOn(c.kind, 40);
        card->setValue(QString::fromLatin1(c.phone), QStringLiteral("938000000"));
        // Only the telephone was touched. The list field still holds what the row had when it was
        // opened, and that is enough for it to pass.
        EXPECT_TRUE(card->save().written);
        EXPECT_TRUE(prompter.asked().isEmpty());
        // Joining both columns into one string checks them together: the old list value must still
        // be there beside the new telephone. In SQL a null in either would make the whole string
        // null and fail the test.
        EXPECT_EQ(column(QStringLiteral("SELECT \"%1\" || '|' || \"%2\" FROM \"%3\"")
                             .arg(QString::fromLatin1(c.field), QString::fromLatin1(c.phone), table)),
                  QStringList{QString::fromUtf8(c.stored) + QStringLiteral("|938000000")});
    }

    // Another value that is no entry is still refused, and so is the held one on a new row.
    db->exec(QStringLiteral("DELETE FROM Entrenador"));
    addPerson(QStringLiteral("Entrenador"),
              {40, QStringLiteral("Planas"), QStringLiteral("Jordi"), QStringLiteral("CG Lleida"), {}, true, {}});
    auto card = cardOn(CardKind::Coach, 40);
    // One letter short of the stored club. A value that merely resembles the held one gets no
    // exception.
    card->setValue(QStringLiteral("club"), QStringLiteral("CG Lleid"));
    const RecordCard::SaveResult typed = card->save();
    EXPECT_FALSE(typed.written);
    EXPECT_EQ(typed.focus, QStringLiteral("club"));
    EXPECT_EQ(lastText(), QStringLiteral("\"CG Lleid\" no és cap entrada de la llista: trieu-ne una."));
    // The refused save left the card in editing, so the change is dropped before a new row is
    // started from the coach on screen.
    card->cancel();
    card->startNew();
    card->setValue(QStringLiteral("Nom"), QStringLiteral("Pau"));
    card->setValue(QStringLiteral("Cognom1"), QStringLiteral("Serra"));
    // The new row took the club over from the coach on screen. Nothing is stored for the new row
    // yet, so the exception for a held value does not cover it and the save below is refused.
    EXPECT_EQ(card->text(QStringLiteral("club")), QStringLiteral("CG Lleida"));
    EXPECT_FALSE(card->save().written);
    EXPECT_EQ(count(QStringLiteral("Entrenador")), 1);
}

// --- The club card ---

TEST_F(RecordCardTest, AClubRenamedCarriesItsNameIntoItsGymnastsWhenAsked)
{
    struct Case {
        Answer answer;
        const char* gymnastsClub;
        const char* clubRow;
        bool written;
    };
    // Yes renames the club and moves the gymnasts, No renames the club alone, and Cancel stops the
    // save, so not even the club row changes.
    const QList<Case> cases = {
        {Answer::Yes, "Egara Nou", "Egara Nou", true},
        {Answer::No, "Egara", "Egara Nou", true},
        {Answer::Cancel, "Egara", "Egara", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gymnastsClub);
        // Spares a club row with code 0, should there be one, and removes what the round before
        // left.
        db->exec(QStringLiteral("DELETE FROM Club WHERE licencia <> 0"));
        db->exec(QStringLiteral("DELETE FROM Gimnasta"));
        addClub(5, QStringLiteral("Egara"));
        addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
        addGymnast(4, QStringLiteral("Puig"), QStringLiteral("Berta"), QStringLiteral("Egara"));
        prompter.clear();
        prompter.script({c.answer});
        auto card = cardOn(CardKind::Club, 5);
        card->setValue(QStringLiteral("Club"), QStringLiteral("Egara Nou"));
        EXPECT_EQ(card->save().written, c.written);
        // One question covers both gymnasts; they are counted in its text and not asked about one
        // by one.
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_TRUE(prompter.asked()[0].text.startsWith(QStringLiteral("Hi ha 2 gimnastes amb aquest Equip. : EGARA")));
        // DISTINCT gives a single value only if both gymnasts name the same club, so this also
        // rules out a half-done move.
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT club FROM Gimnasta")), QStringList{QString::fromUtf8(c.gymnastsClub)});
        EXPECT_EQ(scalar(QStringLiteral("SELECT Club FROM Club WHERE licencia = 5")).toString(), QString::fromUtf8(c.clubRow));
    }
}

TEST_F(RecordCardTest, AClubRenamedCarriesItsNameAndAbbreviationIntoItsCoachesWhenAsked)
{
    struct Case {
        const char* what;
        int gymnasts;
        int coaches;
        Answer answer;
        const char* question;
        const char* club;  // of every person of the club afterwards
        const char* fed;
    };
    // With gymnasts and coaches together the gymnasts come first and only their line names the
    // club. With coaches alone their line has to name it. Gymnasts and coaches share one answer.
    const QList<Case> cases = {
        {"one coach, no gymnast, Yes", 0, 1, Answer::Yes,
         "Hi ha 1 entrenador amb aquest equip. : EGARA\t\n\nVols que passin a l'equip EGARA NOU ?", "Egara Nou", "FMG"},
        {"coaches only, No", 0, 2, Answer::No,
         "Hi ha 2 entrenadors amb aquest equip. : EGARA\t\n\nVols que passin a l'equip EGARA NOU ?", "Egara", "FCG"},
        {"coaches only, Cancel", 0, 2, Answer::Cancel,
         "Hi ha 2 entrenadors amb aquest equip. : EGARA\t\n\nVols que passin a l'equip EGARA NOU ?", "Egara", "FCG"},
        {"gymnasts and coaches, Yes", 2, 1, Answer::Yes,
         "Hi ha 2 gimnastes amb aquest Equip. : EGARA\nHi ha 1 entrenador amb aquest equip.\t\n\nVols que passin a "
         "l'equip EGARA NOU ?",
         "Egara Nou", "FMG"},
    };
    // Both federations are added so that the card can go from one to the other; the abbreviation
    // that goes with the pick is what has to reach the people.
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    addFederation(QStringLiteral("Madrileña"), QStringLiteral("FMG"), {}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A null code compared with 0 is neither true nor false in SQL, so such a row would
        // survive the delete. coalesce turns null into -1 and the row goes too.
        for (const char* table : {"Club", "Gimnasta", "Entrenador"})
            db->exec(QStringLiteral("DELETE FROM \"%1\" WHERE coalesce(licencia, -1) <> 0").arg(QLatin1String(table)));
        addClub(5, QStringLiteral("Egara"), QStringLiteral("Catalana"));
        db->exec(QStringLiteral("UPDATE Club SET Fed = 'FCG', selec = 1 WHERE licencia = 5"));
        // Gymnasts get codes from 10 and coaches from 20, so neither meets the control row with
        // code 30 added below.
        for (int i = 0; i < c.gymnasts; ++i)
            addGymnast(10 + i, QStringLiteral("Roca"), QString::number(i), QStringLiteral("Egara"));
        // One coach of another discipline: the club's name is one for every discipline.
        for (int i = 0; i < c.coaches; ++i)
            addPerson(QStringLiteral("Entrenador"), {20 + i, QStringLiteral("Planas"), QString::number(i), QStringLiteral("Egara"),
                                                     {}, i == 0, i == 0 ? QString() : QStringLiteral("Mas")});
        // The control row: a coach of another club, left out of the queries on the moved people
        // and checked on her own further down.
        addPerson(QStringLiteral("Entrenador"), {30, QStringLiteral("Serra"), QStringLiteral("Pau"), QStringLiteral("Sabadell"), {}, true, {}});
        // Everyone starts with the old abbreviation, so an "FMG" found afterwards can only come
        // from the save.
        db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FCG'"));
        db->exec(QStringLiteral("UPDATE Entrenador SET fed = 'FCG'"));
        prompter.clear();
        prompter.script({c.answer});
        auto card = cardOn(CardKind::Club, 5);
        card->setValue(QStringLiteral("Club"), QStringLiteral("Egara Nou"));
        // Picks an entry together with its abbreviation. The name goes into the federation field,
        // and the abbreviation is what the club's people receive.
        card->pick(QStringLiteral("Federacio"), CardChoice{QStringLiteral("Madrileña"), QStringLiteral("FMG")});
        EXPECT_EQ(card->save().written, c.answer != Answer::Cancel);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, QString::fromUtf8(c.question));
        // The column and the table are filled in for each query. Code 30 is left out because she
        // belongs to Sabadell and would add a second value to the DISTINCT.
        const QString people = QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE licencia <> 30");
        EXPECT_EQ(column(people.arg(QStringLiteral("club"), QStringLiteral("Entrenador"))), QStringList{QString::fromUtf8(c.club)});
        // On No the coaches keep the old abbreviation along with the old name: they stay with the
        // club as it was and get no mix of both.
        EXPECT_EQ(column(people.arg(QStringLiteral("fed"), QStringLiteral("Entrenador"))), QStringList{QString::fromUtf8(c.fed)});
        if (c.gymnasts > 0) {
            EXPECT_EQ(column(people.arg(QStringLiteral("club"), QStringLiteral("Gimnasta"))),
                      QStringList{QString::fromUtf8(c.club)});
        }
        // Another club's coach is left alone.
        EXPECT_EQ(column(QStringLiteral("SELECT club || '|' || fed FROM Entrenador WHERE licencia = 30")),
                  QStringList{QStringLiteral("Sabadell|FCG")});
        // The card of a coach who followed saves a telephone change at once.
        if (c.answer == Answer::Yes) {
            // Code 20 is the coach added with the women's flag, so she is in this card's list. The
            // save would be refused if her new club were not an entry of the coaches' list.
            auto coach = cardOn(CardKind::Coach, 20);
            coach->setValue(QStringLiteral("telefon"), QStringLiteral("938000000"));
            EXPECT_TRUE(coach->save().written);
        }
    }
}

TEST_F(RecordCardTest, TheClubQuestionsCountOneGymnastAndOneCoachInTheSingular)
{
    // Language 3 gives the English texts compared below.
    state().setLanguage(3);
    addClub(5, QStringLiteral("Egara"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    addPerson(QStringLiteral("Entrenador"), {20, QStringLiteral("Planas"), QStringLiteral("Jordi"), QStringLiteral("Egara"), {}, true, {}});
    // The answers are used in the order of the questions: Cancel for the rename, Yes for the
    // delete, No for what becomes of the club's people.
    prompter.script({Answer::Cancel, Answer::Yes, Answer::No});
    auto card = cardOn(CardKind::Club, 5);
    card->setValue(QStringLiteral("Club"), QStringLiteral("Egara Nou"));
    EXPECT_FALSE(card->save().written);
    // Ends the editing that the cancelled save left open, so the delete that follows works on the
    // club under its old name.
    card->cancel();
    EXPECT_FALSE(card->remove());
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("There is 1 gymnast with this Team. : EGARA\nThere is 1 trainer with "
                                                       "this team.\t\n\nDo you want them to move to the team EGARA NOU ?"));
    // Index 2 is the second question of the delete; index 1 is the first one, whether to delete at
    // all.
    EXPECT_TRUE(prompter.asked()[2].text.startsWith(QStringLiteral("There is 1 gymnast with this Team.\t\nIf you delete")));
}

TEST_F(RecordCardTest, AClubsNewAbbreviationAloneReachesItsCoachesWithoutAQuestion)
{
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    addFederation(QStringLiteral("Madrileña"), QStringLiteral("FMG"), {}, true);
    addClub(5, QStringLiteral("Egara"), QStringLiteral("Catalana"));
    addPerson(QStringLiteral("Entrenador"), {20, QStringLiteral("Planas"), QStringLiteral("Jordi"), QStringLiteral("Egara"), {}, true, {}});
    addPerson(QStringLiteral("Entrenador"), {21, QStringLiteral("Serra"), QStringLiteral("Pau"), QStringLiteral("Sabadell"), {}, true, {}});
    db->exec(QStringLiteral("UPDATE Entrenador SET fed = 'FCG'"));
    auto card = cardOn(CardKind::Club, 5);
    // The name stays the same and only the federation changes, so nobody has to choose between an
    // old and a new club.
    card->pick(QStringLiteral("Federacio"), CardChoice{QStringLiteral("Madrileña"), QStringLiteral("FMG")});
    EXPECT_TRUE(card->save().written);
    EXPECT_TRUE(prompter.asked().isEmpty());
    // Ordered by code, the first is Egara's coach with the new abbreviation and the second
    // Sabadell's, who keeps hers. The extra parentheses are needed because the macro would take
    // the comma inside the braces for the end of an argument.
    EXPECT_EQ(column(QStringLiteral("SELECT fed FROM Entrenador ORDER BY licencia")), (QStringList{"FMG", "FCG"}));
}

TEST_F(RecordCardTest, AClubRenamedOnlyInLetterCaseIsNoDuplicateOfItself)
{
    addClub(5, QStringLiteral("egara"));
    addClub(6, QStringLiteral("Sabadell"));
    auto card = cardOn(CardKind::Club, 5);
    // The new name equals the stored one when letter case is ignored, so the search for duplicates
    // has to leave out the club's own row.
    card->setValue(QStringLiteral("Club"), QStringLiteral("Egara"));
    EXPECT_TRUE(card->save().written);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Club FROM Club WHERE licencia = 5")).toString(), QStringLiteral("Egara"));
    // Another club's name is refused, in any letter case.
    card->setValue(QStringLiteral("Club"), QStringLiteral("SABADELL"));
    EXPECT_FALSE(card->save().written);
    EXPECT_EQ(lastText(), QStringLiteral("El equip  SABADELL  ja existeix."));
    // After the refusal the field goes back to the name last saved, "Egara", and not to the
    // "egara" the card was opened with.
    EXPECT_EQ(card->text(QStringLiteral("Club")), QStringLiteral("Egara"));
}

TEST_F(RecordCardTest, AClubsNewAbbreviationFollowsItsGymnastsWithoutAQuestion)
{
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    addFederation(QStringLiteral("Madrileña"), QStringLiteral("FMG"), {}, true);
    addClub(5, QStringLiteral("Egara"), QStringLiteral("Catalana"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    addGymnast(4, QStringLiteral("Puig"), QStringLiteral("Berta"), QStringLiteral("Sabadell"));
    auto card = cardOn(CardKind::Club, 5);
    card->pick(QStringLiteral("Federacio"), CardChoice{QStringLiteral("Madrileña"), QStringLiteral("FMG")});
    EXPECT_TRUE(card->save().written);
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT fed FROM Gimnasta WHERE licencia = 3")).toString(), QStringLiteral("FMG"));
    // Her abbreviation was never filled in, so a null here shows that the save did not write to
    // gymnasts of other clubs.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT fed FROM Gimnasta WHERE licencia = 4")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Fed FROM Club WHERE licencia = 5")).toString(), QStringLiteral("FMG"));
}

TEST_F(RecordCardTest, AClubRenamedWithANewFederationChangesItsGymnastsOnlyWhenAsked)
{
    struct Case {
        Answer answer;
        const char* club;
        const char* fed;
    };
    // An abbreviation changed alone follows without a question, but together with a rename it
    // depends on the answer. On No the gymnasts keep both the old name and the old abbreviation,
    // although the club row itself changes.
    const QList<Case> cases = {
        {Answer::Yes, "Egara Nou", "FMG"},
        {Answer::No, "Egara", "FCG"},
        {Answer::Cancel, "Egara", "FCG"},
    };
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    addFederation(QStringLiteral("Madrileña"), QStringLiteral("FMG"), {}, true);
    for (const Case& c : cases) {
        // The enum is cast to a number so that the trace has something it can print.
        SCOPED_TRACE(static_cast<int>(c.answer));
        db->exec(QStringLiteral("DELETE FROM Club WHERE licencia <> 0"));
        db->exec(QStringLiteral("DELETE FROM Gimnasta"));
        addClub(5, QStringLiteral("Egara"), QStringLiteral("Catalana"));
        db->exec(QStringLiteral("UPDATE Club SET Fed = 'FCG' WHERE licencia = 5"));
        addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
        // A gymnast of another discipline in the same club. She must share the fate of the women's
        // row, or the DISTINCT queries below would give two values.
        addPerson(QStringLiteral("Gimnasta"), {4, QStringLiteral("Puig"), QStringLiteral("Pau"), QStringLiteral("Egara"), {}, false, QStringLiteral("Mas")});
        db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FCG'"));
        prompter.clear();
        prompter.script({c.answer});
        auto card = cardOn(CardKind::Club, 5);
        card->setValue(QStringLiteral("Club"), QStringLiteral("Egara Nou"));
        card->pick(QStringLiteral("Federacio"), CardChoice{QStringLiteral("Madrileña"), QStringLiteral("FMG")});
        card->save();
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT club FROM Gimnasta")), QStringList{QString::fromUtf8(c.club)});
        EXPECT_EQ(column(QStringLiteral("SELECT DISTINCT fed FROM Gimnasta")), QStringList{QString::fromUtf8(c.fed)});
    }
}

TEST_F(RecordCardTest, ANewClubNeverKeepsACodeAnotherRowHolds)
{
    addClub(5, QStringLiteral("Egara"));
    auto card = newCard(CardKind::Club, 5);
    // One above the highest club code, 5.
    EXPECT_EQ(card->text(QStringLiteral("licencia")), QStringLiteral("6"));
    // Another writer takes the proposed code meanwhile.
    addClub(6, QStringLiteral("Sabadell"));
    card->setValue(QStringLiteral("Club"), QStringLiteral("Terrassa"));
    // The code is checked again at the moment of saving, so a proposal that was free when the card
    // started can still be refused.
    EXPECT_FALSE(card->save().written);
    EXPECT_EQ(lastText(), QStringLiteral("EL NÚMERO DE CODI 6 JA EXISTEIX."));
    EXPECT_EQ(count(QStringLiteral("Club"), QStringLiteral("Club = 'Terrassa'")), 0);
}

// Every gymnast of the club, of any discipline, leaves it: none is left naming a club that is
// gone.
TEST_F(RecordCardTest, DeletingAClubMakesEveryOneOfItsGymnastsIndependent)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(6, QStringLiteral("Sabadell"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    addPerson(QStringLiteral("Gimnasta"), {4, QStringLiteral("Puig"), QStringLiteral("Jordi"), QStringLiteral("Egara"), {}, false, QStringLiteral("Mas")});
    addGymnast(7, QStringLiteral("Vila"), QStringLiteral("Marta"), QStringLiteral("Sabadell"));
    // Id in Equips is the code of the club, so 5 ties the first sub-team to Egara and 6 the second
    // to Sabadell.
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 1, 'Egara A'), (6, 0, 'Sabadell A')"));
    // The first Yes confirms the delete, the second answers the question about the club's
    // gymnasts.
    prompter.script({Answer::Yes, Answer::Yes});
    auto card = cardOn(CardKind::Club, 5);
    // False because Sabadell is still in the list, so the card has a row to stand on.
    EXPECT_FALSE(card->remove());
    ASSERT_EQ(prompter.asked().size(), 2);
    // The count is 2 because the men's gymnast is included beside the women's one.
    EXPECT_TRUE(prompter.asked()[1].text.startsWith(QStringLiteral("Hi ha 2 gimnastes amb aquest Equip.\t\n")));
    EXPECT_EQ(column(QStringLiteral("SELECT club FROM Gimnasta ORDER BY licencia")),
              (QStringList{QStringLiteral("Independent"), QStringLiteral("Independent"), QStringLiteral("Sabadell")}));
    EXPECT_EQ(count(QStringLiteral("Club"), QStringLiteral("Club = 'Egara'")), 0);
    EXPECT_EQ(count(QStringLiteral("Club"), QStringLiteral("Club = 'Independent'")), 0); // no club row is made
    // The sub-team of the deleted club goes with it and the other club's stays.
    EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips")), QStringList{QStringLiteral("Sabadell A")});
}

// A new gymnast started on an Independent one takes her club over and is saved with it.
TEST_F(RecordCardTest, ANewGymnastTakesOverTheIndependentClubOfTheOneOnScreen)
{
    addClub(5, QStringLiteral("Egara"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    prompter.script({Answer::Yes, Answer::Yes});
    // The card lives for this statement only. It is used just to bring Anna into the Independent
    // state by the real way, with both questions answered Yes.
    cardOn(CardKind::Club, 5)->remove();
    ASSERT_EQ(column(QStringLiteral("SELECT club FROM Gimnasta")), QStringList{QStringLiteral("Independent")});
    prompter.clear();
    auto card = newCard(CardKind::Gymnast, 3);
    EXPECT_EQ(card->text(QStringLiteral("club")), QStringLiteral("Independent"));
    card->setValue(QStringLiteral("Nom"), QStringLiteral("Berta"));
    card->setValue(QStringLiteral("Cognom1"), QStringLiteral("Puig"));
    // No club row called Independent exists, so it cannot be found among the clubs and has to be
    // accepted as a value of its own. The message is printed on failure to show why the save was
    // refused.
    EXPECT_TRUE(card->save().written) << lastText().toStdString();
    EXPECT_EQ(column(QStringLiteral("SELECT club FROM Gimnasta ORDER BY licencia")),
              (QStringList{QStringLiteral("Independent"), QStringLiteral("Independent")}));
    // Any other name that is no entry of the list is still refused.
    auto other = newCard(CardKind::Gymnast, 3);
    other->setValue(QStringLiteral("Nom"), QStringLiteral("Clara"));
    other->setValue(QStringLiteral("Cognom1"), QStringLiteral("Mas"));
    // Replaces the club taken over from the row on screen by one whose row was deleted above.
    other->setValue(QStringLiteral("club"), QStringLiteral("Egara"));
    EXPECT_FALSE(other->save().written);
}

// A club given another code takes its sub-teams with it, in the same write.
TEST_F(RecordCardTest, AClubGivenAnotherCodeKeepsItsSubTeams)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(6, QStringLiteral("Sabadell"));
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 1, 'Egara A'), (5, 0, 'Egara B'), "
                            "(6, 1, 'Sabadell A')"));
    auto card = cardOn(CardKind::Club, 5);
    card->setValue(QStringLiteral("licencia"), QStringLiteral("9"));
    EXPECT_TRUE(card->save().written);
    // Both sub-teams of code 5 now carry 9, while Sabadell's keeps its 6. Without this move they
    // would point to a code that no club has.
    EXPECT_EQ(column(QStringLiteral("SELECT Id || ' ' || Equip FROM Equips ORDER BY Equip")),
              (QStringList{QStringLiteral("9 Egara A"), QStringLiteral("9 Egara B"), QStringLiteral("6 Sabadell A")}));
    // A code another club holds is refused and moves nothing.
    card->setValue(QStringLiteral("licencia"), QStringLiteral("6"));
    card->save();
    // The club stays on 9 with its two sub-teams. Had the refused code been passed on to them,
    // code 6 would now have three.
    EXPECT_EQ(count(QStringLiteral("Equips"), QStringLiteral("Id = 9")), 2);
    EXPECT_EQ(count(QStringLiteral("Equips"), QStringLiteral("Id = 6")), 1);
}

// --- Sub-teams ---

TEST_F(RecordCardTest, AClubHasAtMostOneDefaultSubTeam)
{
    // The names go in out of order, and with a nameless row and another club's default among them,
    // so the sorting, the filter and the limit to one club are all put to the test.
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 0, 'Egara B'), (5, 0, 'Egara A'), "
                            "(6, 1, 'Sabadell A'), (5, 0, '')"));
    SubTeams teams(*db, 5);
    ASSERT_EQ(teams.model().rowCount(), 2); // by name, the nameless row left out
    // Column 2 of the model is the name and column 1 the default mark.
    EXPECT_EQ(teams.model().value(0, 2).toString(), QStringLiteral("Egara A"));
    // Setting a mark asks each time, so two answers are needed for the two calls below.
    prompter.script({Answer::Ok, Answer::Ok});
    EXPECT_TRUE(teams.toggleDefault(0));
    // Egara B takes the mark over from Egara A, so the two calls leave one default and not two.
    EXPECT_TRUE(teams.toggleDefault(1));
    // Read across all clubs: Sabadell A is still marked, since the limit of one default applies to
    // each club on its own.
    EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips WHERE Prefe <> 0 ORDER BY Equip")),
              (QStringList{QStringLiteral("Egara B"), QStringLiteral("Sabadell A")}));
    // The model must show the lost mark of Egara A as well, not only the table.
    EXPECT_EQ(teams.model().value(0, 1).toInt(), 0);
    // The default's mark comes off without a question.
    prompter.clear();
    // Row 1 holds the mark at this point, so the same call that set it now clears it, and the club
    // is left with no default.
    EXPECT_TRUE(teams.toggleDefault(1));
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(count(QStringLiteral("Equips"), QStringLiteral("Id = 5 AND Prefe <> 0")), 0);
    // Cancel leaves the mark off.
    prompter.script({Answer::Cancel});
    // False tells that nothing was changed.
    EXPECT_FALSE(teams.toggleDefault(0));
    EXPECT_EQ(count(QStringLiteral("Equips"), QStringLiteral("Id = 5 AND Prefe <> 0")), 0);
}

TEST_F(RecordCardTest, DeletingSeveralSubTeamsAsksOnceWithTheirNumber)
{
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 0, 'A'), (5, 0, 'B'), (5, 0, 'C'), (5, 0, 'D')"));
    SubTeams teams(*db, 5);
    prompter.script({Answer::No, Answer::Yes});
    // The numbers are positions in the model, here A, B and C. The No leaves all four rows in
    // place, so the same positions are still right for the second call.
    EXPECT_FALSE(teams.deleteRows({0, 1, 2}));
    EXPECT_EQ(count(QStringLiteral("Equips")), 4);
    EXPECT_TRUE(teams.deleteRows({0, 1, 2}));
    // Two calls, two questions: the rows of one call are asked about together.
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[1].text, QStringLiteral("Segur que vols esborrar 3 equips ?."));
    EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips")), QStringList{QStringLiteral("D")});
}
