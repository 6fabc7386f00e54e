// The organizer window wired as the program wires it: a score typed there reaches the clone
// file beside the competition, the results button publishes to the results server, and the
// tablets panel writes the web-service password into the open file.

#include "common/units.h"
#include "export/database_copy.h"
#include "fake_tablet_service.h"
#include "network/clone_file.h"
#include "network/results_publication.h"
#include "network/tablets_panel.h"
#include "network/web_service.h"
#include "network/web_wait.h"
#include "network/network_texts.h"
#include "network/network_windows.h"
#include "organizer/entry_panel.h"
#include "organizer/network_link.h"
#include "organizer/organizer_windows.h"
#include "scoring/rotation_progress.h"
#include "scoring_window_fixture.h"
#include "scripted_entry.h"
#include "typed_ahead.h"
#include "organizer/organizer_options_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QGuiApplication>
#include <cstring>
#include <sqlite3.h>
#include <functional>
#include <utility>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QTableView>
#include <map>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerNetworkTest : public ScoringWindowFixture {
protected:
    void SetUp() override
    {
        ScoringWindowFixture::SetUp();
        const OrganizerWindows direct = OrganizerWindows::direct();
        organizerWindows().createNetworkLink = direct.createNetworkLink;
        organizerWindows().connectedUsers = direct.connectedUsers;
        organizerWindows().organizerOptions = direct.organizerOptions;
    }

    void openOrganizer() { openOrganizerWindow(w, panel); }

    // The organizer with tablets, its tablets panel opened from the password button "Key".
    void openPasswordPanel()
    {
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 1"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
        ASSERT_NE(link, nullptr);
        key = w->networkButton(QStringLiteral("Key"));
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->isEnabled());
        key->trigger();
        settle();
        ASSERT_TRUE(link->tabletsPanel().isVisible());
        ASSERT_EQ(link->tabletsPanel().mode(), TabletsPanelMode::Password);
    }

    void callGymnast(const QString& number) { callByNumber(panel, number); }

    // The organizer's own score for gymnast 11 on beam, typed and validated.
    void typeBeamScoreOf11()
    {
        callGymnast(QStringLiteral("11"));
        for (const char* v : {"4,5", "1.2", "1"}) {
            typeText(QString::fromLatin1(v));
            enter();
        }
        enter();
        enter();
    }

    // Gymnast 11 with her beam score and an inscription identifier, and the results server at
    // the loopback peer, its answers awaited timeoutMs at most.
    void publishableScoreOf11(const FakeTabletService& peer, int timeoutMs)
    {
        ResultsServerSettings server;
        server.scheme = QStringLiteral("http");
        server.host = QStringLiteral("127.0.0.1");
        server.port = peer.port();
        server.user = QStringLiteral("u@example.org");
        server.token = QStringLiteral("t0ken");
        server.timeoutMs = timeoutMs;
        server.write();
        setting("EnviarResultWeb", QStringLiteral("1"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = '13.400', Total = ' 13.400', free1 = 'P-11' WHERE Dorsal = 11"));
        db->exec(QStringLiteral("UPDATE Rot SET TOTAL = '13.400', Control = 1 WHERE OrdrePas = 2"));
    }

    // The clone file beside the competition: its order of passage and gymnasts, in Catalan.
    void makeClone()
    {
        CopyRequest request;
        request.file = file;
        request.language = 1;
        request.lists.workingOrder = true;
        request.lists.gymnasts = true;
        buildPlainCopy(request, clonePath(file));
    }

    OrganizerNetworkLink* link = nullptr;
    QAction* key = nullptr;
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
};

} // namespace

TEST_F(OrganizerNetworkTest, AScoreTypedInTheOrganizerReachesTheClone)
{
    makeClone();
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    EXPECT_TRUE(w->HiHaClon);

    typeBeamScoreOf11();
    ASSERT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));

    auto clone = Database::open(clonePath(file));
    EXPECT_EQ(clone->scalar(QStringLiteral("SELECT \"Barra\" FROM \"Classificació\" WHERE \"Número\" = 11")).toString(),
              QStringLiteral("13.400"));
    EXPECT_EQ(clone->scalar(QStringLiteral("SELECT TOTAL FROM \"Ordre_de_Pas\" WHERE \"Ordre_de_Pas\" = 2")).toString(),
              QStringLiteral("13.400"));
    EXPECT_FALSE(clone->scalar(QStringLiteral("SELECT \"Time\" FROM \"Ordre_de_Pas\" WHERE \"Ordre_de_Pas\" = 2"))
                     .toString()
                     .isEmpty());
}

// On a competition-control or results-view computer the organizer reads the shared file again
// as it becomes active: a score typed and not validated is stored in its row without being
// validated, the entry shows it as stored, and nothing is validated behind the operator as the
// number box takes the focus; validating it is still the operator's own step. Without the
// network the activation's number box validates it, as a change of window always did.
TEST_F(OrganizerNetworkTest, TheRefreshOfANetworkComputerStoresATypedScoreWithoutValidatingIt)
{
    struct Case {
        const char* refresh;
        int control;
        bool stored;
    };
    const Case cases[] = {{"1", 0, true}, {"0", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Actualitzar ") + c.refresh);
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, TOTAL = NULL, Control = 0"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL"));
        setting("Actualitzar", QString::fromLatin1(c.refresh));
        setting("Terminal", QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        callGymnast(QStringLiteral("11"));
        typeText(QStringLiteral("4,5"));
        enter();
        typeText(QStringLiteral("1"));
        ASSERT_TRUE(panel->desk().notaModificada());
        ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);

        ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
        EXPECT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), c.control);
        EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE OrdrePas = 2")), QStringLiteral("04.500"));
        // The first E judge's deduction of 1 is stored as her mark.
        EXPECT_EQ(valOf(text(QStringLiteral("SELECT J1EXE FROM Rot WHERE OrdrePas = 2"))), 9.0);
        EXPECT_EQ(value(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isNull(), c.control == 0)
            << "the gymnast's results follow a validation only";
        EXPECT_FALSE(panel->desk().notaModificada());
        EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("04.500"));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// With a clone beside the competition, a validated score ranks its category again at once: the
// hourglass shows while the ranks are worked out, and the normal pointer is back afterwards.
TEST_F(OrganizerNetworkTest, TheRankingAfterAValidationShowsTheHourglass)
{
    makeClone();
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_TRUE(w->HiHaClon);
    // Each statement run on the organizer's file that reads or writes the floor ranks notes
    // whether the hourglass shows.
    struct Seen {
        int busy = 0;
    } seen;
    sqlite3* handle = w->competition().handle();
    ASSERT_NE(handle, nullptr);
    sqlite3_trace_v2(
        handle, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) -> int {
            const char* sql = static_cast<const char*>(text);
            if (sql && std::strstr(sql, "RanTer") && QGuiApplication::overrideCursor())
                ++static_cast<Seen*>(context)->busy;
            return 0;
        },
        &seen);
    typeBeamScoreOf11();
    sqlite3_trace_v2(handle, 0, nullptr, nullptr);
    ASSERT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
    EXPECT_FALSE(text(QStringLiteral("SELECT RanBar FROM gim WHERE Dorsal = 11")).isEmpty());
    EXPECT_GT(seen.busy, 0) << "the ranks were worked out without the hourglass";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A clone that cannot be written (damaged here) is the validation's own error: a line in the
