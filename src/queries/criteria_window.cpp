#include "queries/criteria_window.h"

#include "input/beep.h"
#include "input/current_cell.h"
#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "input/grid_leaving.h"
#include "input/limited_box.h"
#include "input/typing.h"
#include "input/typed_ahead.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/row_cursor.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "common/texts.h"
#include "queries/cell_enter.h"
#include "queries/queries_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kta {

// --- CriterionPointsDelegate ---

QWidget* CriterionPointsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    // Points are whole numbers typed as digits, so the cell is a line whatever it holds: a number
    // box (a cell holding points would get one) steps its value by the arrow key that ends it and
    // shows decimals.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor && !qobject_cast<QLineEdit*>(editor)) {
        delete editor;
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    }
    if (editor)
        editor->installEventFilter(const_cast<CriterionPointsDelegate*>(this));
    // A paste, a drop or a cut is judged as the cell's keys are: letters beep and change nothing.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const QString name = shown_;
        kta::LimitedBox::install(line, [name](QChar key, const QString&) {
            if (key.isNull())
                return kta::KeyVerdict::take(key);
            return PointsCriteria::acceptsKey(name, key) ? kta::KeyVerdict::take(key) : kta::KeyVerdict::beep();
        });
    }
    return editor;
}

bool CriterionPointsDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (refusesEnter(key))
            return true;
        const QString text = key->text();
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (!command && text.size() == 1 && text.at(0).isPrint() && !PointsCriteria::acceptsKey(shown_, text.at(0))) {
            kta::beep();
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// --- Criteri ---

Criteri::Criteri(QString& nomCriteri, QWidget* parent) : QDialog(parent), nomCriteri_(nomCriteri)
{
    setObjectName(QStringLiteral("Criteri"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CbCriteri_ = new QComboBox(this);
    CbCriteri_->setObjectName(QStringLiteral("CbCriteri"));
    SgCriteri_ = new QTableView(this);
    SgCriteri_->setObjectName(QStringLiteral("SgCriteri"));
    frameCurrentCell(SgCriteri_);
    SgCriteri_->verticalHeader()->hide();
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    BtAcord_ = button("BtAcord");
    BtAnular_ = button("BtAnular");
    BtCriteri_ = button("BtCriteri");
    BtBorrar_ = button("BtBorrar");
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {BtAcord_, BtAnular_, BtCriteri_, BtBorrar_})
        right->addWidget(b);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(CbCriteri_);
    left->addWidget(SgCriteri_, 1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(right);
    Strings();

    try {
        db_ = openMasterLists(state());
        criteria_ = std::make_unique<PointsCriteria>(*db_);
        names_ = criteria_->names();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Criteri"), FailureReport::LogOnly);
        criteria_.reset();
    }
    if (criteria_) {
        GridColumn position{QStringLiteral("NumPunt"), Texts::get(queryText::Position), 90, true, Qt::AlignCenter, true};
        GridColumn points{QStringLiteral("NumVal"), Texts::get(queryText::Points), 93, true, Qt::AlignCenter};
        model_ = std::make_unique<RowTableModel>(*db_, QStringLiteral("Puntuacio"), QList<GridColumn>{position, points});
        model_->setOrder(QStringLiteral("\"NumPunt\""));
        CellStyle row1;
        row1.foreground = QColor(0, 0, 255);
        row1.background = QColor(192, 192, 192);
        row1.bold = true;
        model_->styles().define(QStringLiteral("Row1"), row1);
        model_->styles().setColumn(0, QStringLiteral("Row1"));
        // Whole points of zero or more, or none; anything else (a paste judged otherwise) is not taken.
        model_->setCellCheck([](CellEdit& edit) {
            const std::optional<QVariant> value = PointsCriteria::typedPoints(edit.value.toString().trimmed());
            edit.cancel = !value;
            if (value)
                edit.value = *value;
        });
        cursor_ = std::make_unique<RowCursor>(*model_);
        SgCriteri_->setModel(model_.get());
        SgCriteri_->setSelectionModel(cursor_->selectionModel());
        SgCriteri_->setItemDelegate(new CriterionPointsDelegate(shown_, SgCriteri_));
        SgCriteri_->setColumnWidth(0, 90);
        SgCriteri_->setColumnWidth(1, 93);
        SgCriteri_->setMinimumSize(90 + 93 + 24, 300);
        enterRefusedOnGrid(SgCriteri_);
        SgCriteri_->installEventFilter(this);
        skipColumn(SgCriteri_, 0, 1);
        escapeKeepsWindowOpen(this);
    }
    CbCriteri_->addItems(names_);
    connect(CbCriteri_, &QComboBox::activated, this, &Criteri::select);
    connect(BtAcord_, &QPushButton::clicked, this, &Criteri::BtAcord_Click);
    connect(BtAnular_, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtCriteri_, &QPushButton::clicked, this, &Criteri::BtCriteri_Click);
    connect(BtBorrar_, &QPushButton::clicked, this, &Criteri::BtBorrar_Click);
    BtCriteri_->setEnabled(criteria_ != nullptr);
    BtAcord_->setEnabled(criteria_ != nullptr);
    const int first = PointsCriteria::initialIndex(names_, nomCriteri_);
    select(first);
    if (first <= 0)
        BtBorrar_->setEnabled(false);
    fixDialogSize(this);
    placeDialog(this);
}

Criteri::~Criteri()
{
    SgCriteri_->setModel(nullptr);
    cursor_.reset();
    model_.reset();
    criteria_.reset();
    db_.reset();
}

bool Criteri::eventFilter(QObject* watched, QEvent* event)
{
    // The built-in criterion takes no key but Tab: every other one beeps. Escape is the window's
    // own (it closes the window, as from any other criterion) and reaches it.
    if (watched == SgCriteri_ && event->type() == QEvent::KeyPress && model_ && PointsCriteria::isBuiltIn(shown_)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Escape) {
            kta::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool Criteri::storePoints()
{
    if (!model_)
        return true;
    commitTyping(this);
    return model_->postAll().ok();
}

// OK, Cancel and the second Escape close the window: the points typed stay stored.
void Criteri::done(int result)
{
    storePoints();
    QDialog::done(result);
}

void Criteri::Strings()
{
    setWindowTitle(Texts::get(queryText::PointsCriterion));
    BtAcord_->setText(Texts::get(queryText::Ok));
    BtAnular_->setText(Texts::get(queryText::Cancel));
    BtBorrar_->setText(Texts::get(queryText::Delete));
    BtCriteri_->setText(Texts::get(queryText::NewCriterion));
}

void Criteri::select(int entry)
{
    const bool listed = entry >= 0 && entry < names_.size();
    CbCriteri_->setCurrentIndex(listed ? entry : -1);
    shown_ = listed ? names_.at(entry) : QString();
    BtBorrar_->setEnabled(listed && !PointsCriteria::isBuiltIn(shown_));
    if (!model_)
        return;
    // The points typed for the criterion shown before are stored as it is left.
    model_->postAll();
    model_->setFilter({QStringLiteral("\"Nom\" = ?"), {shown_}});
    model_->setReadOnly(PointsCriteria::isBuiltIn(shown_));
    if (model_->select().status == GridResult::Status::Failed)
        reportFailure(QStringLiteral("Criteri::select"), FailureReport::LogOnly);
}

void Criteri::BtAcord_Click()
{
    const int at = CbCriteri_->currentIndex();
    if (at >= 0 && at < names_.size())
        PointsCriteria::confirm(names_.at(at), nomCriteri_);
    accept();
}

void Criteri::BtBorrar_Click()
{
    if (!criteria_ || !storePoints())
        return;
    int selected = CbCriteri_->currentIndex();
    try {
        if (!criteria_->remove(names_, selected, nomCriteri_))
            return;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Criteri::BtBorrar_Click"), FailureReport::TellUser);
        return;
    }
    CbCriteri_->clear();
    CbCriteri_->addItems(names_);
    select(selected);
}

void Criteri::added(const QString& name)
{
    names_ << name;
    CbCriteri_->addItem(name);
    select(static_cast<int>(names_.size()) - 1);
    // The new positions wait for their points: the typing goes on at the points of the first.
    if (model_ && model_->rowCount() > 0) {
        SgCriteri_->setCurrentIndex(model_->index(0, 1));
        takeBackFocus(SgCriteri_);
    }
}

void Criteri::BtCriteri_Click()
{
    if (!criteria_ || !storePoints())
        return;
    NouCriteri dialog(*criteria_, this);
    if (dialog.exec() == QDialog::Accepted && !dialog.created().isEmpty())
        added(dialog.created());
}

// --- NouCriteri ---

NouCriteri::NouCriteri(PointsCriteria& criteria, QWidget* parent) : QDialog(parent), criteria_(criteria)
{
    setObjectName(QStringLiteral("NouCriteri"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Texts::get(queryText::NewCriterionTitle));
    TxSub_ = new QLineEdit(QStringLiteral("1"), this);
    TxSub_->setObjectName(QStringLiteral("TxSub"));
    TxSub_->setMaxLength(3);
    TxSub_->setAlignment(Qt::AlignCenter);
    TxSub_->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // Digits and Backspace; any other key beeps. A paste or a drop is judged the same way.
    LimitedBox::install(
        TxSub_,
        [](QChar key, const QString&) { return KeyVerdict::digitsOnly(key); },
        LimitedBox::Keys::Judged);
    selectWholeTextOnFocus(TxSub_, ClickSelects::Every);
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    // The arrows are worked by the mouse: Tab goes from the count straight to the name.
    up->setFocusPolicy(Qt::NoFocus);
    down->setFocusPolicy(Qt::NoFocus);
    TxNom_ = new QLineEdit(this);
    TxNom_->setObjectName(QStringLiteral("TxNom"));
    selectWholeTextOnFocus(TxNom_, ClickSelects::Every);
    auto* subLabel = new QLabel(Texts::get(queryText::PositionsThatScore), this);
    subLabel->setBuddy(TxSub_);
    auto* nameLabel = new QLabel(Texts::get(queryText::CriterionName), this);
    nameLabel->setBuddy(TxNom_);
    auto* ok = new QPushButton(Texts::get(queryText::Ok), this);
    auto* cancel = new QPushButton(Texts::get(queryText::Cancel), this);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    // Enter in the count goes on to the name, and Enter in the name makes the criterion: the
    // points typed next go into its first position, not onto OK.
    enterPresses(TxNom_, ok);

    auto* sub = new QHBoxLayout;
    sub->addWidget(TxSub_);
    sub->addWidget(up);
    sub->addWidget(down);
    sub->addStretch();
    auto* form = new QFormLayout;
    form->addRow(subLabel, sub);
    form->addRow(nameLabel, TxNom_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addLayout(buttons);

    connect(TxSub_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty() || text == QLatin1String("0"))
            TxSub_->setText(QStringLiteral("1"));
    });
    connect(up, &QToolButton::clicked, this, [this] {
        const int n = valWhole<int>(TxSub_->text());
        if (n < 999)
            TxSub_->setText(QString::number(n + 1));
    });
    connect(down, &QToolButton::clicked, this, [this] {
        const int n = valWhole<int>(TxSub_->text());
        if (n > 0)
            TxSub_->setText(QString::number(n - 1));
    });
    connect(TxNom_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString typed = PointsCriteria::typedName(text);
        if (typed != text) {
            const int at = TxNom_->cursorPosition();
            TxNom_->setText(typed);
            TxNom_->setCursorPosition(at);
        }
    });
    connect(ok, &QPushButton::clicked, this, &NouCriteri::BtAcord_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fixDialogSize(this);
    placeDialog(this);
}

void NouCriteri::BtAcord_Click()
{
    const QString name = TxNom_->text();
    PointsCriteria::Creation r = PointsCriteria::Creation::Closed;
    try {
        r = criteria_.create(name, valWhole<int>(TxSub_->text()));
    } catch (const DbError&) {
        reportFailure(QStringLiteral("NouCriteri::BtAcord_Click"), FailureReport::TellUser);
    }
    switch (r) {
    case PointsCriteria::Creation::Created:
        created_ = name;
        accept();
        return;
    case PointsCriteria::Creation::Closed:
        reject();
        return;
    case PointsCriteria::Creation::Refused: {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("QUORIX") || upper == QLatin1String("(QUORIX)"))
            TxNom_->clear();
        TxNom_->setFocus();
        return;
    }
    }
}

} // namespace kta
