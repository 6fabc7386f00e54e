// A whole competition as an organiser runs it through the program's windows, on a fresh
// program folder: the master lists, the wizard, the inscription, the order of passage, the
// scores typed in the organizer's entry panel, the ranks recomputed when the organizer
// closes, and the ranking windows read back. Every stored result, rank and tie-break value is
// compared with the table worked out by hand below.
#include "app/new_competition_wizard.h"
#include "app/own_club.h"
#include "app/shell_hooks.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/row_cursor.h"
#include "common/settings.h"
#include "common/texts.h"
#include "inscription/inscription_window.h"
#include "main/wiring.h"
#include "masterlists/master_list_model.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/record_card_window.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_panels.h"
#include "organizer/organizer_window.h"
#include "organizer/organizer_windows.h"
#include "passage/judges_windows.h"
#include "passage/order_editor_window.h"
#include "rankviews/ranking_windows.h"
#include "shell/main_window.h"
#include "shell/shell_windows.h"
#include "test_support.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kta;

namespace {

// --- The competition, worked out by hand ---
//
// Two categories of one club; the E judges' values are typed as deductions from 10, two E
// judges per apparatus: E = 10 - mean of the two deductions, total = D + E - penalty.
// Ranks per category with tie-breaks on.

const QString ClubName = QStringLiteral("GIMNÀS LLEIDA");
const QString Younger = QStringLiteral("Aleví");
const QString Older = QStringLiteral("Infantil");

struct Person {
    const char* given;
    const char* surname;
    QString category;
};

// In the order they are selected for the inscription, which gives them the numbers 10 to 15.
const Person Gymnasts[] = {
    {"Anna", "PUIG", Younger}, {"Berta", "ROCA", Younger}, {"Carla", "SALA", Younger},
    {"Dora", "VIDAL", Older},  {"Elna", "MAS", Older},     {"Fina", "FONT", Older},
};
const int Withdrawn = 15; // leaves before competing

const Person Judges[] = {
    {"Gemma", "CASALS", {}}, {"Helena", "DURAN", {}}, {"Irene", "ESTEVE", {}}};

// One exercise as typed: D, the two E judges' deductions, the penalty ("" none); apparatus
// 1 vault, 2 bars, 3 beam, 4 floor; second marks the second vault of the same row.
struct Typed {
    int number;
    int apparatus;
    bool second;
    const char* d;
    const char* e1;
    const char* e2;
    const char* penalty;
    const char* total; // the exercise's final score, by hand
};

const Typed Exercises[] = {
    // Anna: two vaults (12.900 and 12.700, mean 12.800), bars with a penalty, beam 12.500
    // (E 8.500), floor with a penalty.
    {10, 1, false, "4", "1", "1.2", "", "12.900"},
    {10, 1, true, "4.2", "1.4", "1.6", "", "12.700"},
    {10, 2, false, "3.5", "1.5", "1.7", "0.1", "11.800"},
    {10, 3, false, "4", "1.4", "1.6", "", "12.500"},
    {10, 4, false, "4", "1.2", "1.4", "0.3", "12.400"},
    // Berta: beam 12.500 too, with the lower E (8.000): the tie goes to Anna.
    {11, 1, false, "4", "1.2", "1.4", "", "12.700"},
    {11, 2, false, "3.8", "1.5", "1.7", "", "12.200"},
    {11, 3, false, "4.5", "1.9", "2.1", "", "12.500"},
    {11, 4, false, "4.2", "1.5", "1.7", "", "12.600"},
    // Carla.
    {12, 1, false, "3.5", "1", "1", "0.1", "12.400"},
    {12, 2, false, "3", "2", "2.2", "", "10.900"},
    {12, 3, false, "3.8", "1.7", "1.9", "", "12.000"},
    {12, 4, false, "3.9", "1.3", "1.5", "", "12.500"},
    // Dora and Elna: floor 12.500 each with the same E (8.300) and the same D (4.200): the
    // tie stays shared.
    {13, 1, false, "4.4", "1", "1.2", "", "13.300"},
    {13, 2, false, "4", "1.8", "2", "", "12.100"},
    {13, 3, false, "4.2", "1.6", "1.8", "0.1", "12.400"},
    {13, 4, false, "4.2", "1.6", "1.8", "", "12.500"},
    {14, 1, false, "4.4", "1.2", "1.4", "", "13.100"},
    {14, 2, false, "4.3", "1.7", "1.9", "", "12.500"},
    {14, 3, false, "4", "1.5", "1.5", "", "12.500"},
    {14, 4, false, "4.2", "1.6", "1.8", "", "12.500"},
};

// What table gim must hold at the end, by hand.
struct Result {
    int number;
    QString category;
    const char* vault; // TotalSalt: Anna's is the mean of her two vaults
    const char* bars;
    const char* beam;
    const char* floor;
    const char* total;
    const char* ranSal;
    const char* ranPar;
    const char* ranBar;
    const char* ranTer;
    const char* ranTot;
    const char* desempat; // the last tie-break value written into her row
};

const Result Results[] = {
    // Younger: beam 12.500 tie broken by E (Anna 8.500, Berta 8.000).
    {10, Younger, "12.800", "11.800", "12.500", "12.400", " 49.500", "1", "2", "1", "3", "2", "008.500"},
    {11, Younger, "12.700", "12.200", "12.500", "12.600", " 50.000", "2", "1", "2", "1", "1", "008.000"},
    {12, Younger, "12.400", "10.900", "12.000", "12.500", " 47.800", "3", "3", "3", "2", "3", ""},
    // Older: floor 12.500 equal in E and in D: both first, the D left as the last value.
    {13, Older, "13.300", "12.100", "12.400", "12.500", " 50.300", "1", "2", "2", "1", "2", "004.200"},
    {14, Older, "13.100", "12.500", "12.500", "12.500", " 50.600", "2", "1", "1", "1", "1", "004.200"},
};

// The team (the club, all categories, the best three scores per apparatus):
// vault 13.300 + 13.100 + 12.800, bars 12.500 + 12.200 + 12.100, beam 3 x 12.500,
// floor 12.600 + 12.500 + 12.500 (of the three 12.500 the higher all-around totals count).
const char* const TeamTotal = "151.100";

// --- Driving the windows ---

void settle(int rounds = 4)
{
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

// Runs `act` on the next modal dialog once it is shown (the caller then opens it).
void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto shared = std::make_shared<std::function<void(QWidget*)>>(std::move(act));
    QPointer<QWidget> before = QApplication::activeModalWidget();
    QObject::connect(timer, &QTimer::timeout, [timer, shared, before] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == before)
            return;
        timer->stop();
        timer->deleteLater();
        (*shared)(modal);
    });
    timer->start();
}

