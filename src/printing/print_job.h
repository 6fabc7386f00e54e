#pragma once
// One print job: the canvas, the formats read for it, the print window's choices, the data it
// reads, and the print-job state that every drawing step shares and updates. Every printing
// step takes the job explicitly.

#include "common/database.h"
#include "common/print_request.h"
#include "printing/canvas.h"
#include "printing/print_format.h"
#include "printing/primitives.h"
#include "printing/print_selections.h"
#include "ranking/selection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <array>
#include <functional>

namespace kta::print {

// What the print window hands to the interpreter.
struct PrintChoices {
    PrintTab tab = PrintTab::CompetitionLists;
    QString TipusFormat;            // page table of the chosen kind
    QString TipusCos;               // body table of the chosen kind
    QString body;                   // chosen formats of the current tab (their Id as text)
    QString header;
    QString footer;
    // The option summary labels: LbCate, LbClub, LbNum, LbMGim, LbPorta, LbMNota.
    std::array<QString, 6> labels;
    QString ordre;                  // the sort choice's text (rankings or competition lists)
    QString valor;                  // the value choice's text
    int ordreIndex = 0;             // the sort choice's position
    int valorIndex = 0;             // the value choice's position: 0 scores, 1 ranks, 2 points
    QString dif;                    // the reference choice's text (first entry: none)
    bool difChosen = false;         // a reference other than the first entry is chosen
    bool ChQ = true;                // print the qualification marks
    bool ChTop = false;             // print only the first TxTop
    int top = 10;
    std::array<bool, 6> apparatus{}; // the apparatus buttons down (vault, vault final, bars, beam, floor, added)
    QString subdivisio;             // the subdivision choice ("(...)" when there are none)
    QString rotacio;                // the rotation choice
    QStringList selectionEntries;   // the entries of the selection list
    std::vector<RotationEntry> rotationEntries; // the same entries: what each stands for, ticked or not
    bool secondVaultDown = false;   // the second-vault button of the apparatus toolbar
    // The master list being printed: title, sort and filter texts and its record count.
    QString masterTitle;
    QString masterOrder;
    QString masterSelection;
    int masterCount = 0;
};

// What the job reads besides the formats.
struct PrintSources {
    Database* data = nullptr;          // the open competition or query file
    std::optional<Row> dades;          // its Dades row
    std::optional<Row> ownClub;        // the own club's row of the master lists
    HeldPictureSet pictures;
    int language = 1;
    int OpcioValorApaAfa = 0;
    std::function<QDateTime()> now;    // the clock; the system clock when empty
    // The gymnast list's "Selection": the gymnasts picked in the organizer (none: all of them).
    std::optional<std::vector<PickedGymnast>> pickedGymnasts;
    // The master list printed and "General.mdb" it is read from.
    std::optional<MasterListPrint> masterList;
    Database* general = nullptr;
};

// The print-job state.
struct PrintJobState {
    // Results the printout had to work out first and could not (the team results): why. The
    // printout then draws nothing, and the print stops.
    std::optional<QString> notComputed;
    int NumeroPagina = 0;
    int DesplacamentX = 0;
    int DesplacamentY = 0;
    int AmpladaPagina = 0;
    int AlcadaPagina = 0;
    bool HiHaPagines = false;
    bool DocumentComencat = false;
    int ModeSaltImprimir = 1;
    bool VincDeTerritorial = false;
    double AlcadaFila = 0;
    double DaltCos = 0;
    double AlcadaAgrupat = 0;
    double BandaEsquerra = 10000;
    double BandaDreta = 0;
    QString LletraCos;
    double TemanyCos = 10;
    int FilesPagina = 0;
    int AparellImpres = 0;
    int EntradaSeleccio = 0;
    QString SubdivisioActual;
    QString RotacioActual;
    QString HoraEscalfament;
    QString HoraCompeticio;
    int nBaixes = 0;                // the record count a list printout keeps for "$nBaixes"
    ElementActual element;          // ElementActual
    int pagesDrawn = 0;             // page parts drawn in the job (progress)
};

struct PrintJob {
    Canvas& canvas;
    FormatBook& formats;
    PrintChoices choices;
    PrintSources sources;
    PrintJobState state;
    Selection selection;           // the gymnasts of the run being printed (rankings)
    SqlCondition listCondition;    // the rows of the run (gymnast and withdrawal lists)
    // Called after each page part with the pages drawn so far (the progress dialog).
    std::function<void(int pages)> onPage;

    QDateTime now() const { return sources.now ? sources.now() : QDateTime::currentDateTime(); }
};

// The page part, header and footer at the start of a page.
void FORMATDOCUMENT(PrintJob& job);
void FORMATENCAPÇALAMENT(PrintJob& job);
void FORMATPEUDEPAGINA(PrintJob& job);

// The centring offsets of the chosen formats on the canvas.
void CENTRARDOCUMENT(PrintJob& job);
// Height and band of one body row of the chosen body format (body font in the state).
void CALCULARMARGESALTDELINIA(PrintJob& job);
// Height of the grouped part of a team row.
void CALCULARMARGESALTDELINIAAGRUPAT(PrintJob& job);

// The contest label of Dades.Concurs in a language; "" for none.
QString contestLabel(const QVariant& concurs, int language);

// The header or footer rows to draw for a chosen Id on a canvas of that orientation: the
// system header (footer) of the orientation replaces one that does not match it.
const std::vector<FormatElement>& orientedRows(FormatBook& book, const QString& table, int id, bool landscape);

// The settings row of the chosen body format names landscape paper ("Horizontal"); no
// settings row is portrait.
bool bodyFormatIsLandscape(FormatBook& book, const PrintChoices& choices);

} // namespace kta::print
