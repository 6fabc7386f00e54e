// The dialogs whose Cancel has steps of its own: Escape and the close box run the same steps as
// the Cancel button, and a dialog kept loaded between openings runs them at each opening.

#include "../ranking/ranking_fixture.h"
#include "app/new_competition_wizard.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "masterlists/record_card_window.h"
#include "organizer/gymnast_list.h"
#include "organizer/list_dialogs.h"
#include "queries/options_dialog.h"
#include "queries/options_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace kta;

namespace {

// Gives the dialogs a competition to work on: the shared program state names the fixture's
// database file, and that file holds two gymnasts in one category who perform one after the other
// in the same rotation.
class DialogClosingTest : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        // The program state is shared by the whole process, so it is cleared before the values
        // below are set; resetting it later would wipe them.
        resetState();
        ProgramState& s = state();
        s.setLanguage(1);
        s.FitxerCompeticio = file;
        s.TitolCompeticio = QStringLiteral("Trofeu");
        s.TextCap = Texts::get(8);
        gim(1, {{"cognoms", "Puig, Anna"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
        gim(2, {{"cognoms", "Roca, Berta"}, {"Club", "Egara"}, {"Categoria", "Aleví"}});
        rot(1, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}, {"OrdrePas", 1}});
        rot(2, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}, {"OrdrePas", 2}});
    }
    void TearDown() override
    {
        // State and text language outlive the test object, so both are put back before the base
        // fixture takes down its own part.
        resetState();
        Texts::setLanguage(1);
        RankingFixture::TearDown();
    }
};

enum class Way { CancelButton, Escape, CloseBox };

// The name goes into the failure trace. The final return is reached only by a value outside the
// enumeration.
const char* wayName(Way w)
{
    switch (w) {
    case Way::CancelButton: return "the Cancel button";
    case Way::Escape: return "Escape";
    case Way::CloseBox: return "the close box";
    }
    return "";
}

// Key clicks and focus checks depend on the window being active, and activation may arrive only
// through the event loop, hence the wait after asking for it.
void showActive(QWidget* window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

} // namespace