// error log and the question Abort, Retry or Ignore naming the clone. Retry copies again (the
// clone mended meanwhile), Ignore goes on without it, Abort closes the organizer; the
// competition keeps the score whatever the answer.
TEST_F(OrganizerNetworkTest, AFailedCopyIntoTheCloneIsToldAndAsked)
{
    // Answers the question with its script, after mending the clone when asked to.
    class CloneQuestion : public ScriptedPrompter {
    public:
        std::function<void()> beforeAnswer;
        Answer abortRetryIgnore(const QString& title, const QString& text) override
        {
            if (beforeAnswer)
                std::exchange(beforeAnswer, nullptr)();
            return ScriptedPrompter::abortRetryIgnore(title, text);
        }
    };
    struct Case {
        Answer answer;
        bool mendAtQuestion;
        const char* cloneHolds; // the clone's bars score of 11 afterwards, nullptr: still damaged
        bool organizerOpen;
    };
    for (const Case& c : {Case{Answer::Ignore, false, nullptr, true}, Case{Answer::Retry, true, "13.400", true},
                          Case{Answer::Abort, false, nullptr, false}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        db->exec(QStringLiteral("UPDATE Rot SET TOTAL = NULL, Control = 0"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL"));
        // The log takes one file a second: the organizer's opening logs nothing of its own.
        QDir(programFolder()).removeRecursively();
        QDir().mkpath(programFolder());
        createDatabase(DatabaseKind::MasterLists, QDir(programFolder()).filePath(QStringLiteral("General.mdb")));
        QFile::remove(clonePath(file));
        {
            QFile damaged(clonePath(file));
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write(QByteArray(4096, 'x'));
        }
        CloneQuestion question;
        PrompterScope scope(question);
        question.script({c.answer});
        if (c.mendAtQuestion)
            question.beforeAnswer = [this] {
                QFile::remove(clonePath(file));
                makeClone();
            };
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        ASSERT_TRUE(w->HiHaClon);

        typeBeamScoreOf11();
        settle();
        EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
        QList<ScriptedPrompter::Asked> asked;
        for (const auto& a : question.asked())
            if (a.kind == PromptKind::AbortRetryIgnore)
                asked << a;
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.front().title, QStringLiteral("Control"));
        EXPECT_TRUE(asked.front().text.startsWith(QStringLiteral("ACEPTAR: "))) << asked.front().text.toStdString();
        EXPECT_TRUE(asked.front().text.contains(QStringLiteral("Copa CLON.mdb"))) << asked.front().text.toStdString();
        QString logged;
        for (const QString& name : QDir(programFolder()).entryList({QStringLiteral("*.log")}, QDir::Files)) {
            QFile log(QDir(programFolder()).filePath(name));
            if (log.open(QIODevice::ReadOnly))
                logged += QString::fromUtf8(log.readAll());
        }
        EXPECT_TRUE(logged.contains(QStringLiteral("Gimnasta : 11 Evento : ACEPTAR"))) << logged.toStdString();
        if (c.cloneHolds) {
            auto clone = Database::open(clonePath(file));
            EXPECT_EQ(clone->scalar(QStringLiteral("SELECT \"Barra\" FROM \"Classificació\" WHERE \"Número\" = 11")).toString(),
                      QString::fromLatin1(c.cloneHolds));
        }
        EXPECT_EQ(Form2::instance() != nullptr, c.organizerOpen);
        if (Form2* open = Form2::instance()) {
            open->close();
            settle();
        }
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// On a network of the server and tablets only there is no local network to switch: a click
// on "PC" tells so with the button's caption as it stands, and the button stays as it was.
TEST_F(OrganizerNetworkTest, ThePCButtonOfATabletsOnlyNetworkTellsItsCurrentCaption)
{
    db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 3"));
    for (const int language : {1, 3}) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        state().setLanguage(language);
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        QAction* pc = w->networkButton(QStringLiteral("PC"));
        ASSERT_NE(pc, nullptr);
        ASSERT_FALSE(pc->isChecked());
        const QString caption = pc->text().trimmed();
        ASSERT_TRUE(caption.endsWith(QStringLiteral(" : Off"))) << caption.toStdString();
        prompter.clear();
        pc->trigger();
        settle();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::Information);
        const QStringList lines = prompter.asked().front().text.split(QStringLiteral("\t\n"));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.at(1), caption);
        EXPECT_FALSE(pc->isChecked());
        EXPECT_EQ(pc->text().trimmed(), caption);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

TEST_F(OrganizerNetworkTest, TheResultsButtonPublishesAndShowsTheSummary)
{
    FakeTabletService peer;
    publishableScoreOf11(peer, 30000);
    ASSERT_NO_FATAL_FAILURE(openOrganizer());

    auto* bar = w->findChild<QToolBar*>(QStringLiteral("TbSWResult"));
    ASSERT_NE(bar, nullptr);
    QAction* send = bar->actions().value(0);
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(send->isEnabled());
    prompter.clear();
    send->trigger();
    settle();
    ASSERT_EQ(peer.publications().size(), 1);
    EXPECT_TRUE(peer.publications().front().values.contains(QStringLiteral("\"Aparell\":\"Barra\"")));
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked().back().text, QStringLiteral("S'han desat 1 participants\t\t\nS'han desat 2 registres"));
    // A plain box: OK alone, no title of its own and no icon.
    EXPECT_EQ(prompter.asked().back().kind, PromptKind::Information);
    EXPECT_EQ(prompter.asked().back().icon, PromptIcon::None);
    EXPECT_TRUE(prompter.asked().back().title.isEmpty());
}

TEST_F(OrganizerNetworkTest, ThePasswordPanelWritesTheOpenFileAndGivesTheFocusBack)
{
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
    ASSERT_NE(link, nullptr);
    TabletsPanel& pas = link->tabletsPanel();
    QSignalSpy closed(&pas, &TabletsPanel::closed);
    pas.showMode(TabletsPanelMode::Password);
    settle();
    EXPECT_TRUE(pas.isVisible());
    pas.TxPas1->setText(QStringLiteral("clau9"));
    pas.TxPas2->setText(QStringLiteral("clau9"));
    pas.OK->trigger();
    settle();
    EXPECT_FALSE(pas.isVisible());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Clau FROM Dades")), QStringLiteral("clau9"));
    EXPECT_EQ(state().ContrasenyaServeiWeb, QStringLiteral("clau9"));
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
}

TEST_F(OrganizerNetworkTest, TheToolbarOpensThePanelAndIsReleasedWhenThePanelClosesItself)
{
    ASSERT_NO_FATAL_FAILURE(openPasswordPanel());
    TabletsPanel& pas = link->tabletsPanel();
    EXPECT_TRUE(key->isChecked());

    pas.KO->trigger();
    settle();
    EXPECT_FALSE(pas.isVisible());
    EXPECT_FALSE(key->isChecked());

    // Released from the toolbar, the panel hides.
    key->trigger();
    settle();
    ASSERT_TRUE(pas.isVisible());
    key->trigger();
    settle();
    EXPECT_FALSE(pas.isVisible());
}

// The tablets panel opened beside the network toolbar, with all its nine buttons, leaves every
// button of the toolbar in sight and within reach of the mouse.
TEST_F(OrganizerNetworkTest, TheTabletsPanelLeavesTheNetworkToolbarUncovered)
{
    ASSERT_NO_FATAL_FAILURE(openPasswordPanel());
    const TabletsPanel& pas = link->tabletsPanel();
    QWidget* strip = w->networkToolbar();
    ASSERT_TRUE(strip && strip->isVisible());
    const QRect bar(strip->mapTo(w, QPoint(0, 0)), strip->size());
    const QRect panelRect(pas.mapTo(w, QPoint(0, 0)), pas.size());
    EXPECT_FALSE(panelRect.intersects(bar)) << "toolbar " << bar.top() << ".." << bar.bottom() << ", panel from "
                                            << panelRect.top();
    for (const char* button : {"Us", "Kil", "Des", "Imp"}) {
        QAction* a = w->networkButton(QString::fromLatin1(button));
        ASSERT_TRUE(a) << button;
        EXPECT_TRUE(a->isVisible()) << button;
    }
}

// A password refused with a message: the box the focus goes back to has its whole text selected,
// also when it kept the focus, so that the password typed again replaces the refused one instead
// of being added to it.
TEST_F(OrganizerNetworkTest, APasswordTypedAgainAfterItsMessageReplacesTheRefusedOne)
{
    ASSERT_NO_FATAL_FAILURE(openPasswordPanel());
    TabletsPanel& pas = link->tabletsPanel();
    struct Case {
        const char* name;
        const char* refused;  // typed in the password box; a second text goes into the repetition
        const char* repeated; // nullptr: "OK" clicked from the password box itself
        const char* told;
        QLineEdit* TabletsPanel::*again; // the box the focus goes back to
        const char* stored;   // typed again there (and repeated), then carried out
    };
    const Case cases[] = {
        {"repetition differs", "wxyz", "wxyq", "Repeteix el Password", &TabletsPanel::TxPas2, "wxyz"},
        {"too short, OK from the password box", "abc", nullptr, "El password ha de tenir 4 dígits com a mínim",
         &TabletsPanel::TxPas1, "qrst"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        if (!pas.isVisible()) {
            key->trigger();
            settle();
        }
        ASSERT_TRUE(pas.isVisible());
        ASSERT_EQ(QApplication::focusWidget(), pas.TxPas1);
        typeText(QString::fromUtf8(c.refused));
        if (c.repeated) {
            enter();
            typeText(QString::fromUtf8(c.repeated));
            enter();
        } else {
            pas.OK->trigger();
            settle();
        }
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().text, QString::fromUtf8(c.told));
        QLineEdit* again = pas.*(c.again);
        ASSERT_EQ(QApplication::focusWidget(), again);
        EXPECT_EQ(again->selectedText(), again->text());
        const QString stored = QString::fromUtf8(c.stored);
        typeText(stored);
        enter();
        if (again == pas.TxPas1) {
            typeText(stored);
            enter();
        }
        EXPECT_EQ(prompter.asked().size(), 1) << prompter.asked().back().text.toStdString();
        EXPECT_FALSE(pas.isVisible());
        EXPECT_EQ(text(QStringLiteral("SELECT Clau FROM Dades")), stored);
    }
}

TEST_F(OrganizerNetworkTest, LeavingTheOrganizerHidesThePanelButAMessageBoxOverItDoesNot)
{
    ASSERT_NO_FATAL_FAILURE(openPasswordPanel());
    TabletsPanel& pas = link->tabletsPanel();

    // The panel's own message over the organizer: the panel and its button stay.
    {
        QMessageBox box(QMessageBox::Information, QString(), QStringLiteral("..."), QMessageBox::Ok, w);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        settle();
        QEvent leave(QEvent::WindowDeactivate);
        QApplication::sendEvent(w, &leave);
        EXPECT_TRUE(pas.isVisible());
        EXPECT_TRUE(key->isChecked());
    }
    settle();

    // Another window taken: hidden and released; the next click opens it again.
    QEvent leave(QEvent::WindowDeactivate);
    QApplication::sendEvent(w, &leave);
    EXPECT_FALSE(pas.isVisible());
    EXPECT_FALSE(key->isChecked());
    key->trigger();
    settle();
    EXPECT_TRUE(pas.isVisible());
    EXPECT_TRUE(key->isChecked());
}

TEST_F(OrganizerNetworkTest, TheNetworkButtonsStandRightAlignedToTheEntryAreaTwoToARowWhenAllShow)
{
    db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 1"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    QWidget* block = w->networkToolbar();
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->isVisible());
    auto at = [&](const char* key) {
        auto* b = block->findChild<QToolButton*>(QStringLiteral("TbXarxaButton") + QLatin1String(key));
        EXPECT_NE(b, nullptr) << key;
        return b ? b->geometry() : QRect();
    };
    auto rightOfEntry = [&] { return panel->mapTo(block->parentWidget(), QPoint(panel->width(), 0)).x(); };

    // Every button: 4920 twips, two to a row in their order.
    EXPECT_EQ(block->width(), twipsToPixels(4920));
    EXPECT_EQ(block->geometry().right() + 1, rightOfEntry());
    const char* const order[] = {"PC", "SW", "Op", "Key", "Us", "Exp", "Des", "Imp", "Kil"};
    for (int i = 0; i < 9; ++i) {
        const QRect r = at(order[i]);
        EXPECT_EQ(r.top(), at(order[i - i % 2]).top()) << order[i];
        if (i >= 2) {
            EXPECT_GT(r.top(), at(order[i - 2]).top()) << order[i];
            EXPECT_EQ(r.left(), at(order[i % 2]).left()) << order[i];
        }
    }
    EXPECT_GT(at("SW").left(), at("PC").right());

    // The local network and the web service show their state in their pictures.
    for (const char* key : {"PC", "SW"}) {
        const QIcon icon = w->networkButton(QLatin1String(key))->icon();
        EXPECT_NE(icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::On).toImage(),
                  icon.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).toImage())
            << key;
    }

    // Three buttons (a network without tablets): 2660 twips, one to a row, still right-aligned.
    for (const char* key : {"SW", "Key", "Exp", "Des", "Imp", "Kil"})
        w->networkButton(QLatin1String(key))->setVisible(false);
    settle();
    EXPECT_EQ(block->width(), twipsToPixels(2660));
    EXPECT_EQ(block->geometry().right() + 1, rightOfEntry());
    EXPECT_EQ(at("Op").left(), at("PC").left());
    EXPECT_GT(at("Op").top(), at("PC").top());
    EXPECT_GT(at("Us").top(), at("Op").top());
    EXPECT_FALSE(block->findChild<QToolButton*>(QStringLiteral("TbXarxaButtonSW"))->isVisible());

    // With every button over the maximised list: the block stands clear of the side panel's tabs.
    for (const char* key : {"SW", "Key", "Exp", "Des", "Imp", "Kil"})
        w->networkButton(QLatin1String(key))->setVisible(true);
    w->MaximitzarLlistat();
    settle();
    QWidget* side = w->findChild<QWidget*>(QStringLiteral("PnClas"));
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(side->isVisible());
    EXPECT_EQ(block->width(), twipsToPixels(4920));
    EXPECT_FALSE(block->geometry().intersects(QRect(side->mapTo(block->parentWidget(), QPoint(0, 0)), side->size())));
}

