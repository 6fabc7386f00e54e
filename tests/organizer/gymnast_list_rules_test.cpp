// The gymnast list's editing rules on its row model, without a window: what a typed cell
// becomes or why it is refused, and what the save of the row writes elsewhere.
#include "common/paths.h"
#include "common/row_table_model.h"
#include "organizer/gymnast_list.h"
#include "organizer/gymnast_list_rules.h"
#include "organizer_fixture.h"
#include "scoring/organizer_texts.h"

using namespace kta;
using namespace kta::test;

namespace {

// Seeds a small competition with two gymnasts in gim, their rows in Rot and one matching record in
// the Gimnasta table of General.mdb, then runs GymnastListRules on a RowTableModel over it. A test
// types through setData with the prompter scripted to answer the questions, looks at the pending
// cell, and calls postRow or postAll to see what reaches the three tables. Rules and tests share
// state(), whose marks and next number steer some outcomes. The order is fixed: seed or change the
// tables, open the list, script the answers, type, then save.
class GymnastListRulesTest : public OrganizerFixture {
protected:
    // The base fixture comes first because the seeding uses its database and state. The program
    // files are copied before General.mdb is opened in the program folder, and the list is opened
    // last so that it selects the finished rows.
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")));
        // Licence 500 ties this record to gymnast 10. Berta gets no licence, so a change of her
        // category asks one question where Anna's asks two.
        general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, categoria, club, licencia, fem) VALUES "
                                     "('PUIG, Anna', 'Aleví', 'CG Vic', 500, 1)"));
        state().HiHaOrdrePas = 1;
        // Numbers 10 and 11 are both taken below, so a typed 0 has to pass over them and give 12.
        state().SeguentDorsal = 10;
        // Beam is her only result, so the total equals it. The leading space makes the total as
        // wide as one with three digits before the point.
        gymnast(10, QStringLiteral("PUIG, Anna"),
                {{"Licencia", 500}, {"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")},
                 {"Barra", QStringLiteral("12.000")}, {"Total", QStringLiteral(" 12.000")}});
        gymnast(11, QStringLiteral("ROCA, Berta"), {{"Categoria", QStringLiteral("Aleví")}});
        // Anna has places 1 and 2 and Berta place 3, so a joined value shows whether both of
        // Anna's rows were changed and whether Berta's was left alone.
        rot(10, QStringLiteral("PUIG, Anna"), 1, 1, {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        rot(10, QStringLiteral("PUIG, Anna"), 2, 2, {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        rot(11, QStringLiteral("ROCA, Berta"), 1, 3, {{"Categoria", QStringLiteral("Aleví")}});
        openList();
    }
    void TearDown() override
    {
        // Taken down in reverse order of dependence: the rules refer to the model, and the model
        // to the database that the base fixture owns.
        rules.reset();
        model.reset();
        general.reset();
        OrganizerFixture::TearDown();
    }
    void openList()
    {
        // The old rules refer to the model replaced on the next line, so they must go before it
        // does.
        rules.reset();
        model = std::make_unique<RowTableModel>(*db, QStringLiteral("gim"), gymnastListColumns());
        model->setFilter(listedGymnasts());
        // The tests address rows by position: sorted by number, row 0 is Anna (10) and row 1 is
        // Berta (11).
        model->setOrder(QStringLiteral("\"Dorsal\""));
        ASSERT_TRUE(model->select().ok());
        rules = std::make_unique<GymnastListRules>(*model, state());
        rules->install();
    }
    // Returns what setData returns, true for a value taken and false for one refused. The change
    // stays in the model until the row is posted.
    bool type(int row, int column, const QString& typed) { return model->setData(model->index(row, column), typed); }
    // Her rows of the order of passage, one field joined in order.
    QString passage(const char* field, int number)
    {
        // The inner SELECT sorts the rows before group_concat joins them. The field name is put
        // into both places by arg(), while the number is bound as a parameter. Nulls are left out
        // of the joined text.
        return text(QStringLiteral("SELECT group_concat(%1, '|') FROM (SELECT %1 FROM Rot WHERE Num = ? ORDER BY OrdrePas)")
                        .arg(QString::fromLatin1(field)),
                    {number});
    }
    QString master(const char* field)
    {
        return general->scalar(QStringLiteral("SELECT %1 FROM Gimnasta WHERE licencia = 500").arg(QString::fromLatin1(field)))
            .toString();
    }

    // Declared in this order so that default destruction, which runs backwards, also drops the
    // rules before the model.
    std::unique_ptr<Database> general;
    std::unique_ptr<RowTableModel> model;
    std::unique_ptr<GymnastListRules> rules;
};

} // namespace

// Each case types one cell and compares the answer, the cell and the number of prompts. A refusal
// must leave the cell with its old value, even when the first of two questions was answered Ok.
TEST_F(GymnastListRulesTest, ATypedCellIsTakenChangedOrRefused)
{
    const QString none = state().TextCap;
    const struct {
        const char* what;
        int row;
        int column;
        QString typed;
        // Given out in turn. A case with no answers but one prompt expects a plain message, as for
        // a number already taken.
        QList<Answer> answers;
        bool taken;
        const char* cell;   // the cell afterwards
        int questions;      // messages and questions shown
    } cases[] = {
        {"apostrophe kept as the lists keep it", 1, ColName, QStringLiteral("D'Amico, Berta"), {Answer::Ok}, true,
         "D\xc2\xb4" "Amico, Berta", 1},
        {"emptied name undone", 0, ColName, QStringLiteral("  "), {}, false, "PUIG, Anna", 0},
        {"name of another gymnast, in another case", 0, ColName, QStringLiteral("roca, berta"), {}, false, "PUIG, Anna", 1},
        {"rename cancelled", 0, ColName, QStringLiteral("PUIG, Anna Maria"), {Answer::Cancel}, false, "PUIG, Anna", 1},
        {"rename confirmed", 0, ColName, QStringLiteral("PUIG, Anna Maria"), {Answer::Ok}, true, "PUIG, Anna Maria", 1},
        {"number of another gymnast", 0, ColNumber, QStringLiteral("11"), {}, false, "10", 1},
        {"number 0 takes the next free one", 0, ColNumber, QStringLiteral("0"), {}, true, "12", 0},
        {"free number", 0, ColNumber, QStringLiteral("25"), {}, true, "25", 0},
        {"category change cancelled", 0, ColCategory, QStringLiteral("Infantil"), {Answer::Cancel}, false, "Aleví", 1},
        {"master lists' question cancelled", 0, ColCategory, QStringLiteral("Infantil"), {Answer::Ok, Answer::Cancel},
         false, "Aleví", 2},
        {"category without a licence: one question", 1, ColCategory, QStringLiteral("Infantil"), {Answer::Ok}, true,
         "Infantil", 1},
        {"the none entry stores nothing", 1, ColGroup, none, {}, true, "", 0},
        {"a result in the list's form", 0, ColFloor, QStringLiteral("9,5"), {}, true, "09.500", 0},
        {"a result with a leading point is refused, the cell kept", 0, ColFloor, QStringLiteral(".5"), {}, false, "", 1},
    };
    for (const auto& c : cases) {
        // A fresh model drops the edit left pending by the case before, so every case starts from
        // the same stored rows.
        openList();
        // Forgets the earlier prompts, so that the count below belongs to this case alone.
        prompter.clear();
        prompter.script(c.answers);
        EXPECT_EQ(type(c.row, c.column, c.typed), c.taken) << c.what;
        EXPECT_EQ(model->value(c.row, c.column).toString(), QString::fromUtf8(c.cell)) << c.what;
        EXPECT_EQ(prompter.asked().size(), c.questions) << c.what;
        // Nothing is written while the row is typed.
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(cognoms || Dorsal || ifnull(Categoria, '') || ifnull(Grup, ''), '|') "
                                      "FROM gim")),
                  QString::fromUtf8("PUIG, Anna10Aleví|ROCA, Berta11Aleví"))
            << c.what;
        EXPECT_EQ(passage("Nom", 10), QStringLiteral("PUIG, Anna|PUIG, Anna")) << c.what;
    }
}

