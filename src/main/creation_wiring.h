#pragma once
// Wires the ranking engine into the creation of a finals competition (wiring.h says who
// installs what). The app library comes before the ranking library in the build, so the
// shell reaches the engine only through these services.

#include "app/create_competition.h"
#include "common/database.h"
#include "ranking/individual_ranks.h"
#include "ranking/qualification.h"
#include "ranking/stored_ranks.h"
#include "ranking/teams.h"

namespace kta {

// The ranking work that creating a finals competition asks of the ranking engine, on the
// copy being built and with the copy's own options.
inline void wireCompetitionCreation(CreationServices& services)
{
    auto check = [](const RankingResult& r) {
        if (!r.ok)
            throw DbError(DbErrorKind::Other, r.error);
    };
    services.rankIndividuals = [check](Database& db, ProgramState& options) {
        check(CrearRanquinIndividual(db, RankingOptions::from(options)));
    };
    services.qualifyGymnasts = [check](Database& db, ProgramState& options) {
        check(QualificarGimnastes(db, options.OpcioValorApaAfa));
    };
    services.teamResults = [check](Database& db, ProgramState&) { check(CalcularNotesEquips(db)); };
    services.rankTeams = [check](Database& db, ProgramState&) { check(CrearRanquinEquips(db)); };
    services.qualifyTeams = [check](Database& db, ProgramState&) { check(QualificarEquips(db)); };
    services.storedRanksUpToDate = [check](Database& db, ProgramState& options) {
        check(bringStoredRanksUpToDate(db, StoredRanksOptions::of(options)));
    };
}

} // namespace kta
