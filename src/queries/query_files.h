#pragma once
// The files of a query: the template that ships beside the program ("Consulta.mdb", never
// written), the work file of the query being built ("temp.mdb", beside the program), and the
// saved query files (Dades.Model "CFEM").

#include "common/outcome.h"

#include <QString>
#include <QStringList>

namespace kta {

namespace queryFiles {

QString templateName(); // "Consulta.mdb"
QString workName();     // "temp.mdb"
QString queryModel();   // "CFEM"
QString templatePath(); // in the program folder
QString workPath();

// The names no file picked or saved as a query may take, compared in capitals.
QStringList reservedNames();
// The file name (without its folder) is one of them.
bool isReservedName(const QString& path);

// The work file made afresh from the template: written beside and renamed over any old one.
// Fails with the reason when it could not be made; the old work file then stays.
Outcome createWorkFile();
// Deletes a work file left behind; true when none remains.
bool removeWorkFile();

} // namespace queryFiles

} // namespace kta
