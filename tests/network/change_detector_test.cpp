// The shared-file change detector: two connections on one file stand for two computers.

#include "desk_fixture.h"
#include "common/change_stamp.h"
#include "network/change_detector.h"

#include <QFile>

using namespace kta;

namespace {

// Drives the change detector through its passes and checks what each pass reports, which rows stay
// in its pending list and which state it ends in. Most tests build the list with
// CREARMATRIUACTUALITZAR, write to Rot, then call pass(), which handles at most one validation and
// replays it through the desk. The list is a snapshot, so rows and flags that a test needs pending
// must be in the database before it is built. The fixture's db, desk and state are shared by the
// detector and the assertions, while `other` supplies the foreign writes.
class DetectorTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        // Passes replay validations only while this is 1; with 0 a changed file yields just
        // Refresh.
        state().HiHaOrdrePas = 1;
        other = Database::open(file);
        detector = std::make_unique<ChangeDetector>(*db, file);
    }
    void TearDown() override
    {
        // Both go before the base fixture is torn down, because the detector was built on its db
        // and `other` has the same file open.
        detector.reset();
        other.reset();
        DeskFixture::TearDown();
    }

    // Another computer validates the performance at a place of the order of passage.
    void validatedElsewhere(int ordrepas, int control = 1)
    {
        // Only Rot is written, 05.000 + 09.000 = 14.000, and gim is left alone. A 14.000 found
        // later in gim therefore proves that the replay here stored it. Control 1 marks a finished
        // validation, 2 a first vault still waiting for its second.
        other->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '05.000', J1EXE = '09.000', TOTALEXE = '14.000', "
                                   "TOTAL = '14.000', Control = ? WHERE OrdrePas = ?"),
                    {control, ordrepas});
    }

    ChangeDetector::Pass pass(const ChangeDetector::Context& context = {})
    {
        return detector->ACTUALITZARMATRIU(state(), *desk, context);
    }

    std::unique_ptr<Database> other;
    std::unique_ptr<ChangeDetector> detector;
};

} // namespace

TEST_F(DetectorTest, TwoWritesInOneSecondGiveTwoStamps)
{
    const ChangeStamp a = ChangeStamp::of(file);
    other->exec(QStringLiteral("UPDATE Rot SET J6EXE = '1' WHERE OrdrePas = 1"));
    // Taken between the two writes, so that each write is compared with the stamp just before it.
    const ChangeStamp b = ChangeStamp::of(file);
    other->exec(QStringLiteral("UPDATE Rot SET J6EXE = '2' WHERE OrdrePas = 1"));
    const ChangeStamp c = ChangeStamp::of(file);
    EXPECT_TRUE(a.valid());
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    // With no write in between, reading the stamp again must give the same value, or an unchanged
    // file would look changed.
    EXPECT_EQ(c, ChangeStamp::of(file));
    EXPECT_FALSE(ChangeStamp::of(path(QStringLiteral("missing.mdb"))).valid());
}

TEST_F(DetectorTest, NothingPendingLeavesTheDetectorOff)
{
    // With every row at Control 1 there is nothing to follow, so building the list leaves the
    // detector Off and the later write goes unnoticed.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1"));
    detector->CREARMATRIUACTUALITZAR(state());
    EXPECT_EQ(detector->state(), ChangeDetector::State::Off);
    validatedElsewhere(2);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Nothing);
}

TEST_F(DetectorTest, ValidationsMadeElsewhereAreFollowedOnePerPassInOrderOfPassage)
{
    detector->CREARMATRIUACTUALITZAR(state());
    ASSERT_EQ(detector->state(), ChangeDetector::State::Idle);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Nothing); // nothing changed

    // Place 3 is written before place 2, so the first pass landing on 2 shows that OrdrePas
    // decides the order, not the time of writing.
    validatedElsewhere(3);
    validatedElsewhere(2);
    const ChangeDetector::Pass first = pass();
    EXPECT_EQ(first.kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 2);
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("14.000"));
    const ChangeDetector::Pass second = pass();
    EXPECT_EQ(second.kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 3);
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("14.000"));
    // Each followed validation takes its row out of the list: 16 pending at the start, 14 after
    // two passes.
    EXPECT_EQ(detector->GdRed().size(), 16u - 2u);
}

