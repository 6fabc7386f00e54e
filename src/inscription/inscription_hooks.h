#pragma once
// What the inscription and the import ask of the program around them: the choice of another
// competition through the shell's opening, and the record cards of the master lists. Each is
// installed when the program starts (src/main/wiring.cpp); a button whose entry is not
// installed stays disabled.

#include "inscription/import_run.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kta {

struct InscriptionHooks {
    // "Examinar": the open dialog in inscription mode and the checks of the opening (which may
    // open the chosen file as the open competition, when the user says so). showChosen names
    // the chosen file in the window as soon as it passed the checks, before that question. The
    // chosen file, or nothing when the choice was cancelled or refused.
    std::function<std::optional<QString>(QWidget* parent, const std::function<void(const QString& path)>& showChosen)>
        chooseCompetition;
    // "Equips": the sub-teams of the club with this code and name, modal.
    std::function<void(QWidget* parent, qint32 clubCode, const QString& club)> subTeams;
    // The import's new gymnast: the gymnast card of the master lists in new-record mode,
    // filled from the request, modal; what it stored, or nothing when it was closed unsaved.
    std::function<std::optional<GymnastCardResult>(QWidget* parent, const GymnastCardRequest& request)> gymnastCard;
};

// The one set of hooks of the inscription.
InscriptionHooks& inscriptionHooks();

} // namespace kta