TEST_F(GymnastListRulesTest, TheRowsTotalFollowsItsResults)
{
    prompter.script({});
    ASSERT_TRUE(type(0, ColFloor, QStringLiteral("9,5")));
    // 12.000 on beam plus 9.500 on floor gives 21.500, already in the model before any save.
    EXPECT_EQ(model->value(0, ColTotal).toString(), QStringLiteral(" 21.500"));
    // Zeroed after the typing, so the 1 found below can only have been set by the save.
    state().CanviResultats = 0;
    ASSERT_TRUE(model->postRow(0).ok());
    // The space in the joined text belongs to the total, which is stored as " 21.500".
    EXPECT_EQ(text(QStringLiteral("SELECT Terra || Total FROM gim WHERE Dorsal = 10")), QStringLiteral("09.500 21.500"));
    EXPECT_EQ(state().CanviResultats, 1);
    // A row saved without a result changed leaves the results' mark alone.
    state().CanviResultats = 0;
    prompter.script({Answer::Ok});
    ASSERT_TRUE(type(1, ColName, QStringLiteral("ROCA, Berta Maria")));
    ASSERT_TRUE(model->postRow(1).ok());
    EXPECT_EQ(state().CanviResultats, 0);
}

TEST_F(GymnastListRulesTest, TheSaveOfTheRowCarriesHerOrderOfPassageAlong)
{
    const struct {
        const char* what;
        bool passage;             // an order of passage was made
        int column;
        const char* typed;
        QList<Answer> answers;
        const char* rotField;
        int rotNumber;            // her rows afterwards, by number
        const char* rotValue;     // joined over her two rows
    } cases[] = {
        {"rename", true, ColName, "PUIG, Anna Maria", {Answer::Ok}, "Nom", 10, "PUIG, Anna Maria|PUIG, Anna Maria"},
        {"rename without an order of passage", false, ColName, "PUIG, Anna Maria", {Answer::Ok}, "Nom", 10,
         "PUIG, Anna|PUIG, Anna"},
        {"new number", true, ColNumber, "25", {}, "Nom", 25, "PUIG, Anna|PUIG, Anna"},
        {"new number without an order of passage", false, ColNumber, "25", {}, "Nom", 25, "PUIG, Anna|PUIG, Anna"},
        {"category, master lists left", true, ColCategory, "Infantil", {Answer::Ok, Answer::No}, "Categoria", 10,
         "Infantil|Infantil"},
        {"team", true, ColClub, "CG Egara", {Answer::Ok, Answer::No}, "Club", 10, "CG Egara|CG Egara"},
        {"group", true, ColGroup, "G1", {}, "Grup", 10, "G1|G1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Found by licence, because an earlier case may have changed both her number and her name.
        db->exec(QStringLiteral("UPDATE gim SET Dorsal = 10, cognoms = 'PUIG, Anna', Categoria = 'Aleví', Club = 'CG Vic', "
                                "Grup = NULL WHERE Licencia = 500"));
        // Places 1 and 2 are Anna's. Her rows are found by place since Num and Nom are among the
        // fields the cases change.
        db->exec(QStringLiteral("UPDATE Rot SET Num = 10, Nom = 'PUIG, Anna', Categoria = 'Aleví', Club = 'CG Vic', "
                                "Grup = NULL WHERE OrdrePas < 3"));
        // With 0 a rename stays out of Rot, yet a new number is still carried there, since the
        // number is what links her rows to her.
        state().HiHaOrdrePas = c.passage ? 1 : 0;
        openList();
        prompter.clear();
        prompter.script(c.answers);
        ASSERT_TRUE(type(0, c.column, QString::fromUtf8(c.typed)));
        ASSERT_TRUE(model->postRow(0).ok());
        // For a new number the rows are looked up under 25, so finding both names there proves
        // that both rows moved.
        EXPECT_EQ(passage(c.rotField, c.rotNumber), QString::fromUtf8(c.rotValue));
        EXPECT_EQ(master("categoria"), QString::fromUtf8("Aleví"));
        // The other gymnast's row is never touched.
        EXPECT_EQ(passage("Nom", 11), QStringLiteral("ROCA, Berta"));
        EXPECT_EQ(passage("Categoria", 11), QString::fromUtf8("Aleví"));
    }

    // A gymnast without a number: her rows carrying her name take the number she is given.
    db->exec(QStringLiteral("UPDATE gim SET Dorsal = NULL WHERE cognoms = 'ROCA, Berta'"));
    // With the number gone from both tables, the name is the only link left between them.
    db->exec(QStringLiteral("UPDATE Rot SET Num = NULL WHERE Nom = 'ROCA, Berta'"));
    openList();
    // A null number sorts before 10, so Berta is no longer row 1 and has to be found by name.
    ASSERT_TRUE(type(model->findRow(ColName, QStringLiteral("ROCA, Berta")), ColNumber, QStringLiteral("40")));
    ASSERT_TRUE(model->postAll().ok());
    EXPECT_EQ(passage("Nom", 40), QStringLiteral("ROCA, Berta"));
}

TEST_F(GymnastListRulesTest, TheMasterListsTakeACorrectionOnlyWithTheSaveOfARowStillHoldingIt)
{
    // Yes, then the row put back: nothing reaches the master lists, not even when the row is
    // typed and saved again with another change.
    prompter.script({Answer::Ok, Answer::Yes});
    ASSERT_TRUE(type(0, ColCategory, QStringLiteral("Infantil")));
    // Undoing the row must also drop the Yes given for it, or the next save would carry Infantil
    // to the master lists.
    model->revertRow(0);
    prompter.script({Answer::Ok});
    ASSERT_TRUE(type(0, ColName, QStringLiteral("PUIG, Anna Maria")));
    ASSERT_TRUE(model->postRow(0).ok());
    EXPECT_EQ(master("categoria"), QString::fromUtf8("Aleví"));

    // Yes, then another value answered No: the first is not written.
    prompter.script({Answer::Ok, Answer::Yes});
    ASSERT_TRUE(type(0, ColClub, QStringLiteral("CG Egara")));
    // Typing the same cell again asks both questions again, and the last answer is the one that
    // counts.
    prompter.script({Answer::Ok, Answer::No});
    ASSERT_TRUE(type(0, ColClub, QStringLiteral("CG Mataró")));
    ASSERT_TRUE(model->postRow(0).ok());
    EXPECT_EQ(master("club"), QStringLiteral("CG Vic"));
    EXPECT_EQ(text(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 10")), QString::fromUtf8("CG Mataró"));

    // Yes on two fields: both are written with the save.
    prompter.script({Answer::Ok, Answer::Yes});
    ASSERT_TRUE(type(0, ColCategory, QStringLiteral("Júnior")));
    prompter.script({Answer::Ok, Answer::Yes});
    ASSERT_TRUE(type(0, ColClub, QStringLiteral("CG Egara")));
    // A Yes is only remembered while the row is pending; the master record still holds its old
    // category here.
    EXPECT_EQ(master("categoria"), QString::fromUtf8("Aleví"));
    ASSERT_TRUE(model->postRow(0).ok());
    EXPECT_EQ(master("categoria"), QString::fromUtf8("Júnior"));
    EXPECT_EQ(master("club"), QStringLiteral("CG Egara"));

    // Master lists that cannot be written: the save fails and the competition keeps the row
    // as it was stored, her order of passage too.
    prompter.script({Answer::Ok, Answer::Yes});
    ASSERT_TRUE(type(0, ColCategory, QStringLiteral("Sènior")));
    // Makes every update of a Gimnasta row fail. It is created after the typing, so the failure
    // comes up in the save and not in the edit.
    general->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Gimnasta BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    const GridResult r = model->postRow(0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, Texts::get(otext::GeneralFileDuplicate));
    // Júnior is the value stored by the previous save. Neither gim nor Rot may show Sènior, so a
    // failed master update must leave both tables as they were.
    EXPECT_EQ(text(QStringLiteral("SELECT Categoria FROM gim WHERE Dorsal = 10")), QString::fromUtf8("Júnior"));
    EXPECT_EQ(passage("Categoria", 10), QString::fromUtf8("Júnior|Júnior"));
}