TEST_F(DetectorTest, TwoVaultsMoveToTheSecondVaultThenValidate)
{
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    detector->CREARMATRIUACTUALITZAR(state());
    // Control 2 announces the first vault only, so the row stays in the list, marked
    // firstVaultShown, until Control becomes 1.
    validatedElsewhere(1, 2);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::SecondVault);
    EXPECT_TRUE(detector->GdRed().front().firstVaultShown);
    EXPECT_NE(pass().kind, ChangeDetector::Pass::Kind::SecondVault); // marked: not again
    other->exec(QStringLiteral("UPDATE Rot SET EXPEXE2 = '04.000', J1EXE2 = '09.000', TOTALEXE2 = '13.000', "
                               "TOTAL2 = '13.000', Control = 1 WHERE OrdrePas = 1"));
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Validated);
    // The desk still holds the vault just validated; a different key at the front means its row
    // has left the list.
    EXPECT_NE(detector->GdRed().front().key, desk->performance().key);
}

TEST_F(DetectorTest, SelectedRowsStopEveryPassAtTheQuestionAndTypingStopsIt)
{
    detector->CREARMATRIUACTUALITZAR(state());
    validatedElsewhere(2);
    ChangeDetector::Context selected;
    selected.selectedRows = true;
    // No answer consumes the change, so the same validation brings up the question again on each
    // turn of the loop.
    for (const Answer a : {Answer::Yes, Answer::No, Answer::Cancel}) {
        prompter.clear();
        prompter.script({a});
        const ChangeDetector::Pass p = pass(selected);
        EXPECT_EQ(p.kind, ChangeDetector::Pass::Kind::Asked);
        EXPECT_EQ(p.answer, a);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::YesNoCancel);
    }
    // This pass has no selected rows, so it is the unsaved typing alone that holds the replay
    // back.
    desk->setNotaModificada(true);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Nothing);
    // Control is 1 because the other computer wrote it; the empty result in gim is what shows that
    // nothing was replayed.
    EXPECT_EQ(rotValue(2, "Control").toInt(), 1);
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("<null>"));
}

TEST_F(DetectorTest, IdleOnTheTwelfthEmptyPass)
{
    detector->CREARMATRIUACTUALITZAR(state());
    // J6EXE changes the file but leaves Control as it was, so the detector wakes and finds no
    // validation, which makes its passes empty.
    other->exec(QStringLiteral("UPDATE Rot SET J6EXE = '1' WHERE OrdrePas = 35"));
    // During the first EmptyPasses passes the stored stamp remains the sentinel. The next one goes
    // Idle and stores the file's real stamp, against which later writes are compared.
    for (int i = 1; i <= ChangeDetector::EmptyPasses; ++i) {
        pass();
        EXPECT_EQ(detector->DataFitxerXarxa(), ChangeDetector::sentinel()) << i;
    }
    pass();
    EXPECT_EQ(detector->state(), ChangeDetector::State::Idle);
    EXPECT_EQ(detector->DataFitxerXarxa(), ChangeStamp::of(file).text());
}

TEST_F(DetectorTest, ADeletedPerformanceLeavesTheList)
{
    detector->CREARMATRIUACTUALITZAR(state());
    const size_t before = detector->GdRed().size();
    // The row vanishes without being validated, and the pass must drop it rather than keep waiting
    // for it.
    other->exec(QStringLiteral("DELETE FROM Rot WHERE OrdrePas = 1"));
    pass();
    EXPECT_EQ(detector->GdRed().size(), before - 1);
}

TEST_F(DetectorTest, AGymnastTwiceOnOneApparatusHasBothPerformancesFollowed)
{
    // Gymnast 10 does bars again later in the order of passage.
    rot(10, 2, {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("4")}, {"OrdrePas", 45}, {"Control", 0}});
    detector->CREARMATRIUACTUALITZAR(state());
    // The later place is validated first. Gymnast and apparatus are the same for 45 and 32, so
    // only the place in the order tells which performance was replayed.
    validatedElsewhere(45);
    ChangeDetector::Pass p = pass();
    ASSERT_EQ(p.kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 45);
    validatedElsewhere(32);
    p = pass();
    ASSERT_EQ(p.kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 32);
}

TEST_F(DetectorTest, WithoutOrderOfPassageThePassRefreshesTheList)
{
    detector->CREARMATRIUACTUALITZAR(state());
    // Cleared after the list was built, so the pass has pending rows and still answers Refresh.
    state().HiHaOrdrePas = 0;
    validatedElsewhere(2);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Refresh);
    // The stored stamp stays: the refresh repeats while the file differs from it.
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Refresh);
    EXPECT_EQ(rotValue(2, "Control").toInt(), 1);
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("<null>"));
}

