/*
 * Builds the texts of the keyboard help and shows them in a modal, frameless dialog. helpLines
 * fills a fixed array in which the index of a text decides its place on the panel. The constructor
 * turns that array into labels, computes the geometry in twips for the screen's resolution, and
 * hides the labels left without text. Closing runs through accept(), reached from the key handler
 * or from the event filter that watches the "X" label.
 */
#include "display/help_window.h"

#include "common/texts.h"
#include "common/units.h"
#include "display/display_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace kta {

namespace {

// The language number whose word order differs: the gymnast texts below put their words in another
// order for it.
constexpr int English = 3;

} // namespace

// Cuts the text around the first mark and joins the halves, so only that one goes: "A && B" has
// its first mark at 2 and becomes "A & B".
QString DepudarCadena(const QString& text)
{
    const qsizetype p = text.indexOf(QLatin1Char('&'));
    if (p < 0)
        return text;
    return text.left(p) + text.mid(p + 1);
}

// Slots 0 to 10, 21 and 22 are filled for both kinds of help, and 13 up to 20 depend on the kind.
// Slots 11 and 12 are not filled at all, nor are 19 and 20 for the scoreboard; they stay empty
// strings, which the panel takes as "hide this label". A new line must keep its index within
// HelpLines::Count.
HelpLines helpLines(bool scoreboard, int language)
{
    const auto t = [language](int number) { return Texts::get(number, language); };
    const auto bare = [&](int number) { return DepudarCadena(t(number)); };
    const QString blank = QStringLiteral(" ");
    const bool english = language == English;
    HelpLines h;
    h.title = t(dtext::KeyboardFunctions).toUpper();
    h.about = t(scoreboard ? dtext::JudgesScores : dtext::Classifications) + QStringLiteral(" :");
    auto& l = h.lines;
    l[0] = QStringLiteral("2 Esc : ") + t(dtext::Close);
    l[1] = QStringLiteral("F1 : ") + t(dtext::Help);
    l[2] = QStringLiteral("F2 : ") + t(dtext::JudgesScores);
    l[3] = QStringLiteral("F3 : ") + bare(dtext::IndividualClassification);
    l[4] = QStringLiteral("F4 : ") + bare(dtext::TeamClassification);
    // The four apparatus captions are read by counting up from VaultClassification, so their text
    // numbers must stay consecutive: a = 0 gives F5 in slot 5, a = 3 gives F8 in slot 8. arg()
    // acts on the key prefix alone, before the caption is joined on, so a percent sign in a
    // caption is left as it is.
    for (int a = 0; a < 4; ++a)
        l[static_cast<std::size_t>(5 + a)] = QStringLiteral("F%1 : ").arg(5 + a) + bare(dtext::VaultClassification + a);
    l[9] = QStringLiteral("F11 : ") + t(dtext::BlackScreen);
    l[10] = QStringLiteral("F12 : ") + bare(dtext::Options);
    const QString gymnast = t(dtext::Gymnast), number = t(dtext::Number);
    // Both branches start at slot 13, the first of the right column. The lists use two slots more
    // than the scoreboard, up to 20.
    if (scoreboard) {
        l[13] = QStringLiteral("- : ") + (english ? t(dtext::Previous) + blank + gymnast : gymnast + blank + t(dtext::Previous));
        l[14] = QStringLiteral("+ : ") + t(dtext::Next) + blank + gymnast;
        l[15] = QStringLiteral("/ : ") + t(dtext::Next) + blank + t(dtext::Apparatus);
        l[16] = QStringLiteral("1...9 : ") + (english ? gymnast + blank + number : number + blank + gymnast);
        l[17] = QStringLiteral("Intro : ") + (english ? gymnast + blank + number + blank + t(dtext::Search)
                                                      : t(dtext::Search) + blank + number + blank + gymnast);
        l[18] = QStringLiteral("A...Z : ") + t(dtext::ProgrammableKeys);
    } else {
        const QString category = t(dtext::Category);
        l[13] = t(dtext::HomeKey) + QStringLiteral(" : ") + t(dtext::First) + blank + category;
        l[14] = t(dtext::Final) + QStringLiteral(" : ") + t(dtext::Last) + blank + category;
        l[15] = QStringLiteral("Re Pàg : ") + t(dtext::PreviousPage);
        l[16] = QStringLiteral("Av Pàg : ") + t(dtext::NextPage);
        l[17] = QStringLiteral(">< : ") + t(dtext::Show) + blank + category;
        l[18] = QStringLiteral("Control F3...F8 : ") + t(dtext::NextPage) + QStringLiteral(" (") + t(dtext::Automatic) +
                QStringLiteral(")");
        l[19] = QStringLiteral("Alt : Podium");
        l[20] = QStringLiteral("A...Z : ") + t(dtext::ProgrammableKeys);
    }
    l[21] = t(dtext::LeaveHelp);
    l[22] = QStringLiteral("Control + T : Training Time");
    return h;
}

