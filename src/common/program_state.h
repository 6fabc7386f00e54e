#pragma once
// The program-wide state: one instance for the whole run, read and written directly by
// every part of the program. Nothing here is saved; values that survive a restart live in
// the settings store or in the open file's Dades row and are copied in at start-up and
// when a file is opened. No window lives here: the shell keeps its open windows itself
// (app/open_windows.h), so the engines that read this state carry no widget.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

namespace kta {

struct ProgramState {
    // --- Language, files and the open file ---
    qint16 IdiomaActual = 0;          // 1 Catalan, 2 Spanish, 3 English, 4 Portuguese
    QString FitxerCompeticio;         // path of the open competition or query; empty when none
    QString TitolCompeticio;
    qint16 EsFitxerConsulta = 0;      // 1 when the open file is a query
    QString ContrasenyaBD;            // password of the program's own files
    QString ContrasenyaBDCompeticio;  // password of competition and query files
    QString TextCap;                  // text 0008 of the current language
    bool Rellotge12Hores = false;
    qint16 ObrirPerCopiar = 0;        // 1 while the new-competition wizard is loaded
    qint16 NombreFitxersRecents = 0;  // 0 to 4

    // --- Options mirrored from the open file's Dades row ---
    bool OpcioRanquinCat = false;
    qint16 OpcioGlobalConcurs = 0;
    qint16 ModeSalt = 0;              // 1 mean, 2 better vault, 3 two-vault formula, 4 per category
    qint16 OpcioNumGm = 0;
    qint16 OpcioNumPar = 0;
    qint16 OpcioNumNt = 0;
    bool OpcioCodi2005 = false;
    bool OpcioDesempat = false;
    bool OpcioSelNotesIndividual = false;
    qint16 OpcioNumNotesIndividual = 0;
    bool OpcioSelNotesEquips = false;
    qint16 OpcioNumNotesEquips = 0;
    bool OpcioAgeFig = false;
    float OpcioNotaMaximaD = 0;
    float OpcioNotaMaximaE = 0;
    bool OpcioNotaEDeduccio = false;
    bool OpcioQualificacio = false;   // always false while a query is open
    qint16 OpcioValorApaAfa = 0;      // the added apparatus 0 to 4
    qint16 OpcioSiNoPunts = 0;        // 1 when a query is ranked by points
    float OpcioXarxaMobil = 0;
    QString ContrasenyaServeiWeb;

    // --- Selection and ranking context ---
    QString CategoriaSeleccionada;
    QString ClubSeleccionat;
    QString FiltreSeleccio = QStringLiteral("cognoms <> ''");
    QString CondicioBase;
    QString GrupComprovar;
    bool SeleccioEsGrup = false;
    qint32 NombreRanquin = 0;
    qint16 CanviResultats = 0;        // 1 when results changed since the last ranking
    qint16 AparellFinestra = 0;       // 1 floor, 2 beam, 3 bars, 4 vault
    QString EmpatValor;
    QString EmpatCampNota;
    QString EmpatCampRanquin;
    qint16 EmpatPrimerRanquin = 0;
    QString EmpatCategoria;
    QString NotaSaltFinal;
    std::array<double, 4> EmpatNotes{};
    bool EmpatResolt = false;
    QList<int> EmpatSubgrupsA;
    QList<int> EmpatSubgrupsB;

    // --- Order of passage and judges ---
    std::optional<int> HiHaOrdrePas;
    std::optional<int> SeguentOrdrePas;
    std::optional<int> SeguentNum;
    qint16 HiHaJurat = 0;
    // Per apparatus 1 vault ... 4 floor (index 0 unused): D-1 present, D-2 present, E judges.
    std::array<std::array<qint16, 3>, 5> CensJutges{};

    // --- The organizer's hand-over values ---
    qint16 TascaActual = 0;
    qint32 PosicioLlistat = 0;
    QString OrdreLlistat = QStringLiteral("1");
    QString OrdreLlistatSQL;
    qint16 SeguentDorsal = 0;
    QString SeleccioCamp;
    QString SeleccioValor;
    QString SeleccioResultat;         // the value last accepted in the criterion dialog
    qint16 SeleccioOperador = 0;      // 0 "=", 1 "<>", 2 ">=", 3 "<="
    qint16 SeleccioColumna = 0;
    qint16 SeleccioIndexCamp = 0;
    QList<qint64> SeleccioFiles;      // gim rowids of the rows marked by the criterion
    qint32 SeleccioNombreFiles = 0;
    qint16 SeleccioPosicio = 0;
    qint16 SeleccioCanviada = 0;

    // --- Lists and printing ---
    qint16 LlistatGeneralActual = 0;  // 0 gymnasts ... 7 coach categories, 20 just opened
    qint16 ModeFitxa = 0;             // 0 browse or edit, 1 new, 2 delete
    qint32 SeguentLlicencia = 0;
    float PartFormatEditat = 0;       // 0 body formats, 1 page headers, 2 page footers
    qint16 TipusLlistatImprimir = 0;

    // The language digit and the resource texts follow each other.
    void setLanguage(int language);
    bool hasOpenFile() const { return !FitxerCompeticio.isEmpty(); }
};

// The one instance.
ProgramState& state();
// Puts every variable back to its start value (tests).
void resetState();

} // namespace kta
