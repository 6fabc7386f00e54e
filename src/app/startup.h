#pragma once
// The steps of the program's start-up and shutdown that need no window: the clock format,
// the passwords, the list order, the first-run language, the network-refresh question and
// what shutdown saves.

#include <QLocale>
#include <QString>

namespace kta {

struct ProgramState;
class Prompter;
class RecentFiles;

// True when a time format describes a 12-hour clock (its first character is "h").
bool isTwelveHourFormat(const QString& timeFormat);
// The platform's short time format of the user.
QString platformTimeFormat();

// The list order as start-up reads it from "LlistatCompe" "Ordre": "1" when empty,
// otherwise the value's leading number as text ("03" gives "3").
QString listOrderFromSetting(const QString& stored);

// The language named by the title of the first individual-ranking format: "Data competició"
// 1, "Fecha competición" 2, "Date of competition" 3, "Data da competição" 4; 0 otherwise.
int languageFromFormatTitle(const QString& title);
// The language of the print-format database at path (first FormatIndividual row by Id and
// IdAuto); 0 when it cannot be read or names no language.
int languageOfFormatDatabase(const QString& path, const QString& password);

// Load steps 1, 3 to 5 and 8 on the state: clock, passwords (setting "Preferencies"
// "ContrasenyaBD"), list order and the start values.
void loadStartValues(ProgramState& state);
// Step 6: the stored language, or 0 when the first-run choice must settle it.
int storedLanguage();
// The language of a locale when it is one of the program's four (Catalan, Spanish, English,
// Portuguese, in any country); 0 otherwise.
int languageOfLocale(const QLocale& locale);
// The first-run language: the one of "format.mdb"; when it names none, the language of the
// locale (the system's by default) where it is one of the four, else Catalan. The detected
// language is saved; a proposal is left for the first-run dialog to save.
int firstRunLanguage(ProgramState& state, bool* detected = nullptr, const QLocale& locale = QLocale());

// Brings "General.mdb" and "format.mdb" of the program folder to the current structure.
// "" on success, otherwise the message that reports the failure.
QString upgradeAtStartup(const ProgramState& state);

// The start folders of the competition and query file dialogs (the program folder when
// the setting is empty).
QString competitionDialogFolder();
QString queryDialogFolder();

// The first activation's question about the network refresh, asked when "LlistatCompe"
// "Actualitzar" reads 1. Any answer but OK switches the refresh off.
void askNetworkRefresh(Prompter& prompter);

// Shutdown: the provisional paths emptied, the list order and the recent files saved.
void saveAtShutdown(const ProgramState& state, const RecentFiles& recent);

} // namespace kta
