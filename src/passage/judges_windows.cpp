#include "passage/judges_windows.h"

#include "input/cell_lists.h"
#include "app/toolbar_pictures.h"

#include "app/census.h"
#include "input/command_keys.h"
#include "input/current_cell.h"
#include "input/grid_cursor.h"
#include "input/focus_return.h"
#include "input/grid_leaving.h"
#include "input/letter_commands.h"
#include "input/typed_ahead.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/texts.h"
#include "common/units.h"
#include "passage/captions.h"
#include "passage/passage_texts.h"
#include "passage/random_source.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kta {

namespace {

QString t(int n)
{
    return Texts::get(n);
}


// The letters that pick an apparatus in the current language.
QString apparatusLetters()
{
    switch (Texts::language()) {
    case 2:
    case 4:
        return QStringLiteral("spbu");
    case 3:
        return QStringLiteral("sbef");
    default:
        return QStringLiteral("spbt");
    }
}

QString apparatusKeys()
{
    return Texts::language() == 3 ? QStringLiteral("vbef") : apparatusLetters();
}

// The apparatus (1 to 4) a typed text picks in the apparatus column, open or not; 0 for none.
int apparatusOfKey(const QString& typed)
{
    const qsizetype a = typed.size() == 1 ? apparatusKeys().indexOf(typed.at(0).toLower()) : -1;
    return static_cast<int>(a) + 1;
}

enum Column { ColName, ColFed, ColApparatus, ColSeat, ColNumber, ColKind, ColScored, ColClub };

// The cell a drop-down of the grid edits.
const char* const CellProperty = "judgeCell";

// The drop-downs of the judges grid: federations, apparatus and judge types.
class JudgeDelegate : public QStyledItemDelegate {
public:
    JudgeDelegate(Form14* panel, QStringList federations, QStringList federationNames)
        : QStyledItemDelegate(panel), panel_(panel), feds_(std::move(federations)), names_(std::move(federationNames))
    {
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row without a name is typed from its name: its other cells open no editor.
        if (index.column() != ColName && index.siblingAtColumn(ColName).data().toString().trimmed().isEmpty())
            return nullptr;
        if (index.column() != ColFed && index.column() != ColApparatus && index.column() != ColSeat) {
            QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
            if (editor && index.column() == ColName)
                editor->setProperty("judgeRow", index.row());
            return editor;
        }
        auto* box = new QComboBox(parent);
        // Headed as the layout captions it: the federations in two columns, the initials the cell
        // takes and the name on grey; the apparatus and the functions under their grid columns'
        // captions.
        if (index.column() == ColFed)
            cellLists::showInColumns(box, {{t(ptx::Initials), Qt::AlignLeft | Qt::AlignVCenter, {}, {}, 900},
                                           {t(ptx::Federation), Qt::AlignLeft | Qt::AlignVCenter, QColor(128, 128, 128),
                                            QColor(255, 255, 255), 2500}});
        else
            cellLists::showInColumns(box, {{index.model()->headerData(index.column(), Qt::Horizontal).toString()}});
        box->installEventFilter(const_cast<JudgeDelegate*>(this));
        // Dropped down, the list takes the keys itself: the same letters pick there.
        box->view()->installEventFilter(const_cast<JudgeDelegate*>(this));
        cellLists::passTabs(box);
        // An entry picked from the dropped list is taken at once, before the key typed next.
        const QPersistentModelIndex cell(index);
        box->setProperty(CellProperty, QVariant::fromValue(cell));
        cellLists::storeEachPick(box, [self = const_cast<JudgeDelegate*>(this), box, cell] { self->take(box, cell); });
        if (index.column() == ColFed) {
            for (int i = 0; i < feds_.size(); ++i)
                cellLists::addEntry(box, {feds_[i], names_[i]}, feds_[i]);
        } else if (index.column() == ColApparatus) {
            const QString letters = apparatusLetters();
            for (int a = 1; a <= 4; ++a)
                cellLists::addEntry(box, {QStringLiteral("(%1) - ").arg(letters.at(a - 1)) + JudgesPanel::apparatusName(a)}, a);
        } else {
            const int a = JudgesPanel::apparatusOfName(index.sibling(index.row(), ColApparatus).data().toString());
            cellLists::addEntry(box, {QStringLiteral("(d) - ") + t(ptx::Difficulty)}, static_cast<int>(JudgeType::Difficulty));
            cellLists::addEntry(box, {QStringLiteral("(e) - ") + t(ptx::Execution)}, static_cast<int>(JudgeType::Execution));
            if (a != 1)
                cellLists::addEntry(box, {QStringLiteral("(c,t) - ") + t(ptx::TimeJudge)}, static_cast<int>(JudgeType::Timer));
            if (a == 1 || a == 4)
                cellLists::addEntry(box, {QStringLiteral("(l) - ") + t(ptx::LineJudge)}, static_cast<int>(JudgeType::Line));
        }
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentIndex(-1);
            if (index.column() == ColFed)
                box->setCurrentIndex(box->findData(index.data().toString()));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* box = qobject_cast<QComboBox*>(editor);
        if (!box) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        if (box->currentIndex() < 0)
            return;
        const int row = index.row();
        if (index.column() == ColFed) {
            model->setData(index, box->currentData());
            model->setData(index.sibling(row, ColClub), names_.value(box->currentIndex()));
        } else if (index.column() == ColApparatus) {
            const int a = box->currentData().toInt();
            beforeNextInput(panel_, [p = panel_, row, a] { p->chooseApparatus(row, a); }, "Form14::chooseApparatus");
        } else {
            const auto type = static_cast<JudgeType>(box->currentData().toInt());
            beforeNextInput(panel_, [p = panel_, row, type] { p->chooseType(row, type); }, "Form14::chooseType");
        }
    }

protected:
    // In the apparatus and role drop-downs the grid's keys pick at once, the cell being open or
    // not and its list dropped down or not: an apparatus by its key in the current language, a
    // role by the letter in its entry's parentheses.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Enter in the name cell being typed: the number typed is looked up at once, as
        // Enter on the cell does.
        auto* line = qobject_cast<QLineEdit*>(watched);
        if (line && event->type() == QEvent::KeyPress && line->property("judgeRow").isValid()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const int row = line->property("judgeRow").toInt();
                emit commitData(line);
                emit closeEditor(line, QAbstractItemDelegate::NoHint);
                beforeNextInput(panel_, [p = panel_, row] { p->takeMasterJudge(row); }, "Form14::takeMasterJudge");
                return true;
            }
        }
        // The dropped list of a box is watched for its letters only; its other keys are its own.
        const bool dropped = qobject_cast<QAbstractItemView*>(watched) != nullptr;
        auto* box = dropped ? boxOfList(watched) : qobject_cast<QComboBox*>(watched);
        if (box && event->type() == QEvent::KeyPress) {
            // A letter picks typed plainly; with Alt, Ctrl or Meta held it is none of the list's.
            const QChar letter = commandCharacter(static_cast<QKeyEvent*>(event));
            const QString typed = letter.isNull() ? QString() : QString(letter).toLower();
            const QPersistentModelIndex cell = box->property(CellProperty).value<QPersistentModelIndex>();
            if (cell.isValid() && cell.column() == ColApparatus && typed.size() == 1 && typed.at(0).isLetter()) {
                const int i = box->findData(apparatusOfKey(typed));
                if (i >= 0) {
                    box->setCurrentIndex(i);
                    take(box, cell);
                }
                return true;
            }
            if (typed.size() == 1 && typed.at(0).isLetter()) {
                for (int i = 0; i < box->count(); ++i) {
                    const QString entry = box->itemText(i);
                    if (!entry.startsWith(QLatin1Char('(')))
                        break;
                    const QStringList letters = entry.mid(1, entry.indexOf(QLatin1Char(')')) - 1).split(QLatin1Char(','));
                    if (letters.contains(typed)) {
                        box->setCurrentIndex(i);
                        take(box, box->property(CellProperty).value<QPersistentModelIndex>());
                        return true;
                    }
                }
            }
        }
        return dropped ? false : QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    // The box whose dropped list is list.
    static QComboBox* boxOfList(QObject* list)
    {
        for (QObject* o = list ? list->parent() : nullptr; o; o = o->parent())
            if (auto* box = qobject_cast<QComboBox*>(o))
                return box;
        return nullptr;
    }

