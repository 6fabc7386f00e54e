/*
 * Drives the new-competition wizard and its copy-options dialog through their own widgets, with
 * files made in the fixture's folder. A test fills fields, turns pages with next() and back() or
 * with key presses and clicks, and mostly replaces the hooks chooseLocation, chooseSource or a
 * service, so that no real dialog has to open. Outcomes are read from the wizard, from the shared
 * program state s_, from the saved Settings, from the created file and from the questions the
 * prompter recorded. Next stays disabled on page 1 until a location is set, so a walk to later
 * pages calls pickLocation() there first.
 */
#include "app/copy_options_dialog.h"
#include "app/app_texts.h"
#include "app/new_competition_wizard.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/texts.h"
#include "creation_fixture.h"
#include "quick_presses.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace kta;

namespace {

// Lists the entries in their order, so that a comparison covers both ends of the list and all
// between, not just its length.
QStringList items(const QComboBox* box)
{
    QStringList l;
    for (int i = 0; i < box->count(); ++i)
        l << box->itemText(i);
    return l;
}

// Both ends are included: numbers(4, 10) gives the seven texts from "4" to "10".
QStringList numbers(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

// Delivers each character as a key press with text but no key code. sendEvent returns after
// delivery, so the widget needs neither the focus nor a visible window, and its handling of typed
// text runs; setText would send no key event at all.
void type(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// Adds nothing to the fixture, which provides s_, old_, path() and prompter; it just gives these
// tests a suite name of their own.
class WizardTest : public test::CreationFixture {};

// Takes the road without a source through all six pages, then checks the same choices in three
// places: the program state, the database and the settings. A second wizard at the end shows that
// the settings are read back.
TEST_F(WizardTest, WalkingThePagesCreatesTheCompetition)
{
    Form5 w(s_);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Nova Competició"));
    // Opening the wizard already changes the shared state: this flag goes to 1 and the title is
    // emptied. Finishing and cancelling both have to bring the flag back to 0.
    EXPECT_EQ(s_.ObrirPerCopiar, 1);
    EXPECT_TRUE(s_.TitolCompeticio.isEmpty());
    EXPECT_EQ(w.page(), 0);
    EXPECT_EQ(w.LbSig->text(), QStringLiteral("Dades de la competició"));
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("LbCom"))->text(), QStringLiteral("&Nom de la competició"));
    EXPECT_TRUE(w.BtOpcions->isHidden());
    EXPECT_FALSE(w.BtAceptar->isEnabled());

    // The colon, the quotes and the slash are dropped while typing, so "Copa BC" is left. This
    // matters later, because the title is proposed as the file's name on page 1.
    type(w.TxTitol, QStringLiteral("Copa: \"B/C\""));
    EXPECT_EQ(w.TxTitol->text(), QStringLiteral("Copa BC"));
    EXPECT_TRUE(w.BtAceptar->isEnabled());
    w.TxPave->setText(QStringLiteral("Lleida"));
    w.TxDate->setText(QStringLiteral("1 maig"));
    w.next();

    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(w.LbSig->text(), QStringLiteral("Nom i ubicació de la competició"));
    EXPECT_FALSE(w.BtOpcions->isHidden());
    EXPECT_FALSE(w.BtAceptar->isEnabled());
    EXPECT_FALSE(w.BtRelacio->isEnabled());
    QString proposed;
    // Answers in place of the save dialog. The second argument is the name the wizard proposes,
    // kept here so that it can be compared with the cleaned title.
    w.chooseLocation = [&](QWidget*, const QString& name) {
        proposed = name;
        return path(QStringLiteral("copa.mdb"));
    };
    w.pickLocation();
    EXPECT_EQ(proposed, QStringLiteral("Copa BC"));
    EXPECT_EQ(w.TxUbicacio->text(), path(QStringLiteral("copa.mdb")));
    ASSERT_TRUE(w.BtAceptar->isEnabled());
    w.next();

    EXPECT_EQ(w.page(), 2);
    EXPECT_EQ(w.LbSig->text(), QStringLiteral("Opcions de Classificació"));
    EXPECT_TRUE(w.ChCate->isChecked()); // no setting yet
    w.ChDesempat->setChecked(true);
    // An entry missing from the list would make findText return -1 and leave nothing chosen; the
    // check of NotaMaximaD further down would then fail.
    w.CbD->setCurrentIndex(w.CbD->findText(QStringLiteral("12")));
    w.next();

    EXPECT_EQ(w.page(), 3);
    EXPECT_EQ(w.LbSig->text(), QStringLiteral("Opcions de Classificació"));
    EXPECT_EQ(w.Concurs[4]->text(), QStringLiteral("Concurs Modificat I   (El millor dels 2 Salts)"));
    EXPECT_EQ(w.Concurs[5]->text(), QStringLiteral("Concurs Modificat II  (Salt : Formula FIG)"));
    // The buttons count from 0 and the stored contest from 1, so Concurs[5] reaches the database
    // as 6.
    w.Concurs[5]->click();
    w.next();

    EXPECT_EQ(w.page(), 4);
    EXPECT_EQ(w.LbSig->text(), QStringLiteral("Composició del Jurat"));
    EXPECT_EQ(w.CbExp->currentText(), QStringLiteral("1"));
    // The setting JUT holds 3, the index set here, while the box shows "4" for it. Changing the
    // order of the entries would therefore change what a saved setting means.
    w.CbJut->setCurrentIndex(3); // 4 E judges
    w.ChTem->setChecked(true);
    w.next();

    EXPECT_EQ(w.page(), 5);
    EXPECT_EQ(w.BtAceptar->text(), QStringLiteral("Finalitzar"));
    // One button serves as Next and as Finish, so going back from the last page has to give it its
    // former caption again.
    w.back();
    EXPECT_EQ(w.page(), 4);
    EXPECT_EQ(w.BtAceptar->text(), QStringLiteral("&Següent"));
    w.next();
    EXPECT_TRUE(w.OpFi[0]->isChecked());
    // The button's index is what AltaInici keeps ("1"), and this one leads to LlistatsGenerals
    // once the competition is created.
    w.OpFi[1]->setChecked(true);
    w.next(); // Finish

    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.afterCreation(), AfterCreation::LlistatsGenerals);
    // Finishing moves the program state to the new competition: the flag is cleared, the file
    // becomes the current one, and the title "Copa BC" is kept in capitals there as in the
    // database.
    EXPECT_EQ(s_.ObrirPerCopiar, 0);
    EXPECT_EQ(s_.FitxerCompeticio, path(QStringLiteral("copa.mdb")));
    EXPECT_EQ(s_.TitolCompeticio, QStringLiteral("COPA BC"));
    EXPECT_EQ(s_.ModeSalt, 3);
    auto db = Database::open(path(QStringLiteral("copa.mdb")));
    const Row d = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    EXPECT_EQ(d.text(QStringLiteral("Titol")), QStringLiteral("COPA BC"));
    EXPECT_EQ(d.text(QStringLiteral("Lloc")), QStringLiteral("Lleida"));
    EXPECT_EQ(d[QStringLiteral("Concurs")].toInt(), 6);
    EXPECT_EQ(d[QStringLiteral("NotaMaximaD")].toInt(), 12);
    EXPECT_EQ(d[QStringLiteral("Desempat")].toInt(), 1);
    EXPECT_EQ(d[QStringLiteral("NumGm")].toInt(), 5); // the template's team defaults
    EXPECT_EQ(d[QStringLiteral("NumPar")].toInt(), 4);
    EXPECT_EQ(d[QStringLiteral("NumNt")].toInt(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Jutges")).toInt(), 4 * 5 + 3);
    const QString p = QStringLiteral("Preferencies");
    EXPECT_EQ(Settings::get(p, QStringLiteral("AltaInici")), QStringLiteral("1"));
    EXPECT_EQ(Settings::get(p, QStringLiteral("EXP")), QStringLiteral("1"));
    EXPECT_EQ(Settings::get(p, QStringLiteral("JUT")), QStringLiteral("3"));
    EXPECT_EQ(Settings::get(p, QStringLiteral("TEM")), QStringLiteral("1"));
    EXPECT_EQ(Settings::get(p, QStringLiteral("LIN")), QStringLiteral("0"));
    // This setting reads 8 although the D maximum chosen, and written to the database, is 12. The
    // two are not interchangeable, yet the next wizard shows "12" again.
    EXPECT_EQ(Settings::get(p, QStringLiteral("VMAXD")), QStringLiteral("8"));
    EXPECT_EQ(Settings::get(p, QStringLiteral("VMAXE")), QStringLiteral("5"));

    // The next wizard starts from what was saved.
    Form5 again(s_);
    EXPECT_EQ(again.CbJut->currentText(), QStringLiteral("4"));
    EXPECT_TRUE(again.ChTem->isChecked());
    EXPECT_TRUE(again.OpFi[1]->isChecked());
    EXPECT_EQ(again.CbD->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(again.ChDesempat->isChecked()); // saved by the creation
}

// A source stands in for the option pages: next() jumps from page 1 to page 5 and back() returns
// from 5 to 1. Without a source, page 2 follows page 1 as usual.
TEST_F(WizardTest, WithASourceThePagesOfOptionsAreSkipped)
{
    const QString source = path(QStringLiteral("prev.mdb"));
    createDatabase(DatabaseKind::Competition, source);
    {
        // The inner block drops this handle before the wizard looks into the file.
        auto db = Database::open(source);
        // Has to be written before the source is taken, because taking it is what ticks ChClas for
        // a source marked this way.
        db->exec(QStringLiteral("UPDATE Dades SET Qualificacio = 1"));
    }
    Form5 w(s_);
    w.TxTitol->setText(QStringLiteral("Final"));
    w.next();
    w.chooseLocation = [&](QWidget*, const QString&) { return path(QStringLiteral("final.mdb")); };
    w.pickLocation();
    // The hook receives the wizard and hands it the file through takeSource(), the step that
    // checks the file and fills the fields, so the button's whole path is run without a file
    // dialog.
    w.chooseSource = [&](Form5& wizard) { EXPECT_TRUE(wizard.takeSource(source)); };
    w.BtBuscar->click();
    // The box shows just the file's name, in capitals; the path as chosen is kept apart in
    // DireTxRelacio, and that is what the request carries as its source.
    EXPECT_EQ(w.TxRelacio->text(), QStringLiteral("PREV.MDB"));
    EXPECT_EQ(w.DireTxRelacio, source);
    EXPECT_TRUE(w.BtRelacio->isEnabled());
    EXPECT_TRUE(w.BtBorrar->isEnabled());
    EXPECT_TRUE(w.copyOptions()->ChClas->isEnabled());
    EXPECT_TRUE(w.copyOptions()->ChClas->isChecked()); // the source marks finalists
    w.copyOptions()->ChResul->setChecked(true);
    // The buttons count from 0 and the stage from 1, so OpClas[2] gives stage 3 in the request.
    w.copyOptions()->OpClas[2]->setChecked(true);

    w.next();
    EXPECT_EQ(w.page(), 5);
    w.back();
    EXPECT_EQ(w.page(), 1);
    w.next();
    // Read on the last page, before Finish, and after a trip back to page 1: the source and the
    // copy choices must have outlived that trip.
    const NewCompetitionRequest r = w.request();
    EXPECT_EQ(r.source, source);
    EXPECT_EQ(r.sourceName, QStringLiteral("PREV.MDB"));
    EXPECT_TRUE(r.copy.classify);
    EXPECT_EQ(r.copy.stage, 3);
    EXPECT_TRUE(r.copy.results);

    // Clearing the source goes back to the template road.
    w.back();
    // Emptying the source also disables the options button, and the page order is decided anew at
    // the following next().
    w.BtBorrar->click();
    EXPECT_TRUE(w.DireTxRelacio.isEmpty());
    EXPECT_FALSE(w.BtRelacio->isEnabled());
    w.next();
    EXPECT_EQ(w.page(), 2);
}

// The three team boxes limit one another, and the best-scores box follows them. Each choice below
// refills the neighbouring lists, and the test checks both the new lists and whether the former
// choice is kept.
TEST_F(WizardTest, TeamSizesCascade)
{
    Form5 w(s_);
    // With 5, 4 and 3 chosen, each list ends or begins at its neighbour's choice: the first starts
    // at 4, the second runs from 3 to 5, the third stops at 4.
    EXPECT_EQ(items(w.CbEquip[0]), numbers(4, 10));
    EXPECT_EQ(items(w.CbEquip[1]), numbers(3, 5));
    EXPECT_EQ(items(w.CbEquip[2]), numbers(1, 4));
    // The list ends one below the product of the second and third boxes: 4 x 3 - 1 = 11 here, and
    // 4 x 2 - 1 = 7 once the third box is 2.
    EXPECT_EQ(items(w.CbNotesEquip), numbers(1, 11));
    EXPECT_EQ(w.CbEquip[0]->currentText(), QStringLiteral("5"));
    EXPECT_EQ(w.CbNotesEquip->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(w.CbNotesEquip->isEnabled());

    w.CbEquip[2]->setCurrentIndex(w.CbEquip[2]->findText(QStringLiteral("2")));
    EXPECT_EQ(items(w.CbEquip[1]), numbers(2, 5));
    // The choice 4 still lies within the refilled list, 2 to 5, so it has to stay; refilling must
    // not reset it to the first entry.
    EXPECT_EQ(w.CbEquip[1]->currentText(), QStringLiteral("4"));
    EXPECT_EQ(items(w.CbNotesEquip), numbers(1, 7));
    // The former 10 no longer fits a list that ends at 7, so the choice drops to the highest entry
    // left.
    EXPECT_EQ(w.CbNotesEquip->currentText(), QStringLiteral("7"));

    // The middle box works both ways: choosing 2 lets the first list start at 2 and makes the
    // third one stop at 2, while the first box keeps its 5.
    w.CbEquip[1]->setCurrentIndex(w.CbEquip[1]->findText(QStringLiteral("2")));
    EXPECT_EQ(items(w.CbEquip[0]), numbers(2, 10));
    EXPECT_EQ(items(w.CbEquip[2]), numbers(1, 2));
    EXPECT_EQ(w.CbEquip[0]->currentText(), QStringLiteral("5"));

    // A smaller first box lowers the end of the second list, from 5 to 3.
    w.CbEquip[0]->setCurrentIndex(w.CbEquip[0]->findText(QStringLiteral("3")));
    EXPECT_EQ(items(w.CbEquip[1]), numbers(2, 3));

    // The third argument wins when it does not exceed the second, as in (3, 11, 10), which gives
    // 10. Otherwise the first is kept, brought down to the second if it is larger: (10, 7, 10)
    // gives 7 and (3, 7, 10) gives 3.
    EXPECT_EQ(bestTeamScoresChoice(10, 7, 10), 7);
    EXPECT_EQ(bestTeamScoresChoice(3, 11, 10), 10);
    EXPECT_EQ(bestTeamScoresChoice(3, 7, 10), 3);
}

TEST_F(WizardTest, DependentControls)
{
    Form5 w(s_);
    // ChAge fixes the E maximum at 10 and locks ChDeduccio, and ChDeduccio locks ChAge in turn, so
    // the first is unticked before the second is tried.
    w.ChAge->setChecked(true);
    EXPECT_EQ(w.CbE->currentText(), QStringLiteral("10"));
    EXPECT_FALSE(w.CbE->isEnabled());
    EXPECT_FALSE(w.ChDeduccio->isEnabled());
    w.ChAge->setChecked(false);
    EXPECT_TRUE(w.CbE->isEnabled());
    w.ChDeduccio->setChecked(true);
    EXPECT_FALSE(w.ChAge->isEnabled());

    w.Concurs[3]->click();
    // Overrides a contest chosen earlier: the choice jumps from button 3 to button 0 and button 3
    // is locked. The request then gives contest 1, since it counts from 1.
    w.ChConcurs->setChecked(true);
    EXPECT_TRUE(w.Concurs[0]->isChecked());
    EXPECT_FALSE(w.Concurs[3]->isEnabled());
    EXPECT_EQ(w.request().contest, 1);
    EXPECT_TRUE(w.request().vaultOneForAllAround);

    // The first entry means no D judges, and the controls for the other judges that depend on it
    // are locked.
    w.CbExp->setCurrentIndex(0);
    EXPECT_FALSE(w.CbJut->isEnabled());
    EXPECT_FALSE(w.ChLin->isEnabled());
    EXPECT_EQ(w.request().dJudges, 0);
    w.ChSelNotesIndividual->setChecked(true);
    EXPECT_TRUE(w.CbNotesIndividual->isEnabled());
    // Ticking the box is enough to get a count: 3 is what its list holds before anybody chooses.
    EXPECT_EQ(w.request().bestIndividualScoresCount, 3);
    EXPECT_EQ(w.request().maxD, 0); // "(Cap)"
    EXPECT_EQ(w.request().maxE, 10);
}

// Enter in the last field of a page moves on to Next (Finish on the last page), never to Back:
// a keyboard user who fills a page and presses Enter twice goes forward.
TEST_F(WizardTest, EnterFromTheLastFieldOfAPageReachesNextNotBack)
{
    Form5 w(s_);
    w.chooseLocation = [&](QWidget*, const QString&) { return path(QStringLiteral("copa.mdb")); };
    w.show();
    // A widget has the focus only while its window is the active one; without this the hasFocus()
    // checks below would fail whatever the wizard did.
    QApplication::setActiveWindow(&w);
    struct Case {
        int page;
        const char* field; // the page's last field that takes the focus
    };
    // The pages must stand in rising order, because the loop below only goes forward. Pages 1 and
    // 3 have no case and are just passed through.
    const Case cases[] = {{0, "TxDate"}, {2, "ChSelNotesEquip"}, {4, "ChTem"}, {5, "OpFi0"}};
    type(w.TxTitol, QStringLiteral("Copa"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        while (w.page() < c.page) {
            // Gives page 1 its location through the hook, without which Next would stay disabled.
            if (w.page() == 1)
                w.pickLocation();
            w.next();
        }
        ASSERT_EQ(w.page(), c.page);
        auto* field = w.findChild<QWidget*>(QLatin1String(c.field));
        // Stops here when no widget bears that name, before the pointer is used.
        ASSERT_TRUE(field);
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(w.BtAceptar->hasFocus()) << qPrintable(QApplication::focusWidget()->objectName());
    }
    // Enter there presses Next: the wizard goes forward, here to Finish from page 4.
    w.back();
    ASSERT_EQ(w.page(), 4);
    w.ChTem->setFocus();
    QTest::keyClick(w.ChTem, Qt::Key_Return);
    QTest::keyClick(w.BtAceptar, Qt::Key_Return);
    EXPECT_EQ(w.page(), 5);
    w.reject();
}

TEST_F(WizardTest, TheEOptionSaysWhichEValueIsTypedAndShown)
{
    Form5 w(s_);
    auto* info = w.findChild<QLabel*>(QStringLiteral("LbDeduccioInfo"));
    ASSERT_NE(info, nullptr);
    // Unticked explicitly, so that the first wording is checked from a known position whatever the
    // wizard started with.
    w.ChDeduccio->setChecked(false);
    EXPECT_EQ(info->text(), Texts::get(appText::EScoresShown));
    w.ChDeduccio->setChecked(true);
    EXPECT_EQ(info->text(), Texts::get(appText::EDeductionsTyped));
    // The two options exclude each other, so this one is cleared before the age option is ticked.
    w.ChDeduccio->setChecked(false);
    w.ChAge->setChecked(true);
    EXPECT_EQ(info->text(), Texts::get(appText::EUnderAgeGroupFig));
    // In every language the words follow the option.
    Texts::setLanguage(4);
    // Has the open wizard set its texts again in the new language. The label must still speak of
    // the age option, not fall back to the wording for no option.
    w.Strings();
    EXPECT_EQ(info->text(), Texts::get(appText::EUnderAgeGroupFig, 4));
    // The language is shared by the whole program, so it goes back to 1 for the tests that run
    // afterwards.
    Texts::setLanguage(1);
}

TEST_F(WizardTest, RefusedLocations)
{
    Form5 w(s_);
    w.TxTitol->setText(QStringLiteral("X"));
    w.next();
    // The content is of no matter: the name is refused because a file already exists there.
    test::writeFile(path(QStringLiteral("taken.mdb")), "x");
    // Three names belong to the program, two of them differing just in case, and the fourth is the
    // file written above. Each refusal asks one question and leaves the box empty, hence the count
    // of 4 below.
    for (const char* name : {"GENERAL.mdb", "general.MDB", "Gim~¬.mdb", "taken.mdb"}) {
        w.chooseLocation = [&](QWidget*, const QString&) { return path(QString::fromUtf8(name)); };
        w.pickLocation();
        EXPECT_TRUE(w.TxUbicacio->text().isEmpty()) << name;
    }
    // Fatal on a wrong count, because the entries 0 and 3 are read next and must exist.
    ASSERT_EQ(prompter.asked().size(), 4);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("GENERAL.MDB : ÉS UNA PARAULA CLAU DEL SISTEMA I NO ES POT UTILITZAR."));
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Crear Competició"));
    EXPECT_EQ(prompter.asked()[3].text, QStringLiteral("La Competició TAKEN.MDB ja existeix."));
    w.chooseLocation = [&](QWidget*, const QString&) { return QString(); }; // cancelled
    w.pickLocation();
    EXPECT_TRUE(w.TxUbicacio->text().isEmpty());
    EXPECT_FALSE(w.BtAceptar->isEnabled());
}

TEST_F(WizardTest, CancelCreatesNothingAndRestoresTheTitle)
{
    {
        // The inner block destroys the wizard before the program state is read, so the checks see
        // what is left once it is gone.
        Form5 w(s_);
        w.TxTitol->setText(QStringLiteral("X"));
        w.next();
        w.chooseLocation = [&](QWidget*, const QString&) { return path(QStringLiteral("x.mdb")); };
        w.pickLocation();
        w.BtCancelar->click();
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    // The title the state had before the wizard opened; opening emptied it and cancelling puts it
    // back.
    EXPECT_EQ(s_.TitolCompeticio, QStringLiteral("OLD ONE"));
    EXPECT_EQ(s_.ObrirPerCopiar, 0);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.mdb"))));
}

TEST_F(WizardTest, NoFinalOptionSavesNothingAndOpensNothing)
{
    // A saved choice that matches no button: the wizard opens with none ticked, and finishing in
    // that condition must neither replace this value nor open a list.
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("AltaInici"), QStringLiteral("3"));
    Form5 w(s_);
    for (QRadioButton* op : w.OpFi)
        EXPECT_FALSE(op->isChecked());
    w.TxTitol->setText(QStringLiteral("X"));
    w.next();
    w.chooseLocation = [&](QWidget*, const QString&) { return path(QStringLiteral("x.mdb")); };
    w.pickLocation();
    // From page 1, four calls reach pages 2, 3, 4 and 5, and the fifth is Finish.
    for (int i = 0; i < 5; ++i)
        w.next();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.afterCreation(), AfterCreation::None);
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("AltaInici")), QStringLiteral("3"));
}

TEST_F(WizardTest, AFailedCreationKeepsTheWizardOnItsLastPage)
{
    Form5 w(s_);
    w.TxTitol->setText(QStringLiteral("X"));
    w.next();
    w.chooseLocation = [&](QWidget*, const QString&) { return path(QStringLiteral("x.mdb")); };
    w.pickLocation();
    // Makes the creation fail by an exception from one of its services. The wizard has to catch
    // it, show a single message, leave no new file behind and keep the former competition as the
    // current one.
    w.services.upgrade = [](const QString&, const ProgramState&) { throw DbError(DbErrorKind::Other, QStringLiteral("broken")); };
    for (int i = 0; i < 5; ++i)
        w.next();
    EXPECT_EQ(w.page(), 5);
    // The test does not show the wizard, so the second half decides: the dialog must not count as
    // accepted.
    EXPECT_TRUE(w.isVisible() || w.result() != QDialog::Accepted);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("x.mdb"))));
    EXPECT_EQ(s_.FitxerCompeticio, path(QStringLiteral("old.mdb")));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().title, QStringLiteral("Control Crear Competició"));
}

