// Scores typed fast into the organizer: the keys typed while a validation, a call or a move of
// the focus runs wait in the event queue and arrive together after it. Each must act on the
// state it was typed for: a score goes to the gymnast called for it and to no other, in every
// role of the computer, passing mode and way of calling.
#include "app/message_box_prompter.h"
#include "organizer/entry_panel.h"
#include "organizer/gymnast_list.h"
#include "organizer/network_link.h"
#include "organizer/organizer_window.h"
#include "organizer_fixture.h"
#include "typed_ahead.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

using namespace kta;
using namespace kta::test;

namespace {

enum class Role { None, Control, Apparatus };
enum class Calling { NumberAndEnter, NumberAndButton, List };

const char* nameOf(Role r)
{
    switch (r) {
    case Role::None: return "no network role";
    case Role::Control: return "competition control";
    case Role::Apparatus: return "apparatus computer";
    }
    return "";
}

const char* nameOf(Calling c)
{
    switch (c) {
    case Calling::NumberAndEnter: return "number and Enter";
    case Calling::NumberAndButton: return "number and apparatus button";
    case Calling::List: return "the list";
    }
    return "";
}

// One performance called and scored: her number, the apparatus, and the keys of each box.
struct Call {
    int num;
    int aparell;
    const char* d;
    const char* e1; // deductions of the two E judges
    const char* e2;
    const char* penalty;
};

// Out of the order of passage, so that the automatic pass and the calls disagree; each call is
// the gymnast's first performance not yet validated (what her number and Enter call). Every
// value has several keys, and none reads the same without its first key.
const Call Script[] = {
    {11, 1, "3.5", "1.25", "2.3", "1.5"},  {13, 1, "4.6", "1.1", "1.45", "2.1"}, {11, 2, "5.1", "2.05", "1.7", "1.2"},
    {10, 1, "2.9", "1.35", "1.15", "1.4"}, {13, 2, "4.2", "1.65", "2.25", "1.3"}, {12, 1, "5.4", "1.95", "1.25", "2.2"},
    {11, 3, "3.7", "2.15", "1.85", "1.1"}, {10, 2, "4.8", "1.55", "1.05", "2.4"},
};

// What a performance's row holds, as compared.
struct Stored {
    int control = 0;
    QString d, e1, e2, penalty, total;
    bool operator==(const Stored&) const = default;
};

QString describe(const Stored& s)
{
    return QStringLiteral("Control %1, D %2, E %3 / %4, penalty %5, total %6")
        .arg(s.control)
        .arg(s.d, s.e1, s.e2, s.penalty, s.total);
}

void PrintTo(const Stored& s, std::ostream* os) { *os << describe(s).toStdString(); }

// A question left open (its keys lost) is cancelled once `afterMs` have passed, so that the case
// ends; `left()` counts the questions so cancelled.
class QuestionRescue {
public:
    explicit QuestionRescue(qint64 afterMs)
    {
        clock_.start();
        QObject::connect(&timer_, &QTimer::timeout, [this, afterMs] {
            if (clock_.elapsed() < afterMs)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++left_;
                box->reject();
            }
        });
        timer_.start(100);
    }
    void stop() { timer_.stop(); }
    int left() const { return left_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    int left_ = 0;
};

class TypedAheadTest : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        const char* names[] = {"Abad, Anna", "Bosch, Berta", "Cano, Carla", "Diez, Dora"};
        for (int g = 0; g < 4; ++g)
            gymnast(10 + g, QString::fromLatin1(names[g]), {{"Categoria", QStringLiteral("Aleví")}});
        // One rotation without subdivisions: vault, bars, beam, floor, the four gymnasts on each.
        for (int a = 1; a <= 4; ++a)
            for (int g = 0; g < 4; ++g)
                rot(10 + g, QString::fromLatin1(names[g]), a, (a - 1) * 4 + g + 1, {{"Control", 0}});
        for (int a = 1; a <= 4; ++a)
            for (const char* role : {"D-1", "E-1", "E-2"})
                insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa %1").arg(QLatin1String(role))},
                                                  {"NumJut", QString::fromLatin1(role)},
                                                  {"NumAparell", a}});
        wireOrganizer();
        organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    }
    void TearDown() override
    {
        closeOrganizer();
        OrganizerFixture::TearDown();
    }

    void closeOrganizer()
    {
        if (Form2* w = Form2::instance()) {
            w->close();
            QApplication::processEvents();
            if (Form2::instance() == w)
                delete w;
        }
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        w_ = nullptr;
        panel_ = nullptr;
    }

    // This computer as the options dialog leaves it for the role and the passing mode.
    static void configure(Role role, bool automatic)
    {
        setting("PasarOrdrePas", automatic ? QStringLiteral("1") : QStringLiteral("0"));
        // The network's timer never ticks by itself here: the test ticks it between keys.
        setting("ActualitzarIntervar", QStringLiteral("50"));
        setting("Actualitzar", role == Role::None ? QStringLiteral("0") : QStringLiteral("1"));
        setting("Terminal", role == Role::Apparatus ? QStringLiteral("3") : QStringLiteral("1"));
        // The apparatus role ticks "NoModificarNotes" and "Solicitar" with it.
        const QString apparatus = role == Role::Apparatus ? QStringLiteral("1") : QStringLiteral("0");
        setting("NoModificarNotes", apparatus);
        setting("Solicitar", apparatus);
    }

    void resetScores()
    {
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, NoPuntuar = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, "
                                "TOTALEXE = NULL, PANAL = NULL, TOTAL = NULL, NumCon = NULL, EXPEXE2 = NULL, J1EXE2 = NULL, "
                                "J2EXE2 = NULL, TOTALEXE2 = NULL, PANAL2 = NULL, TOTAL2 = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Salt1 = NULL, Salt2 = NULL, Parale = NULL, Barra = NULL, Terra = NULL, "
                                "Total = NULL, TotalSalt = NULL, TotalSalt2 = NULL"));
    }

    void openOrganizer(QWidget* mainWindow = nullptr)
    {
        w_ = Form2::open(mainWindow);
        ASSERT_NE(w_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
        typed_.arrive();
        panel_ = w_->findChild<EntryPanel*>();
        ASSERT_NE(panel_, nullptr);
        link_ = dynamic_cast<OrganizerNetworkLink*>(&w_->network());
    }

    std::map<std::pair<int, int>, Stored> storedRows()
    {
        std::map<std::pair<int, int>, Stored> out;
        for (const Row& r : db->select(QStringLiteral("SELECT Num, Aparell, Control, EXPEXE, J1EXE, J2EXE, PANAL, TOTAL "
                                                      "FROM Rot ORDER BY OrdrePas"))) {
            Stored s;
            s.control = r[2].toInt();
            s.d = r[3].toString();
            s.e1 = r[4].toString();
            s.e2 = r[5].toString();
            s.penalty = r[6].toString();
            s.total = r[7].toString();
            out[{r[0].toInt(), r[1].toInt()}] = s;
        }
        return out;
    }

    // One step of the typist: a key or a click, queued.
    struct Step {
        std::function<void(TypedAhead&)> post;
        bool validating = false;
    };

    void text(std::vector<Step>& steps, const QString& keys)
    {
        for (QChar c : keys)
            steps.push_back({[c](TypedAhead& t) { t.type(QString(c)); }});
    }
    void enterKey(std::vector<Step>& steps, bool validating = false)
    {
        steps.push_back({[](TypedAhead& t) { t.key(Qt::Key_Return); }, validating});
    }

    // The keys and clicks of the whole script, called the given way.
    std::vector<Step> scriptSteps(Calling calling)
    {
        std::vector<Step> steps;
        for (const Call& c : Script) {
            const QString number = QString::number(c.num);
            if (calling == Calling::List) {
                const int num = c.num;
                const int column = c.aparell == 1 ? ColVault1 : 6 + c.aparell;
                steps.push_back({[this, num, column](TypedAhead& t) {
                    t.click([this] { return w_ ? w_->SgGim()->viewport() : nullptr; },
                            [this, num, column](QWidget*) {
                                QTableView* list = w_->SgGim();
                                for (int r = 0; r < list->model()->rowCount(); ++r)
                                    if (list->model()->index(r, ColNumber).data().toInt() == num) {
                                        list->scrollTo(list->model()->index(r, column));
                                        return list->visualRect(list->model()->index(r, column)).center();
                                    }
                                return QPoint(-1, -1);
                            });
                }});
            } else {
                steps.push_back({[this](TypedAhead& t) { t.click([this] { return panel_ ? panel_->TxNum : nullptr; }); }});
                steps.push_back({[](TypedAhead& t) {
                    // Its text selected by the keys (Ctrl+A is the organizer's New gymnast).
                    t.key(Qt::Key_Home);
                    t.key(Qt::Key_End, Qt::ShiftModifier);
                }});
                text(steps, number);
                if (calling == Calling::NumberAndEnter) {
                    enterKey(steps);
                } else {
                    const int a = c.aparell;
                    steps.push_back({[this, a](TypedAhead& t) {
                        t.click([this, a]() -> QWidget* {
                            return panel_ ? panel_->TbAparells->widgetForAction(panel_->apparatusButton(a)) : nullptr;
                        });
                    }});
                }
            }
            for (const char* value : {c.d, c.e1, c.e2, c.penalty}) {
                text(steps, QString::fromLatin1(value));
                enterKey(steps);
            }
            enterKey(steps, true); // Enter in the total box validates
        }
        return steps;
    }

    // Types the script: each step arrives alone, except that the keys typed during a validation
    // (the `depth` steps after each validating Enter) wait in the queue and arrive with it. On a
    // control computer the network's timer ticks between any two of them.
    void typeScript(Calling calling, int depth, Role role)
    {
        const std::vector<Step> steps = scriptSteps(calling);
        size_t i = 0;
        while (i < steps.size()) {
            const size_t count = steps[i].validating ? static_cast<size_t>(depth) + 1 : 1;
            for (size_t k = 0; k < count && i < steps.size(); ++k, ++i)
                steps[i].post(typed_);
            typed_.arrive();
            if (role == Role::Control && link_) {
                link_->changeDetectorTick();
                typed_.arrive();
            }
        }
        ASSERT_TRUE(typed_.allArrived());
    }

    // The rows as the script typed slowly, in no network role and manual passing, leaves them.
    const std::map<std::pair<int, int>, Stored>& reference()
    {
        if (reference_.empty()) {
            resetScores();
            configure(Role::None, false);
            openOrganizer();
            typeScript(Calling::NumberAndEnter, 0, Role::None);
            closeOrganizer();
            reference_ = storedRows();
        }
        return reference_;
    }

    // Runs the script for one case and says what went wrong (nothing when every row is right).
    QStringList run(Role role, bool automatic, Calling calling, int depth)
    {
        QStringList wrong;
        const auto expected = reference();
        resetScores();
        configure(role, automatic);
        prompter.clear();
        openOrganizer();
        if (!panel_)
            return {QStringLiteral("the organizer did not open")};
        typeScript(calling, depth, role);
        const bool red = !panel_->TxNum->styleSheet().isEmpty();
        const QString numberBox = panel_->TxNum->text();
        closeOrganizer();
        const auto got = storedRows();
        for (const auto& [key, want] : expected) {
            const auto it = got.find(key);
            const Stored have = it == got.end() ? Stored{} : it->second;
            if (!(have == want))
                wrong << QStringLiteral("%1 on apparatus %2: %3 where %4 was typed")
                             .arg(key.first)
                             .arg(key.second)
                             .arg(describe(have), describe(want));
        }
        if (red)
            wrong << QStringLiteral("the number box ended red holding \"%1\"").arg(numberBox);
        for (const auto& a : prompter.asked())
            if (a.kind == PromptKind::Error || a.kind == PromptKind::Warning || a.kind == PromptKind::YesNo)
                wrong << QStringLiteral("told: %1").arg(a.text);
        return wrong;
    }

    void runTable(Role role)
    {
        for (const bool automatic : {false, true})
            for (const Calling calling : {Calling::NumberAndEnter, Calling::NumberAndButton, Calling::List})
                for (const int depth : {0, 1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20}) {
                    const QStringList wrong = run(role, automatic, calling, depth);
                    EXPECT_TRUE(wrong.isEmpty())
                        << nameOf(role) << ", " << (automatic ? "automatic" : "manual") << " passing, called by "
                        << nameOf(calling) << ", " << depth << " steps typed ahead of each validation:\n  "
                        << wrong.join(QStringLiteral("\n  ")).toStdString();
                }
    }

    TypedAhead typed_;
    Form2* w_ = nullptr;
    EntryPanel* panel_ = nullptr;
    OrganizerNetworkLink* link_ = nullptr;
    std::map<std::pair<int, int>, Stored> reference_;
};

} // namespace