void typeKeys(const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    settle();
}

void pressEnter()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
}

QList<QAction*> buttonsOf(QToolBar* bar)
{
    QList<QAction*> out;
    for (QAction* a : bar->actions())
        if (!a->isSeparator())
            out << a;
    return out;
}

class CompetitionDayTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        wireProgram();
        // The program's own message boxes give way to the scripted answers.
        Prompter::install(&prompter);
    }
    void TearDown() override
    {
        if (Form2* w = Form2::instance())
            w->close();
        main_.reset();
        settle();
        Prompter::install(nullptr);
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows::direct();
        organizerWindows() = OrganizerWindows::direct();
        masterListsHooks() = MasterListsHooks{};
        resetState();
        Texts::setLanguage(1);
        test::IsolatedTest::TearDown();
    }

    QAction* command(const char* name)
    {
        QAction* a = main_->menuItem(QString::fromLatin1(name));
        EXPECT_TRUE(a) << name;
        return a;
    }

    void startProgram();
    void withMasterLists(const std::function<void(Form7&)>& act);
    void fillMasterLists();
    void createCompetition();
    void inscribe();
    void buildOrderOfPassage();
    void withdraw();
    void lookAtJudgesPanel();
    void openOrganizer();
    void typeScores(const QString& category);
    void closeOrganizer();
    void checkStoredResults();
    void openRankingWindows();
    void checkRankingWindows(const QStringList& categories, const QStringList& team,
                             const std::function<void()>& afterTeam = {});
    void checkStoredTeam();

    std::unique_ptr<Database> competition()
    {
        return Database::open(state().FitxerCompeticio, state().ContrasenyaBDCompeticio);
    }

    std::unique_ptr<MDIForm1> main_;
    std::map<std::string, RankingWindow*> windows_; // by the main window's command
    QString file_;
};

void CompetitionDayTest::startProgram()
{
    main_ = std::make_unique<MDIForm1>();
    // The first activation on a fresh program folder shows the own club's card, which the
    // organiser closes.
    bool ownClubShown = false;
    whenModal([&](QWidget* modal) {
        ownClubShown = qobject_cast<MeuEquip*>(modal) != nullptr;
        qobject_cast<QDialog*>(modal)->reject();
    });
    main_->load();
    main_->show();
    main_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
    settle();
    EXPECT_TRUE(ownClubShown);
}