namespace {

// Each confirmation stands as a modal box for a moment, during which something else happens
// (events run meanwhile), and is then answered OK.
class BoxWhile : public ScriptedPrompter {
public:
    explicit BoxWhile(std::function<void()> meanwhile) : meanwhile_(std::move(meanwhile)) {}
    Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        QDialog box;
        box.setModal(true);
        box.show();
        meanwhile_();
        QTest::qWait(300);
        box.hide();
        script({Answer::Ok});
        return ScriptedPrompter::okCancel(title, text, defaultAnswer);
    }

private:
    std::function<void()> meanwhile_;
};

} // namespace

// The confirmation of a validation lets events through: the number box taking the focus then
// (a click on it, the window activated again) starts no second validation inside the first.
TEST_F(OrganizerNetworkTest, AValidationsQuestionStartsNoSecondValidationInsideIt)
{
    setting("Solicitar", QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    callGymnast(QStringLiteral("11"));
    for (const char* v : {"4,5", "1.2", "1"}) {
        typeText(QString::fromLatin1(v));
        enter();
    }
    BoxWhile box([this] { panel->TxNum->setFocus(Qt::MouseFocusReason); });
    PrompterScope scope(box);
    panel->aceptarButton(7)->trigger();
    settle();

    int questions = 0;
    for (const auto& a : box.asked())
        questions += a.kind == PromptKind::OkCancel ? 1 : 0;
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(text(QStringLiteral("SELECT TOTAL FROM Rot WHERE Num = 11 AND Aparell = 3")), QStringLiteral("13.400"));
    EXPECT_EQ(text(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("0"));
}

namespace {

// An apparatus computer (role 3) of a network without tablets that enters part of the beam
// jury: settings of the options dialog, then gymnast 10 called on beam.
class OrganizerSharedJuryTest : public OrganizerNetworkTest {
protected:
    void openApparatusComputer(std::initializer_list<std::pair<const char*, const char*>> jury)
    {
        setting("Actualitzar", QStringLiteral("1"));
        setting("Terminal", QStringLiteral("3"));
        setting("TotJurat", QStringLiteral("0"));
        for (const auto& [key, value] : jury)
            setting(key, QString::fromLatin1(value));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
        ASSERT_NE(link, nullptr);
        callGymnast(QStringLiteral("10"));
        ASSERT_TRUE(panel->desk().hasPerformance());
        ASSERT_EQ(panel->desk().performance().num, 10);
        ASSERT_EQ(panel->desk().performance().aparell, 3);
    }
    // The same computer on a network whose server validates the tablets' values.
    void openApparatusComputerOfAServerValidatingNetwork()
    {
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 2"));
        setting("ActualitzarIntervar", QStringLiteral("1"));
        setting("PasarOrdrePas", QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(openApparatusComputer({}));
    }
    QString beamOf10(const char* field)
    {
        return text(QStringLiteral("SELECT %1 FROM Rot WHERE Num = 10 AND Aparell = 3").arg(QLatin1String(field)));
    }
    // The tablets timer ticks (three times at most) until the next-gymnast countdown box is up;
    // underTheBox looks at the organizer once, while the box stands. False when it never came.
    bool tickUntilTheCountdown(const std::function<void()>& underTheBox)
    {
        bool boxShown = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (qobject_cast<Buscar*>(QApplication::activeModalWidget()) && !boxShown) {
                boxShown = true;
                underTheBox();
            }
        });
        watch.start();
        for (int tick = 0; tick < 3 && !boxShown; ++tick) {
            link->tabletsTick();
            settle();
        }
        return boxShown;
    }
};

} // namespace

// A computer handling only the D-1 judge's function: the E column and its heading (the E
// captions and how E is typed) are gone, and the penalty stands in their place with no
// caption over it but its own; a computer of the E judges keeps the heading.
TEST_F(OrganizerSharedJuryTest, TheEHeadingGoesWithTheEColumn)
{
    struct Case {
        const char* share;
        std::initializer_list<std::pair<const char*, const char*>> jury;
        bool eHeading;
    };
    for (const Case& c : {Case{"D-1 only", {{"D1V", "0"}, {"D1", "True"}}, false},
                          Case{"E-1 and E-2", {{"D1V", "0"}, {"E1", "True"}, {"E2", "True"}}, true}}) {
        SCOPED_TRACE(c.share);
        ASSERT_NO_FATAL_FAILURE(openApparatusComputer(c.jury));
        EXPECT_EQ(panel->LbJutges[0]->isVisible(), c.eHeading);
        EXPECT_EQ(panel->LbJutges[1]->isVisible(), c.eHeading);
        EXPECT_EQ(panel->LbTipusE->isVisible(), c.eHeading);
        for (int i = 2; i < 6; ++i)
            EXPECT_FALSE(panel->LbJutges[static_cast<size_t>(i)]->isVisible()) << i; // two E judges on beam
        if (!c.eHeading) {
            ASSERT_TRUE(panel->LbPen->isVisible());
            ASSERT_TRUE(panel->TxPenal[0]->isVisible());
            for (const QLabel* other : panel->findChildren<QLabel*>()) {
                if (other != panel->LbPen && other->isVisible() && other->parentWidget() == panel->LbPen->parentWidget()) {
                    EXPECT_FALSE(other->geometry().intersects(panel->LbPen->geometry())) << other->text().toStdString();
                }
            }
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        for (const auto& [key, value] : c.jury)
            setting(key, QString());
    }
}

// An apparatus computer completes a validation the server made after the next-gymnast
// countdown box. The organizer's activation as the box goes finds the word the countdown left
// and only clears it: the entry stays where the validation put it (the next gymnast's D box),
// not sent back to the number box by a whole activation.
TEST_F(OrganizerSharedJuryTest, TheNextGymnastCountdownLeavesTheActivationOnlyItsWordToClear)
{
    ASSERT_NO_FATAL_FAILURE(openApparatusComputerOfAServerValidatingNetwork());
    ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    // The server validated her beam.
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '04.500', J1EXE = '08.800', J2EXE = '09.000', Control = 1 "
                            "WHERE Num = 10 AND Aparell = 3"));
    Form2::TagWord tagUnderTheBox = Form2::TagWord::None;
    ASSERT_TRUE(tickUntilTheCountdown([&] { tagUnderTheBox = w->Tag; }));
    EXPECT_EQ(tagUnderTheBox, Form2::TagWord::Usuaris);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    EXPECT_EQ(beamOf10("Control"), QStringLiteral("1"));
    EXPECT_EQ(w->Tag, Form2::TagWord::None) << "the activation cleared the word";
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 11) << "the validation moved on";
    EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]) << "the activation left the entry alone";
}

// The caret rests in a score box between two values: that is no typing, and the timer follows
// the values the other computers of the apparatus write. A value typed and not yet checked
// holds the timer back, and is neither stored nor overwritten.
TEST_F(OrganizerSharedJuryTest, TheDJudgesComputerShowsTheOthersValuesWhileTheCaretRestsInABox)
{
    ASSERT_NO_FATAL_FAILURE(openApparatusComputer({{"D1V", "1"}}));
    typeText(QStringLiteral("4,5"));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);

    db->exec(QStringLiteral("UPDATE Rot SET J1EXE = '08.800', J2EXE = '09.000' WHERE Num = 10 AND Aparell = 3"));
    link->juryFunctionsTick();
    settle();
    EXPECT_EQ(beamOf10("EXPEXE"), QStringLiteral("04.500"));
    EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("08.800"));
    EXPECT_EQ(panel->TxJutges[1]->text(), QStringLiteral("09.000"));
    EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("13.400"));

    // Half a value typed over the first E box: the tick leaves the row and the boxes alone.
    panel->TxJutges[0]->selectAll();
    typeText(QStringLiteral("1"));
    ASSERT_EQ(panel->TxJutges[0]->text(), QStringLiteral("1"));
    db->exec(QStringLiteral("UPDATE Rot SET J2EXE = '08.000' WHERE Num = 10 AND Aparell = 3"));
    link->juryFunctionsTick();
    settle();
    EXPECT_EQ(beamOf10("J1EXE"), QStringLiteral("08.800"));
    EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(panel->TxJutges[1]->text(), QStringLiteral("09.000"));
}

// The operator has just entered a box (its whole value selected, to be typed over) when the
// timer's tick shows the values of the other computers of the apparatus: the box keeps its value
// selected, and the value typed next replaces it instead of being added to it.
TEST_F(OrganizerSharedJuryTest, ABoxJustEnteredKeepsItsValueSelectedThroughTheTick)
{
    struct Case {
        const char* share;
        std::initializer_list<std::pair<const char*, const char*>> jury;
        const char* typedFirst; // typed and ended with Enter in the box called first
        const char* firstWrite; // the others' values before the box is entered
        const char* laterWrite; // the others' values while the caret rests in it
    };
    const Case cases[] = {
        {"D-1 judge's computer", {{"D1V", "1"}}, "4,5", "J1EXE = '08.800', J2EXE = '09.000'", "J2EXE = '08.000'"},
        {"E-1 and E-2 computer", {{"D1V", "0"}, {"D1", "0"}, {"E1", "1"}, {"E2", "1"}}, "1,2", "EXPEXE = '04.000'",
         "EXPEXE = '04.500'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.share);
        // Her beam as the fixture has it: nothing typed yet, by any computer.
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, TOTAL = NULL, "
                                "Control = 0 WHERE Num = 10 AND Aparell = 3"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL WHERE Dorsal = 10"));
        ASSERT_NO_FATAL_FAILURE(openApparatusComputer(c.jury));
        typeText(QString::fromLatin1(c.typedFirst));
        enter();
        const QString update = QStringLiteral("UPDATE Rot SET %1 WHERE Num = 10 AND Aparell = 3");
        db->exec(update.arg(QLatin1String(c.firstWrite)));
        link->juryFunctionsTick();
        settle();
        QLineEdit* e1 = panel->TxJutges[0];
        ASSERT_EQ(e1->text(), QStringLiteral("08.800"));
        // The first E box entered again from the box beside it.
        if (QApplication::focusWidget() == e1) {
            QTest::keyClick(e1, Qt::Key_Tab, Qt::ShiftModifier);
            settle();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        }
        settle();
        ASSERT_EQ(QApplication::focusWidget(), e1);
        ASSERT_EQ(e1->selectedText(), QStringLiteral("08.800"));

        db->exec(update.arg(QLatin1String(c.laterWrite)));
        link->juryFunctionsTick();
        settle();
        EXPECT_EQ(e1->selectedText(), QStringLiteral("08.800"));
        typeText(QStringLiteral("1,9"));
        enter();
        EXPECT_EQ(e1->text(), QStringLiteral("08.100"));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        for (const auto& [key, value] : c.jury)
            setting(key, QString());
    }
}

TEST_F(OrganizerSharedJuryTest, APartialJuryComputerMovesOnWhenTheDJudgeValidatedWhileTheCaretRests)
{
    ASSERT_NO_FATAL_FAILURE(openApparatusComputer({{"D1V", "0"}, {"D1", "0"}, {"E1", "1"}, {"E2", "1"}}));
    typeText(QStringLiteral("1,2"));
    enter();
    ASSERT_EQ(beamOf10("J1EXE"), QStringLiteral("08.800"));
    ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[1]);

    // The D-1 judge's computer validates the performance.
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '04.500', J2EXE = '09.000', TOTALEXE = '13.400', "
                            "TOTAL = '13.400', Control = 1 WHERE Num = 10 AND Aparell = 3"));
    db->exec(QStringLiteral("UPDATE gim SET Barra = '13.400', Total = ' 13.400' WHERE Dorsal = 10"));
    link->juryFunctionsTick();
    settle();
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 11);
    EXPECT_EQ(beamOf10("TOTAL"), QStringLiteral("13.400"));
    EXPECT_EQ(beamOf10("J1EXE"), QStringLiteral("08.800"));
}