// The script typed slowly stores what was typed, on the gymnasts called, and nothing elsewhere.
TEST_F(TypedAheadTest, TheScriptTypedSlowlyStoresEachScoreOnItsGymnast)
{
    const auto rows = reference();
    int validated = 0;
    for (const auto& [key, s] : rows)
        validated += s.control == 1 ? 1 : 0;
    EXPECT_EQ(validated, static_cast<int>(std::size(Script)));
    for (const Call& c : Script) {
        const Stored& s = rows.at({c.num, c.aparell});
        EXPECT_EQ(s.control, 1) << c.num << " on " << c.aparell;
        EXPECT_EQ(s.d, QStringLiteral("0%1").arg(QLatin1String(c.d)) + QStringLiteral("00")) << c.num << " on " << c.aparell;
        EXPECT_EQ(s.penalty, QStringLiteral("0%1").arg(QLatin1String(c.penalty)) + QStringLiteral("00")) << c.num << " on " << c.aparell;
        EXPECT_FALSE(s.total.isEmpty());
    }
    EXPECT_EQ(rows.at({11, 1}).e1, QStringLiteral("08.750"));
    EXPECT_EQ(rows.at({11, 1}).e2, QStringLiteral("07.700"));
    EXPECT_EQ(rows.at({11, 1}).total, QStringLiteral("10.225"));
}

