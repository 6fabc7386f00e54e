#pragma once
// The resource texts of the inscription, the import and the category windows, by name.

namespace kta::ins {

// Shared words and captions.
constexpr int NoneEntry = 8;            // "(Cap)"
constexpr int Files = 27;               // "Fitxers"
constexpr int ReservedName = 29;        // "ÉS UNA PARAULA CLAU DEL SISTEMA I NO ES POT UTILITZAR."
constexpr int AlreadyExists = 35;       // " ja existeix."
constexpr int NotOurFile = 42;          // "Aquest fitxer no és QUORIX o bé està defectuos."
constexpr int TitleOpenFile = 50;       // "Control Obrir Fitxer"
constexpr int FileMissing = 61;         // "Aquest fitxer no existeix"
constexpr int Competition = 63;         // "Competició"
constexpr int Ok = 70;                  // "&D'acord"
constexpr int Cancel = 71;              // "&Anul.la"
constexpr int Options = 22;             // "&Opcions"
constexpr int Category = 93;            // "Categoria"
constexpr int Close = 94;               // "&Tancar"
constexpr int Delete = 95;              // "&Esborrar"
constexpr int TitleDelete = 96;         // "Control Esborrar"
constexpr int Categories = 99;          // "Categories"
constexpr int Control = 103;            // "Control"
constexpr int ThereAre = 104;           // "Hi han"
constexpr int CategoryCaption = 115;    // "Categoria"
constexpr int Team = 117;               // "Equip"
constexpr int Gymnasts = 130;           // "Gimnastes"
constexpr int Gymnast = 143;            // "Gimnasta"
constexpr int Judges = 194;             // "Jutgesses"
constexpr int BirthDate = 234;          // "Data naixement"
constexpr int SureToDelete = 252;       // "Segur que vols esborrar"
constexpr int Federation = 268;         // "Federació"
constexpr int Initials = 269;           // "Sigles"
constexpr int Coaches = 270;            // "Entrenadors"
constexpr int Clear = 315;              // "&Netejar"
constexpr int FirstWord = 332;          // "Primera"
constexpr int SecondWord = 333;         // "Segona"
constexpr int Teams = 353;              // "Equips"
constexpr int Select = 406;             // "Seleccionar"
constexpr int Code = 419;               // "Codi"
constexpr int First = 431;              // "Primer"
constexpr int Second = 432;             // "Segon"
constexpr int TheMasculine = 505;       // "El"

// Inscription.
constexpr int NoCompetitionChosen = 547;   // "NO HI HA CAP COMPETICIÓ SELECCIONADA."
constexpr int ExcludeFromTeam = 548;       // "E&xcloure gimnasta de l'Equip"
constexpr int WithFirstCategory = 549;     // "Inscriure les giimnastes amb la &primera categoria"
constexpr int WithSecondCategory = 550;    // "Inscriure les giimnastes amb la &segona categoria"
constexpr int Inscribe = 551;              // "Inscriure"
constexpr int Browse = 552;                // "Examinar"
constexpr int YouSelected = 553;           // "Has seleccionat"
constexpr int Inscribed = 554;             // "S'han inscrit"
constexpr int NotInscribed = 555;          // "No s'han inscrit"
constexpr int NotInscribedWhy = 556;       // "perquè ja estàn presents en aquesta competició; o hi ha ..."
constexpr int GymnastsOfSeveralTeams = 948; // "Gimnastes de diferents Equips."
constexpr int NothingInscribed = 71000;    // "No s'ha inscrit ningú: la competició no s'ha pogut modificar."
constexpr int NumbersTooHigh = 71001;      // "Els números passarien de 32767."

// Name-format recipe.
constexpr int SeveralSurnameOptions = 557; // "S'han trobat diverses opcions que podrien configurar el"
constexpr int ChooseTheRightOne = 558;     // "cognom. Selecciona el correcte, si us plau."
constexpr int RecipeTitle = 559;           // "Presentació nom i cognoms"
constexpr int Format = 560;                // "Format"
constexpr int FirstRecipeLabel = 561;      // "Nom i Cognoms Complerts" (codes 1 to 11: 561 to 571)

} // namespace kta::ins
