// The record-card windows over the master-lists window: a person added through the card
// stands in the list, the keys the boxes take, and the browse and edit states of the buttons.

#include "app/image_picker.h"
#include "common/row_cursor.h"
#include "common/units.h"
#include "common/settings.h"
#include "input/date_chooser.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/record_card_window.h"
#include "masterlists/sub_teams.h"
#include "common/row_table_model.h"
#include "master_fixture.h"
#include "dropped_list.h"
#include "typed_ahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QAction>
#include <functional>

using namespace kta;
using namespace kta::test;

class RecordCardWindowTest : public MasterWindowFixture {
protected:
    // Runs `act` on the card as soon as it is shown modally.
    static void onCard(std::function<void(RecordCardWindow&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* card = qobject_cast<RecordCardWindow*>(QApplication::activeModalWidget());
            ASSERT_NE(card, nullptr);
            act(*card);
            if (card->isVisible())
                card->BtDire_Click(4);
        });
    }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    // The card on a new row, shown and active; the box of the abbreviation beside its list.
    static QLineEdit* newRowShown(RecordCardWindow& card, const char* abbreviationField)
    {
        card.openOver(CardOpening{}, 1);
        if (!shownActive(&card))
            return nullptr;
        return qobject_cast<QLineEdit*>(card.fieldWidget(QString::fromLatin1(abbreviationField)));
    }
    static void type(QWidget* w, const QString& text)
    {
        w->setFocus();
        for (const QChar c : text)
            pressKey(w, 0, QString(c));
    }
};

TEST_F(RecordCardWindowTest, PeopleAddedThroughTheCardsStandInTheirLists)
{
    addClub(5, QStringLiteral("Egara"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = 'FCG'"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    db->exec(QStringLiteral("UPDATE Gimnasta SET fed = 'FCG'"));
    Form7 lists;
    ASSERT_TRUE(lists.isOpen());
    lists.show();
    ASSERT_EQ(lists.list(), ListGymnasts);

    onCard([](RecordCardWindow& card) {
        EXPECT_EQ(card.objectName(), QStringLiteral("FitxesGim"));
        EXPECT_EQ(card.TxFitxa.value(0)->text(), QStringLiteral("4"));
        EXPECT_FALSE(card.BtDire[4]->isEnabled()); // editing
        type(card.TxFitxa.value(1), QStringLiteral("Berta"));
        type(card.TxFitxa.value(2), QStringLiteral("D'Or"));
        card.BtGravar_Click();
        EXPECT_TRUE(card.BtDire[4]->isEnabled());
        EXPECT_EQ(card.BtBorrar->text(), Texts::get(95));
    });
    lists.MnuEditarAfegir_Click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Gimnasta FROM Gimnasta WHERE licencia = 4")).toString(), QStringLiteral("D´Or, Berta"));
    // The club and the federation came with the new row from the gymnast on screen.
    EXPECT_EQ(scalar(QStringLiteral("SELECT club || '/' || fed FROM Gimnasta WHERE licencia = 4")).toString(),
              QStringLiteral("Egara/FCG"));
    EXPECT_EQ(lists.model()->rowCount(), 2);
    EXPECT_EQ(lists.model()->code(lists.cursor()->row()), 4);
    EXPECT_EQ(lists.LbOrdreNum->text(), QStringLiteral("2"));

    // The judges' list and its card: a new judge in a list that had none.
    lists.showList(ListJudges);
    onCard([](RecordCardWindow& card) {
        EXPECT_EQ(card.objectName(), QStringLiteral("FitxesJut"));
        type(card.TxFitxa.value(0), QStringLiteral("x"));
        EXPECT_EQ(card.TxFitxa.value(0)->text(), QStringLiteral("1")); // a letter is no digit
        type(card.TxFitxa.value(1), QStringLiteral("Carla"));
        type(card.TxFitxa.value(2), QStringLiteral("Vidal"));
        card.BtGravar_Click();
    });
    lists.MnuEditarAfegir_Click();
    EXPECT_EQ(column(QStringLiteral("SELECT Jutges FROM Jutges WHERE Fem <> 0")), QStringList{QStringLiteral("Vidal, Carla")});
    EXPECT_EQ(lists.model()->rowCount(), 1);
}

// The import's card adds a gymnast the master list does not hold: it shows what the import put in
// and nothing of the gymnast the card happened to read first (her second category, address,
// town and postal code were offered, and saved with the newcomer).
TEST_F(RecordCardWindowTest, TheCardOfAnImportedGymnastTakesNothingFromAnotherGymnast)
{
    addClub(5, QStringLiteral("Egara"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = 'FCG'"));
    addCategory(QStringLiteral("Aleví"));
    addCategory(QStringLiteral("Junior"));
    addGymnast(3, QStringLiteral("Abad"), QStringLiteral("Anna"), QStringLiteral("Egara"), QStringLiteral("Aleví"));
    db->exec(QStringLiteral("UPDATE Gimnasta SET categoria2 = 'Junior', fed = 'FCG', Direccio = 'Carrer Major 1', "
                            "ciutat = 'Terrassa', CodiPostal = '08221', Provincia = 'Barcelona'"));

    ImportedGymnast imported;
    imported.firstName = QStringLiteral("Clara");
    imported.surnames = QStringLiteral("Mas");
    imported.category = QStringLiteral("Aleví");
    onCard([](RecordCardWindow& card) {
        EXPECT_EQ(card.TxFitxa.value(1)->text(), QStringLiteral("Clara"));
        EXPECT_EQ(card.CbCate->currentText(), QStringLiteral("Aleví"));
        EXPECT_TRUE(card.CbCate2->currentText().isEmpty());
        EXPECT_TRUE(card.CbClub->currentText().isEmpty());
        for (const int box : {8, 10, 11, 12})
            EXPECT_TRUE(card.TxFitxa.value(box)->text().isEmpty()) << box;
        card.BtGravar_Click();
    });
    const std::optional<GymnastReport> report = addImportedGymnast(nullptr, imported);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->NomGim, QStringLiteral("Clara"));
    for (const char* field : {"categoria2", "club", "fed", "Direccio", "ciutat", "CodiPostal"})
        EXPECT_TRUE(text(QStringLiteral("SELECT ifnull(\"%1\", '') FROM Gimnasta WHERE Nom = 'Clara'")
                             .arg(QString::fromLatin1(field)))
                        .isEmpty())
            << field;
    EXPECT_EQ(text(QStringLiteral("SELECT categoria FROM Gimnasta WHERE Nom = 'Clara'")), QStringLiteral("Aleví"));
}

TEST_F(RecordCardWindowTest, ACardOpenedOverAFilterThatLeavesNoRowShowsTheWholeList)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    addGymnast(4, QStringLiteral("Puig"), QStringLiteral("Berta"), QStringLiteral("Sabadell"));
    Form7 lists;
    lists.show();
    lists.CbSelec->setCurrentIndex(lists.CbSelec->findText(QStringLiteral("Egara")));
    ASSERT_EQ(lists.model()->rowCount(), 1);
    // Another writer moves the only gymnast of the filter away.
    db->exec(QStringLiteral("UPDATE Gimnasta SET club = 'Sabadell'"));
    onCard([](RecordCardWindow& card) {
        EXPECT_EQ(card.card().rowCount(), 2);
        EXPECT_EQ(card.TxFitxa.value(1)->text(), QStringLiteral("Anna"));
    });
    lists.MnuEditarModificar_Click();
    EXPECT_EQ(lists.CbSelec->currentIndex(), 0);
    EXPECT_EQ(lists.model()->rowCount(), 2);
}

TEST_F(RecordCardWindowTest, TheListDeletesItsCurrentPersonThroughTheHiddenCard)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    addGymnast(4, QStringLiteral("Puig"), QStringLiteral("Berta"), QStringLiteral("Egara"));
    addPerson(QStringLiteral("Gimnasta"), {5, QStringLiteral("Vila"), QStringLiteral("Clara"), QStringLiteral("Egara"), {}, true,
                                           QStringLiteral("Rit")});
    Form7 lists;
    lists.show();
    const auto rowOf = [&](qint64 code) {
        for (int r = 0; r < lists.model()->rowCount(); ++r)
            if (lists.model()->code(r) == code)
                return r;
        return -1;
    };
    struct Case {
        qint64 code;
        Answer answer;
        int womenLeft;
        int rowsLeft;
    };
    for (const Case& c : {Case{4, Answer::No, 3, 3}, Case{4, Answer::Yes, 2, 2}, Case{5, Answer::Yes, 1, 2}}) {
        SCOPED_TRACE(c.code);
        prompter.clear();
        prompter.script({c.answer});
        lists.moveTo(rowOf(c.code));
        lists.MnuEditarEsborrar_Click();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(528));
        EXPECT_EQ(lists.model()->rowCount(), c.womenLeft);
        EXPECT_EQ(lists.LbOrdreNum->text(), QString::number(c.womenLeft));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Gimnasta")).toInt(), c.rowsLeft);
        EXPECT_EQ(lists.cursor()->selectedCount(), 0);
    }
}