namespace {

// The organizer with tablets on a loopback stand-in for their web service: the competition
// "C-9" with its password, answers awaited one second at most.
class OrganizerTabletsTest : public OrganizerNetworkTest {
protected:
    void SetUp() override
    {
        OrganizerNetworkTest::SetUp();
        WebServiceSettings s;
        s.scheme = QStringLiteral("http");
        s.host = QStringLiteral("127.0.0.1");
        s.port = peer.port();
        s.timeoutMs = 1000;
        s.write();
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 1, Clau = 'pass1', Id_Compe = 'C-9'"));
    }
    void TearDown() override
    {
        // No request is left waiting when the organizer closes.
        if (link)
            static_cast<void>(QTest::qWaitFor([this] { return !link->fetching() && !w->network().waiting(); }, 5000));
        OrganizerNetworkTest::TearDown();
    }

    void openWithTablets()
    {
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
        ASSERT_NE(link, nullptr);
    }

    int requestsOf(const QString& operation) const
    {
        int n = 0;
        for (const auto& r : peer.requests())
            n += r.operation == operation ? 1 : 0;
        return n;
    }

    FakeTabletService peer;
};

} // namespace

TEST_F(OrganizerTabletsTest, TheTabletsTickDoesNotHoldTheEntryAndAnAnswerAfterTheTimeOutIsNotStored)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    // A judge's value for gymnast 10 on floor, answered only after the time-out.
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    peer.setLateMs(2500);
    peer.setMode(FakeTabletService::Mode::Late);

    link->tabletsTick();
    // Back at once with the request out; a second tick asks nothing more.
    EXPECT_TRUE(link->fetching());
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetNotas")) == 1; }, 5000));

    // Meanwhile the organizer scores as usual.
    typeBeamScoreOf11();
    EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));

    // The time-out ends the request without a word; the answer that follows changes nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return peer.lateAnswers() == 1; }, 5000));
    QTest::qWait(100);
    settle();
    EXPECT_TRUE(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 1);
    EXPECT_TRUE(prompter.asked().isEmpty());

    // The next tick asks again and stores what comes in time, once.
    peer.setMode(FakeTabletService::Mode::Normal);
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("2\t10\t4\tD1\t5.4\t0"));
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    settle();
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.400"));
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 2);
}

// The server's operator has called a gymnast and the caret rests in her D box: the tablets'
// values are stored all the same. Only a value typed and not yet checked holds them back.
TEST_F(OrganizerTabletsTest, ValuesAreStoredWhileTheCaretRestsInAScoreBoxAndHeldWhileAValueIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    callGymnast(QStringLiteral("11"));
    ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);

    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    settle();
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));

    // Half a D value typed: the values that come wait for its check.
    typeText(QStringLiteral("4"));
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("2\t10\t4\tE1\t1.0\t0"));
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    settle();
    EXPECT_TRUE(text(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
    enter();
    link->tabletsTick();
    settle();
    EXPECT_EQ(text(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("09.000"));
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 2);
}

// The service answers the opening of the competition with its result element written empty
// ("<SetCompeticionResult />"): the web service button says it could not open it and names the
// answer as none ("N/A"), and stays released.
TEST_F(OrganizerTabletsTest, AnEmptyResultElementIsToldAsNoAnswer)
{
    db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 3"));
    for (const int language : {1, 3}) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        state().setLanguage(language);
        ASSERT_NO_FATAL_FAILURE(openWithTablets());
        QAction* sw = w->networkButton(QStringLiteral("SW"));
        ASSERT_NE(sw, nullptr);
        ASSERT_FALSE(sw->isChecked());
        peer.setMode(FakeTabletService::Mode::EmptyTag);
        prompter.clear();
        sw->trigger();
        settle();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::Error);
        EXPECT_TRUE(prompter.asked().front().text.startsWith(Texts::get(netText::CannotOpenCompetition) +
                                                              QStringLiteral(" :N/A\t")))
            << prompter.asked().front().text.toStdString();
        EXPECT_FALSE(sw->isChecked());
        peer.setMode(FakeTabletService::Mode::Normal);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        link = nullptr;
    }
}

// The competition-control computer chooses a tablets network in the organizer's options: with the
// competition's password set, the organizer back from them opens the competition on the web
// service and shows "SW" on, whether the network toolbar's configuration button or F12 opened them.
TEST_F(OrganizerTabletsTest, ATabletsNetworkChosenInTheOptionsOpensTheCompetitionOnTheWebService)
{
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    const struct {
        const char* what;
        int language;
        bool toolbar;
    } openers[] = {{"the toolbar's network configuration, in Catalan", 1, true},
                   {"the toolbar's network configuration, in English", 3, true},
                   {"F12, in English", 3, false}};
    for (const auto& o : openers) {
        SCOPED_TRACE(o.what);
        Texts::setLanguage(o.language);
        state().setLanguage(o.language);
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 0"));
        ASSERT_NO_FATAL_FAILURE(openWithTablets());
        QAction* sw = w->networkButton(QStringLiteral("SW"));
        ASSERT_NE(sw, nullptr);
        ASSERT_FALSE(sw->isVisible());
        const int opened = requestsOf(QStringLiteral("SetCompeticion"));

        // Typed without a pause: the options opened, their network tab, the tablets network picked
        // from its list with the keys, and "D'acord".
        test::TypedAhead typed;
        bool dialogSeen = false;
        std::function<void(int)> onceActive = [&](int triesLeft) {
            QTimer::singleShot(10, [&, triesLeft] {
                auto* d = qobject_cast<Restring*>(QApplication::activeModalWidget());
                if (!d || !d->isActiveWindow()) {
                    if (triesLeft > 0)
                        onceActive(triesLeft - 1);
                    return;
                }
                dialogSeen = true;
                d->TbOpcions->setCurrentIndex(2);
                d->CbRed->setFocus();
                typed.key(Qt::Key_Down);
                typed.click([d] { return d->BtSortir; });
            });
        };
        if (o.toolbar)
            typed.click([this] { return w->findChild<QToolButton*>(QStringLiteral("TbXarxaButtonOp")); });
        else
            typed.key(Qt::Key_F12);
        onceActive(300);
        typed.arrive();
        ASSERT_TRUE(dialogSeen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sw->isChecked(); }, 5000));
        EXPECT_EQ(requestsOf(QStringLiteral("SetCompeticion")), opened + 1);
        EXPECT_TRUE(sw->isVisible());
        EXPECT_EQ(sw->text().trimmed(), Texts::get(netText::WebService) + QStringLiteral(" : On"));
        EXPECT_TRUE(w->networkButton(QStringLiteral("Imp"))->isEnabled());
        EXPECT_GT(w->tabletsTimer()->interval(), 0);
        EXPECT_EQ(text(QStringLiteral("SELECT XarxaMobil FROM Dades")).toDouble(), 1.0);
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().front().text.toStdString();
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        link = nullptr;
    }
}

// Each time the operator comes back to the organizer from another window, a competition-control
// computer with tablets opens the competition on the web service again: a refusal is told every
// time and leaves the web-service buttons off, and a service answering again switches them on.
TEST_F(OrganizerTabletsTest, EveryActivationOpensTheCompetitionOnTheWebServiceAgain)
{
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    QAction* sw = w->networkButton(QStringLiteral("SW"));
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(sw->isChecked());
    QWidget elsewhere;
    elsewhere.resize(200, 100);

    const struct {
        const char* what;
        FakeTabletService::Mode answer;
        bool on;
    } returns[] = {{"refused", FakeTabletService::Mode::One, false},
                   {"refused again", FakeTabletService::Mode::One, false},
                   {"answering again", FakeTabletService::Mode::Normal, true}};
    for (const auto& r : returns) {
        SCOPED_TRACE(r.what);
        peer.setMode(r.answer);
        prompter.clear();
        const int opened = requestsOf(QStringLiteral("SetCompeticion"));
        // Another window of the program taken, then the organizer again.
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("SetCompeticion")) == opened + 1; }, 5000));
        settle();
        EXPECT_EQ(requestsOf(QStringLiteral("SetCompeticion")), opened + 1);
        EXPECT_EQ(sw->isChecked(), r.on);
        EXPECT_EQ(sw->text().trimmed(), Texts::get(netText::WebService) + (r.on ? QStringLiteral(" : On") : QStringLiteral(" : Off")));
        EXPECT_EQ(w->tabletsTimer()->interval() > 0, r.on);
        for (const char* key : {"Exp", "Imp", "Kil", "Des"})
            EXPECT_EQ(w->networkButton(QString::fromLatin1(key))->isEnabled(), r.on) << key;
        if (r.on) {
            EXPECT_TRUE(prompter.asked().isEmpty());
        } else {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_TRUE(prompter.asked().front().text.startsWith(Texts::get(netText::CannotOpenCompetition)))
                << prompter.asked().front().text.toStdString();
        }
        elsewhere.hide();
    }
}