TEST_F(TypedAheadTest, KeysTypedAheadScoreTheGymnastCalledWithoutANetworkRole) { runTable(Role::None); }

TEST_F(TypedAheadTest, KeysTypedAheadScoreTheGymnastCalledOnTheControlComputer) { runTable(Role::Control); }

TEST_F(TypedAheadTest, KeysTypedAheadScoreTheGymnastCalledOnAnApparatusComputer) { runTable(Role::Apparatus); }

// On a control computer the network's timer follows the validations of the other computers. Its
// replay shows the performance validated elsewhere and ends with the focus in the number box,
// that number selected: the keys typed next call the operator's next gymnast, and none goes into
// the performance shown. While a number is being typed, the replay waits: it would put another
// number under the operator's keys.
TEST_F(TypedAheadTest, AReplayOfAnotherComputersValidationLeavesTheKeysToTheOperatorsOwnCall)
{
    resetScores();
    configure(Role::Control, false);
    openOrganizer();
    ASSERT_NE(link_, nullptr);
    auto elsewhere = [this](int num) {
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '05.000', J1EXE = '09.000', J2EXE = '09.000', "
                                "TOTALEXE = '14.000', TOTAL = '14.000', Control = 1 WHERE Num = ? AND Aparell = 1"),
                 {num});
    };
    const Stored other{1, QStringLiteral("05.000"), QStringLiteral("09.000"), QStringLiteral("09.000"), QString(),
                       QStringLiteral("14.000")};
    auto typeScore = [this](const QString& number, std::initializer_list<const char*> values) {
        typed_.click([this] { return panel_->TxNum; });
        typed_.key(Qt::Key_Home);
        typed_.key(Qt::Key_End, Qt::ShiftModifier);
        typed_.type(number);
        typed_.key(Qt::Key_Return);
        for (const char* v : values) {
            typed_.type(QString::fromLatin1(v));
            typed_.key(Qt::Key_Return);
        }
    };

    // Gymnast 12 called, nothing typed yet: 13's vault, validated elsewhere, is replayed.
    typeScore(QStringLiteral("12"), {});
    typed_.arrive();
    ASSERT_EQ(QApplication::focusWidget(), panel_->TxExp[0]);
    elsewhere(13);
    link_->changeDetectorTick();
    typed_.arrive();
    EXPECT_EQ(panel_->desk().performance().num, 13);
    EXPECT_EQ(QApplication::focusWidget(), panel_->TxNum);
    EXPECT_EQ(panel_->TxNum->selectedText(), QStringLiteral("13"));
    // The operator's keys, all typed ahead: her own call, and the score of 12.
    typed_.type(QStringLiteral("12"));
    typed_.key(Qt::Key_Return);
    for (const char* v : {"4.4", "1.2", "1.3", "1.1"}) {
        typed_.type(QString::fromLatin1(v));
        typed_.key(Qt::Key_Return);
    }
    typed_.key(Qt::Key_Return);
    typed_.arrive();
    auto rows = storedRows();
    EXPECT_EQ(rows.at({13, 1}), other);
    EXPECT_EQ(rows.at({12, 1}).control, 1);
    EXPECT_EQ(rows.at({12, 1}).d, QStringLiteral("04.400"));
    EXPECT_EQ(rows.at({12, 1}).penalty, QStringLiteral("01.100"));

    // A number half typed: the replay waits for the call.
    elsewhere(11);
    typed_.click([this] { return panel_->TxNum; });
    typed_.type(QStringLiteral("1"));
    typed_.arrive();
    link_->changeDetectorTick();
    typed_.arrive();
    EXPECT_EQ(panel_->TxNum->text(), QStringLiteral("1"));
    EXPECT_EQ(panel_->desk().performance().num, 12);
    typed_.type(QStringLiteral("0"));
    typed_.key(Qt::Key_Return);
    typed_.arrive();
    EXPECT_EQ(panel_->desk().performance().num, 10);
    EXPECT_EQ(QApplication::focusWidget(), panel_->TxExp[0]);
    // Called, the replay goes ahead at the next tick, and the focus is the operator's again.
    link_->changeDetectorTick();
    typed_.arrive();
    EXPECT_EQ(panel_->desk().performance().num, 11);
    EXPECT_EQ(QApplication::focusWidget(), panel_->TxNum);
    rows = storedRows();
    EXPECT_EQ(rows.at({11, 1}), other);
    EXPECT_EQ(rows.at({10, 1}), Stored{});
    EXPECT_TRUE(panel_->TxNum->styleSheet().isEmpty());
}

