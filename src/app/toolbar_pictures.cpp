#include "toolbar_pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace kta {

namespace {

constexpr int Size = 32;

QPixmap canvas()
{
    QPixmap p(Size, Size);
    p.fill(Qt::transparent);
    return p;
}

void sheet(QPainter& g, const QColor& fill)
{
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    g.setPen(QPen(QColor(60, 60, 60), 1.5));
    g.setBrush(fill);
    g.drawPath(path);
    g.drawLine(QPointF(20, 3), QPointF(20, 9));
    g.drawLine(QPointF(20, 9), QPointF(26, 9));
}

void podium(QPainter& g, const QColor& colour)
{
    g.setPen(QPen(QColor(40, 40, 40), 1));
    g.setBrush(colour);
    g.drawRect(QRectF(11, 12, 10, 17));
    g.setBrush(colour.lighter(130));
    g.drawRect(QRectF(2, 18, 9, 11));
    g.setBrush(colour.darker(120));
    g.drawRect(QRectF(21, 21, 9, 8));
}

// The pictogram of an apparatus over a podium-coloured plate.
void apparatus(QPainter& g, int which)
{
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(225, 235, 250));
    g.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    g.setPen(QPen(QColor(30, 60, 120), 2.5, Qt::SolidLine, Qt::RoundCap));
    switch (which) {
    case 0: // vault: a table on a column
        g.drawLine(QPointF(8, 12), QPointF(24, 12));
        g.drawLine(QPointF(16, 12), QPointF(16, 26));
        g.drawLine(QPointF(10, 27), QPointF(22, 27));
        break;
    case 1: // uneven bars: a low and a high bar on uprights
        g.drawLine(QPointF(6, 8), QPointF(6, 28));
        g.drawLine(QPointF(26, 14), QPointF(26, 28));
        g.drawLine(QPointF(4, 8), QPointF(18, 8));
        g.drawLine(QPointF(14, 14), QPointF(28, 14));
        break;
    case 2: // beam: a long plank on two legs
        g.drawLine(QPointF(3, 13), QPointF(29, 13));
        g.drawLine(QPointF(8, 13), QPointF(6, 27));
        g.drawLine(QPointF(24, 13), QPointF(26, 27));
        break;
    default: // floor: a square mat seen in perspective
        g.setBrush(QColor(120, 170, 230));
        g.drawPolygon(QPolygonF({QPointF(4, 24), QPointF(10, 12), QPointF(28, 12), QPointF(22, 24)}));
        break;
    }
}

} // namespace

