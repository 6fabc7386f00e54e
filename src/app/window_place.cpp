#include "app/window_place.h"

#include <QGuiApplication>
#include <QLayout>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace kta {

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

int captionWidth(const QWidget* window)
{
    if (!window)
        return 0;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return metrics.horizontalAdvance(window->windowTitle()) + 8 * metrics.height();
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
