#pragma once
// The ways into a line box other than its keys, for the widget tests: the real clipboard and
// its paste, a drop, and the box's context menu with its entries read by their captions.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QTest>

namespace kta::test {

inline void settleEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

inline void clip(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// A paste by the keys: Shift+Insert, which no window takes for a command (Ctrl+V is the
// organizer's Verify results).
inline void pasteInto(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    settleEvents();
}

// `text` dragged over the box and dropped in its middle.
inline void dropOn(QWidget* box, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(box->width() / 2, box->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
    settleEvents();
}

// A caption of a line box's standard menu, in the language of Qt's loaded translation and
// without its access key ("&Paste", "Cu&t", "Delete", "&Undo", "&Copy" ...).
inline QString lineMenuCaption(const char* caption)
{
    return QCoreApplication::translate("QLineEdit", caption).remove(QLatin1Char('&'));
}

inline QString shownCaption(const QAction* a)
{
    return a->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// Opens the box's context menu (it stays open) and gives the captions of the entries it shows.
inline QStringList openContextMenu(QWidget* box)
{
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), box->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(box, &event);
    settleEvents();
    QStringList entries;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                entries << shownCaption(a);
    return entries;
}

// The entry of the open context menu shown with that caption (see lineMenuCaption), if any.
inline QAction* shownMenuEntry(const char* caption)
{
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator() && shownCaption(a) == lineMenuCaption(caption))
                return a;
    return nullptr;
}

inline void closeContextMenu()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    settleEvents();
}

} // namespace kta::test