    // The entry the box is on, taken as a pick: a federation is stored with its name; an apparatus
    // or a role closes the cell first, then runs its rules at once (they read the grid again).
    void take(QComboBox* box, const QPersistentModelIndex& cell)
    {
        if (!cell.isValid() || box->currentIndex() < 0)
            return;
        const int row = cell.row();
        const int column = cell.column();
        const QVariant picked = box->currentData();
        // A letter typed in the dropped list closes it as the pick does.
        box->hidePopup();
        if (column == ColFed) {
            emit commitData(box);
            emit closeEditor(box, QAbstractItemDelegate::NoHint);
            return;
        }
        emit closeEditor(box, QAbstractItemDelegate::NoHint);
        if (column == ColApparatus)
            panel_->chooseApparatus(row, picked.toInt());
        else if (column == ColSeat)
            panel_->chooseType(row, static_cast<JudgeType>(picked.toInt()));
    }

    Form14* panel_;
    QStringList feds_, names_;
};

} // namespace

Form14::Form14(const QString& caption, QWidget* parent) : ClosingDialog(parent)
{
    setObjectName(QStringLiteral("Form14"));
    setWindowTitle(caption.isEmpty() ? t(ptx::Judges) : withoutAccessKey(caption));
    const BusyCursor busy;
    bool drawAllowed = false;
    try {
        db_ = openCompetition(state());
        panel_ = std::make_unique<JudgesPanel>(*db_, state());
        drawAllowed = panel_->open();
    } catch (const DbError& e) {
        qWarning() << "judges panel:" << e.message();
    }
    auto* layout = new QVBoxLayout(this);
    auto* StJutges = new QToolBar(this);
    StJutges->setObjectName(QStringLiteral("StJutges"));
    StJutges->setToolButtonStyle(Qt::ToolButtonIconOnly);
    StJutges->setIconSize(QSize(24, 24));
    // The grid's control keys press the buttons, from a cell being typed too (a disabled
    // button's key does nothing).
    struct Tool {
        int button;
        QString text;
        const char* picture;
        Qt::Key key;
    };
    const QList<Tool> tools = {{1, t(ptx::NewWord) + QLatin1Char(' ') + t(ptx::Judge), "newjudge", Qt::Key_A},
                               {2, t(ptx::Delete) + QLatin1Char(' ') + t(ptx::Judge), "deletejudge", Qt::Key_E},
                               {4, t(ptx::SortListing), "order", Qt::Key_O},
                               {6, t(ptx::DrawWord) + QLatin1Char(' ') + t(ptx::Judges), "draw", Qt::Key_R},
                               {8, t(ptx::Exit), "exit", Qt::Key_S}};
    for (const auto& [button, text, name, key] : tools) {
        if (button > 1)
            StJutges->addSeparator();
        QAction* a = StJutges->addAction(picture(QLatin1String(name)), withoutAccessKey(text));
        a->setToolTip(withoutAccessKey(text));
        a->setShortcut(QKeySequence(Qt::CTRL | key));
        connect(a, &QAction::triggered, this, [this, b = button] { StJutges_ButtonClick(b); });
        if (button == 2)
            givesUpCell(a);
        buttons_.insert(button, a);
    }
    buttons_[6]->setEnabled(drawAllowed);
    layout->addWidget(StJutges);
    commandKeysFirst(this);
    // Escape on a judge typed and not yet stored gives her row up (a new judge goes, a changed one
    // is as stored) and the panel stays; with nothing pending it closes the panel.
    escapeKeepsWindowOpen(this);

    if (db_) {
        QList<GridColumn> columns;
        auto column = [](const QString& field, const QString& caption, int twips, bool visible = true) {
            GridColumn c;
            c.field = field;
            c.caption = caption;
            c.width = twipsToPixels(twips);
            c.visible = visible;
            return c;
        };
        columns << column(QStringLiteral("Nom"), t(ptx::Judge), 3150) << column(QStringLiteral("Fed"), t(ptx::Federation), 1545)
                << column(QStringLiteral("Aparell"), t(ptx::Apparatuses), 1320)
                << column(QStringLiteral("NumJut"), t(ptx::RoleColumn), 1140)
                << column(QStringLiteral("NumAparell"), {}, 0, false) << column(QStringLiteral("TipusCom"), {}, 0, false)
                << column(QStringLiteral("SiNoRes"), {}, 0, false) << column(QStringLiteral("Club"), {}, 0, false);
        columns[ColApparatus].readOnly = false;
        model_ = new RowTableModel(*db_, QStringLiteral("Jutges"), columns, this);
        model_->setOrder(QStringLiteral("NumAparell, NumJut"));
        model_->setCellCheck([](CellEdit& edit) {
            if (edit.field == QLatin1String("Nom")) {
                QString name = edit.value.toString();
                name.replace(QLatin1Char('\''), QChar(0x00B4));
                if (name.trimmed().isEmpty())
                    edit.cancel = true;
                edit.value = name;
            }
        });
        model_->styles().define(QStringLiteral("RowBlauFort"), CellStyle{QColor(255, 255, 255), QColor(0, 128, 128), true, {}});
        model_->styles().define(QStringLiteral("RowBlauFluix"), CellStyle{QColor(0, 0, 0), QColor(0, 255, 255), true, {}});
        model_->styles().define(QStringLiteral("RowGroc"), CellStyle{QColor(0, 0, 0), QColor(255, 255, 0), true, {}});
        model_->styles().define(QStringLiteral("RowBlancNoNegreta"), CellStyle{QColor(0, 0, 0), QColor(255, 255, 255), false, {}});
        model_->styles().define(QStringLiteral("RowBlancSiNegreta"), CellStyle{QColor(0, 0, 0), QColor(255, 255, 255), true, {}});
        model_->styles().setStyler([this](int row, int column) {
            const QString seat = model_->value(row, ColSeat).toString();
            if (seat == QLatin1String("D-1"))
                return QStringLiteral("RowBlauFort");
            if (seat == QLatin1String("D-2"))
                return QStringLiteral("RowBlauFluix");
            if (seat.startsWith(QLatin1Char('L')) || seat.startsWith(QLatin1Char('T')))
                return QStringLiteral("RowGroc");
            return column <= ColFed ? QStringLiteral("RowBlancNoNegreta") : QStringLiteral("RowBlancSiNegreta");
        });
        model_->setDeleteCheck([](const RowTableModel&, const QList<int>&) { return std::optional<QString>(QString()); });
        model_->select();
        QStringList feds, names;
        try {
            auto general = openMasterLists(state(), FileAccess::ReadOnly);
            for (const Row& r : general->select(QStringLiteral(
                     "SELECT abre, federacio FROM Federacio WHERE Federacio <> '' AND selec <> 0 AND Federacio <> ? "
                     "ORDER BY Federacio"), {state().TextCap}))
            {
                feds << r[0].toString();
                names << r[1].toString();
            }
        } catch (const DbError& e) {
            qWarning() << "judges panel, federations:" << e.message();
        }
        SgJut = new CursorGrid(this);
        SgJut->setObjectName(QStringLiteral("SgJut"));
        frameCurrentCell(SgJut);
        SgJut->setModel(model_);
        // A judge typed is stored as the cursor leaves her row (or by a command, or the closing).
        SgJut->setSelectionModel((new RowCursor(*model_, this))->selectionModel());
        SgJut->setItemDelegate(new JudgeDelegate(this, feds, names));
        for (int c = 0; c < columns.size(); ++c) {
            SgJut->setColumnHidden(c, !columns[c].visible);
            if (columns[c].visible)
                SgJut->setColumnWidth(c, columns[c].width);
        }
        SgJut->setSelectionBehavior(QAbstractItemView::SelectRows);
        cellLists::dropsDown(SgJut, {ColFed, ColApparatus, ColSeat});
        SgJut->installEventFilter(this);
        // Down from the last judge goes on to a line for a new one, offered at once when the panel
        // has no judge yet.
        keepNewRowLine(SgJut, *model_, ColName);
        // A row without a name is typed from its name: any move to another of its cells puts the
        // cursor there.
        connect(SgJut->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& now) {
            if (now.isValid() && now.column() != ColName && model_->value(now.row(), ColName).toString().trimmed().isEmpty())
                moveToColumn(SgJut, ColName);
        });
        layout->addWidget(SgJut);
    }
    resize(twipsToPixels(9200), twipsToPixels(6500));
    placeDialog(this);
}