// The import of every value, asked for by the operator: a service that gives no result is said
// (a SOAP fault gives no result element, a cut connection the client's failure); one that
// answers has its values stored without a word.
TEST_F(OrganizerTabletsTest, ImportingAllValuesSaysWhenTheServiceGaveNoResult)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    for (const auto mode : {FakeTabletService::Mode::Fault, FakeTabletService::Mode::Cut}) {
        SCOPED_TRACE(static_cast<int>(mode));
        peer.setMode(mode);
        prompter.clear();
        link->importAll();
        settle();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().front().kind, PromptKind::Error);
        EXPECT_TRUE(prompter.asked().front().text.startsWith(Texts::get(netText::NotImported) + QStringLiteral(" :")))
            << prompter.asked().front().text.toStdString();
        EXPECT_TRUE(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
    }

    peer.setMode(FakeTabletService::Mode::Normal);
    prompter.clear();
    link->importAll();
    settle();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
}

namespace {

// Answers the questions as scripted and notes, at each message, which of the web service's
// buttons the toolbar still shows.
class ButtonsAtMessage : public ScriptedPrompter {
public:
    explicit ButtonsAtMessage(std::function<QStringList()> shown) : shown_(std::move(shown)) {}
    void information(const QString& title, const QString& text) override
    {
        shownAtMessage << shown_();
        ScriptedPrompter::information(title, text);
    }
    QList<QStringList> shownAtMessage;

private:
    std::function<QStringList()> shown_;
};

} // namespace

// The competition deleted from the web service: when the deletion is told, the web service's
// buttons are already off the toolbar, whatever the tablets network was.
TEST_F(OrganizerTabletsTest, TheWebServiceButtonsAreGoneWhenTheDeletionIsTold)
{
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = ?"), {type});
        ASSERT_NO_FATAL_FAILURE(openWithTablets());
        QAction* sw = w->networkButton(QStringLiteral("SW"));
        ASSERT_NE(sw, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sw->isChecked(); }, 5000));
        const int deletions = requestsOf(QStringLiteral("DeleteCompeticion"));

        ButtonsAtMessage box([this] {
            QStringList shown;
            for (const char* key : {"SW", "Key", "Exp", "Des", "Imp", "Kil"})
                if (QAction* a = w->networkButton(QString::fromLatin1(key)); a && a->isVisible())
                    shown << QString::fromLatin1(key);
            return shown;
        });
        box.script({Answer::Yes});
        PrompterScope scope(box);
        auto* kil = w->findChild<QToolButton*>(QStringLiteral("TbXarxaButtonKil"));
        ASSERT_NE(kil, nullptr);
        QTest::mouseClick(kil, Qt::LeftButton);
        settle();

        ASSERT_EQ(requestsOf(QStringLiteral("DeleteCompeticion")), deletions + 1);
        ASSERT_EQ(box.shownAtMessage.size(), 1);
        EXPECT_EQ(box.shownAtMessage.front(), QStringList()) << box.shownAtMessage.front().join(u' ').toStdString();
        EXPECT_EQ(box.asked().back().text, Texts::get(netText::Deleted) + QStringLiteral("."));
        EXPECT_EQ(text(QStringLiteral("SELECT XarxaMobil FROM Dades")).toDouble(), 0.0);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        link = nullptr;
    }
}

