#pragma once
// Individual and apparatus ranks of a competition or query file, with the apparatus and
// all-around tie-breaks. Every rank of table gim is derived here and stored as the decimal
// text of a whole number ("1", "12"), the empty text for a gymnast without the score.

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kta {

class Database;
struct ProgramState;

// The options a ranking run reads (mirrors of the file's Dades row).
struct OpcionsRanquin {
    bool ranquinCat = false;     // ranks per category
    bool desempat = false;       // tie-breaks on
    qint16 globalConcurs = 0;    // 1: the vault final (TotalSalt2) is ranked too
    qint16 valorApaAfa = 0;      // the added apparatus; 1 or more ranks ApaAfaT
    bool esConsulta = false;     // the file is a query

    static OpcionsRanquin de(const ProgramState& state);
};

// What a run did. ok is false when it failed; nothing of that run is then kept.
struct ResultatRanquin {
    bool ok = true;
    QString error;
    int escrits = 0; // cells written
};

// Progress of a run, 0 to 100.
using Progres = std::function<void(int percent)>;

// Recomputes every individual and apparatus rank of the open file: per category (ranquinCat)
// or over the whole file; floor, beam, bars, vault, all-around, then the vault final
// (globalConcurs, competitions only) and the added apparatus (valorApaAfa >= 1). Groups of
// equal scores above zero go to the tie-breaks when desempat is on (apparatus ties only in
// a competition). Only ranks that changed are written; one transaction.
ResultatRanquin CrearRanquinIndividual(Database& db, const OpcionsRanquin& options, const Progres& progress = {});

// The organizer's variant while scores are validated on a network: one category (none or
// ranquinCat off: the whole file), apparatus hidden on this computer are not ranked
// (index 0 floor, 1 beam, 2 bars, 3 vault: the vault flag covers both vault fields), never the
// added apparatus, the vault final whenever globalConcurs is on; with desempat on every tie is
// handed to the tie-breaks, ties at zero included.
struct OpcionsMantenRed {
    std::optional<QString> categoria;
    std::array<bool, 4> ocult{}; // floor, beam, bars, vault
};
ResultatRanquin CrearRanquiMantenRed(Database& db, const OpcionsRanquin& options, const OpcionsMantenRed& which);

// The tie-break context: a group of gymnasts with equal scores on one field.
struct ContextEmpat {
    QString valor;          // the tied score exactly as stored
    QString campNota;       // "Terra", "Barra", "Parale", "TotalSalt", "TotalSalt2", "ApaAfaT" or "Total"
    QString campRanquin;    // its rank field
    int primerRanquin = 1;  // the rank of the group's first row
    QString categoria;      // the category, or SenseCategoria for the whole file
};

// Separates a group of equal apparatus scores by the E part, then the D part; the vault
// final by the better vault, then the better E part, then the better D part. Writes the
// group's ranks and Desempat. One transaction.
ResultatRanquin DesferEmpatAparell(Database& db, const ContextEmpat& context);
// Separates a group of equal all-around totals by up to eleven passes (best 3, 2, 1
// apparatus results; E scores: all four, best 3, 2, 1; D scores likewise). A query file
// stops after the third pass. Writes the group's RanTot and Desempat. One transaction.
ResultatRanquin DesferEmpatGeneral(Database& db, const ContextEmpat& context, bool esConsulta);

// Runs CrearRanquinIndividual on the file of the program-wide state with its options and
// puts CanviResultats back to 0 when the run succeeded; a failed run leaves it as it was.
ResultatRanquin CrearRanquinIndividual(ProgramState& state, const Progres& progress = {});

} // namespace kta
