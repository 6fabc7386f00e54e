#include "display/layout_font.h"

#include <QFontDatabase>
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
    QString base = family;
    base.remove(m.capturedStart(), m.capturedLength());
    f.setFamily(base.simplified());
    f.setStretch(82); // a narrow cut is about four fifths of its family's width
    return f;
}

} // namespace kta