// The web service asked for without a password: the button stands released when the missing
// password is told, and the password panel follows.
TEST_F(OrganizerTabletsTest, TheWebServiceButtonIsReleasedWhenTheMissingPasswordIsTold)
{
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    db->exec(QStringLiteral("UPDATE Dades SET Clau = ''"));
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    QAction* sw = w->networkButton(QStringLiteral("SW"));
    ASSERT_NE(sw, nullptr);
    ASSERT_FALSE(sw->isChecked());

    ButtonsAtMessage box([sw] { return sw->isChecked() ? QStringList{QStringLiteral("SW pressed")} : QStringList(); });
    PrompterScope scope(box);
    auto* button = w->findChild<QToolButton*>(QStringLiteral("TbXarxaButtonSW"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    settle();

    ASSERT_EQ(box.shownAtMessage.size(), 1);
    EXPECT_EQ(box.shownAtMessage.front(), QStringList());
    EXPECT_EQ(box.asked().front().text, Texts::get(netText::PasswordTooShort));
    EXPECT_FALSE(sw->isChecked());
    EXPECT_TRUE(w->networkButton(QStringLiteral("Key"))->isChecked());
    EXPECT_EQ(requestsOf(QStringLiteral("SetCompeticion")), 0);
}

// A request for the values that failed holds no values, whatever the text of its failure: a SOAP
// fault whose own text carries what reads as a record ("|" and six fields) stores nothing, by the
// tablets' tick as by the import of every value, and the tick leaves no skipped record behind.
TEST_F(OrganizerTabletsTest, AFailedRequestForTheValuesStoresNothingWhateverItsTextHolds)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    peer.setFaultText(QStringLiteral("Busy|2\t10\t4\tD1\t5.6\t0|"));
    peer.setMode(FakeTabletService::Mode::Fault);
    QStringList logged;
    const QtMessageHandler before = qInstallMessageHandler(nullptr);
    static QStringList* sink = nullptr;
    sink = &logged;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) { *sink << message; });
    const struct {
        const char* how;
        std::function<void()> ask;
    } ways[] = {
        {"the tablets' tick", [this] {
             link->tabletsTick();
             ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
         }},
        {"the import of every value", [this] { link->importAll(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        logged.clear();
        way.ask();
        settle();
        EXPECT_TRUE(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
        EXPECT_FALSE(logged.join(QLatin1Char('\n')).contains(Texts::get(netText::RecordSkipped)))
            << logged.join(QLatin1Char('\n')).toStdString();
    }
    qInstallMessageHandler(before);
    sink = nullptr;

    // The service answering again, its values are stored.
    peer.setMode(FakeTabletService::Mode::Normal);
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    settle();
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
}

// A value the checks refuse (a penalty of 50) is stored nowhere and told to the operator in one
// warning that names it and says why; the good value of the same answer is stored.
TEST_F(OrganizerTabletsTest, RefusedTabletValuesAreToldToTheOperator)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tP\t50\t0"));
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("2\t10\t4\tD1\t5.2\t0"));
    prompter.clear();
    link->importAll();
    settle();
    ASSERT_EQ(prompter.asked().size(), 1);
    const auto& told = prompter.asked().front();
    EXPECT_EQ(told.kind, PromptKind::Warning);
    EXPECT_EQ(told.title, Texts::get(netText::RefusedValuesTitle));
    EXPECT_TRUE(told.text.startsWith(Texts::get(netText::RefusedValues))) << told.text.toStdString();
    EXPECT_TRUE(told.text.contains(QStringLiteral("1 10 4 P 50 0"))) << told.text.toStdString();
    EXPECT_TRUE(text(QStringLiteral("SELECT PANAL FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
}

// Every apparatus of the competition has the D-1 judge and two E judges, but beam has no judge
// entered at all. A value from a tablet for an E judge the apparatus does not have would sit in
// a box the entry panel does not show and still count in the E mean: it is refused and told.
// Where no judge is entered the panel is unknown and every value is taken.
TEST_F(OrganizerTabletsTest, AValueForAnEJudgeTheApparatusHasNotIsRefusedAndTold)
{
    db->exec(QStringLiteral("DELETE FROM Jutges WHERE NumAparell = 3"));
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    struct Case {
        const char* record;
        const char* field;    // of Rot, gymnast 10
        int aparell;
        const char* expected; // "" when nothing is stored
        bool refused;
    };
    const Case cases[] = {
        {"1\t10\t4\tE3\t1.0\t0", "J3EXE", 4, "", true},
        {"2\t10\t4\tE6\t0.5\t0", "J6EXE", 4, "", true},
        {"3\t10\t4\tE2\t1.0\t0", "J2EXE", 4, "09.000", false},
        {"4\t10\t4\tD1\t5.2\t0", "EXPEXE", 4, "05.200", false},
        {"5\t10\t3\tE5\t2.0\t0", "J5EXE", 3, "08.000", false},
    };
    for (const Case& c : cases)
        peer.addValue(QStringLiteral("C-9"), QString::fromLatin1(c.record));
    prompter.clear();
    link->importAll();
    settle();
    for (const Case& c : cases) {
        const QString stored = text(QStringLiteral("SELECT %1 FROM Rot WHERE Num = 10 AND Aparell = %2")
                                        .arg(QLatin1String(c.field))
                                        .arg(c.aparell));
        EXPECT_EQ(stored, QString::fromLatin1(c.expected)) << c.record;
    }
    ASSERT_EQ(prompter.asked().size(), 1);
    const auto& told = prompter.asked().front();
    EXPECT_EQ(told.kind, PromptKind::Warning);
    for (const Case& c : cases) {
        const QString shown = QString::fromLatin1(c.record).replace(QLatin1Char('\t'), QLatin1Char(' '));
        EXPECT_EQ(told.text.contains(shown), c.refused) << told.text.toStdString();
    }
    EXPECT_TRUE(told.text.contains(Texts::get(netText::NoSuchEJudge).arg(3))) << told.text.toStdString();
}

TEST_F(OrganizerTabletsTest, SwitchingTheTabletsOffStoresTheValuesOnTheirWay)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    peer.setLateMs(300);
    peer.setMode(FakeTabletService::Mode::Late);
    link->tabletsTick();
    ASSERT_TRUE(link->fetching());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetNotas")) == 1; }, 5000));
    link->setTabletsTimer(0);
    EXPECT_FALSE(link->fetching());
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 1);
}

TEST_F(OrganizerTabletsTest, ClosingStoresTheValuesOnTheirWayBeforeTheClosingRanks)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    peer.setLateMs(300);
    peer.setMode(FakeTabletService::Mode::Late);
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetNotas")) == 1; }, 5000));
    // What the window runs as it closes, before it ranks.
    w->network().closing();
    EXPECT_FALSE(link->fetching());
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
}

namespace {

// Answers as scripted; its confirmation of a validation stands as a modal box until the late
// answer of the tablets has come, and records what the competition held meanwhile.
class BoxUntilLateAnswer : public ScriptedPrompter {
public:
    BoxUntilLateAnswer(FakeTabletService& peer, std::function<QString()> look) : peer_(peer), look_(std::move(look)) {}
    Answer okCancel(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        QDialog box;
        box.setModal(true);
        box.show();
        arrived = QTest::qWaitFor([&] { return peer_.lateAnswers() == 1; }, 5000);
        QTest::qWait(100);
        during = look_();
        box.hide();
        return ScriptedPrompter::okCancel(title, text, defaultAnswer);
    }
    QString during = QStringLiteral("not asked");
    bool arrived = false; // the late answer came while the box stood

private:
    FakeTabletService& peer_;
    std::function<QString()> look_;
};

} // namespace

TEST_F(OrganizerTabletsTest, ValuesComingDuringTheValidationsBoxAreStoredOnceAfterIt)
{
    setting("Solicitar", QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    BoxUntilLateAnswer box(peer, [this] { return text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")); });
    box.script({Answer::Ok});
    PrompterScope scope(box);
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    peer.setLateMs(400);
    peer.setMode(FakeTabletService::Mode::Late);
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetNotas")) == 1; }, 5000));
    peer.setMode(FakeTabletService::Mode::Normal);

    typeBeamScoreOf11();
    settle();
    // Nothing was stored while the box stood; the operator's validation holds its total.
    EXPECT_TRUE(box.arrived) << "the values came while the box stood";
    EXPECT_TRUE(box.during.isEmpty()) << box.during.toStdString();
    ASSERT_EQ(box.asked().size(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
    EXPECT_FALSE(link->fetching());
    EXPECT_TRUE(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());

    // The next tick, with the organizer active again, stores the kept values and asks nothing;
    // the one after asks again.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    link->tabletsTick();
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 1);
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '' WHERE Num = 10 AND Aparell = 4"));
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    settle();
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 2);
    EXPECT_TRUE(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
}

TEST_F(OrganizerTabletsTest, AnExportToASilentServiceIsSentOnceAndSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    TabletsPanel& pas = link->tabletsPanel();
    pas.showMode(TabletsPanelMode::Export);
    settle();
    ASSERT_TRUE(pas.OK->isEnabled());
    peer.setMode(FakeTabletService::Mode::Silent);

    // While the export waits: "OK" again, a tick of the tablets, the import of every value, a
    // click on the toolbar and an attempt to close the organizer.
    bool tried = false;
    bool closed = true;
    QTimer::singleShot(300, w, [&] {
        tried = true;
        EXPECT_TRUE(pas.calling());
        pas.accept();
        link->tabletsTick();
        link->importAll();
        link->networkButton(QStringLiteral("SW"), true);
        closed = w->close();
    });
    pas.accept();
    EXPECT_TRUE(tried);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(requestsOf(QStringLiteral("SetParticipantes")), 1);
    EXPECT_EQ(requestsOf(QStringLiteral("GetNotas")), 0);
    EXPECT_EQ(requestsOf(QStringLiteral("SetCompeticion")), 0);
    EXPECT_FALSE(link->fetching());

    // The failure, with the time-out, is told once; the panel stays for another try.
    QStringList texts;
    for (const auto& a : prompter.asked())
        texts << a.text;
    ASSERT_EQ(texts.size(), 2) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts[0].startsWith(Texts::get(1062))) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(Texts::get(90401))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], Texts::get(1058));
    EXPECT_TRUE(pas.isVisible());
    EXPECT_FALSE(pas.calling());
}

TEST_F(OrganizerTabletsTest, OkAndKoWhileATicksValuesAreSettledDoNotSendTheExportTwice)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    ASSERT_TRUE(link->openWebService());
    prompter.clear();
    TabletsPanel& pas = link->tabletsPanel();
    pas.showMode(TabletsPanelMode::Export);
    settle();
    // A tick's values answered late: the export first waits for them.
    peer.addValue(QStringLiteral("C-9"), QStringLiteral("1\t10\t4\tD1\t5.2\t0"));
    peer.setLateMs(600);
    peer.setMode(FakeTabletService::Mode::Late);
    link->tabletsTick();
    ASSERT_TRUE(link->fetching());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetNotas")) == 1; }, 5000));
    peer.setMode(FakeTabletService::Mode::Normal);

    bool tried = false;
    QTimer::singleShot(200, w, [&] {
        tried = true;
        EXPECT_TRUE(link->fetching());
        EXPECT_TRUE(pas.calling());
        pas.accept();
        pas.cancel();
    });
    pas.accept();
    settle();
    EXPECT_TRUE(tried);
    EXPECT_EQ(requestsOf(QStringLiteral("SetParticipantes")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")), QStringLiteral("05.200"));
    QStringList texts;
    for (const auto& a : prompter.asked())
        texts << a.text;
    EXPECT_EQ(texts, QStringList{Texts::get(netText::ExportSucceeded)});
    EXPECT_FALSE(pas.calling());
}

TEST_F(OrganizerTabletsTest, ThePanelRefusesWhileAnotherRequestAwaitsItsAnswer)
{
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    TabletsPanel& pas = link->tabletsPanel();
    for (const TabletsPanelMode mode : {TabletsPanelMode::Export, TabletsPanelMode::Disconnect}) {
        pas.showMode(mode);
        settle();
        {
            AwaitingReply other;
            pas.accept();
            EXPECT_FALSE(pas.calling());
        }
        EXPECT_TRUE(peer.requests().isEmpty()) << static_cast<int>(mode);
        EXPECT_TRUE(prompter.asked().isEmpty()) << static_cast<int>(mode);
        EXPECT_TRUE(pas.isVisible());
    }
    // Once the other answer is in, "OK" acts.
    pas.showMode(TabletsPanelMode::Export);
    settle();
    pas.accept();
    EXPECT_EQ(requestsOf(QStringLiteral("SetParticipantes")), 1);
}

TEST_F(OrganizerNetworkTest, ResultsSentToASilentServerLeaveTheOrganizerInUse)
{
    FakeTabletService peer;
    peer.setMode(FakeTabletService::Mode::Silent);
    publishableScoreOf11(peer, 1000);
    // Ten more with a total: the first batch goes out with the run not yet at its end.
    for (int n = 20; n < 30; ++n)
        gymnast(n, QStringLiteral("Gimnasta %1").arg(n),
                {{"Categoria", QStringLiteral("Aleví")}, {"Total", QStringLiteral(" 10.000")}, {"free1", QStringLiteral("P-%1").arg(n)}});
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    panel->TxNum->setFocus();
    selectByKeys(panel->TxNum);
    QTest::keyClick(panel->TxNum, Qt::Key_Delete);
    settle();

    auto* bar = w->findChild<QToolBar*>(QStringLiteral("TbSWResult"));
    ASSERT_NE(bar, nullptr);
    QAction* send = bar->actions().value(0);
    prompter.clear();
    // A key typed through the window while the batch waits for its answer reaches the number box.
    bool typed = false;
    QTimer::singleShot(700, w, [&] {
        typed = true;
        QTest::keyClick(w->windowHandle(), Qt::Key_7);
        send->trigger(); // not a second run
    });
    send->trigger();
    settle();
    EXPECT_TRUE(typed);
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("7"));
    EXPECT_EQ(peer.publications().size(), 1);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().text,
              QStringLiteral("ERROR ENVIAR RESULTATS:\t\t\n\n") + Texts::get(92402));
    EXPECT_EQ(prompter.asked().front().icon, PromptIcon::None);
    EXPECT_TRUE(prompter.asked().front().title.isEmpty());
}

namespace {

// The competition-control computer (local network on) where the server validates (network type
// 2): the organizer opens the competition on the tablets' service as it becomes active, so that
// the import button "Imp" is there. Gymnast 10's three judges on floor are on the service.
class OrganizerServerTabletsTest : public OrganizerTabletsTest {
protected:
    void SetUp() override
    {
        OrganizerTabletsTest::SetUp();
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 2"));
        setting("Actualitzar", QStringLiteral("1"));
        setting("Terminal", QStringLiteral("1"));
    }

    // Gymnast 10's floor exercise as it starts again: nothing stored, her three judges' values
    // on the service, not yet delivered.
    void freshFloorOf10()
    {
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTAL = NULL, Control = 0"));
        db->exec(QStringLiteral("UPDATE gim SET Terra = NULL, Total = NULL"));
        for (const char* record : {"1\t10\t4\tD1\t5.2\t0", "2\t10\t4\tE1\t1.0\t0", "3\t10\t4\tE2\t1.2\t0"})
            peer.addValue(QStringLiteral("C-9"), QString::fromLatin1(record));
    }

    // The tablets' values imported as the timer's tick or the import button brings them.
    enum class Path { Tick, ImportButton };
    void import(Path path)
    {
        if (path == Path::Tick) {
            link->tabletsTick();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
        } else {
            QAction* imp = w->networkButton(QStringLiteral("Imp"));
            ASSERT_NE(imp, nullptr);
            ASSERT_TRUE(imp->isVisible());
            ASSERT_TRUE(imp->isEnabled());
            prompter.script({Answer::Yes});
            imp->trigger();
        }
        settle();
    }
    QString floorOf10() { return text(QStringLiteral("SELECT TOTAL || ' ' || Control FROM Rot WHERE Num = 10 AND Aparell = 4")); }
};

} // namespace

// A validated score that a tablet import empties is pending again at once on the competition-
// control computer, as one the operator empties there: whether the import validates it in the
// entry panel or on a scoring table of its own (an organizer whose entry is not the panel).
TEST_F(OrganizerServerTabletsTest, AScoreATabletImportEmptiesIsFollowedAgain)
{
    for (const bool entryPanel : {true, false}) {
        SCOPED_TRACE(entryPanel ? "validated in the entry panel" : "validated by the import itself");
        db->exec(QStringLiteral("DELETE FROM Rot WHERE Aparell = 1"));
        db->exec(QStringLiteral("DELETE FROM Jutges WHERE NumAparell = 1"));
        for (const char* role : {"D-1", "E-1", "E-2"})
            insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa %1").arg(QLatin1String(role))},
                                              {"NumJut", QString::fromLatin1(role)}, {"NumAparell", 1}});
        // Her first vault was validated, then its values were emptied where a jury computer stores
        // what it types without validating; the tablets then mark her second vault not scored.
        rot(10, QStringLiteral("Puig, Anna"), 1, 5, {{"Control", 2}, {"DosSalts", 1}});
        db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
        peer.addValue(QStringLiteral("C-9"), QStringLiteral("%1\t10\t1\tE1\t-1\t2").arg(entryPanel ? 7 : 8));
        ScriptedEntry* scripted = nullptr;
        if (entryPanel) {
            ASSERT_NO_FATAL_FAILURE(openWithTablets());
        } else {
            w = Form2::open(nullptr, ScriptedEntry::panels(scripted));
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            settle();
            link = dynamic_cast<OrganizerNetworkLink*>(&w->network());
            ASSERT_NE(link, nullptr);
        }
        ASSERT_NO_FATAL_FAILURE(import(Path::Tick));
        ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = 1")).toInt(), 0);
        bool pending = false;
        for (const PendingRow& r : link->detector().GdRed())
            pending = pending || (r.num == 10 && r.aparell == 1);
        EXPECT_TRUE(pending) << "pending again";
        static_cast<void>(QTest::qWaitFor([this] { return !link->fetching() && !w->network().waiting(); }, 5000));
        w->close();
        settle();
        link = nullptr;
    }
}

