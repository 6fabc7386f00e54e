#pragma once
// The font of a display element as its layout row names it. The stored layouts name the fonts
// of the computer they were made on ("Arial Narrow" in the factory layouts); a narrow family
// that this computer lacks, and for which it has no narrow face of its own to stand in, is
// drawn in its base family narrowed to the same width, so that right-aligned scores and long
// names keep the room the layout gives them instead of spreading over their neighbours or past
// the screen's edge.

#include <QFont>
#include <QString>

namespace kta {

// The family, or its base family narrowed, when the family is a narrow one that is neither
// installed here nor stood in for by a narrow face.
QFont layoutFont(const QString& family);

} // namespace kta
