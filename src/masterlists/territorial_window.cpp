#include "masterlists/territorial_window.h"

#include "input/command_keys.h"
#include "input/every_press.h"
#include "input/current_cell.h"
#include "input/grid_cursor.h"
#include "input/grid_leaving.h"
#include "input/list_choice.h"
#include "input/typing.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/paths.h"
#include "common/print_request.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "masterlists/grid_cascades.h"
#include "masterlists/grid_delegate.h"
#include "masterlists/master_lists_window.h"
#include "masterlists/master_texts.h"
#include "masterlists/masterlists_hooks.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace kta {

namespace {

QString t(int number) { return Texts::get(number); }
QString noKey(QString text) { return text.remove(QLatin1Char('&')); }

// The federations list's columns with the parent's abbreviation, hidden, after them.
const ListDefinition& territorialDefinition()
{
    static const ListDefinition def = [] {
        ListDefinition d = listDefinition(ListFederations);
        MasterColumn ter;
        ter.field = QStringLiteral("Ter");
        ter.visible = false;
        d.columns << ter;
        return d;
    }();
    return def;
}

constexpr int NameColumn = 2;
constexpr int AbbreviationColumn = 3;

} // namespace

Territorial::Territorial(Database& general, const QString& federation, const QString& abbreviation, QWidget* parent)
    : QDialog(parent), db_(general), federation_(federation), abbreviation_(abbreviation.trimmed())
{
    setObjectName(QStringLiteral("Territorial"));
    setWindowTitle(federation_);
    {
        const BusyCursor busy;
        flags_.load(Paths::parentFolder() + QStringLiteral("/Flags/Country"));
    }

    auto* layout = new QVBoxLayout(this);
    TbEntrena = new QToolBar(this);
    TbEntrena->setObjectName(QStringLiteral("TbEntrena"));
    QStyle* style = QApplication::style();
    auto add = [this](const QIcon& icon, const QString& tip, int button) {
        QAction* a = TbEntrena->addAction(icon, QString());
        a->setToolTip(tip);
        buttons.insert(button, a);
        connect(a, &QAction::triggered, this, [this, button] { TbEntrena_ButtonClick(button); });
    };
    add(QIcon(QStringLiteral(":/masterlists/button10.png")), t(mltext::NewFeminine) + QLatin1Char(' ') + t(mltext::Federation), 1);
    add(QIcon(QStringLiteral(":/masterlists/button12.png")), noKey(t(mltext::Delete)) + QLatin1Char(' ') + t(mltext::Federation), 2);
    TbEntrena->addSeparator();
    add(style->standardIcon(QStyle::SP_FileDialogDetailedView), noKey(t(mltext::Print)), 4);
    buttons.value(4)->setEnabled(printRequestAvailable());
    TbEntrena->addSeparator();
    add(style->standardIcon(QStyle::SP_DialogCloseButton), noKey(t(mltext::Exit)), 6);
    layout->addWidget(TbEntrena);

    // The header: the federation's flag, name and abbreviation.
    auto* header = new QHBoxLayout;
    ImTer = new QLabel(this);
    ImTer->setObjectName(QStringLiteral("ImTer"));
    FlagPictures own;
    own.load(Paths::parentFolder() + QStringLiteral("/Flags"));
    const QImage flag = own.picture(abbreviation_.toUpper());
    if (!flag.isNull())
        ImTer->setPixmap(QPixmap::fromImage(flag.scaledToHeight(32, Qt::SmoothTransformation)));
    LbTer = new QLabel(federation_, this);
    LbTer->setObjectName(QStringLiteral("LbTer"));
    LbSig = new QLabel(abbreviation_, this);
    LbSig->setObjectName(QStringLiteral("LbSig"));
    QFont bold = LbTer->font();
    bold.setBold(true);
    LbTer->setFont(bold);
    LbSig->setFont(bold);
    header->addWidget(ImTer);
    header->addWidget(LbTer, 1);
    header->addWidget(LbSig);
    layout->addLayout(header);

    model_ = std::make_unique<MasterListModel>(db_, territorialDefinition());
    model_->setFlags(&flags_);
    model_->applyCaptions();
    // A row is stored when the cursor leaves it, a command stores it or the window closes: a
    // value ended with Enter is still the row's pending change, which Escape gives up.
    const QString parentAbbreviation = abbreviation_;
    model_->setNewRowSetup([parentAbbreviation](RowTableModel& m, int row) {
        m.setValue(row, m.columnOf(QStringLiteral("selec")), 1);
        m.setValue(row, m.columnOf(QStringLiteral("Ter")), parentAbbreviation);
    });
    cascades_ = std::make_unique<GridCascades>(*model_, ListFederations, true, QStringLiteral("Federacio"),
                                               QStringLiteral("abre"));
    model_->setCellCheck([this](CellEdit& edit) {
        if (edit.value.typeId() == QMetaType::QString && edit.value.toString().isEmpty())
            edit.value = emptyText();
        cascades_->checkCell(edit);
    });
    model_->setFilter({QStringLiteral("\"Ter\" = ?"), {abbreviation_}});
    model_->setOrder(QStringLiteral("\"Federacio\" COLLATE UNOCASE"));
    model_->select();
    connect(model_.get(), &RowTableModel::rowNotPosted, this, [](int, const GridResult& r) {
        if (r.status == GridResult::Status::Failed)
            Prompter::current().error(t(mltext::ListTitle), t(mltext::NotSaved));
        else if (!r.message.isEmpty())
            Prompter::current().error(t(mltext::ListTitle), r.message);
    });

    SgLlistat = new CursorGrid(this);
    SgLlistat->setObjectName(QStringLiteral("SgLlistat"));
    frameCurrentCell(SgLlistat);
    SgLlistat->setModel(model_.get());
    cursor_ = std::make_unique<RowCursor>(*model_);
    SgLlistat->setSelectionModel(cursor_->selectionModel());
    SgLlistat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgLlistat->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A click on a row's tick takes the cursor to that row, whose change is then stored with it.
    clickedTicksTakeCursor(SgLlistat);
    typingAfterClickOpensCell(SgLlistat);
    everyTickPressCounts(SgLlistat); // each quick press on a tick turns it
    SgLlistat->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    delegate_ = new MasterGridDelegate(this);
    delegate_->setLength([](const QModelIndex& i) { return i.column() == AbbreviationColumn ? 4 : 0; });
    // A name or abbreviation that cannot be stored is told when its edit ends, the cell still
    // open on what was typed.
    delegate_->setRefusalTitle(t(mltext::ListTitle));
    delegate_->setEndCheck([this](const QModelIndex& index, const QString& text) -> std::optional<QString> {
        const QString field = model_->definition().columns.value(index.column()).field;
        try {
            return cascades_->refusal(index.row(), field, model_->value(index.row(), index.column()),
                                      text.isEmpty() ? emptyText() : QVariant(text));
        } catch (const DbError&) {
            return std::nullopt; // checked again when the value is stored
        }
    });
    SgLlistat->setItemDelegate(delegate_);
    const ListDefinition& def = territorialDefinition();
    for (int c = 0; c < def.columns.size(); ++c) {
        SgLlistat->setColumnHidden(c, !def.columns[c].visible);
        if (def.columns[c].width > 0)
            SgLlistat->setColumnWidth(c, twipsToPixels(def.columns[c].width));
    }
    // The row height of the federations list.
    double twips = 360;
    bool ok = false;
    const double stored = Settings::get(QStringLiteral("LlistatGeneral"), QStringLiteral("RowHeight%1").arg(ListFederations))
                              .trimmed()
                              .toDouble(&ok);
    if (ok && stored > 0)
        twips = stored;
    SgLlistat->verticalHeader()->setDefaultSectionSize(std::max(8, twipsToPixels(static_cast<int>(twips))));
    // The Delete key on the selected federations deletes them, as the toolbar's Delete does.
    deleteKeyDeletes(SgLlistat, buttons.value(2));
    SgLlistat->installEventFilter(this);
    // A click, a double click or a move by the keys that leaves the cursor on the flag takes it
    // on to the name.
    onChoice(SgLlistat, [this](const QModelIndex& i) {
        if (i.column() == 1)
            cursor_->setCurrent(i.row(), NameColumn);
    });
    layout->addWidget(SgLlistat);
    resize(twipsToPixels(500 + 500 + 3500 + 1000) + 60, 360);
    placeDialog(this);
    // Down from the last federation goes on to a line for a new one, offered at once when the
    // parent has none yet.
    keepNewRowLine(SgLlistat, *model_, NameColumn);
    if (model_->rowCount() > 0)
        cursor_->setCurrent(0, NameColumn);
    // Escape on a row typed and not yet stored gives it up and the window stays; with nothing
    // pending it closes the window.
    escapeKeepsWindowOpen(this);
}

