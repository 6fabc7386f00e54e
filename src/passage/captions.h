#pragma once
// A caption shown as a title: the text without its access-key "&".

#include <QString>

namespace kta {

inline QString withoutAccessKey(QString caption)
{
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    if (at >= 0)
        caption.remove(at, 1);
    return caption;
}

} // namespace kta
