#pragma once
// An entry area that answers what the organizer's window and side panel read of it and records
// what they ask of it, for tests of the window and its panels without the real score entry.

#include "organizer/organizer_panels.h"
#include "scoring/score_desk.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace kta::test {

class ScriptedEntry : public EntryArea {
public:
    QWidget* widget() override { return nullptr; }
    bool numberBoxShown() const override { return true; }
    void focusNumberBox() override { asked << QStringLiteral("number box"); }
    void focusFirstScoreBox() override { asked << QStringLiteral("first score box"); }
    void callBack(const QString& number, int column) override
    {
        asked << QStringLiteral("call %1 from column %2").arg(number).arg(column);
    }
    void stationChanged() override { asked << QStringLiteral("station"); }
    const Performance* performance() const override { return loaded ? &current : nullptr; }
    void activate(OrganizerTag tag, OrganizerActivation request) override
    {
        (void)tag;
        requests << request;
    }

    // The standard panels with this entry in place of the score entry; entry points to it once
    // the window built it.
    static OrganizerPanels panels(ScriptedEntry*& entry)
    {
        OrganizerPanels p = OrganizerPanels::standard();
        p.createEntryArea = [&entry](Form2&) -> std::unique_ptr<EntryArea> {
            auto e = std::make_unique<ScriptedEntry>();
            entry = e.get();
            return e;
        };
        return p;
    }

    Performance current;
    bool loaded = false;
    QStringList asked;
    QList<OrganizerActivation> requests;
};

} // namespace kta::test
