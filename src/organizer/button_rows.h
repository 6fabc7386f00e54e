#pragma once
// Controls of the side panel laid out in lines that wrap at the width the panel gives them: a
// control stands on the current line while it fits and opens the next one where it does not
// (the longer words of a language), so that every control is always on show and none hides
// behind an overflow mark.

#include <QList>
#include <QSize>
#include <QToolButton>
#include <QWidget>

class QAction;
class QIcon;
class QVBoxLayout;

namespace kta {

// Puts the controls, in their order, on the lines of `lines` (one horizontal layout each) so
// that no line is wider than `width`; the lines are rebuilt only when the split changes.
void wrapInRows(QVBoxLayout* lines, const QList<QWidget*>& controls, int width);

// A bar of tool buttons, one per action, that wraps as above: the buttons keep their pictures
// (or their captions where they have none), their tooltips and, for a toggle, the pressed look.
// A change of caption or picture lays the lines out again.
class ButtonRows : public QWidget {
    Q_OBJECT
public:
    explicit ButtonRows(QWidget* parent = nullptr);

    QAction* addAction(const QString& text);
    QAction* addAction(const QIcon& icon, const QString& text);
    // The button of that action (nullptr for an action of another bar).
    QToolButton* widgetForAction(QAction* action) const;
    void setIconSize(const QSize& size);
    // How a button with a picture shows it: the picture alone (the caption as its tooltip) by
    // default, or with its caption beside or under it.
    void setPictureStyle(Qt::ToolButtonStyle style);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<QWidget*> controls() const;
    void wrap();

    QVBoxLayout* lines_ = nullptr;
    QList<QToolButton*> buttons_;
    QSize iconSize_;
    Qt::ToolButtonStyle pictureStyle_ = Qt::ToolButtonIconOnly;
};

} // namespace kta