// Each dialog of the sweep is opened, given a change it must not keep, and left by its Cancel
// button, by Escape and by its close box: each way runs Cancel's steps. The columns dialog is
// opened a second time each time, as the organizer keeps it loaded.
TEST_F(DialogClosingTest, EscapeAndTheCloseBoxRunCancelsSteps)
{
    // One row per dialog. The loop below calls make, change and check in that order, with the way
    // of leaving between the last two.
    struct Case {
        const char* name;
        std::function<QDialog*()> make;
        std::function<void(QDialog*)> change; // what Cancel must take back
        // The button's object name, which differs between dialogs and is looked up with findChild.
        const char* cancel;                   // the Cancel button
        bool closeBox;                        // the window has a close box
        std::function<void(QDialog*)> check;  // after leaving it
    };
    // Declared outside the loop because the lambdas capture it by reference and the kept dialog
    // works on it from one pass to the next.
    ColumnChoice columns; // the organizer's choice, kept with its dialog
    // Filled by the first call of the columns row's make; later calls return the same dialog, so
    // its boxes carry over from one way of leaving to the next.
    Form8* kept = nullptr;
    QueryOptionsForm queryOptions;
    queryOptions.setTxNum(QStringLiteral("3"), 3);
    // Opened once by the record card row and shared by its passes; it has to outlive each card,
    // which is given a reference to it.
    std::unique_ptr<Database> general;
    const Case cases[] = {
        {"the list's columns",
         [&]() -> QDialog* {
             if (!kept)
                 kept = new Form8(columns, QStringLiteral("&Columnes"), nullptr);
             return kept;
         },
         [](QDialog* d) {
             auto* w = static_cast<Form8*>(d);
             w->box(1)->click(); // the birth date, not stored
             w->box(9)->click(); // the total
             ASSERT_TRUE(w->box(1)->isChecked());
         },
         "BtCancelar", true,
         [&](QDialog* d) {
             auto* w = static_cast<Form8*>(d);
             EXPECT_FALSE(w->box(1)->isChecked());
             EXPECT_TRUE(w->box(9)->isChecked());
             EXPECT_FALSE(columns.boxes[1]);
             EXPECT_EQ(w->focusWidget(), w->findChild<QPushButton*>(QStringLiteral("BtSortir"))) << "OK takes the focus";
             // The next opening shows the stored choice, and OK stores it as it is.
             showActive(w);
             EXPECT_FALSE(w->box(1)->isChecked());
             // OK must write "0" for the birth date: had Cancel left box 1 ticked, the cancelled
             // tick would be stored here, at the next opening.
             QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("BtSortir")), Qt::LeftButton);
             EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ColDat")), QStringLiteral("0"));
             EXPECT_FALSE(columns.boxes[1]);
         }},
        {"the selection by criterion", [this]() -> QDialog* { return new Form9(*db, QStringLiteral("&Selecció"), nullptr); },
         [](QDialog* d) {
             auto* w = static_cast<Form9*>(d);
             state().SeleccioOperador = 1;
             w->CbCamp->setCurrentIndex(w->CbCamp->count() - 1);
         },
         "BtAnular", true,
         [](QDialog*) {
             EXPECT_EQ(state().SeleccioOperador, 0);
             EXPECT_TRUE(state().SeleccioCamp.isEmpty());
         }},
        {"the new-competition wizard", []() -> QDialog* { return new Form5(state()); },
         [](QDialog* d) {
             QTest::keyClicks(d->findChild<QLineEdit*>(QStringLiteral("TxTitol")), QStringLiteral("Copa"));
             // The open wizard has emptied the title in the shared state, and the typed one has
             // not reached it; Cancel therefore has to bring "Trofeu" back, not merely leave it
             // alone.
             EXPECT_TRUE(state().TitolCompeticio.isEmpty());
         },
         "BtCancelar", true,
         [](QDialog*) {
             EXPECT_EQ(state().TitolCompeticio, QStringLiteral("Trofeu"));
             EXPECT_EQ(state().ObrirPerCopiar, 0);
         }},
        {"a query's options", [&]() -> QDialog* { return new OpConsul(queryOptions, 3); },
         [](QDialog* d) {
             auto* w = static_cast<OpConsul*>(d);
             // The loop sets ChPunts to true before the dialog is made, so this click unticks it,
             // and the value must still be true after Cancel.
             w->check(QStringLiteral("ChPunts"))->click();
         },
         "BtAnular", true, [&](QDialog*) { EXPECT_TRUE(queryOptions.values.ChPunts); }},
        {"a record card being edited",
         [&]() -> QDialog* {
             // The table is emptied and given its single row only the first time; the Escape pass
             // finds the same row, since the cancelled edit is not to be saved.
             if (!general) {
                 general = openMasterLists(state());
                 general->exec(QStringLiteral("DELETE FROM Gimnasta"));
                 general->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, Cognom1, Nom, licencia, Fem) "
                                              "VALUES ('Roca, Anna', 'Roca', 'Anna', 3, 1)"));
             }
             auto* card = new RecordCardWindow(*general, CardKind::Gymnast);
             CardOpening opening;
             opening.currentCode = 3;
             opening.currentKey = QStringLiteral("Roca, Anna");
             card->openOver(opening, 0);
             return card;
         },
         [](QDialog* d) {
             auto* card = static_cast<RecordCardWindow*>(d);
             card->TxFitxa.value(2)->setFocus();
             QTest::keyClicks(card->TxFitxa.value(2), QStringLiteral("Serra"));
             ASSERT_TRUE(card->card().isEditing());
         },
         "BtBorrar", false,
         [](QDialog* d) {
             auto* card = static_cast<RecordCardWindow*>(d);
             EXPECT_FALSE(card->card().isEditing());
             // Field 2 shows the first surname, so the typed "Serra" must give way to the stored
             // "Roca".
             EXPECT_EQ(card->TxFitxa.value(2)->text(), QStringLiteral("Roca"));
             EXPECT_TRUE(card->isVisible()) << "the card browses on";
             card->BtDire_Click(4);
         }},
    };
    for (const Case& c : cases) {
        // Four dialogs are left in three ways and the record card in two, which makes 14 passes.
        for (const Way way : {Way::CancelButton, Way::Escape, Way::CloseBox}) {
            if (way == Way::CloseBox && !c.closeBox)
                continue;
            SCOPED_TRACE(std::string(c.name) + ", " + wayName(way));
            ProgramState& s = state();
            // Puts back what the changes touch, so that a pass whose Cancel failed does not spoil
            // the next one.
            s.TitolCompeticio = QStringLiteral("Trofeu");
            s.SeleccioCamp.clear();
            s.SeleccioOperador = 0;
            queryOptions.values.ChPunts = true;
            std::unique_ptr<QDialog> owned;
            QDialog* d = c.make();
            // The comparison must come after make, which may just have set kept. The columns
            // dialog stays out of the unique_ptr, or it would be destroyed at the end of its first
            // pass.
            if (d != kept)
                owned.reset(d);
            showActive(d);
            c.change(d);
            QApplication::setActiveWindow(d);
            switch (way) {
            case Way::CancelButton: {
                auto* cancel = d->findChild<QPushButton*>(QLatin1String(c.cancel));
                ASSERT_NE(cancel, nullptr);
                QTest::mouseClick(cancel, Qt::LeftButton);
                break;
            }
            case Way::Escape:
                // The key goes to the focused widget, as from a real keyboard, and reaches the
                // dialog only if that widget lets it through; with no focus it goes straight to
                // the dialog.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
                break;
            case Way::CloseBox:
                d->close();
                break;
            }
            // Lets queued events run before the result is checked.
            QApplication::processEvents();
            c.check(d);
            // The record card is still open after its Cancel, and the columns dialog must be
            // hidden for its next pass to be a new opening.
            d->hide();
        }
    }
    // It was made without a parent and no unique_ptr holds it, so it is freed by hand.
    delete kept;
}