// A computer that asks before each validation ("Solicitar"): the operator types the validating
// Enter, the Enter that answers the question and the next gymnast's number and scores at once.
// The desktop hands every key to the organizer's window until it activates the question, and to
// the question's window until it gives the keyboard back: the keys typed for the question answer
// it, and the keys after it score the next gymnast called, in every passing mode.
TEST_F(TypedAheadTest, KeysTypedAcrossTheValidationQuestionScoreTheGymnastsCalled)
{
    const auto expected = reference();
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic passing" : "manual passing");
        resetScores();
        configure(Role::None, automatic);
        setting("Solicitar", QStringLiteral("1"));
        MessageBoxPrompter boxes;
        Prompter::install(&boxes);
        openOrganizer();
        ASSERT_NE(panel_, nullptr);
        panel_->TxNum->setFocus();
        panel_->TxNum->selectAll();
        QuestionRescue rescue(4000);
        DesktopKeys keys(w_->windowHandle());
        const Call calls[] = {Script[0], Script[1], Script[2]};
        for (const Call& c : calls) {
            // In automatic passing the next performance is called by the validation itself.
            if (!automatic || &c == &calls[0]) {
                keys.type(QString::number(c.num));
                keys.key(Qt::Key_Return);
            }
            for (const char* value : {c.d, c.e1, c.e2, c.penalty}) {
                keys.type(QString::fromLatin1(value));
                keys.key(Qt::Key_Return);
            }
            keys.key(Qt::Key_Return); // validates: the question opens
            keys.key(Qt::Key_Return); // answers it: OK
        }
        EXPECT_TRUE(DesktopKeys::arrive(8000));
        EXPECT_EQ(rescue.left(), 0) << "questions left open, their keys lost";
        closeOrganizer();
        rescue.stop();
        Prompter::install(&prompter);
        const auto got = storedRows();
        if (automatic) {
            // The first number calls 11 on the vault; the order of passage then calls 12 and 13.
            int i = 0;
            for (int num : {11, 12, 13}) {
                const Call& c = calls[i++];
                const Stored& s = got.at({num, 1});
                EXPECT_EQ(s.control, 1) << num;
                EXPECT_EQ(s.d, QStringLiteral("0%1").arg(QLatin1String(c.d)) + QStringLiteral("00")) << num;
                EXPECT_EQ(s.penalty, QStringLiteral("0%1").arg(QLatin1String(c.penalty)) + QStringLiteral("00")) << num;
            }
        } else {
            for (const Call& c : calls)
                EXPECT_EQ(got.at({c.num, c.aparell}), expected.at({c.num, c.aparell})) << c.num << " on " << c.aparell;
        }
        int validated = 0;
        for (const auto& [key, s] : got)
            validated += s.control == 1 ? 1 : 0;
        EXPECT_EQ(validated, 3);
    }
}