// A performance validated by the import, by the timer or by the import button, reaches the clone
// file as a score typed in the organizer does.
TEST_F(OrganizerServerTabletsTest, APerformanceTheTabletsCompleteReachesTheCloneWhicheverImportBringsIt)
{
    makeClone();
    for (const Path path : {Path::Tick, Path::ImportButton}) {
        SCOPED_TRACE(path == Path::Tick ? "the timer's import" : "the import button");
        freshFloorOf10();
        {
            auto clone = Database::open(clonePath(file));
            clone->exec(QStringLiteral("UPDATE \"Classificació\" SET \"Terra\" = NULL"));
        }
        ASSERT_NO_FATAL_FAILURE(openWithTablets());
        ASSERT_TRUE(w->HiHaClon);
        if (path == Path::ImportButton) {
            ASSERT_TRUE(w->networkButton(QStringLiteral("SW"))->isChecked());
        }
        ASSERT_NO_FATAL_FAILURE(import(path));
        ASSERT_EQ(floorOf10(), QStringLiteral("14.100 1"));
        auto clone = Database::open(clonePath(file));
        EXPECT_EQ(clone->scalar(QStringLiteral("SELECT \"Terra\" FROM \"Classificació\" WHERE \"Número\" = 10")).toString(),
                  QStringLiteral("14.100"));
        EXPECT_EQ(clone->scalar(QStringLiteral("SELECT TOTAL FROM \"Ordre_de_Pas\" WHERE \"Ordre_de_Pas\" = 3")).toString(),
                  QStringLiteral("14.100"));
        clone.reset();
        static_cast<void>(QTest::qWaitFor([this] { return !link->fetching() && !w->network().waiting(); }, 5000));
        w->close();
        settle();
        link = nullptr;
    }
}

// The control computer's operator sees a performance the tablets completed called into the entry
// panel and validated there: its values, its total, the rotation's progress; in automatic passing
// the panel then moves on to the next performance, as after a validation typed there.
TEST_F(OrganizerServerTabletsTest, APerformanceTheTabletsCompleteIsValidatedInTheEntryPanel)
{
    struct Case {
        const char* what;
        bool automatic;
        Path path;
        const char* shown; // the gymnast the panel holds afterwards
        int aparell;
    };
    for (const Case& c : {Case{"manual passing, the timer", false, Path::Tick, "10   Puig, Anna", 4},
                          Case{"manual passing, the import button", false, Path::ImportButton, "10   Puig, Anna", 4},
                          Case{"automatic passing", true, Path::Tick, "11   Roca, Berta", 4}}) {
        SCOPED_TRACE(c.what);
        freshFloorOf10();
        setting("PasarOrdrePas", c.automatic ? QStringLiteral("1") : QStringLiteral("0"));
        ASSERT_NO_FATAL_FAILURE(openWithTablets());
        callGymnast(QStringLiteral("11"));
        ASSERT_TRUE(panel->LbNom->text().startsWith(QStringLiteral("11")));
        ASSERT_EQ(panel->LbPortemRot->text(), CONTROLROTACIO(*db, 0, QStringLiteral("1")).missing);
        const QString missingBefore = panel->LbPortemRot->text();

        ASSERT_NO_FATAL_FAILURE(import(c.path));
        EXPECT_EQ(floorOf10(), QStringLiteral("14.100 1"));
        EXPECT_EQ(text(QStringLiteral("SELECT Terra FROM gim WHERE Dorsal = 10")), QStringLiteral("14.100"));
        EXPECT_EQ(panel->LbNom->text(), QString::fromLatin1(c.shown));
        ASSERT_TRUE(panel->desk().hasPerformance());
        EXPECT_EQ(panel->desk().performance().aparell, c.aparell);
        if (!c.automatic) {
            EXPECT_EQ(panel->TxExp[0]->text(), QStringLiteral("05.200"));
            EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("09.000"));
            EXPECT_EQ(panel->TxNota[0]->text(), QStringLiteral("14.100"));
            EXPECT_EQ(panel->desk().performance().control, 1);
        } else {
            EXPECT_EQ(panel->desk().performance().control, 0);
        }
        EXPECT_EQ(panel->LbPortemRot->text(), CONTROLROTACIO(*db, 0, QStringLiteral("1")).missing);
        EXPECT_NE(panel->LbPortemRot->text(), missingBefore);
        static_cast<void>(QTest::qWaitFor([this] { return !link->fetching() && !w->network().waiting(); }, 5000));
        w->close();
        settle();
        link = nullptr;
    }
}

// While the operator has a score typed and not validated, the tablets' values wait: the import
// would call another performance into the panel. Validated, they come in at the next tick.
TEST_F(OrganizerServerTabletsTest, TheTabletsWaitForTheScoreTheOperatorIsTyping)
{
    freshFloorOf10();
    ASSERT_NO_FATAL_FAILURE(openWithTablets());
    callGymnast(QStringLiteral("11"));
    for (const char* v : {"4,5", "1.2"}) {
        typeText(QString::fromLatin1(v));
        enter();
    }
    ASSERT_TRUE(panel->hasPendingScore());
    link->tabletsTick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link->fetching(); }, 5000));
    settle();
    EXPECT_TRUE(text(QStringLiteral("SELECT EXPEXE FROM Rot WHERE Num = 10 AND Aparell = 4")).isEmpty());
    EXPECT_TRUE(panel->LbNom->text().startsWith(QStringLiteral("11")));
    EXPECT_TRUE(panel->hasPendingScore());

    typeText(QStringLiteral("1"));
    enter();
    enter();
    enter();
    ASSERT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
    link->tabletsTick();
    settle();
    EXPECT_EQ(floorOf10(), QStringLiteral("14.100 1"));
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("10   Puig, Anna"));
}

// An apparatus computer shows the score the server validated for the whole next-gymnast
// countdown: the row as the file holds it, with its total, before the box comes up.
TEST_F(OrganizerSharedJuryTest, TheNextGymnastCountdownStandsOverTheValidatedScore)
{
    ASSERT_NO_FATAL_FAILURE(openApparatusComputerOfAServerValidatingNetwork());
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '04.500', J1EXE = '08.800', J2EXE = '09.000', Control = 1 "
                            "WHERE Num = 10 AND Aparell = 3"));
    QString secondE, total;
    ASSERT_TRUE(tickUntilTheCountdown([&] {
        secondE = panel->TxJutges[1]->text();
        total = panel->TxNota[0]->text();
    }));
    EXPECT_EQ(secondE, QStringLiteral("09.000"));
    EXPECT_EQ(total, QStringLiteral("13.400"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    EXPECT_EQ(beamOf10("Control"), QStringLiteral("1"));
}

// The server validated a performance while the apparatus computer had a box of it changed: the
// server's score stands. The countdown shows it, and the validation completed here stores it in
// the row and in her results; the value changed here is given up, never written over the score
// the server published.
TEST_F(OrganizerSharedJuryTest, AScoreTheServerValidatedStandsOverABoxChangedOnTheApparatusComputer)
{
    ASSERT_NO_FATAL_FAILURE(openApparatusComputerOfAServerValidatingNetwork());
    ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    typeText(QStringLiteral("3,8"));
    enter();
    ASSERT_EQ(panel->TxExp[0]->text(), QStringLiteral("03.800"));
    ASSERT_TRUE(panel->desk().notaModificada());
    // The server validated her beam with the tablets' values.
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '04.500', J1EXE = '08.800', J2EXE = '09.000', TOTALEXE = '08.900', "
                            "TOTAL = '13.400', Control = 1 WHERE Num = 10 AND Aparell = 3"));
    QString d, total;
    ASSERT_TRUE(tickUntilTheCountdown([&] {
        d = panel->TxExp[0]->text();
        total = panel->TxNota[0]->text();
    }));
    EXPECT_EQ(d, QStringLiteral("04.500"));
    EXPECT_EQ(total, QStringLiteral("13.400"));
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    EXPECT_EQ(beamOf10("EXPEXE"), QStringLiteral("04.500"));
    EXPECT_EQ(beamOf10("TOTAL"), QStringLiteral("13.400"));
    EXPECT_EQ(beamOf10("Control"), QStringLiteral("1"));
    EXPECT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 10")), QStringLiteral("13.400"));
}

