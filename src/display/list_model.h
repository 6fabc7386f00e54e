#pragma once
// The lists screen's grid as a model: one page of the list on show, its cells, the named style
// of every cell as a data role, the colours and font the styles give, and the flags from a
// cache of pictures scaled to the layout's flag size (kept in memory only).

#include "display/display_list.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QSize>
#include <memory>

namespace kta {

// The style set of a cell: "RanPrimer", "RanSegon", "RanTercer" (with "F" on the highlighted
// row) for the position cell of places 1 to 3; "NoNagreta" ("SiNagreta" on the highlighted row)
// for the other cells; the flag cell the federation code in upper case, "NoFed" without one.
QString cellStyle(const DisplayList& list, int row, int column, bool highlighted);

// The text colour of a style; none for a flag style (background only).
std::optional<QColor> styleTextColour(const QString& style, const QColor& listColour);

// The flags scaled to one size, each made once from its file and kept while the size stays.
class FlagCache {
public:
    // A new size or background drops the pictures made so far; true when it did.
    bool setSize(const QSize& size);
    bool setBackground(const QColor& background);
    const QSize& size() const { return size_; }
    // The flag of a federation code (reduced to a file name before the lookup); a null picture
    // when there is none.
    QPixmap flag(const QString& code);
    int made() const { return made_; }

private:
    QSize size_;
    QColor background_;
    QHash<QString, QPixmap> pictures_;
    int made_ = 0;
};

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int StyleRole = Qt::UserRole + 1;

    explicit ListModel(QObject* parent = nullptr);

    void setList(std::shared_ptr<const DisplayList> list);
    const DisplayList* list() const { return list_.get(); }
    // The rows shown: from top, at most count.
    void setPage(int top, int count);
    int top() const { return top_; }
    // The list row highlighted (-1 none).
    void setHighlighted(int row);
    // The list font, its colour and the screen's background.
    void setLook(const QFont& font, const QColor& text, const QColor& background);
    void setFlags(FlagCache* cache, bool shown);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void reset();

    std::shared_ptr<const DisplayList> list_;
    int top_ = 0;
    int count_ = 1;
    int highlighted_ = -1;
    QFont font_;
    QColor text_ = Qt::white;
    QColor background_ = Qt::black;
    FlagCache* flags_ = nullptr;
    bool flagsShown_ = false;
};

} // namespace kta