QIcon toolbarPicture(int position)
{
    QPixmap p = canvas();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    switch (position) {
    case 1: // new competition: a blank sheet with a star
        sheet(g, Qt::white);
        g.setPen(QPen(QColor(220, 150, 0), 2));
        g.drawLine(QPointF(13, 17), QPointF(21, 17));
        g.drawLine(QPointF(17, 13), QPointF(17, 21));
        break;
    case 2: // open: a folder
        g.setPen(QPen(QColor(120, 80, 0), 1.5));
        g.setBrush(QColor(240, 200, 80));
        g.drawRect(QRectF(3, 9, 26, 18));
        g.setBrush(QColor(250, 220, 120));
        g.drawPolygon(QPolygonF({QPointF(3, 27), QPointF(8, 14), QPointF(31, 14), QPointF(26, 27)}));
        break;
    case 3: // master lists: a card with lines
        sheet(g, QColor(250, 250, 235));
        g.setPen(QPen(QColor(80, 80, 160), 1.5));
        for (int y = 13; y <= 25; y += 4)
            g.drawLine(QPointF(10, y), QPointF(23, y));
        break;
    case 5: // organizer: a clipboard with a tick
        g.setPen(QPen(QColor(90, 60, 30), 1.5));
        g.setBrush(QColor(200, 160, 110));
        g.drawRoundedRect(QRectF(5, 4, 22, 26), 3, 3);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(8, 8, 16, 19));
        g.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(11, 17), QPointF(15, 22));
        g.drawLine(QPointF(15, 22), QPointF(22, 11));
        break;
    case 7:
    case 8:
    case 9:
    case 10:
        apparatus(g, position - 7);
        break;
    case 12: // individual ranking: a podium with one figure
        podium(g, QColor(230, 190, 40));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(180, 30, 60));
        g.drawEllipse(QRectF(13, 2, 6, 6));
        g.drawRect(QRectF(14, 8, 4, 4));
        break;
    case 13: // team ranking: a podium with three figures
        podium(g, QColor(90, 160, 220));
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(180, 30, 60));
        for (qreal x : {4.0, 13.0, 22.0})
            g.drawEllipse(QRectF(x, x == 13.0 ? 4 : 10, 6, 6));
        break;
    case 15: // queries: a magnifying glass over a sheet
        sheet(g, Qt::white);
        g.setPen(QPen(QColor(30, 30, 30), 2.5));
        g.setBrush(QColor(200, 230, 255));
        g.drawEllipse(QRectF(9, 10, 11, 11));
        g.drawLine(QPointF(19, 20), QPointF(26, 27));
        break;
    case 17: // ranking options: a cog
        g.setPen(QPen(QColor(70, 70, 70), 4, Qt::SolidLine, Qt::RoundCap));
        for (int a = 0; a < 180; a += 45) {
            g.save();
            g.translate(16, 16);
            g.rotate(a);
            g.drawLine(QPointF(-12, 0), QPointF(12, 0));
            g.restore();
        }
        g.setPen(QPen(QColor(70, 70, 70), 2));
        g.setBrush(QColor(190, 190, 190));
        g.drawEllipse(QRectF(7, 7, 18, 18));
        g.setBrush(Qt::white);
        g.drawEllipse(QRectF(13, 13, 6, 6));
        break;
    case 18: // print: a printer
        g.setPen(QPen(QColor(50, 50, 50), 1.5));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(9, 3, 14, 10));
        g.setBrush(QColor(160, 160, 170));
        g.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(9, 20, 14, 9));
        break;
    case 19: // export: a sheet with an arrow leaving it
        sheet(g, QColor(230, 250, 230));
        g.setPen(QPen(QColor(0, 120, 40), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(11, 19), QPointF(28, 19));
        g.drawLine(QPointF(23, 14), QPointF(28, 19));
        g.drawLine(QPointF(23, 24), QPointF(28, 19));
        break;
    case 21: // exit: a door with an arrow
        g.setPen(QPen(QColor(90, 50, 20), 1.5));
        g.setBrush(QColor(170, 110, 60));
        g.drawRect(QRectF(5, 3, 14, 26));
        g.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(14, 16), QPointF(29, 16));
        g.drawLine(QPointF(24, 11), QPointF(29, 16));
        g.drawLine(QPointF(24, 21), QPointF(29, 16));
        break;
    default:
        break;
    }
    g.end();
    return QIcon(p);
}

QPixmap backgroundLogo()
{
    QPixmap p(260, 180);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A gymnast's arc over a beam, with the program's name below.
    g.setPen(QPen(QColor(255, 255, 255, 150), 10, Qt::SolidLine, Qt::RoundCap));
    g.drawArc(QRectF(50, 20, 160, 120), 20 * 16, 140 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(255, 255, 255, 170));
    g.drawEllipse(QRectF(176, 22, 22, 22));
    g.drawRoundedRect(QRectF(40, 100, 180, 10), 4, 4);
    QFont f = g.font();
    f.setPointSize(28);
    f.setBold(true);
    g.setFont(f);
    g.setPen(QColor(255, 255, 255, 190));
    g.drawText(QRectF(0, 118, 260, 56), Qt::AlignCenter, QStringLiteral("Quorix KTA"));
    g.end();
    return p;
}

} // namespace kta
