#pragma once
// The D reference values of the categories: the women's categories of the master lists (no
// groups, not the "(None)" row), each with its four reference values, edited in a grid. A
// value is kept as it is accepted: empty, one character, or digit, point, digit; a row is stored
// when the grid's cursor leaves it.

#include "common/row_table_model.h"

#include <memory>

namespace kta {

class Database;

class DReferenceGrid {
public:
    // Opens "General.mdb" of the program folder and reads the rows; rowCount() is 0 when it
    // cannot be read.
    DReferenceGrid(const QString& password, const QString& noneText);
    ~DReferenceGrid();

    RowTableModel* model() const { return model_.get(); }
    bool isOpen() const { return model_ != nullptr; }

    // Columns: the category (read only) and the four apparatus.
    static constexpr int CategoryColumn = 0;

private:
    std::unique_ptr<Database> db_;
    std::unique_ptr<RowTableModel> model_;
};

} // namespace kta