Territorial::~Territorial() = default;

void Territorial::done(int result)
{
    // What is typed when the window closes is stored, as leaving its row would store it; a value
    // or a row refused is told and the window stays on it.
    if (!endTyping(this))
        return;
    const int row = cursor_->row();
    if (row >= 0 && row < model_->rowCount() && model_->isRowDirty(row) && !model_->postRow(row).ok())
        return;
    QDialog::done(result);
}

void Territorial::TbEntrena_ButtonClick(int button)
{
    switch (button) {
    case 1: {
        const int row = cursor_->addNew();
        SgLlistat->setFocus();
        if (row >= 0)
            moveCursor(SgLlistat, model_->index(row, NameColumn));
        break;
    }
    case 2: deleteRows(); break;
    case 4: print(); break;
    case 6: accept(); break;
    default: break;
    }
}

void Territorial::deleteRows()
{
    // A name or abbreviation being typed is an unsaved change, given up before the focus moves
    // (which would store it, with its rename); a cell opened with nothing typed in it is none.
    const bool typing = giveUpTypedCell(SgLlistat);
    SgLlistat->setFocus();
    if (cascades_->deleteCommand(*cursor_, GridCascades::Abandon::UnsavedRow, typing))
        cursor_->setColumn(NameColumn);
}

void Territorial::print()
{
    if (!printRequestAvailable())
        return;
    MasterListPrint list;
    list.list = ListFederations;
    list.territorial = true;
    // The federations whose parent is this one, by name; the selected ones by name.
    list.condition = {QStringLiteral("\"Ter\" = ?"), {abbreviation_}};
    list.orderBy = QStringLiteral("\"Federacio\" COLLATE UNOCASE");
    for (int r : cursor_->selectedRows())
        if (!model_->isNewRow(r))
            list.selected.push_back({QString(), model_->rowValues(r).text(QStringLiteral("Federacio"))});
    list.selectedOnly = !list.selected.empty();
    list.selectedCount = static_cast<int>(list.selected.size());
    for (int r = 0; r < model_->rowCount(); ++r)
        if (!model_->isNewRow(r))
            ++list.shownCount;
    list.title = windowTitle();
    PrintRequest request;
    request.from = PrintRequest::From::Territorial;
    request.masterList = list;
    requestPrint(this, request);
}

bool Territorial::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SgLlistat && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void openTerritorialFederations(Form7& lists, const QString& federation, const QString& abbreviation)
{
    if (!lists.database())
        return;
    Territorial window(*lists.database(), federation, abbreviation, &lists);
    window.exec();
}

} // namespace kta