// Types into a box as the keyboard does.
void typeInto(QWidget* box, const QString& text)
{
    if (!box->hasFocus())
        box->setFocus();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Picks an entry of a drop-down list of a card as the user does.
void pick(QComboBox* box, const QString& entry)
{
    ASSERT_TRUE(box);
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setCurrentIndex(index);
    emit box->textActivated(entry);
}

// The Add button of the list shown opens its record card: `fill` types the person, Save
// stores her and the card is closed.
void addThroughCard(Form7& lists, const std::function<void(RecordCardWindow&)>& fill)
{
    bool saved = false;
    whenModal([&](QWidget* modal) {
        auto* card = qobject_cast<RecordCardWindow*>(modal);
        ASSERT_TRUE(card);
        fill(*card);
        card->BtGravar->click();
        saved = card->BtDire[4]->isEnabled(); // browsing again: the row is stored
        card->BtDire[4]->click();             // close
    });
    lists.buttons.value(10)->trigger();
    settle();
    EXPECT_TRUE(saved);
}

// File > General listings: the master-lists window, modal, driven by `act`.
void CompetitionDayTest::withMasterLists(const std::function<void(Form7&)>& act)
{
    bool shown = false;
    whenModal([&](QWidget* modal) {
        auto* lists = qobject_cast<Form7*>(modal);
        ASSERT_TRUE(lists);
        shown = true;
        settle();
        act(*lists);
        if (lists->isVisible())
            lists->buttons.value(24)->trigger(); // close
    });
    QAction* item = command("MnuFitxerFitxer");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    settle();
    ASSERT_TRUE(shown);
}

// The two categories typed in the categories list, the club, the six gymnasts and the three
// judges added through their record cards.
void CompetitionDayTest::fillMasterLists()
{
    withMasterLists([&](Form7& lists) {
        lists.menuEntries.value(QStringLiteral("MnuLlistatsCategories"))->trigger();
        ASSERT_EQ(lists.list(), ListCategories);
        for (const QString& category : {Younger, Older}) {
            lists.buttons.value(10)->trigger(); // a new row of the grid, on its name
            const int row = lists.cursor()->row();
            // Typing opens the cell's editor; Enter writes the name.
            lists.SgLlistat->setFocus();
            typeInto(lists.SgLlistat, category.left(1));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor) << "the cell's editor is open";
            typeInto(editor, category.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            settle();
            EXPECT_EQ(lists.model()->name(row), category);
            // Enter on the row ticks its mark: the cards offer it.
            lists.SgLlistat->setFocus();
            QTest::keyClick(lists.SgLlistat, Qt::Key_Return);
        }
        lists.menuEntries.value(QStringLiteral("MnuLlistatsEquips"))->trigger();
        ASSERT_EQ(lists.list(), ListClubs);
        addThroughCard(lists, [](RecordCardWindow& card) { typeInto(card.TxFitxa.value(1), ClubName); });
        lists.menuEntries.value(QStringLiteral("MnuLlistatsGim"))->trigger();
        ASSERT_EQ(lists.list(), ListGymnasts);
        for (const Person& p : Gymnasts)
            addThroughCard(lists, [&](RecordCardWindow& card) {
                typeInto(card.TxFitxa.value(1), QString::fromUtf8(p.given));
                typeInto(card.TxFitxa.value(2), QString::fromUtf8(p.surname));
                pick(card.CbCate, p.category);
                pick(card.CbClub, ClubName);
            });
        lists.menuEntries.value(QStringLiteral("MnuLlistatsJut"))->trigger();
        ASSERT_EQ(lists.list(), ListJudges);
        for (const Person& p : Judges)
            addThroughCard(lists, [&](RecordCardWindow& card) {
                typeInto(card.TxFitxa.value(1), QString::fromUtf8(p.given));
                typeInto(card.TxFitxa.value(2), QString::fromUtf8(p.surname));
            });
    });
    auto general = Database::open(Paths::inProgram(QStringLiteral("General.mdb")), state().ContrasenyaBD);
    for (const Person& p : Gymnasts)
        EXPECT_EQ(general->scalar(QStringLiteral("SELECT categoria || '|' || club FROM Gimnasta WHERE Cognom1 = ?"),
                                  {QString::fromUtf8(p.surname)})
                      .toString(),
                  p.category + QStringLiteral("|") + ClubName)
            << p.surname;
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT COUNT(*) FROM Jutges")).toInt(), 3);
}

// File > New competition: the wizard's pages as the organiser fills them.
void CompetitionDayTest::createCompetition()
{
    file_ = path(QStringLiteral("Trofeu.mdb"));
    bool walked = false;
    whenModal([&](QWidget* modal) {
        auto* wizard = qobject_cast<Form5*>(modal);
        ASSERT_TRUE(wizard);
        typeInto(wizard->TxTitol, QStringLiteral("Trofeu de Tardor"));
        typeInto(wizard->TxPave, QStringLiteral("Lleida"));
        ASSERT_TRUE(wizard->BtAceptar->isEnabled());
        wizard->next();
        wizard->chooseLocation = [this](QWidget*, const QString&) { return file_; };
        wizard->BtUbicacio->click();
        wizard->next();
        // Ranks per category, tie-breaks on, the E judges' values typed as deductions.
        wizard->ChCate->setChecked(true);
        wizard->ChDesempat->setChecked(true);
        wizard->ChDeduccio->setChecked(true);
        wizard->next();
        wizard->Concurs[0]->click(); // the usual contest: the vault result is the mean of two vaults
        wizard->next();
        wizard->CbExp->setCurrentIndex(wizard->CbExp->findText(QStringLiteral("1")));
        wizard->CbJut->setCurrentIndex(wizard->CbJut->findText(QStringLiteral("2")));
        wizard->next();
        wizard->OpFi[2]->setChecked(true); // back to the main window
        wizard->next();
        walked = true;
        if (wizard->isVisible())
            wizard->reject();
    });
    QAction* item = command("MnuFitxerCrear");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    settle();
    ASSERT_TRUE(walked);
    ASSERT_EQ(state().FitxerCompeticio, file_);
    EXPECT_EQ(state().TitolCompeticio, QStringLiteral("TROFEU DE TARDOR"));
    EXPECT_EQ(state().OpcioDesempat, 1);
    EXPECT_EQ(state().OpcioRanquinCat, 1);
    EXPECT_EQ(state().ModeSalt, 1);
}

// The six gymnasts and the three judges go into the competition from the master lists: their
// rows selected in the list, in order, and the inscription command.
void CompetitionDayTest::inscribe()
{
    withMasterLists([&](Form7& lists) {
        auto selectAndInscribe = [&](const char* listEntry, MasterList list, const auto& people) {
            lists.menuEntries.value(QString::fromLatin1(listEntry))->trigger();
            ASSERT_EQ(lists.list(), list);
            for (const Person& p : people) {
                int row = -1;
                for (int r = 0; r < lists.model()->rowCount(); ++r)
                    if (lists.model()->name(r).contains(QString::fromUtf8(p.surname), Qt::CaseInsensitive))
                        row = r;
                ASSERT_GE(row, 0) << p.surname;
                // Ctrl and a click on her row adds her to the selection.
                lists.SgLlistat->scrollTo(lists.model()->index(row, 1));
                const QPoint at = lists.SgLlistat->visualRect(lists.model()->index(row, 1)).center();
                QTest::mouseClick(lists.SgLlistat->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
                ASSERT_TRUE(lists.cursor()->isSelected(row)) << p.surname;
            }
            bool inscribed = false;
            whenModal([&](QWidget* modal) {
                auto* window = qobject_cast<IncriureGim*>(modal);
                ASSERT_TRUE(window);
                EXPECT_EQ(window->target(), file_);
                ASSERT_TRUE(window->BtInscriure->isEnabled());
                window->BtInscriure->click();
                inscribed = true;
                if (window->isVisible())
                    window->reject();
            });
            QAction* inscribe = lists.buttons.value(19);
            ASSERT_TRUE(inscribe && inscribe->isEnabled());
            inscribe->trigger();
            settle();
            ASSERT_TRUE(inscribed);
        };
        selectAndInscribe("MnuLlistatsGim", ListGymnasts, Gymnasts);
        selectAndInscribe("MnuLlistatsJut", ListJudges, Judges);
    });
    auto db = competition();
    for (int i = 0; i < 6; ++i) {
        const std::vector<Row> rows = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = ?"), {i + 10});
        ASSERT_EQ(rows.size(), 1u) << i + 10;
        const Row& g = rows.front();
        EXPECT_EQ(g.text(QStringLiteral("Categoria")), Gymnasts[i].category) << i + 10;
        EXPECT_EQ(g.text(QStringLiteral("Club")), ClubName) << i + 10;
    }
    for (const Person& p : Judges)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Jutges WHERE Nom LIKE ?"),
                             {QStringLiteral("%") + QString::fromUtf8(p.surname) + QStringLiteral("%")})
                      .toInt(),
                  1)
            << p.surname;
}

