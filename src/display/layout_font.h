#pragma once
// The font of a display element as its layout row names it. The stored layouts name the fonts
// of the computer they were made on ("Arial Narrow" in the factory layouts); a narrow family
// that this computer lacks is drawn in its base family narrowed to the same width, so that
// right-aligned scores and long names keep the room the layout gives them instead of spreading
// over their neighbours or past the screen's edge.

#include <QFont>
#include <QString>

namespace kta {

// The family, or its base family narrowed, when the family is a narrow one not installed here.
QFont layoutFont(const QString& family);

} // namespace kta
