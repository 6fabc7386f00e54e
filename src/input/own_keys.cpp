#include "input/own_keys.h"
#include "input/program_wide.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <map>

namespace kta {

namespace {

class OwnKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            // The shortcut check comes first, even for a press a shortcut then takes.
            pressedIn_[keyOf(static_cast<QKeyEvent*>(event))] = widget->window();
            return false;
        case QEvent::KeyRelease: {
            const auto pressed = pressedIn_.find(keyOf(static_cast<QKeyEvent*>(event)));
            return pressed == pressedIn_.end() || !pressed->second || pressed->second != widget->window();
        }
        case QEvent::WindowDeactivate:
            // A key held while the window loses the keyboard is let go for another window.
            if (widget->isWindow())
                std::erase_if(pressedIn_, [widget](const auto& p) { return !p.second || p.second == widget; });
            return false;
        default:
            return false;
        }
    }

private:
    // A key by its place on the keyboard where the platform tells it (a release of Shift+2 may
    // name another character than its press), else by its code.
    static quint64 keyOf(const QKeyEvent* key)
    {
        if (key->nativeScanCode() != 0)
            return (quint64{1} << 32) | key->nativeScanCode();
        return static_cast<quint32>(key->key());
    }

    std::map<quint64, QPointer<QWidget>> pressedIn_;
};

} // namespace

void installOwnKeys()
{
    installProgramWide<OwnKeys>();
}

} // namespace kta