// From the organizer's File menu: one subdivision, its first rotation typed, the other three
// completed automatically, saved and checked.
void CompetitionDayTest::buildOrderOfPassage()
{
    Form2* organizer = Form2::instance();
    ASSERT_TRUE(organizer);
    QAction* item = organizer->menuItem(QStringLiteral("MnuFitxerRotacio"));
    ASSERT_TRUE(item);
    ASSERT_TRUE(item->isEnabled());
    bool checked = false;
    bool built = false;
    whenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<Form21*>(modal);
        ASSERT_TRUE(editor);
        auto* number = editor->findChild<QLineEdit*>(QStringLiteral("TxNum"));
        auto* subdivision = editor->findChild<QComboBox*>(QStringLiteral("CbSub"));
        const QList<QAction*> buttons = buttonsOf(editor->findChild<QToolBar*>(QStringLiteral("StFormat")));
        ASSERT_TRUE(number && subdivision);
        ASSERT_EQ(buttons.size(), 8);
        emit subdivision->activated(0); // subdivision 1 with its rotation 1
        settle();
        // Rotation 1: vault 10 and 11, bars 12, beam 13, floor 14 and 15; the letters insert the
        // apparatus headers, Enter the number typed.
        const std::pair<const char*, QStringList> rotation1[] = {
            {"q", {"10", "11"}}, {"w", {"12"}}, {"a", {"13"}}, {"s", {"14", "15"}}};
        for (const auto& [letter, numbers] : rotation1) {
            number->setFocus();
            QTest::keyClick(number, letter[0]);
            for (const QString& n : numbers) {
                number->selectAll();
                QTest::keyClicks(number, n);
                QTest::keyClick(number, Qt::Key_Return);
            }
        }
        // The automatic completion, then Save, then the check.
        buttons[3]->trigger();
        settle();
        buttons[0]->trigger();
        settle();
        whenModal([&](QWidget* check) {
            auto* form6 = qobject_cast<Form6*>(check);
            EXPECT_TRUE(form6);
            if (form6)
                checked = form6->allClear();
            qobject_cast<QDialog*>(check)->accept();
        });
        buttons[6]->trigger();
        settle();
        built = true;
        buttons[7]->trigger(); // close
    });
    item->trigger();
    settle();
    ASSERT_TRUE(built);
    EXPECT_TRUE(checked) << "the check finds the order complete";
    auto db = competition();
    // Every gymnast on every apparatus once, in four rotations.
    for (int n = 10; n <= 15; ++n)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT Aparell) FROM Rot WHERE Num = ? AND Aparell < 5"), {n})
                      .toInt(),
                  4)
            << n;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT Rotacio) FROM Rot WHERE Aparell < 5")).toInt(), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT Subdivisio) FROM Rot")).toInt(), 1);
}