Form14::~Form14() = default;

void Form14::reread(qint64 key, int column)
{
    if (!model_)
        return;
    // The judge stays the current row (the order may have moved her), in the same column, so
    // that the next key typed reaches the cell the user is on.
    if (key == 0 && SgJut) {
        const QModelIndex was = SgJut->currentIndex();
        if (was.isValid() && was.row() < model_->rowCount()) {
            key = model_->rowKey(was.row());
            column = was.column();
        }
    }
    model_->select();
    if (!SgJut || key == 0 || column < 0)
        return;
    const int row = model_->rowOfKey(key);
    if (row >= 0)
        moveCursor(SgJut, model_->index(row, column));
}

int Form14::currentColumn(int row, int otherwise) const
{
    const QModelIndex i = SgJut ? SgJut->currentIndex() : QModelIndex();
    return i.isValid() && i.row() == row ? i.column() : otherwise;
}

qint64 Form14::postedKey(int row)
{
    if (!model_ || row < 0 || row >= model_->rowCount())
        return 0;
    if (model_->isRowDirty(row)) {
        const GridResult r = model_->postRow(row);
        if (!r.ok())
            return 0;
    }
    return model_->rowKey(row);
}

void Form14::show(const JudgeOutcome& outcome)
{
    if (outcome.message.isEmpty())
        return;
    // Told once the key, click or choice that led to it is handled (a box shown inside the grid's
    // key handling leaves no window active when it closes, and the keys typed next go nowhere);
    // then the grid has the keys again.
    const QString title = t(outcome.deletionTitle ? ptx::DeleteTitle : ptx::JudgesControlTitle);
    beforeNextInput(this, [this, title, message = outcome.message] {
        Prompter::current().error(title, message);
        if (SgJut)
            takeBackFocus(SgJut);
    }, "Form14 message");
}

