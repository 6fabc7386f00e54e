#include "app/command_keys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace kta {

namespace {

const char* const commandKeysProperty = "quorixCommandKeysFirst";

// An enabled command of window (an entry of one of its own menus or toolbars) bound to keys.
bool isCommandKey(QWidget* window, const QKeySequence& keys)
{
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (const QAction* a : actions) {
        if (!a->isEnabled() || a->shortcuts().isEmpty())
            continue;
        bool own = false;
        for (const QObject* o : a->associatedObjects()) {
            // A menu is a window of its own: it belongs to the window of its menu bar.
            auto* w = qobject_cast<const QWidget*>(o);
            while (qobject_cast<const QMenu*>(w) && w->parentWidget())
                w = w->parentWidget();
            own = own || (w && w->window() == window);
        }
        if (!own)
            continue;
        for (const QKeySequence& s : a->shortcuts())
            if (s.matches(keys) == QKeySequence::ExactMatch)
                return true;
    }
    return false;
}

class CommandKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A box asks first whether it takes the keys of a shortcut itself: it does not, when
        // they are a command of its window.
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (!window || !window->property(commandKeysProperty).toBool())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isCommandKey(window, QKeySequence(key->keyCombination())))
            return false;
        key->ignore();
        return true;
    }
};

} // namespace

void commandKeysFirst(QWidget* window)
{
    static QPointer<CommandKeys> installed;
    if (!installed && qApp) {
        installed = new CommandKeys(qApp);
        qApp->installEventFilter(installed);
    }
    window->setProperty(commandKeysProperty, true);
}

} // namespace kta