// File > Judges panel of the organizer: the judges inscribed from the master lists stand in
// it beside the seats of the default panel, to be seated there.
void CompetitionDayTest::lookAtJudgesPanel()
{
    Form2* organizer = Form2::instance();
    ASSERT_TRUE(organizer);
    QAction* item = organizer->menuItem(QStringLiteral("MnuFitxerJutges"));
    ASSERT_TRUE(item && item->isEnabled());
    QStringList names;
    whenModal([&](QWidget* modal) {
        auto* panel = qobject_cast<Form14*>(modal);
        ASSERT_TRUE(panel && panel->model());
        for (int r = 0; r < panel->model()->rowCount(); ++r)
            names << panel->model()->index(r, 0).data().toString();
        panel->StJutges_ButtonClick(8); // close
    });
    prompter.clear();
    item->trigger();
    settle();
    for (const Person& p : Judges)
        EXPECT_TRUE(names.contains(QString::fromUtf8(p.surname) + QStringLiteral(", ") + QString::fromUtf8(p.given),
                                   Qt::CaseInsensitive))
            << p.surname << " in " << names.join(QStringLiteral("; ")).toStdString();
}

// The gymnast list: the withdrawn gymnast is selected and given outside the competition.
void CompetitionDayTest::withdraw()
{
    Form2* organizer = Form2::instance();
    ASSERT_TRUE(organizer);
    ASSERT_TRUE(organizer->selectNumber(QString::number(Withdrawn)));
    QAction* item = organizer->menuItem(QStringLiteral("MnuBlocAfegir"));
    ASSERT_TRUE(item && item->isEnabled());
    prompter.clear();
    prompter.script({Answer::Yes});
    item->trigger();
    settle();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::YesNo);
    EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("FONT, FINA"))) << prompter.asked()[0].text.toStdString();
    auto db = competition();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Dorsal = ?"), {Withdrawn}).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num = ?"), {Withdrawn}).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Baixes WHERE Dorsal = ?"), {Withdrawn}).toInt(), 1);
}