// An apparatus computer that asks before each validation, in manual passing, on a busy desktop:
// each call is typed as one chain (a click in the number box, End and three BackSpaces, the
// number, a click on the apparatus button, the values of each row with Enter, the validating Enter
// and the Enter that answers the question; a junior's vault takes two rows). A window manager that
// raises and focuses the window clicked takes each click first: it reaches the program after the
// keys typed after it, and its release where the pointer went next. Every key and click acts on
// the call it was typed for, in order: while keys are held for the question, wherever the desktop
// says at once that a button was pressed, and when a window manager left without the processor
// hands a click over seconds after the keys typed after it.
TEST_F(TypedAheadTest, EveryKeyAndClickTypedForACallActsOnThatCallOnABusyApparatusComputer)
{
    struct Row {
        const char* d;
        const char* e1; // deductions of the two E judges
        const char* e2;
        const char* penalty;
    };
    struct Chain {
        int num;
        int aparell;
        std::vector<Row> rows;
    };
    const Chain chains[] = {
        {11, 1, {{"3.5", "1.25", "2.3", "1.5"}}},
        {12, 1, {{"4.6", "1.1", "1.45", "2.1"}, {"4.2", "1.65", "2.25", "1.3"}}}, // a junior's two vaults
        {13, 2, {{"5.1", "2.05", "1.7", "1.2"}}},
        {10, 3, {{"2.9", "1.35", "1.15", "1.4"}}},
        {11, 2, {{"4.8", "1.55", "1.05", "2.4"}}},
    };
    enum class Clicks { AtOnce, HeldWhileKeysWait, HeldAndAnnounced, HeldAnnouncedAndLate };
    const std::pair<Clicks, const char*> cases[] = {
        {Clicks::AtOnce, "clicks handed over at once"},
        {Clicks::HeldWhileKeysWait, "clicks held back by the window manager while the keys wait for the question"},
        {Clicks::HeldAndAnnounced, "clicks held back by the window manager, their presses told at once"},
        {Clicks::HeldAnnouncedAndLate, "as above, the junior's apparatus click handed over seconds late"},
    };
    // How late the window manager hands that click over, the program meanwhile running.
    constexpr int LateMs = 2500;
    auto boxText = [](const char* typed, bool deduction) {
        const double v = QString::fromLatin1(typed).toDouble();
        return QStringLiteral("%1").arg(deduction ? 10.0 - v : v, 6, 'f', 3, QLatin1Char('0'));
    };
    for (const auto& [clicks, name] : cases) {
        SCOPED_TRACE(name);
        resetScores();
        db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 0"));
        db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE Num = 12 AND Aparell = 1"));
        db->exec(QStringLiteral("UPDATE gim SET DosSalts = CASE WHEN Dorsal = 12 THEN 1 ELSE 0 END"));
        configure(Role::Apparatus, false);
        MessageBoxPrompter boxes;
        Prompter::install(&boxes);
        openOrganizer();
        ASSERT_NE(panel_, nullptr);
        QuestionRescue rescue(6000 + LateMs);
        DesktopKeys keys(w_->windowHandle());
        bool first = true;
        bool late = false;
        for (const Chain& c : chains) {
            if (late) {
                // The program has the keys typed so far, and no sign of the click yet but its press.
                QTest::qWait(LateMs);
                late = false;
            }
            QWidget* apparatus = panel_->TbAparells->widgetForAction(panel_->apparatusButton(c.aparell));
            // No key is held before the first call's clicks: only the desktop's word can keep them in
            // their place.
            auto click = [&](QWidget* target) {
                if (clicks == Clicks::AtOnce || (clicks == Clicks::HeldWhileKeysWait && first))
                    keys.click(target);
                else
                    keys.heldClick(target, clicks != Clicks::HeldWhileKeysWait);
            };
            click(panel_->TxNum);
            keys.key(Qt::Key_End);
            for (int i = 0; i < 3; ++i)
                keys.key(Qt::Key_Backspace);
            keys.type(QString::number(c.num));
            click(apparatus);
            first = false;
            late = clicks == Clicks::HeldAnnouncedAndLate && c.rows.size() > 1;
            for (const Row& r : c.rows) {
                for (const char* value : {r.d, r.e1, r.e2, r.penalty}) {
                    keys.type(QString::fromLatin1(value));
                    keys.key(Qt::Key_Return);
                }
                keys.key(Qt::Key_Return); // validates: the question opens
                keys.key(Qt::Key_Return); // answers it: OK
            }
        }
        keys.letClicksGo(panel_->TxNum);
        EXPECT_TRUE(DesktopKeys::arrive(15000));
        EXPECT_EQ(rescue.left(), 0) << "questions left open, their keys lost";
        const bool red = !panel_->TxNum->styleSheet().isEmpty();
        closeOrganizer();
        rescue.stop();
        Prompter::install(&prompter);
        EXPECT_FALSE(red) << "the number box ended red";
        int validated = 0;
        for (const Chain& c : chains) {
            const Row* two = c.rows.size() > 1 ? &c.rows[1] : nullptr;
            const Row& one = c.rows[0];
            const auto row = db->select(QStringLiteral("SELECT Control, EXPEXE, J1EXE, J2EXE, PANAL, EXPEXE2, J1EXE2, J2EXE2, "
                                                       "PANAL2 FROM Rot WHERE Num = ? AND Aparell = ?"),
                                        {c.num, c.aparell});
            ASSERT_EQ(row.size(), 1u);
            const QStringList have{row[0][0].toString(), row[0][1].toString(), row[0][2].toString(),
                                   row[0][3].toString(), row[0][4].toString(), row[0][5].toString(),
                                   row[0][6].toString(), row[0][7].toString(), row[0][8].toString()};
            const QStringList want{QStringLiteral("1"),        boxText(one.d, false),   boxText(one.e1, true),
                                   boxText(one.e2, true),      boxText(one.penalty, false),
                                   two ? boxText(two->d, false) : QString(), two ? boxText(two->e1, true) : QString(),
                                   two ? boxText(two->e2, true) : QString(), two ? boxText(two->penalty, false) : QString()};
            EXPECT_EQ(have, want) << c.num << " on apparatus " << c.aparell;
            validated += have == want ? 1 : 0;
        }
        EXPECT_EQ(validated, static_cast<int>(std::size(chains)));
        // Nothing was stored on a performance not called.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Control <> 0")).toInt(),
                  static_cast<int>(std::size(chains)));
    }
}