// With a clone beside the competition a validation ranks the category again whenever it changed
// any result of the gymnast, not only her all-around total: the second vault under a vault
// final (the all-around counts the first vault only), an apparatus left out of an all-around of
// her best apparatus, a correction whose all-around total was already the stored one. The rank
// stored right after the validation is the right one, for her and for the gymnast she passes.
TEST_F(OrganizerNetworkTest, AValidationThatLeavesTheAllAroundTotalStillRanksTheCategory)
{
    for (const char* role : {"D-1", "E-1", "E-2"})
        insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa salt %1").arg(QLatin1String(role))},
                                          {"NumJut", QString::fromLatin1(role)},
                                          {"NumAparell", 1}});
    rot(10, QStringLiteral("Puig, Anna"), 1, 5, {{"Control", 1}});
    rot(11, QStringLiteral("Roca, Berta"), 1, 6, {{"Control", 1}});
    makeClone();
    struct Case {
        const char* what;
        bool vaultFinal;
        int bestOf; // 0: the all-around adds every apparatus
        int aparell; // where gymnast 10's pending performance stands
        QStringList setUp;
        const char* rankField;
        QStringList ranks; // of gymnasts 10 and 11 after her 13.400 (13.200 in the vault final)
    };
    const Case cases[] = {
        {"second vault under a vault final", true, 0, 1,
         {QStringLiteral("UPDATE Rot SET Control = 2, DosSalts = 1, EXPEXE = '04.000', J1EXE = '01.000', "
                         "J2EXE = '01.000', TOTALEXE = '13.000', TOTAL = '13.000' WHERE Num = 10 AND Aparell = 1"),
          QStringLiteral("UPDATE gim SET DosSalts = 1, Salt1 = '13.000', TotalSalt = '13.000', RanSal = '1', "
                         "Total = ' 13.000', RanTot = '1' WHERE Dorsal = 10"),
          QStringLiteral("UPDATE gim SET DosSalts = 1, Salt1 = '12.000', Salt2 = '12.000', TotalSalt = '12.000', "
                         "TotalSalt2 = '12.000', RanSal = '2', RanSal2 = '1', Total = ' 12.000', RanTot = '2' "
                         "WHERE Dorsal = 11")},
         "RanSal2", {QStringLiteral("1"), QStringLiteral("2")}},
        {"an apparatus left out of her best one", false, 1, 4,
         {QStringLiteral("UPDATE gim SET Barra = '14.000', RanBar = '1', Total = ' 14.000', RanTot = '1' "
                         "WHERE Dorsal = 10"),
          QStringLiteral("UPDATE gim SET Terra = '12.000', RanTer = '1', Total = ' 12.000', RanTot = '2' "
                         "WHERE Dorsal = 11")},
         "RanTer", {QStringLiteral("1"), QStringLiteral("2")}},
        {"a correction whose total was already stored", false, 0, 4,
         {QStringLiteral("UPDATE gim SET Terra = '15.000', RanTer = '1', Total = ' 13.400', RanTot = '2' "
                         "WHERE Dorsal = 10"),
          QStringLiteral("UPDATE gim SET Terra = '14.000', RanTer = '2', Total = ' 14.000', RanTot = '1' "
                         "WHERE Dorsal = 11")},
         "RanTer", {QStringLiteral("2"), QStringLiteral("1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 1, DosSalts = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, "
                                "TOTALEXE = NULL, TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0 WHERE Num = 10 AND Aparell = ?"), {c.aparell});
        db->exec(QStringLiteral("UPDATE gim SET DosSalts = 0, Salt1 = NULL, Salt2 = NULL, TotalSalt = NULL, "
                                "TotalSalt2 = NULL, Parale = NULL, Barra = NULL, Terra = NULL, Total = NULL, "
                                "RanSal = NULL, RanSal2 = NULL, RanPar = NULL, RanBar = NULL, RanTer = NULL, "
                                "RanTot = NULL"));
        for (const QString& sql : c.setUp)
            db->exec(sql);
        state().OpcioGlobalConcurs = c.vaultFinal ? 1 : 0;
        state().OpcioSelNotesIndividual = c.bestOf > 0;
        state().OpcioNumNotesIndividual = static_cast<qint16>(c.bestOf);
        state().OpcioRanquinCat = true;
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        ASSERT_TRUE(w->HiHaClon);
        const QString totalBefore = text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10"));

        TypedAhead keys;
        keys.click([this] { return panel->TxNum; });
        keys.key(Qt::Key_Home);
        keys.key(Qt::Key_End, Qt::ShiftModifier);
        keys.type(QStringLiteral("10"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        ASSERT_EQ(panel->desk().performance().aparell, c.aparell);
        for (const char* typed : {"4,5", "1.2", "1"}) {
            keys.type(QString::fromLatin1(typed));
            keys.key(Qt::Key_Return);
        }
        keys.arrive();
        for (int i = 0; i < 6 && value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = ?"),
                                       {c.aparell}).toInt() != 1; ++i) {
            keys.key(Qt::Key_Return);
            keys.arrive();
        }
        ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE Num = 10 AND Aparell = ?"), {c.aparell}).toInt(), 1);
        ASSERT_EQ(text(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 10")), totalBefore)
            << "her all-around total stays as it was";

        const QString rank = QString::fromLatin1(c.rankField);
        EXPECT_EQ(text(QStringLiteral("SELECT ") + rank + QStringLiteral(" FROM gim WHERE Dorsal = 10")), c.ranks[0]);
        EXPECT_EQ(text(QStringLiteral("SELECT ") + rank + QStringLiteral(" FROM gim WHERE Dorsal = 11")), c.ranks[1]);
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// A computer following a shared competition ("Actualitzar" 1, the competition control) is
// offered no command that edits the gymnasts: the activation takes the six menu entries and the
// five list buttons away, each button drawn as off, and the list selects one row at most. With the
// refresh off again the next activation gives them all back, whatever they were before.
TEST_F(OrganizerNetworkTest, FollowingASharedCompetitionTakesTheEditingCommandsAway)
{
    const char* const items[] = {"MnuEditarAfegir", "MnuEditarEditar", "MnuEditarEsborrar",
                                 "MnuEditarRenumerar", "MnuBlocAfegir", "MnuBlocVisual"};
    const int buttons[] = {1, 2, 3, 23, 24};
    auto bar = [this] { return w->findChild<QToolBar*>(QStringLiteral("TbManten")); };
    auto look = [&](int b) { return bar()->widgetForAction(w->mantenButton(b))->grab().toImage(); };
    std::map<int, QImage> shownOn;
    int dialogs = 0;
    organizerWindows().gymnastDialog = [&dialogs](QWidget*, const GymnastDialogRequest&) {
        ++dialogs;
        return GymnastDialogResult{};
    };
    setting("Terminal", QStringLiteral("1"));
    setting("Actualitzar", QStringLiteral("0"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    for (int b : buttons) {
        ASSERT_TRUE(w->mantenButton(b)->isEnabled()) << b;
        shownOn[b] = look(b);
    }
    w->close();
    settle();
    ASSERT_EQ(Form2::instance(), nullptr);

    struct Case {
        int language;
        const char* refresh;
        bool offered;
    };
    const Case cases[] = {{3, "1", false}, {3, "0", true}, {1, "1", false}, {1, "0", true}};
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("language ") + std::to_string(c.language) + ", Actualitzar " + c.refresh);
        Texts::setLanguage(c.language);
        state().setLanguage(c.language);
        setting("Actualitzar", QString::fromLatin1(c.refresh));
        // Another state beforehand does not count: the activation decides them all.
        w->menuItem(QStringLiteral("MnuBlocVisual"))->setEnabled(!c.offered);
        w->mantenButton(2)->setEnabled(!c.offered);
        ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
        for (const char* item : items)
            EXPECT_EQ(w->menuItem(QString::fromLatin1(item))->isEnabled(), c.offered) << item;
        for (int b : buttons) {
            QWidget* drawn = bar()->widgetForAction(w->mantenButton(b));
            ASSERT_NE(drawn, nullptr);
            EXPECT_EQ(w->mantenButton(b)->isEnabled(), c.offered) << b;
            EXPECT_EQ(drawn->isEnabled(), c.offered) << b;
            // Drawn as it stands: as when it was offered at the opening, or otherwise.
            EXPECT_EQ(look(b) == shownOn[b], c.offered) << b;
        }
        EXPECT_EQ(w->SgGim()->selectionMode(),
                  c.offered ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        // Ctrl+M, typed as a platform hands it, opens nothing while it is taken away.
        dialogs = 0;
        test::TypedAhead typed;
        typed.key(Qt::Key_M, Qt::ControlModifier);
        typed.arrive();
        EXPECT_EQ(dialogs, c.offered ? 1 : 0);
    }
}

// The network button "PC" switched from the organizer itself counts for the very next score, not
// only after the window has been left and activated again: switched on, the validation ranks the
// category at once (the results are shared); switched off, the ranks wait for the next full
// ranking again.
TEST_F(OrganizerNetworkTest, ThePCButtonDecidesWhetherTheNextValidationRanksAtOnce)
{
    struct Case {
        const char* what;
        const char* refresh; // "Actualitzar" as the organizer opens
        bool pressedAfter;
        const char* rank; // RanBar of gymnast 11 after her beam score
    };
    const Case cases[] = {
        {"switched on", "0", true, "1"},
        {"switched off", "1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0, EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, "
                                "TOTAL = NULL"));
        db->exec(QStringLiteral("UPDATE gim SET Barra = NULL, Total = NULL, RanBar = NULL, RanTot = NULL"));
        setting("Actualitzar", QString::fromLatin1(c.refresh));
        setting("Terminal", QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        QAction* pc = w->networkButton(QStringLiteral("PC"));
        ASSERT_NE(pc, nullptr);
        ASSERT_NE(pc->isChecked(), c.pressedAfter);
        prompter.clear();
        prompter.script({Answer::Ok});
        pc->trigger();
        settle();
        ASSERT_EQ(pc->isChecked(), c.pressedAfter);
        ASSERT_EQ(prompter.asked().size(), 1);

        typeBeamScoreOf11();
        ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
        ASSERT_EQ(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")), QStringLiteral("13.400"));
        EXPECT_EQ(text(QStringLiteral("SELECT RanBar FROM gim WHERE Dorsal = 11")), QString::fromLatin1(c.rank));
        w->close();
        settle();
        if (Form2::instance() == w)
            delete w;
        settle();
    }
}

// The competition-control computer validates for the tablets (type 2) whatever apparatus it
// hides from its own scoring: a performance whose judges are all in is validated, its result
// goes into the gymnast's results, and no message about the apparatus is shown. (The apparatus
// computers wait for this validation before they move on.)
TEST_F(OrganizerTabletsTest, TheServerValidatesTheTabletsPerformancesOfAnApparatusItHides)
{
    struct Case {
        const char* name;
        const char* hiddenHere; // the setting at "0" on this computer
        int num;
        int aparell;
        const char* result; // the gim field of that apparatus
    };
    const Case cases[] = {
        {"floor hidden, floor values", "OcultarTerra", 10, 4, "Terra"},
        {"beam hidden, beam values", "OcultarBarra", 11, 3, "Barra"},
        {"beam hidden, floor values", "OcultarBarra", 11, 4, "Terra"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"})
            setting(key, QStringLiteral("1"));
        setting(c.hiddenHere, QStringLiteral("0"));
        setting("Terminal", QStringLiteral("1"));
        setting("Actualitzar", QStringLiteral("1"));
        db->exec(QStringLiteral("UPDATE Dades SET XarxaMobil = 2"));
        ASSERT_NO_FATAL_FAILURE(openWithTablets());
        const QString n = QString::number(c.num);
        const QString a = QString::number(c.aparell);
        for (const char* value : {"D1\t5", "E1\t1", "E2\t1.2"})
            peer.addValue(QStringLiteral("C-9"),
                          QStringLiteral("1\t") + n + QLatin1Char('\t') + a + QLatin1Char('\t') + QLatin1String(value) + QStringLiteral("\t0"));
        prompter.clear();
        link->importAll();
        settle();
        const QString row = QStringLiteral(" FROM Rot WHERE Num = ") + n + QStringLiteral(" AND Aparell = ") + a;
        EXPECT_EQ(text(QStringLiteral("SELECT Control") + row), QStringLiteral("1"));
        EXPECT_EQ(text(QStringLiteral("SELECT TOTAL") + row), QStringLiteral("13.900"));
        EXPECT_EQ(text(QStringLiteral("SELECT ") + QLatin1String(c.result) + QStringLiteral(" FROM gim WHERE Dorsal = ") + n),
                  QStringLiteral("13.900"));
        // Validated here: the change detector does not follow it as a validation made elsewhere.
        for (const auto& pending : link->detector().GdRed())
            EXPECT_FALSE(pending.num == c.num && pending.aparell == c.aparell) << "still followed";
        for (const auto& told : prompter.asked())
            ADD_FAILURE() << "told: " << told.text.toStdString();
        w->close();
        QApplication::processEvents();
        if (Form2::instance() == w)
            delete w;
        settle();
        w = nullptr;
        link = nullptr;
    }
}