TEST_F(RecordCardWindowTest, ValuesSetInTheBoxesAndListsReachTheCard)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(6, QStringLiteral("Sabadell"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = CASE licencia WHEN 6 THEN 'FCG' ELSE 'FXX' END WHERE licencia > 0"));
    addCategory(QStringLiteral("Aleví"), false, true);
    addCategory(QStringLiteral("Infantil"), false, true);
    RecordCardWindow card(*db, CardKind::Gymnast);
    card.openOver(CardOpening{}, 1);
    card.TxFitxa.value(1)->setText(QStringLiteral("Berta"));
    card.TxFitxa.value(2)->setText(QStringLiteral("Puig"));
    card.CbCate->setCurrentIndex(card.CbCate->findText(QStringLiteral("Infantil")));
    card.CbClub->setCurrentIndex(card.CbClub->findText(QStringLiteral("Sabadell")));
    EXPECT_EQ(card.TxFitxa.value(8)->text(), QStringLiteral("FCG")); // the club's federation
    card.BtGravar_Click();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT Gimnasta || '/' || categoria || '/' || club || '/' || fed FROM Gimnasta")),
              QStringLiteral("Puig, Berta/Infantil/Sabadell/FCG"));
}

// A card's list dropped by its key opens on the text its box shows, typed there: the entry equal to
// it highlighted (Enter keeps it, Down goes on to the next), or none (Enter keeps the text).
TEST_F(RecordCardWindowTest, AListDropsOnTheTextItsBoxShows)
{
    for (const char* name : {"Aleví", "Infantil", "Junior"})
        addCategory(QString::fromUtf8(name), false, true);
    RecordCardWindow card(*db, CardKind::Gymnast);
    card.openOver(CardOpening{}, 1);
    ASSERT_TRUE(shownActive(&card));
    struct Case {
        const char* typed;
        int downs;
        const char* shown;
    };
    for (const Case c : {Case{"Junior", 0, "Junior"}, Case{"Infantil", 1, "Junior"}, Case{"Mini", 0, "Mini"}}) {
        SCOPED_TRACE(c.typed);
        card.CbCate->setFocus();
        card.CbCate->lineEdit()->selectAll();
        dropAndEnter(card.CbCate, QString::fromLatin1(c.typed), c.downs);
        EXPECT_EQ(card.CbCate->currentText(), QString::fromLatin1(c.shown));
    }
}

TEST_F(RecordCardWindowTest, ABirthDateTypedIntoAnEmptyDateBoxIsKept)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"12/03/2012", "2012-03-12"}, // with the separators
        {"12032012", "2012-03-12"},   // digits only
        {"1/3/2012", "2012-03-01"},   // one-digit day and month
    };
    int code = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ++code;
        RecordCardWindow card(*db, CardKind::Gymnast);
        card.openOver(CardOpening{}, 1);
        card.show();
        QApplication::setActiveWindow(&card);
        card.TxFitxa.value(1)->setText(QStringLiteral("Anna"));
        card.TxFitxa.value(2)->setText(QStringLiteral("Puig %1").arg(code));
        auto* date = card.findChild<DateChooser*>(QStringLiteral("ScDataNeix"));
        ASSERT_NE(date, nullptr);
        date->setFocus();
        for (const QChar ch : QString::fromLatin1(c.typed)) {
            const int key = ch == QLatin1Char('/') ? int(Qt::Key_Slash) : int(Qt::Key_0) + ch.digitValue();
            pressKey(date->editor(), key, QString(ch));
        }
        pressKey(date->editor(), Qt::Key_Return, QStringLiteral("\r")); // Enter goes on to the next field
        card.BtGravar_Click();
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(scalar(QStringLiteral("SELECT Dataneix FROM Gimnasta WHERE Cognom1 = ?"),
                         {QStringLiteral("Puig %1").arg(code)})
                      .toString(),
                  QString::fromLatin1(c.stored));
    }
}

// A birth date kept day first (as older imports left it) is shown on the card, and a save of
// another change writes it year first, the form the card writes.
TEST_F(RecordCardWindowTest, ABirthDateKeptDayFirstIsShownAndSavedYearFirst)
{
    addGymnast(7, QStringLiteral("Puig"), QStringLiteral("Anna"));
    db->exec(QStringLiteral("UPDATE Gimnasta SET Dataneix = '03/04/2011'"));
    RecordCardWindow card(*db, CardKind::Gymnast);
    CardOpening opening;
    opening.currentCode = 7;
    card.openOver(opening, 0);
    auto* date = card.findChild<DateChooser*>(QStringLiteral("ScDataNeix"));
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->editor()->text(), QStringLiteral("03/04/2011"));
    card.TxFitxa.value(14)->setText(QStringLiteral("972 00 00 00"));
    card.BtGravar_Click();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT Dataneix || '/' || telefon FROM Gimnasta")),
              QStringLiteral("2011-04-03/972 00 00 00"));
}

// A birth date typed that is no date the card takes (a day or a month that does not exist, a
// two-digit year) is refused with one message before anything is saved, on a new gymnast or
// judge and over a stored gymnast's date; the card keeps what was typed, the date box its text.
TEST_F(RecordCardWindowTest, ABirthDateThatIsNoDateIsRefusedAndNothingIsSaved)
{
    struct Card {
        CardKind kind;
        const char* table;
        bool stored; // over a stored gymnast born 2010-05-06; otherwise a new card
    };
    const Card cards[] = {{CardKind::Gymnast, "Gimnasta", false}, {CardKind::Judge, "Jutges", false}, {CardKind::Gymnast, "Gimnasta", true}};
    for (const Card& k : cards) {
        for (const char* typed : {"31022012", "3/4/12", "31/02/2011", "30/02/2011", "15/13/2011"}) {
            SCOPED_TRACE(std::string(k.table) + (k.stored ? " stored " : " new ") + typed);
            prompter.clear();
            db->exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(k.table));
            RecordCardWindow card(*db, k.kind);
            if (k.stored) {
                addGymnast(7, QStringLiteral("Puig"), QStringLiteral("Anna"));
                db->exec(QStringLiteral("UPDATE Gimnasta SET Dataneix = '2010-05-06'"));
                CardOpening opening;
                opening.currentCode = 7;
                card.openOver(opening, 0);
            } else {
                card.openOver(CardOpening{}, 1);
            }
            card.show();
            QApplication::setActiveWindow(&card);
            if (!k.stored) {
                card.TxFitxa.value(1)->setText(QStringLiteral("Anna"));
                card.TxFitxa.value(2)->setText(QStringLiteral("Puig"));
            }
            auto* date = card.findChild<DateChooser*>(QStringLiteral("ScDataNeix"));
            ASSERT_NE(date, nullptr);
            // The card's activation step (Close takes the focus) is done before the user goes to
            // the date box.
            QTest::qWait(20);
            date->setFocus();
            date->editor()->selectAll();
            for (const QChar ch : QString::fromLatin1(typed)) {
                const int key = ch == QLatin1Char('/') ? int(Qt::Key_Slash) : int(Qt::Key_0) + ch.digitValue();
                pressKey(date->editor(), key, QString(ch));
            }
            pressKey(date->editor(), Qt::Key_Return, QStringLiteral("\r"));
            card.BtGravar_Click();
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(51008));
            EXPECT_EQ(date->editor()->text(), QString::fromLatin1(typed));
            EXPECT_EQ(QApplication::focusWidget(), date->editor());
            if (k.stored)
                EXPECT_EQ(scalar(QStringLiteral("SELECT Dataneix FROM Gimnasta")).toString(), QStringLiteral("2010-05-06"));
            else
                EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(k.table)).toInt(), 0);
            EXPECT_TRUE(card.BtGravar->isEnabled());
            EXPECT_EQ(card.TxFitxa.value(2)->text(), QStringLiteral("Puig"));
        }
    }
}