TEST_F(DetectorTest, TheLastPendingRowHandledLeavesAnEmptyListThatNeverGoesIdle)
{
    // Leaves place 2 as the only pending row, so following it empties the list.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE OrdrePas <> 2"));
    detector->CREARMATRIUACTUALITZAR(state());
    ASSERT_EQ(detector->GdRed().size(), 1u);
    validatedElsewhere(2);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_TRUE(detector->GdRed().empty());
    // Passes over an empty list do not count towards Idle, unlike passes that find rows but no
    // validation.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Nothing);
    EXPECT_EQ(detector->state(), ChangeDetector::State::Scanning);
}

TEST_F(DetectorTest, AReplayThatFailsKeepsItsRowAndIsRetried)
{
    detector->CREARMATRIUACTUALITZAR(state());
    const size_t before = detector->GdRed().size();
    validatedElsewhere(2);
    // The gymnasts' results cannot be written for a while: the replay fails and is left for later.
    db->exec(QStringLiteral("ALTER TABLE gim RENAME TO gim_away"));
    prompter.clear();
    // Answers are scripted beforehand for the prompts that the failing writes may raise.
    prompter.script({Answer::Ignore, Answer::Ignore, Answer::Ignore, Answer::Ignore});
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Failed);
    // A failed replay must not remove its row, or the validation would be lost to the later retry.
    EXPECT_EQ(detector->GdRed().size(), before);
    db->exec(QStringLiteral("ALTER TABLE gim_away RENAME TO gim"));
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("<null>"));
    // The table shows the performance it could not store; once it holds the stored values again
    // (nothing typed pending), the next pass replays it.
    desk->restoreStored();
    prompter.clear();
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(detector->GdRed().size(), before - 1);
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("14.000"));
}

// An apparatus this computer hides is not called into its entry panel: the validation made
// elsewhere is replayed on a scoring table of its own, and the panel stays as it was.
TEST_F(DetectorTest, AReplayOnAnApparatusHiddenHereIsValidatedApart)
{
    detector->CREARMATRIUACTUALITZAR(state());
    const size_t before = detector->GdRed().size();
    // Apparatus 2 is the bars of gymnast 11 at place 2, the performance validated next.
    useStation(hiding({2}));
    validatedElsewhere(2);
    const ChangeDetector::Pass p = pass();
    EXPECT_EQ(p.kind, ChangeDetector::Pass::Kind::ValidatedApart);
    EXPECT_EQ(p.num, 11);
    EXPECT_EQ(p.aparell, 2);
    EXPECT_FALSE(p.call.has_value()) << "the panel was called";
    EXPECT_FALSE(desk->hasPerformance() && desk->performance().aparell == 2) << "a hidden apparatus in the panel";
    EXPECT_EQ(detector->GdRed().size(), before - 1);
    // Her result is stored all the same; only the entry panel is spared.
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("14.000"));
}

// A performance validated on this computer was handled here: the detector does not call it back
// into the entry panel. Its first vault stored here is not shown again either; the validation of
// its second vault, made elsewhere, is still followed.
TEST_F(DetectorTest, APerformanceValidatedHereIsNotReplayed)
{
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    detector->CREARMATRIUACTUALITZAR(state());
    const size_t pending = detector->GdRed().size();
    auto keyAt = [this](int ordrepas) {
        // The key is the row's stored order, read from the database, which is how handledHere
        // finds the pending row.
        return db->scalar(QStringLiteral("SELECT ") + Database::storedOrder() + QStringLiteral(" FROM Rot WHERE OrdrePas = ?"),
                          {ordrepas})
            .toLongLong();
    };

    validatedElsewhere(2); // validated here: the same file, by this computer's own validation
    detector->handledHere(keyAt(2), 1);
    EXPECT_EQ(detector->GdRed().size(), pending - 1);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Nothing);

    validatedElsewhere(1, 2); // its first vault stored here
    // Control 2 keeps the row, so the size does not change, but marks its first vault as shown.
    detector->handledHere(keyAt(1), 2);
    EXPECT_EQ(detector->GdRed().size(), pending - 1);
    EXPECT_NE(pass().kind, ChangeDetector::Pass::Kind::SecondVault);
    other->exec(QStringLiteral("UPDATE Rot SET EXPEXE2 = '04.000', J1EXE2 = '09.000', TOTALEXE2 = '13.000', "
                               "TOTAL2 = '13.000', Control = 1 WHERE OrdrePas = 1"));
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Validated) << "the second vault, validated elsewhere";

    detector->handledHere(keyAt(3), 0); // a score emptied here stays followed
    // Places 2 and 1 have left the list; place 3, reported with Control 0, is still in it.
    EXPECT_EQ(detector->GdRed().size(), pending - 2);
}
