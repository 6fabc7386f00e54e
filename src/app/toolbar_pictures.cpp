#include "app/toolbar_pictures.h"

#include "common/paths.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <iterator>
#include <utility>

namespace kta {

namespace {

// Draws the picture file at the size it asks for, and twice that for dense screens.
QIcon iconOf(const QString& path)
{
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QIcon icon;
    for (int scale : {1, 2}) {
        QPixmap p(svg.defaultSize() * scale);
        p.fill(Qt::transparent);
        QPainter g(&p);
        svg.render(&g);
        g.end();
        icon.addPixmap(p);
    }
    return icon;
}

} // namespace

QIcon picture(const QString& name)
{
    const std::optional<QString> path =
        Paths::resolveInside(QStringLiteral(":/pictures/toolbar"), name + QStringLiteral(".svg"));
    return path && QFile::exists(*path) ? iconOf(*path) : QIcon();
}

QIcon twoStatePicture(const QString& pressed, const QString& released)
{
    QIcon icon;
    for (const auto& [name, state] : {std::pair{pressed, QIcon::On}, std::pair{released, QIcon::Off}}) {
        const QIcon one = picture(name);
        for (const QSize& size : one.availableSizes())
            icon.addPixmap(one.pixmap(size), QIcon::Normal, state);
    }
    return icon;
}

QIcon toolbarPicture(int position)
{
    static const char* const names[] = {nullptr,      "new",   "open",   "masterlists", nullptr,
                                        "organizer",  nullptr, "vault",  "bars",        "beam",
                                        "floor",      nullptr, "individual", "teams",   nullptr,
                                        "queries",    nullptr, "rankingoptions", "print", "export",
                                        nullptr,      "exit"};
    if (position < 0 || position >= static_cast<int>(std::size(names)) || !names[position])
        return {};
    return picture(QLatin1String(names[position]));
}

QPixmap backgroundLogo()
{
    QSvgRenderer svg(QStringLiteral(":/pictures/logo.svg"));
    QPixmap p(svg.defaultSize());
    p.fill(Qt::transparent);
    QPainter g(&p);
    svg.render(&g);
    g.end();
    return p;
}

} // namespace kta
