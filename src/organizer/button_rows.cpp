#include "organizer/button_rows.h"

#include <QAction>
#include <QBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QToolButton>

namespace kta {

void wrapInRows(QVBoxLayout* lines, const QList<QWidget*>& controls, int width)
{
    // Entries of another length (a refill) or another caption change the widths wanted: laid
    // out again at each resize and refill, kept when nothing moves.
    QList<QList<QWidget*>> wanted{{}};
    int used = 0;
    for (QWidget* control : controls) {
        const int w = control->sizeHint().width();
        if (!wanted.back().isEmpty() && used + lines->spacing() + w > width) {
            wanted.append(QList<QWidget*>());
            used = 0;
        }
        used += (wanted.back().isEmpty() ? 0 : lines->spacing()) + w;
        wanted.back().append(control);
    }
    QList<QList<QWidget*>> current;
    for (int i = 0; i < lines->count(); ++i) {
        current.append(QList<QWidget*>());
        if (QLayout* line = lines->itemAt(i)->layout())
            for (int j = 0; j < line->count(); ++j)
                if (QWidget* control = line->itemAt(j)->widget())
                    current.back().append(control);
    }
    if (current == wanted)
        return;
    while (QLayoutItem* item = lines->takeAt(0)) {
        if (QLayout* line = item->layout())
            while (QLayoutItem* inner = line->takeAt(0))
                delete inner;
        delete item;
    }
    for (const QList<QWidget*>& row : wanted) {
        auto* line = new QHBoxLayout;
        line->setSpacing(lines->spacing());
        for (QWidget* control : row)
            line->addWidget(control);
        line->addStretch(1);
        lines->addLayout(line);
    }
}

ButtonRows::ButtonRows(QWidget* parent) : QWidget(parent)
{
    lines_ = new QVBoxLayout(this);
    lines_->setContentsMargins(0, 0, 0, 0);
    lines_->setSpacing(2);
}

QAction* ButtonRows::addAction(const QString& text) { return addAction(QIcon(), text); }

QAction* ButtonRows::addAction(const QIcon& icon, const QString& text)
{
    auto* action = new QAction(icon, text, this);
    auto* button = new QToolButton(this);
    button->setAutoRaise(true);
    // The picture as the bar shows them where there is one, else the caption.
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : pictureStyle_);
    if (iconSize_.isValid())
        button->setIconSize(iconSize_);
    button->setDefaultAction(action);
    buttons_.append(button);
    // The button has taken the new caption or picture by then (its size with it).
    connect(action, &QAction::changed, this, &ButtonRows::wrap);
    wrap();
    return action;
}

QToolButton* ButtonRows::widgetForAction(QAction* action) const
{
    for (QToolButton* b : buttons_)
        if (b->defaultAction() == action)
            return b;
    return nullptr;
}

void ButtonRows::setIconSize(const QSize& size)
{
    iconSize_ = size;
    for (QToolButton* b : buttons_)
        b->setIconSize(size);
}

void ButtonRows::setPictureStyle(Qt::ToolButtonStyle style)
{
    pictureStyle_ = style;
    for (QToolButton* b : buttons_)
        if (!b->icon().isNull())
            b->setToolButtonStyle(style);
    wrap();
}

void ButtonRows::wrap() { wrapInRows(lines_, controls(), width() > 0 ? width() : QWIDGETSIZE_MAX); }

void ButtonRows::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    wrapInRows(lines_, controls(), event->size().width());
}

QList<QWidget*> ButtonRows::controls() const
{
    QList<QWidget*> all;
    for (QToolButton* b : buttons_)
        all.append(b);
    return all;
}

} // namespace kta
