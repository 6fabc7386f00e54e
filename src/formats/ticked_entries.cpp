#include "formats/ticked_entries.h"

#include "common/texts.h"
#include "formats/formats_texts.h"

namespace kta::formats {

QString selectAllCaption(bool selectNoneOffered)
{
    if (selectNoneOffered)
        return Texts::get(formatText::NoneFeminine) + QStringLiteral(" &") + Texts::get(formatText::SelectedFeminine);
    return QStringLiteral("&") + Texts::get(formatText::Select) + QLatin1Char(' ') + Texts::get(formatText::AllFeminine);
}

} // namespace kta::formats