// Every exercise typed in the entry panel: the number, Enter, the D, the E judges, the
// penalty, Enter on the total validates.
void CompetitionDayTest::typeScores(const QString& category)
{
    Form2* organizer = Form2::instance();
    ASSERT_TRUE(organizer);
    auto* panel = organizer->findChild<EntryPanel*>();
    ASSERT_TRUE(panel) << "the organizer shows its entry panel";
    organizer->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(organizer));
    settle();
    prompter.clear();
    // Each gymnast is called by her number as many times as she has exercises: each call
    // brings her next performance not yet validated, in the order of passage.
    for (const Result& gymnast : Results) {
        if (gymnast.category != category)
            continue;
        const int number = gymnast.number;
        const auto count = std::count_if(std::begin(Exercises), std::end(Exercises),
                                         [&](const Typed& x) { return x.number == number; });
        for (int call = 0; call < count; ++call) {
            SCOPED_TRACE(testing::Message() << "number " << number << ", call " << call + 1);
            // A click on the number box, whatever was validated last (a first vault included),
            // leaves the number typed in it.
            QTest::mouseClick(panel->TxNum, Qt::LeftButton);
            settle();
            ASSERT_EQ(QApplication::focusWidget(), panel->TxNum);
            typeKeys(QString::number(number));
            ASSERT_EQ(panel->TxNum->text(), QString::number(number));
            pressEnter();
            ASSERT_EQ(panel->desk().performance().num, number);
            const int apparatus = panel->desk().performance().aparell;
            const bool second = panel->desk().performance().control == 2;
            const auto x = std::find_if(std::begin(Exercises), std::end(Exercises), [&](const Typed& e) {
                return e.number == number && e.apparatus == apparatus && e.second == second;
            });
            ASSERT_NE(x, std::end(Exercises)) << "apparatus " << apparatus << (second ? ", second vault" : "");
            const size_t row = second ? 1 : 0;
            const bool twoVaults = std::any_of(std::begin(Exercises), std::end(Exercises), [&](const Typed& e) {
                return e.number == number && e.second;
            });
            if (apparatus == 1 && twoVaults && !second) {
                // She performs two vaults: "Nº 2" switches the second row on.
                ASSERT_TRUE(panel->LbSalt[1]->isVisible());
                QTest::mouseClick(panel->LbSalt[1], Qt::LeftButton);
                settle();
                ASSERT_TRUE(panel->TxExp[1]->isVisible());
                ASSERT_TRUE(panel->desk().performance().dosSalts);
            }
            ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[row]);
            typeKeys(QString::fromLatin1(x->d));
            pressEnter();
            const auto& judges = second ? panel->TxJutges2 : panel->TxJutges;
            ASSERT_EQ(QApplication::focusWidget(), judges[0]);
            typeKeys(QString::fromLatin1(x->e1));
            pressEnter();
            ASSERT_EQ(QApplication::focusWidget(), judges[1]);
            typeKeys(QString::fromLatin1(x->e2));
            pressEnter();
            ASSERT_EQ(QApplication::focusWidget(), panel->TxPenal[row]);
            typeKeys(QString::fromLatin1(x->penalty));
            pressEnter();
            ASSERT_EQ(QApplication::focusWidget(), panel->TxNota[row]);
            EXPECT_EQ(panel->TxNota[row]->text(), QString::fromLatin1(x->total));
            pressEnter(); // validates
        }
    }
    // A validated score looked at again through her number and the bars button, typed over,
    // then Escape: the stored score is back, and the next call asks nothing and stores nothing.
    {
        const Result* first = std::find_if(std::begin(Results), std::end(Results),
                                           [&](const Result& r) { return r.category == category; });
        ASSERT_NE(first, std::end(Results));
        QTest::mouseClick(panel->TxNum, Qt::LeftButton);
        settle();
        typeKeys(QString::number(first->number));
        panel->apparatusButton(2)->trigger();
        settle();
        ASSERT_EQ(panel->desk().performance().aparell, 2);
        ASSERT_EQ(panel->desk().performance().control, 1);
        const QString stored = panel->TxNota[0]->text();
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        typeKeys(QStringLiteral("9"));
        pressEnter();
        EXPECT_NE(panel->TxNota[0]->text(), stored);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
        EXPECT_EQ(panel->TxNota[0]->text(), stored);
        QTest::mouseClick(panel->TxNum, Qt::LeftButton);
        settle();
        typeKeys(QString::number(first->number + 1));
        pressEnter();
    }
    // Every value was taken as typed: no message, no question.
    for (const auto& asked : prompter.asked())
        ADD_FAILURE() << asked.title.toStdString() << ": " << asked.text.toStdString();
}

// Closing the organizer recomputes the ranks.
void CompetitionDayTest::closeOrganizer()
{
    Form2* organizer = Form2::instance();
    ASSERT_TRUE(organizer);
    organizer->close();
    settle();
    EXPECT_FALSE(Form2::instance());
    EXPECT_EQ(state().CanviResultats, 0);
}

