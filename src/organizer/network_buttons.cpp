/*
 * Holds tool buttons in a grid and positions the block itself over its parent. A change to an
 * action runs relayout, which rebuilds the grid if the set of visible buttons differs and then
 * calls place. Event filters on the parent, the anchor, the owner and the widget to keep clear of
 * lead back to place or followOwner when those widgets move, resize, show or hide. The order of
 * addButton calls fixes the order of the buttons.
 */
#include "organizer/network_buttons.h"

#include "common/units.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QToolButton>
#include <algorithm>

namespace kta {

NetworkButtons::NetworkButtons(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TbXarxa"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(1, 1, 1, 1);
    grid_->setSpacing(0);
    if (parent)
        parent->installEventFilter(this);
}

QAction* NetworkButtons::addButton(const QString& key, bool twoState, const QIcon& picture)
{
    auto* a = new QAction(this);
    a->setObjectName(QStringLiteral("TbXarxa") + key);
    a->setCheckable(twoState);
    if (!picture.isNull())
        a->setIcon(picture);
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("TbXarxaButton") + key);
    b->setDefaultAction(a);
    b->setToolButtonStyle(picture.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // relayout dereferences the action and widget of every key, so all three containers are filled
    // before it can run.
    keys_ << key;
    actions_.insert(key, a);
    widgets_.insert(key, b);
    // The block follows the buttons shown.
    connect(a, &QAction::changed, this, [this] { relayout(); });
    relayout();
    return a;
}

int NetworkButtons::widthTwips() const { return shown_.size() == keys_.size() ? 4920 : 2660; }

void NetworkButtons::setAnchor(QWidget* anchor)
{
    if (anchor_)
        anchor_->removeEventFilter(this);
    anchor_ = anchor;
    if (anchor_)
        anchor_->installEventFilter(this);
    place();
}

void NetworkButtons::belongTo(QWidget* owner)
{
    if (owner_)
        owner_->removeEventFilter(this);
    owner_ = owner;
    if (owner_)
        owner_->installEventFilter(this);
    followOwner();
}

void NetworkButtons::setVisible(bool visible)
{
    wanted_ = visible;
    // isVisibleTo tells whether the owner would show if the parent did, so a window not yet open
    // does not count as a hidden panel. The request stays in wanted_, and followOwner applies it
    // again when the owner returns.
    const bool shown = visible && (!owner_ || owner_->isVisibleTo(parentWidget()));
    if (shown != !isHidden())
        QFrame::setVisible(shown);
}

void NetworkButtons::followOwner()
{
    if (owner_)
        setVisible(wanted_);
}

void NetworkButtons::keepClearOf(QWidget* other)
{
    if (clear_)
        clear_->removeEventFilter(this);
    clear_ = other;
    if (clear_)
        clear_->installEventFilter(this);
    place();
}

void NetworkButtons::place()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int width = twipsToPixels(widthTwips());
    int right = parent->width();
    int top = 0;
    if (anchor_ && anchor_->isVisible() && anchor_->parentWidget()) {
        const QPoint topLeft = anchor_->mapTo(parent, QPoint(0, 0));
        right = topLeft.x() + anchor_->width();
        top = topLeft.y();
    }
    const int height = sizeHint().height();
    if (clear_ && clear_->isVisible() && clear_->parentWidget()) {
        // With right at 500 and a width of 300 the block spans 200 to 499; a widget starting at
        // 450 in the same height moves it to 150 to 449. Without an overlap the right edge stays.
        const QRect other(clear_->mapTo(parent, QPoint(0, 0)), clear_->size());
        if (QRect(right - width, top, width, height).intersects(other))
            right = std::min(right, other.left());
    }
    // setGeometry is held to the widget's size limits, so the fixed width changes first.
    setFixedWidth(width);
    setGeometry(right - width, top, width, height);
    raise();
}

bool NetworkButtons::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::LayoutRequest:
        // Its panel shown or hidden itself (ShowToParent, HideToParent) or with a widget around it.
        if (watched == owner_ || watched == parentWidget())
            followOwner();
        if (watched == anchor_ || watched == clear_ || watched == parentWidget())
            place();
        break;
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        if (watched == owner_)
            followOwner();
        break;
    default: break;
    }
    return QFrame::eventFilter(watched, event);
}

void NetworkButtons::relayout()
{
    QStringList shown;
    for (const QString& key : keys_)
        if (actions_.value(key)->isVisible())
            shown << key;
    // An action also signals a change for its caption, check mark or enabled state; those leave
    // the grid alone.
    if (shown == shown_ && grid_->count() == shown.size())
        return;
    // widthTwips reads shown_, so it is updated before place runs below.
    shown_ = shown;
    // Deleting a layout item leaves its button alive, ready to be added again.
    while (QLayoutItem* item = grid_->takeAt(0))
        delete item;
    // With all five of five shown, index 3 lands in row 1, column 1; with four shown it lands in
    // row 3, column 0.
    const int columns = shown_.size() == keys_.size() ? 2 : 1;
    for (const QString& key : keys_) {
        QToolButton* b = widgets_.value(key);
        const qsizetype at = shown_.indexOf(key);
        b->setVisible(at >= 0);
        if (at >= 0)
            grid_->addWidget(b, static_cast<int>(at) / columns, static_cast<int>(at) % columns);
    }
    // The second column's stretch is reset to 0, or it would keep half the width when buttons
    // stand in one column.
    for (int c = 0; c < 2; ++c)
        grid_->setColumnStretch(c, c < columns ? 1 : 0);
    place();
}

} // namespace kta
