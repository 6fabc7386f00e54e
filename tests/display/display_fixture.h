/*
 * Lets display tests run a real DisplayController without a window or an organizer form. The
 * controller calls out through two interfaces: the surface counts or lists what it is asked to do,
 * and the remote answers from plain fields that a test may change between calls. SetUp fills the
 * database, then builds and loads the controller. Tests then drive it through show, command and
 * type, and read the outcome from the controller's view and from the two doubles.
 */
#pragma once
// A small competition for the display: three gymnasts on vault and floor in order of passage,
// a display controller over a recording window and a scripted organizer remote.

#include "display/display_controller.h"
#include "organizer_fixture.h"

#include <QImage>
#include <QStringList>

namespace kta::test {

// Calls only leave a count or a file name, so a test can check how often the controller asked for
// something. The two bool fields are read afresh at each query, so changing one in mid-test takes
// effect at the next question.
class RecordingSurface : public DisplaySurface {
public:
    void relayout() override { ++relayouts; }
    void capture() override { ++captures; }
    void closeDisplay() override { ++closes; }
    bool onSecondMonitor() const override { return secondMonitor; }
    void playVideo(const QString& file) override { videos << file; }
    void stopVideo() override { ++videoStops; }
    bool ownWindowActive() const override { return active; }
    void showHelp() override { ++helps; }
    int relayouts = 0;
    int captures = 0;
    int closes = 0;
    bool secondMonitor = false;
    QStringList videos; // the files played
    int videoStops = 0;
    bool active = true;
    int helps = 0;
};

// Several fields work both ways: a test writes chosen to play the organizer picking a category,
// and the controller's own setCategoryIndex lands in the same field.
class ScriptedRemote : public DisplayRemote {
public:
    // Null until a test sets timed.
    const ExerciseTiming* timing() const override { return timed ? &clockTiming : nullptr; }
    void startCountdown() override { ++countdownStarts; }
    void stopCountdown() override { ++countdownStops; }
    int tempsCrono() const override { return crono; }
    QStringList categories() const override { return entries; }
    void setCategoryIndex(int index) override { chosen = index; }
    int categoryIndex() const override { return chosen; }
    void focusBack() override { ++focusBacks; }
    QString activeCaption() const override { return caption; }
    void setActiveCaption(const QString& c) override { caption = c; }
    bool startLists() const override { return startList; }
    bool autoPaging() const override { return paging; }
    QString resourceEntry() const override { return resource; }
    void setOrganizerEnabled(bool enabled) override { organizerEnabled = enabled; }
    QString currentCategory() const override { return category; }
    bool remoteTabShown() const override { return remoteTab; }
    void showThumbnail(const QImage& picture) override { thumbnail = picture; }

    // Must stay declared before clockTiming, which is constructed from it.
    SteadyClock clock;
    ExerciseTiming clockTiming{clock};
    bool timed = false;
    int countdownStarts = 0;
    int countdownStops = 0;
    int crono = 30;
    QStringList entries;
    // An index into entries; -1 means no choice has been made yet.
    int chosen = -1;
    int focusBacks = 0;
    QString caption;
    bool startList = false;
    bool paging = false;
    QString resource;
    bool organizerEnabled = true;
    QString category;
    bool remoteTab = false;
    QImage thumbnail;
};

class DisplayFixture : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        gymnast(10, QStringLiteral("Puig, Anna"), {{"Categoria", QStringLiteral("Aleví")}, {"Fed", QStringLiteral("CAT")},
                                                   {"RanTer", QStringLiteral("1")}});
        gymnast(11, QStringLiteral("Roca, Berta"), {{"Categoria", QStringLiteral("Infantil")}});
        gymnast(12, QStringLiteral("Vila, Carla"), {{"Categoria", QStringLiteral("Aleví")}});
        rot(10, QStringLiteral("Puig, Anna"), 1, 1, {{"Control", 0}});
        rot(11, QStringLiteral("Roca, Berta"), 1, 2, {{"Control", 0}});
        // The only row with a score, so show(10, 4) gives 13.250 while her vault row, first in the
        // order, has none.
        rot(10, QStringLiteral("Puig, Anna"), 4, 3,
            {{"Control", 1}, {"TOTAL", QStringLiteral("13.250")}, {"EXPEXE", QStringLiteral("5.400")},
             {"PANAL", QStringLiteral("0.300")}, {"Club", QStringLiteral("CG Vic")}});
        rot(12, QStringLiteral("Vila, Carla"), 4, 4, {{"Control", 0}, {"Rotacio", QStringLiteral("3")}});
        // Position 0 stands for all categories, so Aleví is 1 and Infantil is 2.
        remote.entries = QStringList{QStringLiteral("(Totes)"), QStringLiteral("Aleví"), QStringLiteral("Infantil")};
        controller = std::make_unique<DisplayController>(surface, remote);
        controller->load();
    }
    void TearDown() override
    {
        // The controller goes before the base fixture takes down what it was loaded from.
        controller.reset();
        OrganizerFixture::TearDown();
    }
    // The display shown for a gymnast on an apparatus, as the organizer shows it.
    void show(int number, int apparatus = 0)
    {
        controller->setNumber(QString::number(number));
        controller->setApparatus(apparatus ? QString::number(apparatus) : QString());
        controller->activate();
    }
    void command(const char* word)
    {
        controller->setTag(QString::fromLatin1(word));
        controller->activate();
    }
    // Sends no Enter; the caller adds it to submit the number.
    void type(const QString& keys)
    {
        for (QChar c : keys)
            controller->character(c.unicode());
    }

    RecordingSurface surface;
    ScriptedRemote remote;
    // Declared last so that it is destroyed before the surface and remote it was given.
    std::unique_ptr<DisplayController> controller;
};

} // namespace kta::test