// The display may be null: the panel then takes the resolution and position from its own screen.
// At 96 dpi, 11190 by 6150 twips make a panel of 746 by 410 pixels.
AjudaPanel::AjudaPanel(QWidget* display, bool scoreboard, const QColor& background)
    : QDialog(display, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("AjudaPanel"));
    setModal(true);
    const QScreen* s = display ? display->screen() : screen();
    const double dpi = s ? s->logicalDotsPerInch() : 96.0;
    const int width = twipsToPixels(11190, dpi), height = twipsToPixels(6150, dpi);
    setFixedSize(width, height);
    // Over the display: centred across, a third of the free height down.
    const QRect area = display ? QRect(display->mapToGlobal(QPoint(0, 0)), display->size())
                               : (s ? s->geometry() : QRect(0, 0, width, height));
    // On a display of 1920 by 1080 at the origin, a panel of 746 by 410 goes to (1920 - 746) / 2 =
    // 587 across and (1080 - 410) / 3 = 223 down.
    move(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 3);

    // The child labels inherit this palette and font, so background and text colour are set once
    // here for the whole panel.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, Qt::yellow);
    setPalette(p);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    setFont(font);

    const HelpLines h = helpLines(scoreboard, Texts::language());
    const int margin = twipsToPixels(240, dpi);
    const int lineHeight = twipsToPixels(360, dpi);
    const int column = width / 2;
    // The panel is the parent of the labels and deletes them with itself. Plain text format keeps
    // characters such as "><" from being taken for markup.
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setAutoFillBackground(true);
        return l;
    };
    LbTitol[0] = label(QStringLiteral("LbTitol0"), h.title);
    QFont title = font;
    title.setBold(true);
    title.setUnderline(true);
    LbTitol[0]->setFont(title);
    LbTitol[0]->move(margin, margin);
    LbTitol[1] = label(QStringLiteral("LbTitol1"), h.about);
    QFont about = font;
    about.setUnderline(true);
    LbTitol[1]->setFont(about);
    LbTitol[1]->move(column, margin + lineHeight);
    for (int i = 0; i < HelpLines::Count; ++i) {
        QLabel* l = label(QStringLiteral("LbAjuda%1").arg(i), h.lines[static_cast<std::size_t>(i)]);
        LbAjuda[static_cast<std::size_t>(i)] = l;
        // The left column from the line under the title; the right one under its own title.
        const int row = i <= 12 ? i + 2 : i - 13 + 3;
        l->move(i <= 12 ? margin : column, margin + row * lineHeight);
        l->setVisible(!l->text().isEmpty());
    }
    LbTancar = label(QStringLiteral("LbTancar"), QStringLiteral("X"));
    QFont close(QStringLiteral("Sans Serif"));
    close.setPointSize(12);
    close.setBold(true);
    LbTancar->setFont(close);
    LbTancar->setFrameShape(QFrame::Box);
    LbTancar->setAlignment(Qt::AlignCenter);
    LbTancar->adjustSize();
    // The label is first fitted to its text, then widened, and only then moved, because the move
    // needs the final width to leave 6 pixels at the right edge. That also keeps it clear of the 3
    // pixel frame.
    LbTancar->resize(LbTancar->width() + 8, LbTancar->height());
    LbTancar->move(width - LbTancar->width() - 6, 6);
    LbTancar->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal, so the panel watches the label's events in eventFilter.
    LbTancar->installEventFilter(this);
    // The sizes are fitted last, once texts and fonts are set; without this the labels would keep
    // a default size and cut off longer texts.
    for (QLabel* l : LbTitol)
        l->adjustSize();
    for (QLabel* l : LbAjuda)
        l->adjustSize();
}

// QDialog's own key handling is deliberately not called, since it would close the dialog on
// Escape.
void AjudaPanel::keyPressEvent(QKeyEvent* event)
{
    // Space closes the help; every other key is taken and does nothing.
    if (event->key() == Qt::Key_Space)
        accept();
    event->accept();
}

// Reacts to the release of any mouse button on the "X" and returns true to stop that event there;
// other events go on to the base class.
bool AjudaPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LbTancar && event->type() == QEvent::MouseButtonRelease) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AjudaPanel::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // The yellow frame, three pixels wide along the edges.
    QPainter painter(this);
    // Without a pen the bars are exactly 3 pixels thick; an outline would make them wider.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::yellow);
    const QRect r = rect();
    painter.drawRect(0, 0, r.width(), 3);
    painter.drawRect(0, r.height() - 3, r.width(), 3);
    painter.drawRect(0, 0, 3, r.height());
    painter.drawRect(r.width() - 3, 0, 3, r.height());
}

} // namespace kta
