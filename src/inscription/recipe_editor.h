#pragma once
// InscriureOpcions: the editor of the name-format recipe of the master lists. Elements are
// picked from a drop-down in the grid's empty last line and stored at once at the end of the
// recipe; a picked line can be deleted, or the whole recipe cleared.

#include <QDialog>
#include <memory>

class QPushButton;
class QTableView;

namespace kta {

class Database;
class RowTableModel;

class InscriureOpcions : public QDialog {
    Q_OBJECT
public:
    explicit InscriureOpcions(QWidget* parent = nullptr);
    ~InscriureOpcions() override;

    // The texts offered in the drop-down: the 18 elements in code order.
    static QStringList elementTexts();

    RowTableModel* model() const { return model_.get(); }
    // Picks an element into a line of the grid (the empty last line appends it); the cursor then
    // goes to the last stored line.
    bool pick(int row, const QString& elementText);
    // Esborrar: deletes the current line at once.
    void deleteCurrent();
    // Netejar: asks, then deletes the whole recipe.
    void clearAll();

    QTableView* SgFormat = nullptr;
    QPushButton* BtAceptar = nullptr;
    QPushButton* BtBorrar = nullptr;
    QPushButton* BtNetejar = nullptr;

private:
    void keepEmptyLastLine();
    void toFirstColumn();
    // The cursor on the last stored line, first column, as after each pick.
    void toLastLine();

    std::unique_ptr<Database> db_;
    std::unique_ptr<RowTableModel> model_;
    bool picked_ = false; // a pick was stored while its cell is being closed
};

} // namespace kta
