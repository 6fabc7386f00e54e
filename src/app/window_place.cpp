#include "app/window_place.h"

#include <QApplication>
#include <algorithm>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kta {

namespace {

// The window manager cuts a caption its window is too narrow for ("Inscripció en... competició"):
// a dialog asks for the width of its whole caption, unless its width was fixed on purpose.
void roomForCaption(QWidget* window, const QRect& screen)
{
    const int need = std::min(captionWidth(window), screen.width() * 9 / 10);
    if (window->width() >= need)
        return;
    QLayout* layout = window->layout();
    if (!layout) {
        if (window->maximumWidth() >= need)
            window->resize(need, window->height());
        return;
    }
    // The layout keeps the width it asks for, fixed or not: a strut of the missing width tells it.
    const QMargins margins = layout->contentsMargins();
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        grid->addItem(new QSpacerItem(need - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout); box && (box->direction() == QBoxLayout::LeftToRight ||
                                                                       box->direction() == QBoxLayout::RightToLeft)) {
        box->addSpacing(need - window->width());
    } else if (box) {
        box->addStrut(need - margins.left() - margins.right());
    } else {
        layout->addItem(new QSpacerItem(need - margins.left() - margins.right(), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    }
    layout->activate();
    if (window->width() < need && window->maximumWidth() >= need)
        window->resize(need, window->height());
}

} // namespace

void placeDialog(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    // Measure the window as it will show: its layout settles a fixed size now, and a window
    // nobody sized takes the size its layout asks for, as showing it would do.
    if (QLayout* layout = window->layout())
        layout->activate();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect r = screen->geometry();
    roomForCaption(window, r);
    window->move((r.width() - window->width()) / 2, (r.height() - window->height()) / 3);
}

void fixDialogSize(QWidget* dialog, QSize atLeast)
{
    if (!dialog)
        return;
    QLayout* layout = dialog->layout();
    if (layout && !atLeast.isValid())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog->setFixedSize(dialog->sizeHint().expandedTo(atLeast));
    fixedBorder(dialog);
}

int captionWidth(const QString& caption)
{
    // The desktop's frame draws the caption in its own, bolder font beside its icon and buttons.
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(caption) * 5 / 4 + 8 * metrics.height();
}

int captionWidth(const QWidget* window)
{
    return window ? captionWidth(window->windowTitle()) : 0;
}

namespace {

// Some window managers draw a minimise button whatever the window asks for, and minimise the
// program's main window with its dialog: the window comes back at once, with the one under it.
class KeptFromMinimising : public QObject {
public:
    static constexpr const char* Name = "keptFromMinimising";

    explicit KeptFromMinimising(QWidget* window) : QObject(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange && window && window->isMinimized())
            QTimer::singleShot(0, window, [window] {
                for (QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
                    if (w->isMinimized())
                        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
                window->activateWindow();
            });
        return false;
    }
};

} // namespace

void fixedBorder(QWidget* window)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags &= ~Qt::WindowMinMaxButtonsHint;
    if (flags != window->windowFlags())
        window->setWindowFlags(flags);
    if (!window->findChild<QObject*>(QLatin1String(KeptFromMinimising::Name), Qt::FindDirectChildrenOnly))
        new KeptFromMinimising(window);
}

} // namespace kta