void Form14::chooseType(int row, JudgeType type)
{
    if (!panel_)
        return;
    const int column = currentColumn(row, ColSeat);
    const qint64 key = postedKey(row);
    if (key)
        show(panel_->ControlSdTipus(key, type));
    reread(key, column);
}

void Form14::chooseApparatus(int row, int apparatus)
{
    if (!panel_ || !model_)
        return;
    const int column = currentColumn(row, ColApparatus);
    const qint64 key = postedKey(row);
    if (!key)
        return;
    if (model_->value(row, ColApparatus).toString().trimmed().isEmpty() && model_->value(row, ColSeat).toString().isEmpty()) {
        model_->setData(model_->index(row, ColApparatus), JudgesPanel::apparatusName(apparatus));
        model_->setData(model_->index(row, ColNumber), apparatus);
        model_->postRow(row);
        panel_->JuratModificat = true;
    } else {
        show(panel_->changeApparatus(key, apparatus));
    }
    reread(key, column);
}

void Form14::clearSeat(int row)
{
    if (!panel_)
        return;
    const int column = currentColumn(row, ColSeat);
    const qint64 key = postedKey(row);
    if (key)
        show(panel_->clearSeat(key));
    reread(key, column);
}

void Form14::StJutges_ButtonClick(int button)
{
    if (!model_ || !panel_) {
        if (button == 8)
            close();
        return;
    }
    switch (button) {
    case 1: {
        // A new judge after a judge with a name; on an empty new row, no other one.
        const QModelIndex i = SgJut->currentIndex();
        const int row = model_->startNewRow(i.isValid() ? i.row() : -1, ColName);
        SgJut->setFocus();
        if (row < 0)
            break;
        moveCursor(SgJut, model_->index(row, ColName));
        if (model_->isNewRow(row))
            SgJut->edit(model_->index(row, ColName));
        break;
    }
    case 2: {
        // A cell being typed is given up first: nothing of it is stored by the command that
        // abandons it (a name changed and then deleted, or kept on No, stays as stored).
        giveUpCell(SgJut);
        // On the new-row line nothing is deleted: its typing is abandoned and the cursor goes to
        // the last judge's first column.
        if (const QModelIndex at = SgJut->currentIndex(); at.isValid() && model_->isNewRow(at.row())) {
            int last = model_->rowCount() - 1;
            while (last >= 0 && model_->isNewRow(last))
                --last;
            if (last < 0)
                break; // no judges: nothing
            model_->revertRow(at.row());
            moveCursor(SgJut, model_->index(std::min(last, model_->rowCount() - 1), ColName));
            break;
        }
        QList<qint64> keys;
        for (const QModelIndex& i : SgJut->selectionModel()->selectedRows())
            if (model_->rowKey(i.row()))
                keys << model_->rowKey(i.row());
        if (keys.isEmpty() && SgJut->currentIndex().isValid() && model_->rowKey(SgJut->currentIndex().row()))
            keys << model_->rowKey(SgJut->currentIndex().row());
        if (keys.isEmpty())
            break;
        const QString question = panel_->deletionQuestion(keys);
        if (Prompter::current().warningYesNo(t(ptx::DeleteTitle), question, Answer::No) != Answer::Yes) {
            SgJut->clearSelection();
            moveToColumn(SgJut, ColName);
            break;
        }
        // The list steps back to the judge above the first one deleted (the first judge when
        // none is above), in the name column, so that the keys that follow reach a row in view.
        // When every one chosen is refused (they have scored), the list keeps the cell it stood on.
        const int before = model_->rowCount();
        int above = before;
        for (qint64 k : keys)
            above = std::min(above, model_->rowOfKey(k) - 1);
        const QModelIndex was = SgJut->currentIndex();
        // The judge the cursor stood on, taken before the deletion reads the list again.
        const qint64 wasKey = was.isValid() ? model_->rowKey(was.row()) : 0;
        show(panel_->EditarBorrar(keys));
        reread(wasKey, was.column());
        SgJut->clearSelection();
        if (model_->rowCount() < before && model_->rowCount() > 0)
            SgJut->selectionModel()->setCurrentIndex(model_->index(std::clamp(above, 0, model_->rowCount() - 1), ColName),
                                                     QItemSelectionModel::NoUpdate);
        break;
    }
    case 4: {
        // Read again in the order of apparatus and seat; the cursor stays on its judge, in the
        // name column.
        model_->postAll();
        const QModelIndex was = SgJut->currentIndex();
        moveToColumn(SgJut, ColName);
        reread(was.isValid() && was.row() < model_->rowCount() ? model_->rowKey(was.row()) : 0, ColName);
        break;
    }
    case 6: {
        if (!buttons_[6]->isEnabled())
            break;
        model_->postAll();
        Form24 draw(*db_, this);
        if (draw.exec() == QDialog::Accepted)
            panel_->JuratModificat = true;
        reread();
        break;
    }
    case 8:
        close();
        break;
    default:
        break;
    }
}