TEST_F(RecordCardWindowTest, EnterWalksTheFieldsInTheirOrderAndEndsOnTheButtons)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    RecordCardWindow card(*db, CardKind::Gymnast);
    CardOpening o;
    o.currentCode = 3;
    card.openOver(o, 0);
    card.show();
    QApplication::setActiveWindow(&card);
    card.TxFitxa.value(0)->setFocus();
    QStringList visited;
    for (int step = 0; step < 17; ++step) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        // The line of an editable list, or of the date, stands for it.
        if (qobject_cast<QComboBox*>(focused->parentWidget()) || qobject_cast<DateChooser*>(focused->parentWidget()))
            focused = focused->parentWidget();
        visited << focused->objectName();
        pressKey(focused, Qt::Key_Return, QStringLiteral("\r"));
    }
    EXPECT_EQ(visited, (QStringList{QStringLiteral("TxFitxa0"), QStringLiteral("TxFitxa1"), QStringLiteral("TxFitxa2"),
                                    QStringLiteral("TxFitxa3"), QStringLiteral("TxFitxa4"), QStringLiteral("ScDataNeix"),
                                    QStringLiteral("CbCate"), QStringLiteral("CbCate2"), QStringLiteral("CbClub"),
                                    QStringLiteral("TxFitxa10"), QStringLiteral("TxFitxa11"), QStringLiteral("TxFitxa12"),
                                    QStringLiteral("TxFitxa13"), QStringLiteral("TxFitxa14"), QStringLiteral("TxFitxa15"),
                                    QStringLiteral("TxFitxa16"), QStringLiteral("BtDire4")}));
    // A typed apostrophe in the surnames is kept as the program keeps it.
    card.TxFitxa.value(2)->setFocus();
    card.TxFitxa.value(2)->selectAll();
    pressKey(card.TxFitxa.value(2), Qt::Key_D, QStringLiteral("D"));
    pressKey(card.TxFitxa.value(2), Qt::Key_Apostrophe, QStringLiteral("'"));
    EXPECT_EQ(card.TxFitxa.value(2)->text(), QStringLiteral("D´"));
    EXPECT_EQ(card.BtBorrar->text(), Texts::get(71)); // editing: the delete button cancels
    EXPECT_FALSE(card.BtDire[4]->isEnabled());
}

