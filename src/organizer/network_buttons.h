#pragma once
// The organizer's network buttons: a block of equal buttons, two to a row when every button
// shows and one to a row otherwise, of a fixed width and right-aligned to the entry area, over
// its empty right part. A button shows and hides with its action.

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QAction;
class QGridLayout;
class QIcon;
class QToolButton;

namespace kta {

class NetworkButtons : public QFrame {
    Q_OBJECT
public:
    explicit NetworkButtons(QWidget* parent);

    // Adds the next button; a picture shows beside its caption.
    QAction* addButton(const QString& key, bool twoState, const QIcon& picture);
    QAction* button(const QString& key) const { return actions_.value(key); }
    QToolButton* buttonWidget(const QString& key) const { return widgets_.value(key); }
    const QStringList& keys() const { return keys_; }

    // 4920 twips with every button shown, 2660 with fewer.
    int widthTwips() const;
    // The widget whose right edge and top the block follows; with none (or hidden) the
    // parent's right edge and top.
    void setAnchor(QWidget* anchor);
    // The panel the block belongs to (a widget of the parent): it shows only while that shows.
    void belongTo(QWidget* owner);
    // Shown as asked, and while the panel it belongs to shows.
    void setVisible(bool visible) override;
    // A widget of the parent the block never covers: when the anchor is too short for the block
    // to end above it, the block stands left of it.
    void keepClearOf(QWidget* other);
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void followOwner();

    QGridLayout* grid_ = nullptr;
    QStringList keys_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QToolButton*> widgets_;
    QStringList shown_;
    QPointer<QWidget> anchor_;
    QPointer<QWidget> clear_;
    QPointer<QWidget> owner_;
    bool wanted_ = true; // shown with its parent until told otherwise
};

} // namespace kta
