#include "display/layout_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>

namespace kta {

QFont layoutFont(const QString& family)
{
    QFont f(family);
    if (family.isEmpty() || QFontDatabase::hasFamily(family))
        return f;
    // "Arial Narrow", "Helvetica Condensed" ...: the base family at the width of its narrow cut.
    static const QRegularExpression narrow(QStringLiteral("\\s+(narrow|condensed|compressed)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = narrow.match(family);
    if (!m.hasMatch())
        return f;
    // The system may stand a narrow face of its own in for the name ("Arial Narrow" is
    // "Nimbus Sans Narrow" where the printer fonts are installed): that face is drawn as it is.
    if (narrow.match(QFontInfo(f).family()).hasMatch())
        return f;
    QString base = family;
    base.remove(m.capturedStart(), m.capturedLength());
    f.setFamily(base.simplified());
    f.setStretch(82); // a narrow cut is about four fifths of its family's width
    return f;
}

} // namespace kta
