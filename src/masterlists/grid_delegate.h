#pragma once
// The cells of the master-list grids: typed keys pass a filter before they reach a cell,
// a cell may carry a small button, a selection mark opens no editor, a cell keeps to its
// column's length, and a value refused when its edit ends (Enter, Tab or a click elsewhere) is
// told once and the cell stays open on it.

#include "input/limited_box.h"

#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

class QKeyEvent;

namespace kta {

// What becomes of a key typed into a cell.
struct GridTypedKey {
    enum Verdict { Pass, Discard, Beep };
    Verdict verdict = Pass;
    QString text; // what is typed in its place (when passing)
};

class MasterGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // index, the cell's text before the key, the key's text and code.
    using KeyFilter = std::function<GridTypedKey(const QModelIndex& index, const QString& cellText, const QString& typed, int key)>;
    using ButtonRule = std::function<bool(const QModelIndex& index)>;
    using Length = std::function<int(const QModelIndex& index)>;
    using NoEditor = std::function<bool(const QModelIndex& index)>;
    // The edit of a cell ending with `text`: why it cannot be stored, or nothing when it can.
    // A refused text is not stored; the refusal is told and the cell stays open on it.
    using EndCheck = std::function<std::optional<QString>(const QModelIndex& index, const QString& text)>;

    explicit MasterGridDelegate(QObject* parent = nullptr);

    void setKeyFilter(KeyFilter f) { keyFilter_ = std::move(f); }
    void setButtonRule(ButtonRule r) { buttonRule_ = std::move(r); }
    void setLength(Length l) { length_ = std::move(l); }
    void setNoEditor(NoEditor n) { noEditor_ = std::move(n); }
    void setEndCheck(EndCheck c) { endCheck_ = std::move(c); }
    // Tab in a cell being typed, once the end check let it through: what the grid's window does
    // with it instead of opening the next cell.
    void setTabAway(std::function<void()> f) { tabAway_ = std::move(f); }
    // The title of the message telling a refusal.
    void setRefusalTitle(const QString& title) { refusalTitle_ = title; }
    // The picture the cell buttons show; without one they show an ellipsis.
    void setButtonPicture(const QPixmap& picture) { buttonPicture_ = picture; }
    const QPixmap& buttonPicture() const { return buttonPicture_; }

    // The key as the filter lets it through, for an editor of that cell.
    GridTypedKey filter(const QModelIndex& index, const QString& cellText, const QString& typed, int key) const;
    // The same filter's verdict on a key (a character, Backspace '\b', or a null character for
    // any other key) typed into the cell while it holds `kept`: pastes, drops and cuts ask it.
    KeyVerdict judged(const QModelIndex& index, const QString& kept, QChar key) const;
    bool hasButton(const QModelIndex& index) const { return buttonRule_ && buttonRule_(index); }
    // Where the button of a cell stands.
    static QRect buttonRect(const QRect& cell);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void buttonClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    KeyFilter keyFilter_;
    ButtonRule buttonRule_;
    Length length_;
    NoEditor noEditor_;
    EndCheck endCheck_;
    std::function<void()> tabAway_;
    QString refusalTitle_;
    QPixmap buttonPicture_;
};

} // namespace kta