namespace {

// The X server's events as they reach the program (XCB events), for the held keys' hearing of
// the presses and of the pointer's crossings of the program's windows.
class XEvents {
public:
    static constexpr int XInput = 131;
    enum class Crossing { Enter, Leave };
    // Details of a crossing: the pointer came from, or went to, an ancestor (a window's frame,
    // its title bar), or a window elsewhere (another program's).
    static constexpr uint8_t Ancestor = 0;
    static constexpr uint8_t Nonlinear = 3;

    // The pointer goes into or out of `window`, as XInput 2 tells it (`xi2`) or the core protocol.
    static void cross(QWindow* window, Crossing c, uint8_t detail, bool xi2 = true)
    {
        Bytes e{};
        const auto id = static_cast<uint32_t>(window->winId());
        if (xi2) {
            e[0] = 35; // GenericEvent
            e[1] = XInput;
            put16(e, 8, c == Crossing::Enter ? 7 : 8);
            put32(e, 12, now());
            e[18] = 0; // normal
            e[19] = detail;
            put32(e, 24, id);
        } else {
            e[0] = c == Crossing::Enter ? 7 : 8;
            e[1] = detail;
            put32(e, 4, now());
            put32(e, 12, id);
            e[30] = 0; // normal
        }
        send(e);
    }
    // A mouse button pressed at `time`, as XInput 2's raw event tells it (where, it does not say).
    static void rawPress(uint32_t time)
    {
        Bytes e{};
        e[0] = 35;
        e[1] = XInput;
        put16(e, 8, 15);
        put32(e, 12, time);
        put32(e, 16, 1);
        send(e);
    }
    static uint32_t now() { return static_cast<uint32_t>(QWindowSystemInterfacePrivate::eventTime.elapsed()); }

private:
    using Bytes = std::array<uint8_t, 80>;
    static void put16(Bytes& e, int at, uint16_t v) { std::memcpy(e.data() + at, &v, sizeof(v)); }
    static void put32(Bytes& e, int at, uint32_t v) { std::memcpy(e.data() + at, &v, sizeof(v)); }
    static void send(Bytes& e)
    {
        qintptr result = 0;
        QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), e.data(),
                                                                &result);
    }
};

} // namespace