TEST_F(WizardTest, CopyOptionsKeepTheirChoicesAndFollowTheSource)
{
    // Here the copy dialog is used by itself, without the wizard. prepareClassify() takes the
    // source's structure version and whether it marks finalists, and sets the state of ChClas from
    // both.
    Form20 f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Opcions"));
    EXPECT_FALSE(f.ChClas->isChecked());
    EXPECT_TRUE(f.OpClas[1]->isChecked());
    // Ticked but locked at first; it can be changed once ChClas is ticked.
    EXPECT_TRUE(f.ChReser->isChecked());
    EXPECT_FALSE(f.ChReser->isEnabled());

    // Version 22 is high enough to classify, but without marked finalists the box is left for the
    // user to tick.
    f.prepareClassify(22, false);
    EXPECT_TRUE(f.ChClas->isEnabled());
    EXPECT_FALSE(f.ChClas->isChecked());
    f.ChClas->setChecked(true);
    EXPECT_TRUE(f.OpClas[0]->isEnabled());
    EXPECT_TRUE(f.ChReser->isEnabled());
    f.ChGrup->setChecked(true);
    f.show();
    // Accepting hides the dialog and keeps its choices, so options() is read afterwards and the
    // dialog can be prepared again for another source.
    f.BtAceptar->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.options().classify);
    EXPECT_TRUE(f.options().groups);

    f.prepareClassify(21, true); // an older source never classifies
    EXPECT_FALSE(f.ChClas->isEnabled());
    EXPECT_FALSE(f.ChClas->isChecked());
    EXPECT_FALSE(f.options().classify);
    EXPECT_TRUE(f.options().groups); // the other choices stay
    // With a newer source that marks finalists, the box is ticked again by the second argument
    // alone.
    f.prepareClassify(36, true);
    EXPECT_TRUE(f.options().classify);
}