void CompetitionDayTest::checkStoredResults()
{
    auto db = competition();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 5);
    for (const Typed& x : Exercises) {
        const std::vector<Row> rows =
            db->select(QStringLiteral("SELECT * FROM Rot WHERE Num = ? AND Aparell = ?"), {x.number, x.apparatus});
        ASSERT_EQ(rows.size(), 1u) << x.number << " on " << x.apparatus;
        const Row& r = rows.front();
        EXPECT_EQ(r.text(x.second ? QStringLiteral("TOTAL2") : QStringLiteral("TOTAL")), QString::fromLatin1(x.total))
            << x.number << " on " << x.apparatus;
        EXPECT_EQ(r[QStringLiteral("Control")].toInt(), 1) << x.number << " on " << x.apparatus;
    }
    for (const Result& e : Results) {
        SCOPED_TRACE(testing::Message() << "number " << e.number);
        const std::vector<Row> rows = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = ?"), {e.number});
        ASSERT_EQ(rows.size(), 1u);
        const Row& g = rows.front();
        EXPECT_EQ(g.text(QStringLiteral("Categoria")), e.category);
        const std::pair<const char*, const char*> fields[] = {
            {"TotalSalt", e.vault}, {"Parale", e.bars},   {"Barra", e.beam},   {"Terra", e.floor},
            {"Total", e.total},     {"RanSal", e.ranSal}, {"RanPar", e.ranPar}, {"RanBar", e.ranBar},
            {"RanTer", e.ranTer},   {"RanTot", e.ranTot}, {"Desempat", e.desempat}};
        for (const auto& [field, value] : fields)
            EXPECT_EQ(g.text(QString::fromLatin1(field)), QString::fromUtf8(value)) << field;
    }
}

// Classification menu: the apparatus, all-around and team windows, opened once; they follow
// the results as the organizer closes and as categories are chosen.
void CompetitionDayTest::openRankingWindows()
{
    for (const char* name : {"MnuClassificacioTerra", "MnuClassificacioBarra", "MnuClassificacioParal",
                             "MnuClassificacioSalt", "MnuClassificacioRanquin", "MnuClassificacioClubs"}) {
        QAction* item = command(name);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isEnabled()) << name;
        const int before = static_cast<int>(main_->mdiArea()->subWindowList().size());
        item->trigger();
        settle();
        const QList<QMdiSubWindow*> subs = main_->mdiArea()->subWindowList();
        ASSERT_EQ(static_cast<int>(subs.size()), before + 1) << name;
        windows_[name] = qobject_cast<RankingWindow*>(subs.back()->widget());
        ASSERT_TRUE(windows_[name]) << name;
    }
}

// The rows of the open ranking windows: the team of the club over all categories (as the
// chooser shows them, without choosing again), then each category chosen in turn; each row
// as "label|number|value|difference" (a team row as "label|name|total"). afterTeam runs while
// the team of the whole club is the one computed last.
void CompetitionDayTest::checkRankingWindows(const QStringList& categories, const QStringList& team,
                                             const std::function<void()>& afterTeam)
{
    auto rowsOf = [](RankingWindow* w, int valueColumn, int differenceColumn) {
        QStringList rows;
        const QAbstractItemModel& m = *w->model();
        for (int r = 0; r < m.rowCount(); ++r)
            rows << QStringList{m.index(r, 0).data().toString(), m.index(r, 2).data().toString(),
                                m.index(r, valueColumn).data().toString(),
                                m.index(r, differenceColumn).data().toString()}
                        .join(QLatin1Char('|'));
        return rows;
    };
    // Per category: the stored ranks give the labels; equal scores separated by the tie-break
    // are numbered, equal scores still tied share the first one's place (no label).
    struct Shown {
        QString category;
        const char* window;
        QStringList rows;
    };
    const Shown expected[] = {
        {Younger, "MnuClassificacioTerra", {" 1.-|11|12.600|0", " 2.-|12|12.500|-0.100", " 3.-|10|12.400|-0.200"}},
        {Younger, "MnuClassificacioBarra", {" 1.-|10|12.500|0", " 2.-|11|12.500|0", " 3.-|12|12.000|-0.500"}},
        {Younger, "MnuClassificacioParal", {" 1.-|11|12.200|0", " 2.-|10|11.800|-0.400", " 3.-|12|10.900|-1.300"}},
        {Younger, "MnuClassificacioSalt", {" 1.-|10|12.800|0", " 2.-|11|12.700|-0.100", " 3.-|12|12.400|-0.400"}},
        {Younger, "MnuClassificacioRanquin", {" 1.-|11| 50.000|0", " 2.-|10| 49.500|-0.500", " 3.-|12| 47.800|-2.200"}},
        {Older, "MnuClassificacioTerra", {" 1.-|14|12.500|0", "|13|12.500|0"}},
        {Older, "MnuClassificacioBarra", {" 1.-|14|12.500|0", " 2.-|13|12.400|-0.100"}},
        {Older, "MnuClassificacioParal", {" 1.-|14|12.500|0", " 2.-|13|12.100|-0.400"}},
        {Older, "MnuClassificacioSalt", {" 1.-|13|13.300|0", " 2.-|14|13.100|-0.200"}},
        {Older, "MnuClassificacioRanquin", {" 1.-|14| 50.600|0", " 2.-|13| 50.300|-0.300"}},
    };
    QComboBox* chooser = main_->categoryChooser();
    auto choose = [&](int index) {
        chooser->setCurrentIndex(index);
        emit chooser->activated(index);
        settle();
    };
    // The team of the club over all categories, with each member's counted total.
    if (chooser->currentIndex() != 0)
        choose(0);
    QStringList shown;
    const QAbstractItemModel& t = *windows_["MnuClassificacioClubs"]->model();
    for (int r = 0; r < t.rowCount(); ++r)
        shown << t.index(r, 0).data().toString() + QLatin1Char('|') + t.index(r, 1).data().toString().trimmed() +
                     QLatin1Char('|') + t.index(r, 6).data().toString();
    EXPECT_EQ(shown, team);
    if (afterTeam)
        afterTeam();
    for (const QString& category : categories) {
        if (chooser->currentText() != category) {
            const int index = chooser->findText(category);
            ASSERT_GE(index, 0);
            choose(index);
        }
        for (const Shown& e : expected) {
            if (e.category != category)
                continue;
            SCOPED_TRACE(testing::Message() << e.window << " " << e.category.toStdString());
            RankingWindow* w = windows_[e.window];
            const bool allAround = qobject_cast<Form4*>(w) != nullptr;
            EXPECT_EQ(rowsOf(w, allAround ? 8 : 5, allAround ? 9 : 6), e.rows);
        }
    }
}