// A click the window manager keeps for itself (on the organizer's title bar, or on another
// program's window), the pointer then moved over the organizer at once and a number typed with
// Enter: the X server says at once that a button was pressed, but not where; the crossings of the
// organizer's window tell that the pointer was not over it. The keys call the gymnast as they
// come: they do not wait for a click that never comes to the program. A click on the organizer's
// own window, handed over late, still holds the keys typed after it until it has come.
TEST_F(TypedAheadTest, KeysTypedAfterAClickOutsideTheProgramsWindowsAreNotHeldForIt)
{
    if (!kta::hearXEvents(XEvents::XInput))
        GTEST_SKIP() << "built without X11";
    enum class Where { TitleBar, TitleBarCoreCrossings, OtherProgram, OwnWindow };
    const std::pair<Where, const char*> cases[] = {
        {Where::TitleBar, "the organizer's title bar"},
        {Where::TitleBarCoreCrossings, "the organizer's title bar, the crossings told by the core protocol"},
        {Where::OtherProgram, "another program's window"},
        {Where::OwnWindow, "the organizer's number box, the click handed over late"},
    };
    for (const auto& [where, name] : cases) {
        SCOPED_TRACE(name);
        resetScores();
        configure(Role::None, false);
        openOrganizer();
        ASSERT_NE(panel_, nullptr);
        QWindow* organizer = w_->windowHandle();
        const bool xi2 = where != Where::TitleBarCoreCrossings;
        const uint8_t outside = where == Where::OtherProgram ? XEvents::Nonlinear : XEvents::Ancestor;
        // The pointer over the organizer (where it is again by the time the press is heard of);
        // the focus in its first D box, the number box to click.
        QCursor::setPos(organizer->mapToGlobal(QPoint(organizer->width() / 2, organizer->height() / 2)));
        XEvents::cross(organizer, XEvents::Crossing::Enter, outside, xi2);
        panel_->TxExp[0]->setFocus();
        QApplication::processEvents();
        if (where != Where::OwnWindow)
            XEvents::cross(organizer, XEvents::Crossing::Leave, outside, xi2);
        const uint32_t pressed = XEvents::now();
        XEvents::rawPress(pressed);
        if (where != Where::OwnWindow) {
            XEvents::cross(organizer, XEvents::Crossing::Enter, outside, xi2);
            panel_->TxNum->setFocus(); // the operator's number box, as she left it
            panel_->TxNum->selectAll();
        }
        QTest::qWait(2); // the keys are typed after the press
        DesktopKeys keys(organizer);
        keys.type(QStringLiteral("12"));
        keys.key(Qt::Key_Return);
        if (where == Where::OwnWindow) {
            // The click on the number box comes now, after the keys typed after it.
            DesktopKeys::arrive(300);
            const QPointF at = panel_->TxNum->mapTo(w_, panel_->TxNum->rect().center());
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    organizer, type == QEvent::MouseButtonPress ? pressed : pressed + 1, at, organizer->mapToGlobal(at),
                    type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton, Qt::LeftButton,
                    type);
        }
        EXPECT_TRUE(DesktopKeys::arrive(3000)) << "keys held";
        EXPECT_EQ(panel_->desk().performance().num, 12);
        EXPECT_EQ(QApplication::focusWidget(), panel_->TxExp[0]);
        EXPECT_TRUE(panel_->TxExp[0]->text().isEmpty());
        closeOrganizer();
    }
}

namespace {

// Watches every event of the program while it lives.
class EventHook : public QObject {
public:
    EventHook(QObject* target, std::function<void(QObject*, QEvent*)> seen) : target_(target), seen_(std::move(seen))
    {
        target_->installEventFilter(this);
    }
    ~EventHook() override { target_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        seen_(watched, event);
        return false;
    }

private:
    QObject* target_;
    std::function<void(QObject*, QEvent*)> seen_;
};

} // namespace

// An apparatus computer that asks before each validation, the organizer standing over the main
// window: as the question closes, a window manager falls back on the window the organizer belongs
// to, late (the program had taken the keyboard back already), and the keys of the next call, typed
// at once, are sent there, to its menu bar, until the desktop gives the organizer the keyboard
// again (at the operator's click on it, or never). Every call is stored on its gymnast all the
// same. The operator's own click on the main window still makes it the active one.
TEST_F(TypedAheadTest, KeysTypedAfterTheQuestionScoreTheCallWhenTheDesktopFallsBackOnTheMainWindow)
{
    struct Chain {
        int num;
        int aparell;
        const char* d;
        const char* e1;
        const char* e2;
        const char* penalty;
    };
    const Chain chains[] = {
        {10, 3, "2.9", "1.35", "1.15", "1.4"},
        {11, 3, "3.7", "2.15", "1.85", "1.1"},
        {12, 3, "4.8", "1.55", "1.05", "2.4"},
    };
    enum class Back { AtTheApparatusClick, Never };
    const std::pair<Back, const char*> cases[] = {
        {Back::AtTheApparatusClick, "the organizer has the keyboard again from the click on the apparatus button"},
        {Back::Never, "the keys of the whole call sent to the main window"},
    };
    auto boxText = [](const char* typed, bool deduction) {
        const double v = QString::fromLatin1(typed).toDouble();
        return QStringLiteral("%1").arg(deduction ? 10.0 - v : v, 6, 'f', 3, QLatin1Char('0'));
    };
    for (const auto& [back, name] : cases) {
        SCOPED_TRACE(name);
        resetScores();
        configure(Role::Apparatus, false);
        MessageBoxPrompter boxes;
        Prompter::install(&boxes);
        QMainWindow main;
        main.setMenuBar(new QMenuBar);
        main.menuBar()->addMenu(QStringLiteral("&File"));
        main.resize(900, 700);
        ASSERT_TRUE(shownActive(&main));
        main.menuBar()->setFocus();
        openOrganizer(&main);
        ASSERT_NE(panel_, nullptr);
        QWindow* organizer = w_->windowHandle();
        QuestionRescue rescue(6000);
        DesktopKeys keys(organizer);
        auto typeCall = [&](const Chain& c, QWindow* typedIn) {
            keys.typeInto(typedIn);
            keys.click(panel_->TxNum);
            keys.key(Qt::Key_End);
            for (int i = 0; i < 3; ++i)
                keys.key(Qt::Key_Backspace);
            keys.type(QString::number(c.num));
            keys.click(panel_->TbAparells->widgetForAction(panel_->apparatusButton(c.aparell)));
            if (back == Back::AtTheApparatusClick)
                keys.typeInto(organizer);
            for (const char* value : {c.d, c.e1, c.e2, c.penalty}) {
                keys.type(QString::fromLatin1(value));
                keys.key(Qt::Key_Return);
            }
            keys.key(Qt::Key_Return); // validates: the question opens
            keys.key(Qt::Key_Return); // answers it: OK
        };
        // As each question closes, the desktop falls back on the main window, and the next call is
        // typed at once.
        size_t next = 1;
        EventHook closing(qApp, [&](QObject* o, QEvent* e) {
            if (e->type() != QEvent::Hide || !qobject_cast<QMessageBox*>(o) || next >= std::size(chains))
                return;
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
                main.windowHandle(), Qt::ActiveWindowFocusReason);
            typeCall(chains[next++], main.windowHandle());
        });
        typeCall(chains[0], organizer);
        EXPECT_TRUE(DesktopKeys::arrive(15000));
        EXPECT_EQ(next, std::size(chains)) << "a question did not close";
        EXPECT_EQ(rescue.left(), 0) << "questions left open, their keys lost";
        EXPECT_TRUE(panel_->TxNum->styleSheet().isEmpty()) << "the number box ended red";
        EXPECT_EQ(QGuiApplication::focusWindow(), organizer);
        // The operator's click on the main window: the desktop makes it active, and it stays so.
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::AsynchronousDelivery>(
            main.windowHandle(), Qt::ActiveWindowFocusReason);
        keys.typeInto(main.windowHandle());
        keys.click(main.menuBar());
        DesktopKeys::arrive(2000);
        EXPECT_EQ(QGuiApplication::focusWindow(), main.windowHandle());
        closeOrganizer();
        rescue.stop();
        Prompter::install(&prompter);
        for (const Chain& c : chains) {
            const auto row = db->select(QStringLiteral("SELECT Control, EXPEXE, J1EXE, J2EXE, PANAL FROM Rot "
                                                       "WHERE Num = ? AND Aparell = ?"),
                                        {c.num, c.aparell});
            ASSERT_EQ(row.size(), 1u);
            const QStringList have{row[0][0].toString(), row[0][1].toString(), row[0][2].toString(),
                                   row[0][3].toString(), row[0][4].toString()};
            const QStringList want{QStringLiteral("1"), boxText(c.d, false), boxText(c.e1, true), boxText(c.e2, true),
                                   boxText(c.penalty, false)};
            EXPECT_EQ(have, want) << c.num << " on apparatus " << c.aparell;
        }
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Control <> 0")).toInt(),
                  static_cast<int>(std::size(chains)));
    }
}