TEST_F(WizardTest, ASourceMustBeACompetitionOfThisProgram)
{
    const QString query = path(QStringLiteral("q.mdb"));
    createDatabase(DatabaseKind::Competition, query);
    {
        auto db = Database::open(query);
        // A complete competition file with just its model and version changed, so a refusal can
        // rest on nothing but these two fields.
        db->exec(QStringLiteral("UPDATE Dades SET Model = 'CFEM', Versio = 10"));
    }
    Form5 w(s_);
    // Three different grounds for refusal: a file of another model, a file that does not exist,
    // and one of the program's own databases. Each asks one question and leaves both source fields
    // empty.
    for (const QString& refused : {query, path(QStringLiteral("none.mdb")), Paths::inProgram(QStringLiteral("Gim~¬.mdb"))}) {
        EXPECT_FALSE(w.takeSource(refused)) << refused.toStdString();
        EXPECT_TRUE(w.DireTxRelacio.isEmpty());
        EXPECT_TRUE(w.TxRelacio->text().isEmpty());
    }
    EXPECT_EQ(prompter.asked().size(), 3);

    // An old source is taken, but never classifies.
    const QString old = path(QStringLiteral("old20.mdb"));
    createDatabase(DatabaseKind::Competition, old, oldestVersion(DatabaseKind::Competition));
    ASSERT_TRUE(w.takeSource(old));
    EXPECT_EQ(w.TxRelacio->text(), QStringLiteral("OLD20.MDB"));
    EXPECT_FALSE(w.copyOptions()->ChClas->isEnabled());
    EXPECT_EQ(s_.FitxerCompeticio, old_.FitxerCompeticio); // choosing opens nothing
}

} // namespace

