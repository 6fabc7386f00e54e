#pragma once
// What typing into the cells of the master-list grids obeys: which keys a cell takes, how a
// reference D value is written, and the names no row may take.

#include "masterlists/grid_delegate.h"

#include <QString>

namespace kta {

// The key typed into a cell of list `list`, column `field`, of a category group row or not,
// with the cell holding `cellText`. The person and club lists take no key; the others turn
// an apostrophe into "´"; the D columns of the gymnast categories take digits and a point
// (a comma becomes a point) up to three characters, and nothing at all on a group row.
GridTypedKey gridKey(int list, const QString& field, bool groupRow, const QString& cellText, const QString& typed, int key);

// A reference D value as it is kept: digit, point, digit. A value of two characters, or of
// three that does not read so, becomes empty; shorter and longer values stay as typed.
QString normalisedDValue(const QString& typed);

// The column holds one of a gymnast category's reference D values.
bool isDValueField(const QString& field);

// The name, trimmed and in capitals, is the no-value row's name in one of the four
// languages ("(CAP)", "(NINGUNO)", "(NONE)", "(NENHUM)").
bool isNoValueName(const QString& name);

// The no-value row's name in the current language (text 0008), as the lists and cards show it.
QString noValueName();

// A typed apostrophe as the program keeps it.
QString withoutApostrophe(const QString& text);

} // namespace kta