// A button's access key presses it at once, as Enter on it does: the keys typed right after it
// (all waiting together, as a fast typist's reach a busy program) act on the card the press
// left: Save then New, and the next gymnast's name goes into the new card.
TEST_F(RecordCardWindowTest, KeysTypedAfterAnAccessKeyActOnTheCardItsButtonLeft)
{
    for (int language : {1, 3}) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        db->exec(QStringLiteral("DELETE FROM Gimnasta"));
        RecordCardWindow card(*db, CardKind::Gymnast);
        card.openOver(CardOpening{}, 1);
        card.show();
        QApplication::setActiveWindow(&card);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        card.TxFitxa.value(1)->setFocus();
        const auto accessKey = [](const QPushButton* button) {
            return QKeySequence::mnemonic(button->text())[0].key();
        };
        test::TypedAhead keys;
        keys.type(QStringLiteral("Ada"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("NADAL"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("L113"));
        keys.key(accessKey(card.BtGravar), Qt::AltModifier);
        keys.key(accessKey(card.BtNou), Qt::AltModifier);
        keys.type(QStringLiteral("Olga"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("OLIVA"));
        keys.key(accessKey(card.BtGravar), Qt::AltModifier);
        keys.arrive();
        EXPECT_TRUE(card.isVisible());
        EXPECT_EQ(column(QStringLiteral("SELECT Gimnasta || '/' || COALESCE(LicenciaFed, '') || '/' || COALESCE(DNI, '') "
                                        "FROM Gimnasta ORDER BY Licencia")),
                  (QStringList{QStringLiteral("NADAL, Ada/L113/"), QStringLiteral("OLIVA, Olga//")}));
        card.BtDire_Click(4);
    }
}

// Every button a card offers at once answers its own access key in each language: no two of the
// buttons enabled together, browsing or editing, share a letter (two that did only passed the focus
// from one to the other, Portuguese Fechar and Fotografia, Primeiro and Próximo), and Alt with the
// letter of Next, then of Close, moves on at once and closes the card.
TEST_F(RecordCardWindowTest, EachButtonOfACardAnswersItsOwnAccessKeyInEveryLanguage)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(6, QStringLiteral("GAM"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    addGymnast(4, QStringLiteral("Soler"), QStringLiteral("Berta"));
    const auto accessKey = [](const QAbstractButton* button) {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        return key.isEmpty() ? Qt::Key_unknown : key[0].key();
    };
    const auto sharedKeys = [&accessKey](const QWidget& card) {
        QMap<int, QStringList> owners;
        for (const QAbstractButton* b : card.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && accessKey(b) != Qt::Key_unknown)
                owners[accessKey(b)] << b->text();
        QStringList shared;
        for (const QStringList& captions : owners)
            if (captions.size() > 1)
                shared << captions.join(QStringLiteral(" | "));
        return shared;
    };
    for (const CardKind kind : {CardKind::Gymnast, CardKind::Judge, CardKind::Coach, CardKind::Club}) {
        for (const int language : {1, 2, 3, 4}) {
            SCOPED_TRACE(QStringLiteral("card %1, language %2").arg(static_cast<int>(kind)).arg(language).toStdString());
            state().setLanguage(language);
            RecordCardWindow card(*db, kind);
            CardOpening opening;
            opening.sortEntry = 0;
            card.openOver(opening, 0);
            card.show();
            QApplication::setActiveWindow(&card);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
            EXPECT_EQ(sharedKeys(card), QStringList()) << "browsing";
            card.BtNou_Click();
            EXPECT_EQ(sharedKeys(card), QStringList()) << "editing";
            card.BtBorrar_Click(); // the new row given up: browsing on the first row again
            if (kind != CardKind::Gymnast && kind != CardKind::Club)
                continue; // no second person: the keys are told above
            card.BtDire[0]->setFocus();
            const QString first = card.card().keyName();
            test::TypedAhead keys;
            keys.key(static_cast<Qt::Key>(accessKey(card.BtDire[2])), Qt::AltModifier);
            keys.arrive();
            EXPECT_NE(card.card().keyName(), first) << "Next";
            keys.key(static_cast<Qt::Key>(accessKey(card.BtDire[4])), Qt::AltModifier);
            keys.arrive();
            EXPECT_FALSE(card.isVisible()) << "Close";
        }
    }
    state().setLanguage(1);
}

// The grey abbreviation beside a list is filled from the list and never typed: Tab and Shift+Tab
// pass over it, on every card and for both lists of the club card, and Enter from the club
// card's lists goes on to the next field to type.
TEST_F(RecordCardWindowTest, TabAndEnterPassOverTheAbbreviationBesideAList)
{
    struct Case {
        CardKind kind;
        const char* list;     // the list the key is pressed in
        int key;              // Tab or Backtab
        const char* expected; // where the focus lands
    };
    const Case cases[] = {
        {CardKind::Gymnast, "CbClub", Qt::Key_Tab, "TxFitxa10"},
        {CardKind::Judge, "CbClub", Qt::Key_Tab, "TxFitxa9"},
        {CardKind::Coach, "CbClub", Qt::Key_Tab, "TxFitxa9"},
        {CardKind::Club, "CbClub", Qt::Key_Tab, "CbClub2"},
        {CardKind::Club, "CbClub2", Qt::Key_Tab, "TxFitxa6"},
        {CardKind::Club, "CbClub2", Qt::Key_Backtab, "CbClub"},
        {CardKind::Club, "CbClub", Qt::Key_Return, "CbClub2"},
        {CardKind::Club, "CbClub2", Qt::Key_Return, "TxFitxa6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " " + std::to_string(static_cast<int>(c.kind)) + " " + std::to_string(c.key));
        RecordCardWindow card(*db, c.kind);
        card.openOver(CardOpening{}, 1);
        card.show();
        QApplication::setActiveWindow(&card);
        auto* list = card.findChild<QComboBox*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        list->setFocus();
        QWidget* typedIn = list->lineEdit() ? static_cast<QWidget*>(list->lineEdit()) : list;
        pressKey(typedIn, c.key, c.key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (qobject_cast<QComboBox*>(focused->parentWidget()))
            focused = focused->parentWidget();
        EXPECT_EQ(focused->objectName(), QString::fromLatin1(c.expected));
    }
}

// Under a filter the list's two counters follow what the cards did, at once, while the card is
// still open: a gymnast moved out of the club filtered on leaves its count, a new gymnast of that
// club joins it, a deletion leaves both; so does a club deleted with its gymnasts, who become
// "Independent", a club no row is made for.
TEST_F(RecordCardWindowTest, TheCountersOfAFilteredListFollowEachSaveAndDeleteOfTheCards)
{
    addFederation(QStringLiteral("Federació Catalana"), QStringLiteral("FCG"), {}, true);
    addClub(5, QStringLiteral("Egara"), QStringLiteral("Federació Catalana"));
    addClub(6, QStringLiteral("Sabadell"), QStringLiteral("Federació Catalana"));
    addClub(7, QStringLiteral("Getafe"), QStringLiteral("Federación Madrileña"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1 WHERE licencia > 0"));
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Egara"));
    addGymnast(25, QStringLiteral("Mas"), QStringLiteral("Clara"), QStringLiteral("Egara"));
    addGymnast(12, QStringLiteral("Puig"), QStringLiteral("Berta"), QStringLiteral("Sabadell"));
    addGymnast(40, QStringLiteral("Bosch"), QStringLiteral("Eva"), QStringLiteral("Egara"));
    Form7 lists;
    lists.show();
    lists.CbSelec->setCurrentIndex(lists.CbSelec->findText(QStringLiteral("Egara")));
    const auto counts = [&lists] { return lists.LbOrdreNum->text() + QLatin1Char('/') + lists.LbSelecNum->text(); };
    ASSERT_EQ(counts(), QStringLiteral("4/3"));
    const auto moveToName = [&lists](const QString& name) {
        for (int r = 0; r < lists.model()->rowCount(); ++r)
            if (lists.model()->name(r) == name)
                lists.moveTo(r);
    };
    QStringList seen; // the counters while the card is open

    // Roca moves to Sabadell.
    moveToName(QStringLiteral("Roca, Anna"));
    onCard([&](RecordCardWindow& card) {
        card.CbClub->setCurrentIndex(card.CbClub->findText(QStringLiteral("Sabadell")));
        card.BtGravar_Click();
        seen << counts();
    });
    lists.MnuEditarModificar_Click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("4/2")});
    EXPECT_EQ(counts(), QStringLiteral("4/2"));
    EXPECT_EQ(lists.CbSelec->currentText(), QStringLiteral("Egara"));

    // A new gymnast takes the club of the one on screen (Mas, of Egara); the card then deletes her.
    moveToName(QStringLiteral("Mas, Clara"));
    seen.clear();
    onCard([&](RecordCardWindow& card) {
        type(card.TxFitxa.value(1), QStringLiteral("Dana"));
        type(card.TxFitxa.value(2), QStringLiteral("Vila"));
        card.BtGravar_Click();
        seen << counts();
        prompter.script({Answer::Yes});
        card.BtBorrar_Click();
        seen << counts();
    });
    lists.MnuEditarAfegir_Click();
    EXPECT_EQ(seen, (QStringList{"5/3", "4/2"}));
    EXPECT_EQ(counts(), QStringLiteral("4/2"));

    // The list deletes its current gymnast.
    moveToName(QStringLiteral("Mas, Clara"));
    prompter.script({Answer::Yes});
    lists.MnuEditarEsborrar_Click();
    EXPECT_EQ(counts(), QStringLiteral("3/1"));
    EXPECT_EQ(lists.model()->rowCount(), 1);

    // The clubs of the Catalan federation: Egara is deleted with its gymnast.
    lists.showList(ListClubs);
    lists.CbSelec->setCurrentIndex(lists.CbSelec->findText(QStringLiteral("Federació Catalana")));
    ASSERT_EQ(counts(), QStringLiteral("3/2"));
    moveToName(QStringLiteral("Egara"));
    seen.clear();
    onCard([&](RecordCardWindow& card) {
        ASSERT_EQ(card.TxFitxa.value(1)->text(), QStringLiteral("Egara"));
        prompter.script({Answer::Yes, Answer::Yes});
        card.BtBorrar_Click();
        seen << counts();
    });
    lists.MnuEditarModificar_Click();
    EXPECT_EQ(seen, QStringList{QStringLiteral("2/1")});
    EXPECT_EQ(counts(), QStringLiteral("2/1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT club FROM Gimnasta WHERE licencia = 40")).toString(), QStringLiteral("Independent"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Club WHERE Club = 'Independent'")).toInt(), 0);
}

// The club card's sub-teams button opens their window only for a club with a name and a code,
// saving the card first when it is being edited; a save that stops at a message opens nothing.
TEST_F(RecordCardWindowTest, TheSubTeamsButtonOpensOnlyForAStoredClub)
{
    addClub(5, QStringLiteral("Egara"));
    RecordCardWindow card(*db, CardKind::Club);
    card.openOver(CardOpening{}, 0);
    card.show();
    ASSERT_NE(card.BtEquips, nullptr);
    int opened = 0;
    QString title;
    const auto closeSubTeams = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* w = qobject_cast<FitxesEquips*>(QApplication::activeModalWidget())) {
                ++opened;
                title = w->windowTitle();
                w->reject();
            }
        });
    };

    // Editing with an empty name: nothing opens, nothing is asked.
    card.TxFitxa.value(1)->clear();
    card.BtEquips->click();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(prompter.asked().isEmpty());

    // Editing a name another club has: the save stops at its message and nothing opens.
    addClub(6, QStringLiteral("Sabadell"));
    card.TxFitxa.value(1)->setText(QStringLiteral("Sabadell"));
    card.BtEquips->click();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(card.BtGravar->isEnabled());

    // A new name: saved, then the club's sub-teams open under it.
    prompter.clear();
    card.TxFitxa.value(1)->setText(QStringLiteral("Egara Terrassa"));
    closeSubTeams();
    card.BtEquips->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(title, QStringLiteral("EGARA TERRASSA"));
    EXPECT_FALSE(card.BtGravar->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Club FROM Club WHERE licencia = 5")).toString(), QStringLiteral("Egara Terrassa"));
}

// A club given the name of the no-value row, in any of the four languages, keeps no name: the
// box is emptied as the name is completed, and the save asks for a name and writes nothing.
TEST_F(RecordCardWindowTest, AClubTypedWithTheNoValueNameOfAnyLanguageIsLeftWithoutAName)
{
    for (const char* typed : {"(cap)", "(Ninguno)", "(NONE)", "(nenhum)"}) {
        SCOPED_TRACE(typed);
        prompter.clear();
        RecordCardWindow card(*db, CardKind::Club);
        card.openOver(CardOpening{}, 1);
        card.show();
        QLineEdit* name = card.TxFitxa.value(1);
        type(name, QString::fromUtf8(typed));
        EXPECT_EQ(name->text(), QString());
        EXPECT_EQ(card.card().keyName(), QString());
        EXPECT_FALSE(card.BtDire[4]->isEnabled()); // still editing
        card.BtGravar_Click();
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(531));
        EXPECT_EQ(card.focusWidget(), name);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Club")).toInt(), 1); // the no-value row alone
    }
    // A name that only begins like it stays as typed.
    RecordCardWindow card(*db, CardKind::Club);
    card.openOver(CardOpening{}, 1);
    card.show();
    type(card.TxFitxa.value(1), QStringLiteral("(Ca"));
    EXPECT_EQ(card.TxFitxa.value(1)->text(), QStringLiteral("(Ca"));
}

// The arrows go on from a list past the end of its text and back before its start, and from the
// birth date past the end or before the start of its text; inside them they move as usual.
// A field reached by Tab has its whole text selected: the first Right only takes the caret to the
// end, so that the letter typed next goes on with the name; the next Right leaves. Before, the
// first Right left at once and the letter replaced the surnames beyond.
TEST_F(RecordCardWindowTest, AnArrowInAFieldJustReachedGoesToTheEndOfItsTextBeforeLeaving)
{
    struct Case {
        int rights;
        const char* stored; // Nom / Cognom1 once "x" is typed and the card saved
    };
    const Case cases[] = {{1, "Annax/Roca"}, {2, "Anna/x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        db->exec(QStringLiteral("DELETE FROM Gimnasta"));
        addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
        RecordCardWindow card(*db, CardKind::Gymnast);
        CardOpening o;
        o.currentCode = 3;
        card.openOver(o, 0);
        ASSERT_TRUE(shownActive(&card));
        card.TxFitxa.value(0)->setFocus();
        TypedAhead keys;
        keys.key(Qt::Key_Tab);
        for (int i = 0; i < c.rights; ++i)
            keys.key(Qt::Key_Right);
        keys.type(QStringLiteral("x"));
        keys.arrive();
        EXPECT_EQ(QApplication::focusWidget(), card.TxFitxa.value(c.rights));
        card.BtGravar_Click();
        EXPECT_EQ(text(QStringLiteral("SELECT Nom || '/' || Cognom1 FROM Gimnasta")), QString::fromLatin1(c.stored));
    }
}

TEST_F(RecordCardWindowTest, TheArrowsLeaveAListAndTheDateAtTheirEnds)
{
    struct Case {
        const char* from;
        const char* text; // typed in the list first (none for the date)
        int at;           // caret position in the list, or part of the date
        int key;
        const char* expected;
    };
    const Case cases[] = {
        {"CbCate", "Alevi", 5, Qt::Key_Right, "CbCate2"},
        {"CbCate", "Alevi", 2, Qt::Key_Right, "CbCate"},
        {"CbCate2", "Alevi", 0, Qt::Key_Left, "CbCate"},
        {"CbCate2", "Alevi", 3, Qt::Key_Left, "CbCate2"},
        {"CbClub", "", 0, Qt::Key_Right, "TxFitxa10"},
        {"CbCate", "", 0, Qt::Key_Left, "ScDataNeix"},
        {"ScDataNeix", "12/03/2012", 10, Qt::Key_Right, "CbCate"},
        {"ScDataNeix", "12/03/2012", 3, Qt::Key_Right, "ScDataNeix"},
        {"ScDataNeix", "12/03/2012", 0, Qt::Key_Left, "TxFitxa4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.at) + " " + std::to_string(c.key));
        RecordCardWindow card(*db, CardKind::Gymnast);
        card.openOver(CardOpening{}, 1);
        card.show();
        QApplication::setActiveWindow(&card);
        auto* from = card.findChild<QWidget*>(QString::fromLatin1(c.from));
        ASSERT_NE(from, nullptr);
        from->setFocus();
        QWidget* target = from;
        if (auto* list = qobject_cast<QComboBox*>(from)) {
            list->setEditText(QString::fromLatin1(c.text));
            list->lineEdit()->deselect();
            list->lineEdit()->setCursorPosition(c.at);
            target = list->lineEdit();
        } else if (auto* date = qobject_cast<DateChooser*>(from)) {
            date->editor()->setText(QString::fromLatin1(c.text));
            date->editor()->deselect();
            date->editor()->setCursorPosition(c.at);
            target = date->editor();
        }
        pressKey(target, c.key);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (qobject_cast<QComboBox*>(focused->parentWidget()) || qobject_cast<DateChooser*>(focused->parentWidget()))
            focused = focused->parentWidget();
        EXPECT_EQ(focused->objectName(), QString::fromLatin1(c.expected));
    }
}

TEST_F(RecordCardWindowTest, TheSubTeamsWindowAddsNamedTeamsAndMarksTheDefaultWithSpace)
{
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 1, 'Egara A')"));
    FitxesEquips w(*db, 5, QStringLiteral("Egara"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("EGARA"));
    // New: a row that is stored once it has a name, for this club.
    w.TbGrup_ButtonClick(1);
    const int row = w.cursor().row();
    EXPECT_EQ(w.cursor().column(), w.subTeams().nameColumn());
    EXPECT_TRUE(w.subTeams().model().setData(w.subTeams().model().index(row, 2), QStringLiteral("Egara B")));
    w.subTeams().model().postRow(row);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id FROM Equips WHERE Equip = 'Egara B'")).toInt(), 5);
    // Space on the mark makes it the default after the question; the other loses it.
    prompter.script({Answer::Ok});
    w.cursor().setCurrent(w.subTeams().model().findRow(2, QStringLiteral("Egara B")), 1);
    pressKey(w.SgGrup, Qt::Key_Space, QStringLiteral(" "));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(947));
    EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips WHERE Prefe <> 0")), QStringList{QStringLiteral("Egara B")});
}

// A sub-team's name changed and not yet left is pending: Escape, as the platform hands it to the
// window, gives it up and the window stays; an Escape with nothing pending closes the window, and
// the name stays as stored.
TEST_F(RecordCardWindowTest, EscapeGivesUpASubTeamPendingAndClosesOnlyWithNothingPending)
{
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 1, 'Egara A')"));
    FitxesEquips w(*db, 5, QStringLiteral("Egara"));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    RowTableModel& m = w.subTeams().model();
    const int row = m.findRow(2, QStringLiteral("Egara A"));
    ASSERT_GE(row, 0);
    w.cursor().setCurrent(row, 2);
    w.SgGrup->setFocus();
    ASSERT_TRUE(m.setData(m.index(row, 2), QStringLiteral("Egara Z")));
    TypedAhead keys;
    keys.key(Qt::Key_Escape);
    keys.arrive();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(m.index(row, 2).data().toString(), QStringLiteral("Egara A"));
    keys.key(Qt::Key_Escape);
    keys.arrive();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips ORDER BY Equip")), QStringList{QStringLiteral("Egara A")});
}

TEST_F(RecordCardWindowTest, AListBoxTakesAnEntryOfItsListOnly)
{
    addClub(5, QStringLiteral("Egara"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = 'FCG'"));
    addCategory(QStringLiteral("Aleví"), false, true);
    addCategory(QStringLiteral("Infantil"), false, true);
    RecordCardWindow card(*db, CardKind::Gymnast);
    card.openOver(CardOpening{}, 1);
    card.show();
    card.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
    card.TxFitxa.value(1)->setText(QStringLiteral("Berta"));
    card.TxFitxa.value(2)->setText(QStringLiteral("Puig"));
    card.CbCate->setCurrentIndex(card.CbCate->findText(QStringLiteral("Infantil")));
    QApplication::processEvents();

    // A click into the box holding an entry, then typing: the typing replaces the entry and
    // picks the list's entry it begins.
    QTest::mouseClick(card.CbCate->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(card.CbCate->lineEdit(), QStringLiteral("Inf"));
    QApplication::processEvents();
    EXPECT_EQ(card.CbCate->currentText(), QStringLiteral("Infantil"));

    // A category that does not exist is refused before saving: nothing is stored.
    card.CbClub->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(card.CbClub->lineEdit(), QStringLiteral("Nowhere"));
    QApplication::processEvents();
    card.BtGravar_Click();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("\"Nowhere\" no és cap entrada de la llista: trieu-ne una."));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Gimnasta")).toInt(), 0);
    EXPECT_TRUE(card.BtGravar->isEnabled());
    EXPECT_TRUE(card.CbClub->hasFocus());

    // The list's entry typed in other letters is taken.
    prompter.clear();
    card.CbClub->lineEdit()->selectAll();
    QTest::keyClicks(card.CbClub->lineEdit(), QStringLiteral("ega"));
    QApplication::processEvents();
    card.BtGravar_Click();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT categoria || '/' || club FROM Gimnasta")), QStringLiteral("Infantil/Egara"));
}

// A category added in the master lists comes with its women's mark and an empty tick box, as
// every new category row does; the gymnast card does not offer it until it is ticked, and says
// so rather than calling it no entry of the list. A club left unticked is told the same way.
TEST_F(RecordCardWindowTest, AnEntryNotTickedInItsMasterListIsRefusedWithItsReason)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(6, QStringLiteral("Sabadell"));
    db->exec(QStringLiteral("UPDATE Club SET selec = CASE licencia WHEN 6 THEN 0 ELSE 1 END, Fed = 'FCG'"));
    addCategory(QStringLiteral("Infantil"), false, true);

    // +, "ALEVIN", Enter in the categories list.
    Form7 lists;
    ASSERT_TRUE(lists.isOpen());
    lists.show();
    QApplication::setActiveWindow(&lists);
    lists.showList(ListCategories);
    lists.buttons.value(10)->trigger();
    QApplication::processEvents();
    lists.SgLlistat->setFocus();
    pressKey(lists.SgLlistat, Qt::Key_A, QStringLiteral("A"));
    QApplication::processEvents();
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(cell);
    QTest::keyClicks(cell, QStringLiteral("LEVIN"));
    QTest::keyClick(cell, Qt::Key_Return);
    QApplication::processEvents();
    QTest::keyClick(lists.SgLlistat, Qt::Key_Up); // leaving the row stores it
    QApplication::processEvents();
    EXPECT_EQ(text(QStringLiteral("SELECT Fem || '/' || coalesce(Selec, 0) FROM Categoria WHERE Categoria = 'ALEVIN'")),
              QStringLiteral("1/0"));

    struct Case {
        const char* list;
        const char* typed;
        const char* message;
    };
    const QString unticked = QStringLiteral("\"%1\" és als Llistats Generals, però no hi té la casella marcada: aquí "
                                            "només s'ofereixen les entrades marcades. Marqueu-ne la casella als "
                                            "Llistats Generals per poder triar aquesta entrada.");
    const QString absent = QStringLiteral("\"%1\" no és cap entrada de la llista: trieu-ne una.");
    const Case cases[] = {{"CbCate", "ALEVIN", "unticked"}, {"CbCate", "alevin", "unticked"},
                          {"CbClub", "Sabadell", "unticked"}, {"CbCate", "Cadet", "absent"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        RecordCardWindow card(*db, CardKind::Gymnast);
        card.openOver(CardOpening{}, 1);
        card.show();
        card.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        type(card.TxFitxa.value(1), QStringLiteral("Berta"));
        type(card.TxFitxa.value(2), QStringLiteral("Puig"));
        auto* box = card.findChild<QComboBox*>(QString::fromLatin1(c.list));
        ASSERT_TRUE(box);
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
        QTest::mouseClick(card.BtGravar, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(prompter.asked().size(), 1);
        const QString expected = QString::fromLatin1(c.message) == QLatin1String("unticked") ? unticked : absent;
        EXPECT_EQ(prompter.asked()[0].text, expected.arg(QString::fromLatin1(c.typed)));
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Gimnasta")).toInt(), 0);
        card.BtBorrar_Click();
    }

    // Ticked in its list (Enter on its row, stored as the list is left), the category is taken.
    lists.showList(ListCategories);
    int row = 0;
    while (row < lists.model()->rowCount() && lists.model()->name(row) != QLatin1String("ALEVIN"))
        ++row;
    ASSERT_LT(row, lists.model()->rowCount());
    lists.cursor()->setCurrent(row, 1);
    lists.SgLlistat->setFocus();
    pressKey(lists.SgLlistat, Qt::Key_Return);
    QApplication::processEvents();
    lists.showList(ListGymnasts); // leaving the list stores the row
    prompter.clear();
    RecordCardWindow card(*db, CardKind::Gymnast);
    card.openOver(CardOpening{}, 1);
    card.TxFitxa.value(1)->setText(QStringLiteral("Berta"));
    card.TxFitxa.value(2)->setText(QStringLiteral("Puig"));
    card.CbCate->setCurrentIndex(card.CbCate->findText(QStringLiteral("ALEVIN")));
    card.BtGravar_Click();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT categoria FROM Gimnasta")), QStringLiteral("ALEVIN"));
}

// A sub-team's name being typed when the window closes (its toolbar's close button or the
// close box, neither of which takes the focus) is stored; a new row left without a name is not.
// Escape typed in the cell gives the name up, and a second Escape closes the window.
TEST_F(RecordCardWindowTest, TheSubTeamsWindowStoresTheNameBeingTypedWhenItCloses)
{
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (5, 1, 'Egara A')"));
    enum class Way { Button, CloseBox, Escape };
    struct Case {
        const char* typed;
        Way way;
        QStringList stored;
    };
    const QStringList a{QStringLiteral("Egara A")};
    const QStringList ab = a + QStringList{QStringLiteral("Egara B")};
    const QStringList abc = ab + QStringList{QStringLiteral("Egara C")};
    const Case cases[] = {{"Egara B", Way::Button, ab},
                          {"Egara C", Way::CloseBox, abc},
                          {"", Way::Button, abc},
                          {"Egara D", Way::Escape, abc}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.clear();
        FitxesEquips w(*db, 5, QStringLiteral("Egara"));
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QList<QAction*> buttons = w.TbGrup->actions();
        buttons.first()->trigger(); // new
        QApplication::processEvents();
        const QString typed = QString::fromLatin1(c.typed);
        if (!typed.isEmpty()) {
            pressKey(w.SgGrup, Qt::Key_E, typed.left(1)); // the first key opens the cell
            QApplication::processEvents();
            ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            QTest::keyClicks(QApplication::focusWidget(), typed.mid(1));
        }
        switch (c.way) {
        case Way::CloseBox: w.close(); break;
        case Way::Button: buttons.last()->trigger(); break;
        case Way::Escape: {
            // Escape in the cell gives it up and the window stays; a second one closes it.
            test::TypedAhead keys;
            keys.key(Qt::Key_Escape); // typed in the cell
            keys.arrive();
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
            keys.key(Qt::Key_Escape);
            keys.arrive();
            break;
        }
        }
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips ORDER BY Equip")), c.stored);
    }
}

// Delete answered No or Yes leaves the cursor on the name, never on the hidden code of the club:
// a key typed next goes into a name, and every sub-team stays with its club. The code is no cell
// anyone types into, and a row changed takes the club's code before it is stored.
TEST_F(RecordCardWindowTest, ASubTeamStaysWithItsClubWhateverIsAnsweredToDelete)
{
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::No ? "No" : "Yes");
        db->exec(QStringLiteral("DELETE FROM Equips"));
        db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (7, 0, 'Alfa A'), (7, 0, 'Alfa B'), "
                                "(7, 0, 'Alfa C'), (8, 0, 'Beta A')"));
        prompter.clear();
        FitxesEquips w(*db, 7, QStringLiteral("Alfa"));
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const int row = w.subTeams().model().findRow(2, QStringLiteral("Alfa B"));
        ASSERT_GE(row, 0);
        w.cursor().setCurrent(row, 1);
        w.SgGrup->setFocus();
        prompter.script({answer});
        w.TbGrup->actions().at(1)->trigger(); // delete
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Segur que vols esborrar ALFA B ?."));
        EXPECT_EQ(w.cursor().column(), w.subTeams().nameColumn());
        EXPECT_EQ(w.SgGrup->currentIndex().column(), w.subTeams().nameColumn());
        // A stray key and Enter, typed at once.
        TypedAhead keys;
        keys.type(QStringLiteral("n"));
        keys.key(Qt::Key_Return);
        keys.arrive();
        w.TbGrup->actions().last()->trigger(); // exit
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Equips WHERE Id = 7")).toInt(), answer == Answer::No ? 3 : 2);
        EXPECT_EQ(column(QStringLiteral("SELECT Equip FROM Equips WHERE Id IS NOT 7 ORDER BY Equip")),
                  QStringList{QStringLiteral("Beta A")});
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Equips WHERE Equip = 'n'")).toInt(), 1);
    }
    // The code cell takes nothing, and a row whose code was lost gets the club's back with its
    // next change.
    db->exec(QStringLiteral("INSERT INTO Equips (Id, Prefe, Equip) VALUES (7, 0, 'Alfa D')"));
    FitxesEquips w(*db, 7, QStringLiteral("Alfa"));
    RowTableModel& m = w.subTeams().model();
    const int row = m.findRow(2, QStringLiteral("Alfa D"));
    ASSERT_GE(row, 0);
    EXPECT_FALSE(m.flags(m.index(row, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m.setData(m.index(row, 0), 9));
    m.setValue(row, 0, QStringLiteral("n"));
    EXPECT_TRUE(m.setData(m.index(row, 2), QStringLiteral("Alfa E")));
    EXPECT_TRUE(m.postRow(row).ok());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Id FROM Equips WHERE Equip = 'Alfa E'")).toLongLong(), 7);
}

// When a window the card opened over itself closes (the picture chooser cancelled, the club's
// sub-teams), the card is active again with the focus on Close: an Enter typed at once closes the
// card, and does not open that window again. OK in the chooser leaves the focus on Save.
TEST_F(RecordCardWindowTest, CloseHasTheFocusWhenAWindowOverTheCardCloses)
{
    addPerson(QStringLiteral("Gimnasta"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addPerson(QStringLiteral("Jutges"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addPerson(QStringLiteral("Entrenador"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addClub(3, QStringLiteral("Egara"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString pictures = path(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    red.save(pictures + QStringLiteral("/a.bmp"), "BMP");
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    enum class Over { ChooserCancelled, ChooserOk, SubTeams };
    const struct {
        CardKind kind;
        Over over;
        const char* focus;
    } cases[] = {
        {CardKind::Gymnast, Over::ChooserCancelled, "BtDire4"}, {CardKind::Judge, Over::ChooserCancelled, "BtDire4"},
        {CardKind::Coach, Over::ChooserCancelled, "BtDire4"},   {CardKind::Club, Over::ChooserCancelled, "BtDire4"},
        {CardKind::Club, Over::SubTeams, "BtDire4"},            {CardKind::Gymnast, Over::ChooserOk, "BtGravar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, window %2").arg(int(c.kind)).arg(int(c.over)).toStdString());
        RecordCardWindow card(*db, c.kind);
        CardOpening opening;
        opening.currentCode = 3;
        opening.currentKey = c.kind == CardKind::Club ? QStringLiteral("Egara") : QStringLiteral("Roca, Anna");
        card.openOver(opening, 0);
        card.show();
        card.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        QPushButton* opener = c.over == Over::SubTeams ? card.BtEquips : card.BtFoto;
        ASSERT_NE(opener, nullptr);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            QWidget* over = QApplication::activeModalWidget();
            if (auto* picker = qobject_cast<Form23*>(over)) {
                opened = true;
                if (c.over == Over::ChooserOk) {
                    picker->selectFile(0);
                    picker->BtAcord->click();
                } else {
                    picker->BtAnular->click();
                }
            } else if (auto* teams = qobject_cast<FitxesEquips*>(over)) {
                opened = true;
                teams->TbGrup->actions().last()->trigger();
            }
        });
        QTest::mouseClick(opener, Qt::LeftButton);
        ASSERT_TRUE(opened);
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus));
        if (c.over != Over::ChooserOk) {
            TypedAhead keys;
            keys.key(Qt::Key_Return);
            keys.arrive();
            EXPECT_FALSE(card.isVisible()) << "Enter closes the card";
        }
    }
}

// The label of the field with the focus is drawn blue and underlined, and plain again once the
// focus is elsewhere: also when the card, coming back from another window while it browses, gives
// the focus to Close.
TEST_F(RecordCardWindowTest, TheHighlightedLabelFollowsTheFocusWhenTheCardIsActiveAgain)
{
    addPerson(QStringLiteral("Gimnasta"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addPerson(QStringLiteral("Jutges"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addClub(3, QStringLiteral("Egara"));
    const struct {
        CardKind kind;
        int box; // a telephone
    } cases[] = {{CardKind::Gymnast, 14}, {CardKind::Judge, 13}, {CardKind::Club, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        RecordCardWindow card(*db, c.kind);
        CardOpening opening;
        opening.currentCode = 3;
        opening.currentKey = c.kind == CardKind::Club ? QStringLiteral("Egara") : QStringLiteral("Roca, Anna");
        card.openOver(opening, 0);
        ASSERT_TRUE(shownActive(&card));
        QLineEdit* box = card.TxFitxa.value(c.box);
        QLabel* label = card.LbFitxa.value(c.box);
        ASSERT_TRUE(box && label);
        TypedAhead keys;
        keys.click([box] { return box; });
        keys.arrive();
        ASSERT_TRUE(box->hasFocus());
        EXPECT_FALSE(label->styleSheet().isEmpty()) << "the label of the box with the focus is highlighted";
        QWidget other;
        ASSERT_TRUE(shownActive(&other));
        ASSERT_TRUE(shownActive(&card));
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), card.BtDire[4]) << "Close takes the focus as the card is active again";
        EXPECT_TRUE(label->styleSheet().isEmpty()) << label->styleSheet().toStdString();
        for (QLabel* l : card.findChildren<QLabel*>())
            EXPECT_TRUE(l->styleSheet().isEmpty()) << l->text().toStdString();
        card.hide();
    }
}

// The photo button of every card: OK in the picture chooser with nothing it can load (a folder
// without pictures, a file that is no picture) keeps the card's photo and still puts the card
// into editing; the no-image choice clears it; a picture replaces it. Save stores what is shown.
TEST_F(RecordCardWindowTest, ThePhotoStaysWhenThePictureChooserHasNothingToLoad)
{
    const QString pictures = path(QStringLiteral("pictures"));
    QDir().mkpath(pictures + QStringLiteral("/empty"));
    QImage red(4, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    red.save(pictures + QStringLiteral("/a.bmp"), "BMP");
    QFile broken(pictures + QStringLiteral("/b.gif"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Imatges"), pictures);
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    const QByteArray stored = pictureBytes(blue);

    enum class Choice { EmptyFolder, Unreadable, NoImage, Picture };
    struct Kind {
        CardKind kind;
        const char* table;
    };
    const Kind kinds[] = {{CardKind::Gymnast, "Gimnasta"}, {CardKind::Judge, "Jutges"}, {CardKind::Coach, "Entrenador"},
                          {CardKind::Club, "Club"}};
    const Choice choices[] = {Choice::EmptyFolder, Choice::Unreadable, Choice::NoImage, Choice::Picture};
    addPerson(QStringLiteral("Gimnasta"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addPerson(QStringLiteral("Jutges"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addPerson(QStringLiteral("Entrenador"), {3, QStringLiteral("Roca"), QStringLiteral("Anna"), {}, {}, true, {}});
    addClub(3, QStringLiteral("Egara"));
    for (const Kind& k : kinds) {
        for (const Choice choice : choices) {
            SCOPED_TRACE(QStringLiteral("%1, choice %2").arg(QLatin1String(k.table)).arg(int(choice)).toStdString());
            const QString table = QLatin1String(k.table);
            db->exec(QStringLiteral("UPDATE \"%1\" SET Fotos = ? WHERE licencia = 3").arg(table), {stored});
            RecordCardWindow card(*db, k.kind);
            CardOpening opening;
            opening.currentCode = 3;
            opening.currentKey = k.kind == CardKind::Club ? QStringLiteral("Egara") : QStringLiteral("Roca, Anna");
            card.openOver(opening, 0);
            card.show();
            ASSERT_FALSE(card.ImFoto->pixmap().isNull());
            ASSERT_FALSE(card.BtGravar->isEnabled());
            QTimer::singleShot(0, [&] {
                auto* picker = qobject_cast<Form23*>(QApplication::activeModalWidget());
                ASSERT_NE(picker, nullptr);
                switch (choice) {
                case Choice::EmptyFolder: picker->showFolder(pictures + QStringLiteral("/empty")); break;
                case Choice::Unreadable:
                    picker->selectFile(picker->File1->row(picker->File1->findItems(QStringLiteral("b.gif"), Qt::MatchExactly).value(0)));
                    break;
                case Choice::NoImage: picker->ChGrafic->setChecked(true); break;
                case Choice::Picture: picker->selectFile(0); break;
                }
                picker->BtAcord->click();
            });
            QTest::mouseClick(card.BtFoto, Qt::LeftButton);
            EXPECT_TRUE(card.BtGravar->isEnabled()) << "the card edits";
            EXPECT_FALSE(card.BtNou->isEnabled());
            EXPECT_FALSE(card.BtDire[4]->isEnabled());
            card.BtGravar_Click();
            const QImage kept = pictureFromBytes(
                scalar(QStringLiteral("SELECT Fotos FROM \"%1\" WHERE licencia = 3").arg(table)).toByteArray());
            switch (choice) {
            case Choice::EmptyFolder:
            case Choice::Unreadable:
                EXPECT_FALSE(card.ImFoto->pixmap().isNull()) << "the photo shown stays";
                ASSERT_FALSE(kept.isNull()) << "the photo stored stays";
                EXPECT_EQ(kept.pixelColor(1, 1), QColor(Qt::blue));
                break;
            case Choice::NoImage:
                EXPECT_TRUE(card.ImFoto->pixmap().isNull());
                EXPECT_TRUE(kept.isNull());
                break;
            case Choice::Picture:
                ASSERT_FALSE(kept.isNull());
                EXPECT_EQ(kept.pixelColor(1, 1), QColor(Qt::red));
                break;
            }
            card.BtDire_Click(4);
        }
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// A card adding a person whose name another person has: the save refuses it; Escape then does
// what Cancel does. A card opened to add closes without the row; a new row started on a card
// browsing the list goes back to the person on screen, the card open and browsing.
TEST_F(RecordCardWindowTest, EscapeAfterARefusedNameCancelsTheNewRow)
{
    addGymnast(3, QStringLiteral("Roca"), QStringLiteral("Anna"));
    addClub(3, QStringLiteral("Egara"));
    struct Case {
        CardKind kind;
        int mode;          // 1: opened to add; 0: browsing, then New
        bool closes;
    };
    const Case cases[] = {{CardKind::Gymnast, 1, true}, {CardKind::Gymnast, 0, false}, {CardKind::Club, 1, true},
                          {CardKind::Club, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, mode %2").arg(c.kind == CardKind::Club ? "club" : "gymnast").arg(c.mode).toStdString());
        prompter.clear();
        state().ModeFitxa = static_cast<qint16>(c.mode);
        const bool club = c.kind == CardKind::Club;
        RecordCardWindow card(*db, c.kind);
        CardOpening opening;
        opening.currentCode = 3;
        opening.currentKey = club ? QStringLiteral("Egara") : QStringLiteral("Roca, Anna");
        card.openOver(opening, c.mode);
        card.show();
        QApplication::setActiveWindow(&card);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        if (c.mode == 0)
            QTest::mouseClick(card.BtNou, Qt::LeftButton);
        if (club) {
            card.TxFitxa.value(1)->setText(QStringLiteral("Egara"));
        } else {
            card.TxFitxa.value(1)->setText(QStringLiteral("Anna"));
            card.TxFitxa.value(2)->setText(QStringLiteral("Roca"));
        }
        QTest::mouseClick(card.BtGravar, Qt::LeftButton);
        ASSERT_EQ(prompter.asked().size(), 1) << "the name is refused";
        ASSERT_TRUE(card.BtGravar->isEnabled());
        ASSERT_TRUE(card.isVisible());
        ASSERT_TRUE(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(card.isVisible(), !c.closes);
        EXPECT_FALSE(card.card().isEditing());
        EXPECT_FALSE(card.card().isNewRow());
        if (!c.closes) {
            EXPECT_TRUE(card.BtDire[4]->isEnabled());
            EXPECT_EQ(card.BtBorrar->text(), Texts::get(95));
            EXPECT_EQ(card.TxFitxa.value(1)->text(), club ? QStringLiteral("Egara") : QStringLiteral("Anna"));
            EXPECT_EQ(QApplication::focusWidget(), card.BtDire[4]);
            // Escape once more, browsing, closes the card.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(card.isVisible());
        }
        EXPECT_EQ(scalar(club ? QStringLiteral("SELECT COUNT(*) FROM Club WHERE licencia > 0")
                              : QStringLiteral("SELECT COUNT(*) FROM Gimnasta")).toInt(), 1);
    }
    state().ModeFitxa = 0;
}

// The drop-downs of clubs and federations on the record cards, dropped by their keys, show each
// name with its abbreviation beside it in a grey column of white letters (they showed the names
// only), as wide as the card gives it; the lists of categories keep one column.
// While a name is typed into a list with an abbreviation, the box beside it shows the
// abbreviation of the entry the list completes to at once, not only when the typing ends.
TEST_F(RecordCardWindowTest, TheAbbreviationFollowsANameAsItIsTypedIntoItsList)
{
    addClub(5, QStringLiteral("Egara"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = 'FCG'"));
    // A new club takes over the abbreviation of the club on screen, Abrera's.
    addClub(4, QStringLiteral("Abrera"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = 'FBA' WHERE licencia = 4"));
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    const struct {
        CardKind kind;
        const char* typed;
        const char* abbreviationField;
    } cases[] = {
        {CardKind::Gymnast, "Eg", "fed"},
        {CardKind::Coach, "eg", "fed"},
        {CardKind::Judge, "Cat", "fed"},
        {CardKind::Club, "cat", "Fed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        RecordCardWindow card(*db, c.kind);
        auto* abbreviation = newRowShown(card, c.abbreviationField);
        ASSERT_NE(abbreviation, nullptr);
        ASSERT_NE(abbreviation->text(), QStringLiteral("FCG"));
        type(card.CbClub, QString::fromLatin1(c.typed));
        EXPECT_EQ(abbreviation->text(), QStringLiteral("FCG")) << card.CbClub->currentText().toStdString();
    }
}

TEST_F(RecordCardWindowTest, TheClubAndFederationListsShowTheAbbreviationBesideEachName)
{
    addClub(5, QStringLiteral("Egara"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1, Fed = 'FCG'"));
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    addCategory(QStringLiteral("Infantil"), false, true);
    const struct {
        CardKind kind;
        bool second; // the club card's territorial list
        const char* entry;
        int nameTwips;
    } cases[] = {
        {CardKind::Gymnast, false, "Egara", 2150},
        {CardKind::Coach, false, "Egara", 1700},
        {CardKind::Judge, false, "Catalana", 1700},
        {CardKind::Club, false, "Catalana", 1700},
        {CardKind::Club, true, "Catalana", 1700},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + (c.second ? 1 : 0));
        RecordCardWindow card(*db, c.kind);
        card.openOver(CardOpening{}, 1);
        ASSERT_TRUE(shownActive(&card));
        QComboBox* box = c.second ? card.CbClub2 : card.CbClub;
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(dropByKey(box));
        const int at = box->findText(QString::fromLatin1(c.entry));
        ASSERT_GE(at, 0);
        const SecondColumn shown = secondColumnOf(box, at, 800);
        EXPECT_TRUE(shown.grey);
        EXPECT_TRUE(shown.written) << "no abbreviation written";
        EXPECT_FALSE(shown.firstGrey);
        EXPECT_GE(box->view()->width(), twipsToPixels(c.nameTwips + 800));
        // The name and the abbreviation stand in columns of their own under no heading, and the
        // box shows the name.
        const auto* columns = qobject_cast<QTableView*>(box->view());
        ASSERT_NE(columns, nullptr);
        EXPECT_TRUE(columns->horizontalHeader()->isHidden());
        EXPECT_EQ(box->model()->columnCount(), 2);
        EXPECT_EQ(box->model()->index(at, 1).data().toString(), QStringLiteral("FCG"));
        EXPECT_GE(columns->columnWidth(1), twipsToPixels(800));
        EXPECT_EQ(box->modelColumn(), 0);
        box->hidePopup();
        // A category list keeps its one column.
        if (QComboBox* categories = card.CbCate) {
            categories->showPopup();
            ASSERT_TRUE(QTest::qWaitFor([categories] { return categories->view()->isVisible(); }));
            EXPECT_FALSE(secondColumnOf(categories, 0, 800).grey);
            categories->hidePopup();
        }
    }
}

// The down arrow steps through a list that is still empty: onto its "(Cap)" entry first, which
// the box shows while it is in it, then onto the first real entry with its abbreviation. Leaving
// the box on "(Cap)" empties it.
TEST_F(RecordCardWindowTest, TheDownArrowStepsPastTheNoValueEntryOfAnEmptyList)
{
    addClub(5, QStringLiteral("Egara"));
    addClub(4, QStringLiteral("Abrera"));
    db->exec(QStringLiteral("UPDATE Club SET selec = 1"));
    db->exec(QStringLiteral("UPDATE Club SET Fed = 'FBA' WHERE licencia = 4"));
    addFederation(QStringLiteral("Catalana"), QStringLiteral("FCG"), {}, true);
    const struct {
        CardKind kind;
        const char* first;
        const char* abbreviation;
        const char* abbreviationField;
    } cases[] = {
        {CardKind::Gymnast, "Abrera", "FBA", "fed"},
        {CardKind::Coach, "Abrera", "FBA", "fed"},
        {CardKind::Judge, "Catalana", "FCG", "fed"},
        {CardKind::Club, "Catalana", "FCG", "Fed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        RecordCardWindow card(*db, c.kind);
        auto* abbreviation = newRowShown(card, c.abbreviationField);
        ASSERT_NE(abbreviation, nullptr);
        card.CbClub->setFocus();
        ASSERT_TRUE(card.CbClub->currentText().isEmpty());

        TypedAhead keys;
        keys.key(Qt::Key_Down);
        keys.arrive();
        EXPECT_EQ(card.CbClub->currentText(), Texts::get(8));
        EXPECT_TRUE(abbreviation->text().isEmpty());

        keys.key(Qt::Key_Down);
        keys.arrive();
        EXPECT_EQ(card.CbClub->currentText(), QString::fromLatin1(c.first));
        EXPECT_EQ(abbreviation->text(), QString::fromLatin1(c.abbreviation));

        // Back up onto "(Cap)" and out of the box: it is left empty.
        keys.key(Qt::Key_Up);
        keys.key(Qt::Key_Tab);
        keys.arrive();
        EXPECT_FALSE(card.CbClub->hasFocus());
        EXPECT_TRUE(card.CbClub->currentText().isEmpty());
        EXPECT_TRUE(abbreviation->text().isEmpty());
    }
}