// The organizer's command in the main window (F8, or its menu entry chosen by the keys, the
// menu closing as it opens the organizer), and keys typed at once after it, before the desktop
// makes the organizer active: each acts in the organizer as if typed after it opened. A number
// and Enter call that gymnast, not the next performance the opening calls; F7 opens the
// selection, whose Enter marks the first category.
TEST_F(TypedAheadTest, KeysTypedRightAfterTheOrganizersCommandActInTheOpenedOrganizer)
{
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
    configure(Role::None, false);
    MDIForm1 main;
    main.load();
    main.activate(); // the first activation's start-up work
    const struct {
        const char* what;
        std::function<void(DesktopKeys&)> typed;
        std::function<void()> check;
    } cases[] = {
        {"12 and Enter",
         [](DesktopKeys& keys) {
             keys.type(QStringLiteral("12"));
             keys.key(Qt::Key_Return);
         },
         [this] {
             ASSERT_NE(panel_, nullptr);
             EXPECT_EQ(panel_->numberText(), QStringLiteral("12"));
             ASSERT_NE(w_->entryArea()->performance(), nullptr);
             EXPECT_EQ(w_->entryArea()->performance()->num, 12);
         }},
        {"F7 and Enter",
         [](DesktopKeys& keys) {
             keys.key(Qt::Key_F7);
             keys.key(Qt::Key_Return);
         },
         [] {
             EXPECT_EQ(state().SeleccioColumna, ColCategory);
             EXPECT_EQ(state().SeleccioResultat, QStringLiteral("Aleví"));
             EXPECT_EQ(state().SeleccioNombreFiles, 4);
         }},
    };
    // The command: F8; or the Competition menu dropped by Alt+M and its entry chosen by its access
    // key or by Enter, typed into the menu (the desktop gives it the keyboard), the keys after it
    // into the main window again (the menu has closed).
    const struct {
        const char* how;
        std::optional<Qt::Key> inMenu;
    } commands[] = {{"F8", std::nullopt}, {"the menu's O", Qt::Key_O}, {"the menu's Enter", Qt::Key_Return}};
    for (const auto& command : commands) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(command.how) + ", " + c.what);
            ASSERT_TRUE(shownActive(&main));
            DesktopKeys keys(main.windowHandle());
            if (command.inMenu) {
                keys.key(Qt::Key_M, Qt::AltModifier);
                ASSERT_TRUE(DesktopKeys::arrive());
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                keys.typeInto(menu->windowHandle());
                keys.key(*command.inMenu);
                keys.typeInto(main.windowHandle());
            } else {
                keys.key(Qt::Key_F8);
            }
            c.typed(keys);
            ASSERT_TRUE(DesktopKeys::arrive());
            w_ = Form2::instance();
            ASSERT_NE(w_, nullptr);
            EXPECT_EQ(QApplication::activeWindow(), w_);
            panel_ = w_->findChild<EntryPanel*>();
            c.check();
            closeOrganizer();
        }
    }
}