void Form14::takeMasterJudge(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    bool ok = false;
    const qint64 licence = model_->value(row, ColName).toString().trimmed().toLongLong(&ok);
    if (!ok || licence == 0)
        return;
    try {
        auto general = openMasterLists(state(), FileAccess::ReadOnly);
        const auto master = JudgesPanel::masterJudge(*general, licence);
        if (!master) {
            Prompter::current().warning(t(ptx::JudgesControlTitle), t(ptx::NoJudgeWithCode));
            return;
        }
        model_->setData(model_->index(row, ColName), master->name);
        if (!master->fed.isEmpty()) {
            model_->setData(model_->index(row, ColFed), master->fed);
            model_->setData(model_->index(row, ColClub), master->federation);
        }
        SgJut->setCurrentIndex(model_->index(row, ColApparatus));
    } catch (const DbError& e) {
        qWarning() << "judges panel, master list:" << e.message();
    }
}

bool Form14::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != SgJut || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & Qt::ControlModifier)
        return false; // the buttons' keys are their shortcuts
    const QModelIndex i = SgJut->currentIndex();
    if (!i.isValid())
        return false;
    // The apparatus and function letters count typed plainly (a letter with Alt or Meta held is
    // the panel's access key, or nothing).
    const QChar letter = commandCharacter(key);
    const QString text = letter.isNull() ? QString() : QString(letter).toLower();
    switch (i.column()) {
    case ColName:
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            takeMasterJudge(i.row());
            return true;
        }
        return false;
    case ColFed:
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            model_->setData(i, emptyText());
            return true;
        }
        return false;
    case ColApparatus: {
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            if (model_->value(i.row(), ColSeat).toString().isEmpty()) {
                model_->setData(i, emptyText());
                model_->setData(model_->index(i.row(), ColNumber), QVariant());
                model_->postRow(i.row());
            }
            return true;
        }
        if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) {
            SgJut->setCurrentIndex(model_->index(i.row(), key->key() == Qt::Key_Right ? ColSeat : ColFed));
            return true;
        }
        if (const int a = apparatusOfKey(text); a > 0)
            chooseApparatus(i.row(), a);
        // A letter picks, nothing is typed into the cell; the other keys (the arrows, Tab,
        // Escape, Enter) keep their effect.
        return isTypingKey(key);
    }
    case ColSeat: {
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            clearSeat(i.row());
            return true;
        }
        if (key->key() == Qt::Key_Left) {
            SgJut->setCurrentIndex(model_->index(i.row(), ColApparatus));
            return true;
        }
        if (key->key() == Qt::Key_Right)
            return true;
        const int a = JudgesPanel::apparatusOfName(model_->value(i.row(), ColApparatus).toString());
        if (text == QLatin1String("d"))
            chooseType(i.row(), JudgeType::Difficulty);
        else if (text == QLatin1String("e"))
            chooseType(i.row(), JudgeType::Execution);
        else if ((text == QLatin1String("c") || text == QLatin1String("t")) && a != 1)
            chooseType(i.row(), JudgeType::Timer);
        else if (text == QLatin1String("l") && (a == 1 || a == 4))
            chooseType(i.row(), JudgeType::Line);
        return isTypingKey(key);
    }
    default:
        return false;
    }
}