// What the team window stored in every member's row for the whole club: her counted total,
// the club's total and value (no team penalty) and the team's rank.
void CompetitionDayTest::checkStoredTeam()
{
    auto db = competition();
    const std::pair<int, const char*> counted[] = {
        {10, "25.300"}, {11, "37.300"}, {12, "0"}, {13, "37.900"}, {14, "50.600"}};
    for (const auto& [number, total] : counted) {
        const std::vector<Row> rows = db->select(QStringLiteral("SELECT * FROM gim WHERE Dorsal = ?"), {number});
        ASSERT_EQ(rows.size(), 1u) << number;
        const Row& g = rows.front();
        EXPECT_EQ(g.text(QStringLiteral("EquipTot")), QString::fromLatin1(total)) << number;
        EXPECT_EQ(g.text(QStringLiteral("EquipTotal")), QString::fromLatin1(TeamTotal)) << number;
        EXPECT_EQ(g.text(QStringLiteral("ClasMillor")), QString::fromLatin1(TeamTotal)) << number;
        EXPECT_EQ(g.text(QStringLiteral("RanEquip")), QStringLiteral("1")) << number;
    }
}

// Competition > Organizer.
void CompetitionDayTest::openOrganizer()
{
    QAction* organizer = command("MnuEditarDades");
    ASSERT_TRUE(organizer && organizer->isEnabled());
    organizer->trigger();
    settle();
    ASSERT_TRUE(Form2::instance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2::instance()));
}

} // namespace

TEST_F(CompetitionDayTest, AWholeCompetitionFromTheMasterListsToTheRankings)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_NO_FATAL_FAILURE(fillMasterLists());
    ASSERT_NO_FATAL_FAILURE(createCompetition());
    ASSERT_NO_FATAL_FAILURE(inscribe());
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_NO_FATAL_FAILURE(buildOrderOfPassage());
    ASSERT_NO_FATAL_FAILURE(withdraw());
    ASSERT_NO_FATAL_FAILURE(lookAtJudgesPanel());

    // The younger category competes first; its rankings are shown between the two sessions,
    // the team counting only its three members' scores so far.
    ASSERT_NO_FATAL_FAILURE(typeScores(Younger));
    ASSERT_NO_FATAL_FAILURE(closeOrganizer());
    ASSERT_NO_FATAL_FAILURE(openRankingWindows());
    ASSERT_NO_FATAL_FAILURE(checkRankingWindows(
        {Younger}, {QStringLiteral(" 1.-|") + ClubName + QStringLiteral("|147.300"), "|ROCA, Berta|50.000",
                    "|PUIG, Anna|49.500", "|SALA, Carla|47.800", "|MAS, Elna|", "|VIDAL, Dora|"}));

    // The older category in a second session: the windows left open over all categories
    // follow its results when the organizer closes, the team first.
    QComboBox* chooser = main_->categoryChooser();
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);
    settle();
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_NO_FATAL_FAILURE(typeScores(Older));
    ASSERT_NO_FATAL_FAILURE(closeOrganizer());
    EXPECT_EQ(chooser->currentIndex(), 0);
    ASSERT_NO_FATAL_FAILURE(checkStoredResults());
    ASSERT_NO_FATAL_FAILURE(checkRankingWindows(
        {Older, Younger}, {QStringLiteral(" 1.-|") + ClubName + QStringLiteral("|") + QLatin1String(TeamTotal),
                           "|MAS, Elna|50.600", "|VIDAL, Dora|37.900", "|ROCA, Berta|37.300", "|PUIG, Anna|25.300",
                           "|SALA, Carla|0"},
        [this] { checkStoredTeam(); }));
}
