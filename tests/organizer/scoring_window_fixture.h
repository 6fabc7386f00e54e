#pragma once
// Two gymnasts on beam and floor with a jury of a D-1 judge and two E judges on each, the
// organizer wired as the program wires it, and keys typed where the focus stands.

#include "display/display_remote.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_window.h"
#include "organizer/organizer_windows.h"
#include "organizer_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace kta::test {

class ScoringWindowFixture : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        gymnast(10, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Vic")}});
        gymnast(11, QStringLiteral("Roca, Berta"), {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CG Reus")}});
        rot(10, QStringLiteral("Puig, Anna"), 3, 1, {{"Control", 0}});
        rot(11, QStringLiteral("Roca, Berta"), 3, 2, {{"Control", 0}});
        rot(10, QStringLiteral("Puig, Anna"), 4, 3, {{"Control", 0}});
        rot(11, QStringLiteral("Roca, Berta"), 4, 4, {{"Control", 0}});
        for (int a : {3, 4})
            for (const char* role : {"D-1", "E-1", "E-2"})
                insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("Jutgessa %1").arg(QLatin1String(role))},
                                                  {"NumJut", QString::fromLatin1(role)},
                                                  {"NumAparell", a}});
        wireOrganizer();
    }
    void TearDown() override
    {
        if (Form2* w = Form2::instance()) {
            w->close();
            QApplication::processEvents();
            // A score a test left typed and not validated keeps the organizer open (it is stored
            // first, or the window stays): it goes with the test, not into the next one.
            if (Form2::instance() == w)
                delete w;
        }
        settle();
        OrganizerFixture::TearDown();
    }
    static void settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        // A closed organizer is gone before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void typeText(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        settle();
    }
    static void enter()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
    }
    // Her number called, her D and her two E judges' deductions typed, the penalty left empty
    // and the total's Enter validating it.
    static void score(EntryPanel* panel, const QString& number, const QString& d, const QString& e1, const QString& e2)
    {
        callByNumber(panel, number);
        typeText(d);
        enter();
        typeText(e1);
        enter();
        typeText(e2);
        enter();
        enter(); // the penalty left empty
        enter(); // the total: validated
    }
    // Opens the organizer as the program does and finds its entry panel.
    static void openOrganizerWindow(Form2*& w, EntryPanel*& panel)
    {
        w = Form2::open(nullptr);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        panel = w->findChild<EntryPanel*>();
        ASSERT_NE(panel, nullptr);
    }
    // Another window takes the focus, then the organizer is activated again.
    static void reactivateWindow(Form2* w)
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        settle();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
    }
    // The gymnast of this number called by typing it into the number box.
    static void callByNumber(EntryPanel* panel, const QString& number)
    {
        panel->TxNum->setFocus();
        settle();
        selectByKeys(panel->TxNum);
        typeText(number);
        enter();
    }
    // The organizers opened from here on drive an open public display that records the
    // command words they leave it (showing a ranking list when lists).
    static void recordDisplayWords(QStringList& words, bool lists = false)
    {
        struct Display : PublicDisplay {
            QStringList* words = nullptr;
            bool lists = false;
            bool isOpen() const override { return true; }
            bool showsLists() const override { return lists; }
            void command(const QString& word) override { words->append(word); }
            void stopPaging() override { words->append(QStringLiteral("(paging stopped)")); }
        };
        organizerWindows().createPublicDisplay = [&words, lists](QWidget*) {
            auto display = std::make_unique<Display>();
            display->words = &words;
            display->lists = lists;
            return std::unique_ptr<PublicDisplay>(std::move(display));
        };
    }
};

} // namespace kta::test