bool Form14::closingSteps(int)
{
    commitTyping(this); // a name being typed in a cell counts as typed
    if (model_) {
        for (int row : model_->dirtyRows())
            if (!model_->value(row, ColName).toString().trimmed().isEmpty())
                model_->postRow(row);
        model_->revertAll();
    }
    activation_ = OrganizerActivation::Resynchronise;
    if (panel_) {
        const QString warning = panel_->closingWarning();
        if (!warning.isEmpty())
            Prompter::current().warning(t(ptx::JudgesControlTitle), warning);
    }
    return true;
}

// --- Form24 ---

Form24::Form24(Database& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("Form24"));
    setWindowTitle(t(ptx::JudgesDrawTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    try {
        count_ = countSeats(db_);
    } catch (const DbError& e) {
        qWarning() << "judges draw:" << e.message();
    }
    auto* layout = new QVBoxLayout(this);
    ChExe = new QCheckBox(t(ptx::DrawD1), this);
    ChCtc = new QCheckBox(t(ptx::DrawD2), this);
    ChTotes = new QCheckBox(t(ptx::IncludeDesignated), this);
    ChExe->setObjectName(QStringLiteral("ChExe"));
    ChCtc->setObjectName(QStringLiteral("ChCtc"));
    ChTotes->setObjectName(QStringLiteral("ChTotes"));
    layout->addWidget(ChExe);
    layout->addWidget(ChCtc);
    layout->addWidget(ChTotes);
    auto* grid = new QGridLayout;
    const QString none = state().TextCap.isEmpty() ? t(ptx::None) : state().TextCap;
    for (int a = 1; a <= 4; ++a) {
        auto* head = new QLabel(JudgesPanel::apparatusName(a), this);
        QFont bold = head->font();
        bold.setBold(true);
        head->setFont(bold);
        grid->addWidget(head, 0, a);
        const int d = count_.difficulty[static_cast<size_t>(a)], e = count_.execution[static_cast<size_t>(a)];
        grid->addWidget(new QLabel(d ? QString::number(d) : none, this), 1, a);
        grid->addWidget(new QLabel(e ? QString::number(e) : none, this), 2, a);
    }
    grid->addWidget(new QLabel(t(ptx::Difficulty) + QStringLiteral(" :"), this), 1, 0);
    grid->addWidget(new QLabel(t(ptx::Execution) + QStringLiteral(" :"), this), 2, 0);
    layout->addLayout(grid);
    auto* LbTotal = new QLabel(t(ptx::TotalWord) + QLatin1Char(' ') + t(ptx::JudgesLower) + QStringLiteral(" : ")
                                   + QString::number(count_.listed) + QString(18, QLatin1Char(' ')) + t(ptx::TotalWord)
                                   + QLatin1Char(' ') + t(ptx::Designated) + QStringLiteral(" : ")
                                   + QString::number(count_.seated),
                               this);
    LbTotal->setObjectName(QStringLiteral("LbTotal"));
    layout->addWidget(LbTotal);
    auto* buttons = new QHBoxLayout;
    auto* BtSorteig = new QPushButton(QLatin1Char('&') + t(ptx::DrawWord), this);
    auto* BtSortir = new QPushButton(t(ptx::Cancel), this);
    BtSorteig->setObjectName(QStringLiteral("BtSorteig"));
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    buttons->addStretch();
    buttons->addWidget(BtSorteig);
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons);
    auto anyWithoutDifficulty = [this] {
        for (int a = 1; a <= 4; ++a)
            if (count_.difficulty[static_cast<size_t>(a)] == 0)
                return true;
        return false;
    };
    connect(ChCtc, &QCheckBox::clicked, this, [this, anyWithoutDifficulty](bool on) {
        if (on && !ChExe->isChecked() && anyWithoutDifficulty()) {
            Prompter::current().error(t(ptx::DrawControl), t(ptx::NoD2WithoutD1));
            ChCtc->setChecked(false);
        }
    });
    connect(ChExe, &QCheckBox::clicked, this, [this, anyWithoutDifficulty](bool on) {
        if (!on && ChCtc->isChecked() && anyWithoutDifficulty())
            ChCtc->setChecked(false);
    });
    connect(BtSorteig, &QPushButton::clicked, this, [this, BtSortir] {
        if (draw())
            accept();
        else
            takeBackFocus(BtSortir);
    });
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(sizeHint());
    placeDialog(this);
}

JudgesDrawOptions Form24::options() const
{
    return {ChExe->isChecked(), ChCtc->isChecked(), ChTotes->isChecked()};
}

bool Form24::draw()
{
    QString refusal;
    try {
        const BusyCursor busy;
        const std::unique_ptr<RandomSource> random = clockRandom();
        refusal = SortejarJutgesses(db_, options(), count_, *random);
    } catch (const DbError& e) {
        refusal = e.message();
    }
    if (!refusal.isEmpty()) {
        Prompter::current().error(t(ptx::DrawControl), refusal);
        return false;
    }
    const JudgesCensus census = countJudges(db_);
    state().CensJutges = census.CensJutges;
    state().HiHaJurat = census.HiHaJurat;
    return true;
}

} // namespace kta