namespace {

// The save dialog gives a name typed without the ending the ".mdb" ending, so that the open
// and copy dialogs (which list *.mdb) show the new competition; the reserved and taken names
// are checked on the name with its ending.
TEST_F(WizardTest, ALocationTypedWithoutTheEndingGetsIt)
{
    Form5 w(s_);
    w.TxTitol->setText(QStringLiteral("Regional2026"));
    w.next();
    test::writeFile(path(QStringLiteral("taken.mdb")), "x");
    struct Case {
        const char* typed;
        const char* taken; // "" when refused
    };
    // "general" and "taken" are refused for the names they have once the ending is added.
    // "Final.MDB" is kept as typed, since the case of the ending does not matter, and "Copa.2026"
    // still gets ".mdb" because its last part is another ending.
    const Case cases[] = {{"general", ""}, {"taken", ""}, {"Regional2026", "Regional2026.mdb"},
                          {"Final.MDB", "Final.MDB"}, {"Copa.2026", "Copa.2026.mdb"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied for each case, so that a location left by an earlier one cannot pass for the
        // result of this one.
        w.TxUbicacio->clear();
        w.chooseLocation = [&](QWidget*, const QString&) { return path(QString::fromUtf8(c.typed)); };
        w.pickLocation();
        // Looks at the first character: an empty text ends at once, and the expected location is
        // then an empty string.
        const QString expected = *c.taken ? path(QString::fromUtf8(c.taken)) : QString();
        EXPECT_EQ(w.TxUbicacio->text(), expected);
    }
    ASSERT_EQ(prompter.asked().size(), 2);
    EXPECT_EQ(prompter.asked()[1].text, QStringLiteral("La Competició TAKEN.MDB ja existeix."));
}

} // namespace

namespace {

// Space on Next, then at once Space on the location button that page 1 focuses, the file's name
// and Enter, handed over as X11 does: the second Space comes so soon after the first that Qt marks
// the first's release and the second's press as the keyboard's repeat. Both are presses all the
// same, and the name reaches the save dialog. A Space held down (its repeat comes late) presses
// Next once, and no dialog opens.
TEST_F(WizardTest, SpaceTypedTwiceAtOnceIsTwoPresses)
{
    // The fixture's folder, found through a name inside it; that file need not exist.
    const QString folder = QFileInfo(path(QStringLiteral("x"))).absolutePath();
    struct Case {
        ulong repeatAfterMs;
        const char* location; // the location taken, "" for none
    };
    const Case cases[] = {{2, "Later.mdb"}, {600, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeatAfterMs);
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Competicio"), folder);
        // chooseLocation is left alone here, so the real save dialog opens and has to receive the
        // keys typed ahead.
        Form5 w(s_);
        w.TxTitol->setText(QStringLiteral("Spring Cup"));
        ASSERT_TRUE(test::shownActive(&w));
        w.BtAceptar->setFocus();
        // A dialog left open with keys lost is closed after a while, so that the test ends.
        bool dialogLeftOpen = false;
        QElapsedTimer clock;
        clock.start();
        QTimer rescue;
        // The save dialog runs an event loop of its own, in which this timer keeps firing while
        // the test's code waits. It rejects a modal dialog other than the wizard, and not before
        // five seconds have passed.
        QObject::connect(&rescue, &QTimer::timeout, [&] {
            auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (clock.elapsed() > 5000 && open && open != &w) {
                dialogLeftOpen = true;
                open->reject();
            }
        });
        rescue.start(100);
        test::DesktopKeys keys(w.windowHandle());
        keys.twiceAsRepeat(Qt::Key_Space, c.repeatAfterMs);
        if (*c.location) {
            keys.type(QStringLiteral("Later"));
            keys.key(Qt::Key_Return);
        }
        test::DesktopKeys::arrive(10000);
        // Waits for the wizard to be the active modal window again, at most 200 x 50 ms or ten
        // seconds; by then the timer has had time to close a dialog left open.
        for (int i = 0; i < 200 && QApplication::activeModalWidget() != &w; ++i)
            QTest::qWait(50);
        rescue.stop();
        EXPECT_FALSE(dialogLeftOpen);
        EXPECT_EQ(w.page(), 1);
        EXPECT_EQ(w.TxUbicacio->text(), *c.location ? path(QString::fromUtf8(c.location)) : QString());
        EXPECT_TRUE(prompter.asked().empty());
    }
}

} // namespace

namespace {

// The dates' caption keeps its own key, S, shared with Next ("&Següent"): Alt+S from the fields
// above goes to the dates box, and only the next Alt+S goes on to Next, which takes the focus
// without being pressed. The dates typed after the first Alt+S land in their box.
TEST_F(WizardTest, TheDatesKeySharedWithNextGoesToTheDatesFirst)
{
    const char* const starts[] = {"TxTitol", "TxPave"};
    for (const char* start : starts) {
        SCOPED_TRACE(start);
        Form5 w(s_);
        ASSERT_TRUE(test::shownActive(&w));
        auto* label = w.findChild<QLabel*>(QStringLiteral("LbData"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), Texts::get(appText::DatesCompetition));
        EXPECT_EQ(label->text(), QStringLiteral("Date&s de la competició"));
        w.TxTitol->setText(QStringLiteral("Copa"));
        auto* field = w.findChild<QLineEdit*>(QLatin1String(start));
        ASSERT_TRUE(field);
        // Emptied so that what it holds later can come only from the typed keys. Next stays
        // enabled by the title in both cases: "Copa" when the place is typed, "Lleida" when the
        // title itself is.
        field->clear();
        field->setFocus();
        test::DesktopKeys keys(w.windowHandle());
        keys.type(QStringLiteral("Lleida"));
        keys.key(Qt::Key_S, Qt::AltModifier);
        keys.type(QStringLiteral("3 juny"));
        keys.key(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(test::DesktopKeys::arrive());
        // The second Alt+S gave Next the focus and no more; had it pressed the button, the page
        // would be 1.
        EXPECT_EQ(w.page(), 0);
        EXPECT_EQ(w.TxDate->text(), QStringLiteral("3 juny"));
        EXPECT_EQ(field->text(), QStringLiteral("Lleida"));
        EXPECT_TRUE(w.BtAceptar->hasFocus());
        // Enter on Next, now focused, turns the page.
        keys.key(Qt::Key_Return);
        ASSERT_TRUE(test::DesktopKeys::arrive());
        EXPECT_EQ(w.page(), 1);
        EXPECT_TRUE(prompter.asked().empty());
        w.reject();
    }
}

} // namespace

namespace {

// The location and source boxes are read only: a click on either leaves the focus on the button
// that fills it, so that the Space or Enter typed next chooses the location or the source (with
// the focus left on Next, it turned the page). A double click on the location box opens the save
// dialog, and a dialog cancelled there leaves the focus on the location button as well.
TEST_F(WizardTest, AClickOnTheLocationOrSourceBoxGivesTheFocusToItsButton)
{
    struct Case {
        const char* box;
        const char* button;
        int presses;
    };
    const Case cases[] = {{"TxUbicacio", "BtUbicacio", 1}, {"TxRelacio", "BtBuscar", 1}, {"TxUbicacio", "BtUbicacio", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " x" + std::to_string(c.presses));
        Form5 w(s_);
        w.TxTitol->setText(QStringLiteral("Spring Cup"));
        ASSERT_TRUE(test::shownActive(&w));
        w.next();
        int dialogs = 0;
        w.chooseLocation = [&](QWidget*, const QString&) {
            ++dialogs;
            // The first answer goes to pickLocation() below. Another call can come just from the
            // double click, and cancelling it must leave spring.mdb in the box.
            return dialogs == 1 ? path(QStringLiteral("spring.mdb")) : QString(); // then cancelled
        };
        w.pickLocation();
        ASSERT_EQ(w.page(), 1);
        // Next holds the focus before the click, the very position from which a Space would turn
        // the page, so the check after the click proves a move.
        ASSERT_TRUE(w.BtAceptar->hasFocus());
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(c.box));
        auto* button = w.findChild<QPushButton*>(QString::fromLatin1(c.button));
        ASSERT_TRUE(box && button);
        test::quickPresses(box, c.presses, 60);
        EXPECT_EQ(QApplication::focusWidget(), button)
            << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        // One dialog comes from the preparation; a single click adds none and a double click adds
        // one.
        EXPECT_EQ(dialogs, c.presses == 2 ? 2 : 1);
        EXPECT_EQ(w.page(), 1);
        EXPECT_EQ(w.TxUbicacio->text(), path(QStringLiteral("spring.mdb")));
    }
}

} // namespace

namespace {

// Previous walks back page by page, each page under its own heading: the contest choice, reached
// back from the judges, is headed as the ranking options it belongs to (it kept the judges'
// heading), and each page gives the focus to its first control.
TEST_F(WizardTest, PreviousShowsEachPageUnderItsOwnHeading)
{
    Form5 w(s_);
    ASSERT_TRUE(test::shownActive(&w));
    w.TxTitol->setText(QStringLiteral("Copa"));
    w.next();
    w.chooseLocation = [&](QWidget*, const QString&) { return path(QStringLiteral("back.mdb")); };
    w.pickLocation();
    // Three calls, to pages 2, 3 and 4.
    for (int page = 2; page <= 4; ++page)
        w.next();
    ASSERT_EQ(w.page(), 4);
    ASSERT_EQ(w.LbSig->text(), QStringLiteral("Composició del Jurat"));

    struct Step {
        int page;
        const char* heading;
        QWidget* focus; // nullptr: the page names no control for the focus
    };
    // In the order met on the way back from page 4, one press of Previous for each. The pointers
    // belong to the wizard above, so the table is built after it.
    const Step steps[] = {
        {3, "Opcions de Classificació", nullptr},
        {2, "Opcions de Classificació", w.ChCate},
        {1, "Nom i ubicació de la competició", w.BtUbicacio},
        {0, "Dades de la competició", w.TxTitol},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        // Presses the Previous button itself, not back(), since a click may move the focus and the
        // focus is what is checked.
        test::quickPresses(w.BtOpcions, 1, 0);
        QTest::qWait(20);
        EXPECT_EQ(w.page(), s.page);
        EXPECT_EQ(w.LbSig->text(), QString::fromUtf8(s.heading));
        if (s.focus) {
            EXPECT_TRUE(s.focus->hasFocus());
        }
    }
    // The first page has nothing before it, so Previous is hidden again as it was at the start.
    EXPECT_TRUE(w.BtOpcions->isHidden());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("back.mdb"))));
    w.reject();
}

} // namespace
