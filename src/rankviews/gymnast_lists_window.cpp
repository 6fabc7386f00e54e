/*
 * Two windows that show gymnasts with tick boxes, one for those doing two vaults and one for those
 * left out of teams, on a shared base. The base opens the competition, draws the lines of the
 * current list and passes ticks to it; the list object holds the state and the tree only mirrors
 * it. Changing the group saves the list on show before the next is loaded. On closing, an accepted
 * window saves its list first, and then the closing step runs once whatever the result.
 */
#include "rankviews/gymnast_lists_window.h"

#include "input/activation_step.h"
#include "input/check_entries.h"
#include "input/dialog_keys.h"
#include "input/list_choice.h"
#include "app/main_window_port.h"
#include "app/window_place.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "rankviews/grid_view.h"
#include "rankviews/rankviews_texts.h"
#include "common/failure_guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace kta::checks {

// --- The list with its ticks ---

TickListWindow::TickListWindow(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const ProgramState& s = state();
    try {
        db_ = openCompetition(s);
    } catch (const DbError&) {
        // A failed opening leaves db_ null. The derived constructors test it and then create no
        // list, so the window opens empty and the other methods return early.
        db_.reset();
    }
}

// Creates the controls without placing them; the derived constructors call this before they put
// the tree and both buttons in their layouts.
void TickListWindow::buildList(QWidget* parent)
{
    LsImSeleccio = new QTreeWidget(parent);
    LsImSeleccio->setObjectName(QStringLiteral("LsImSeleccio"));
    // Enter in the list moves on to the next control; a click on a line's number or name ticks or
    // clears it, as its small box does.
    enterMovesOn(LsImSeleccio);
    entriesToggleByClick(LsImSeleccio);
    LsImSeleccio->setColumnCount(3);
    LsImSeleccio->setHeaderHidden(true);
    LsImSeleccio->setRootIsDecorated(false);
    LsImSeleccio->setUniformRowHeights(true);
    LsImSeleccio->header()->setStretchLastSection(true);
    LsImSeleccio->setColumnWidth(0, 70);
    LsImSeleccio->setColumnWidth(1, 220);
    connect(LsImSeleccio, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // itemChanged also fires when the code sets a box, so filling_ tells those changes from
        // the user's. Only column 0 carries a tick.
        if (filling_ || column != 0)
            return;
        const int line = LsImSeleccio->indexOfTopLevelItem(item);
        tick(line, item->checkState(0) == Qt::Checked);
    });
    BtSelec = new QPushButton(parent);
    BtSelec->setObjectName(QStringLiteral("BtSelec"));
    connect(BtSelec, &QPushButton::clicked, this, [this] { selectAll(); });
    BtImSortir = new QPushButton(Texts::get(rankText::Ok), parent);
    BtImSortir->setObjectName(QStringLiteral("BtImSortir"));
    connect(BtImSortir, &QPushButton::clicked, this, &QDialog::accept);
    // Each time the window becomes active the list takes the focus.
    onEveryActivation(this, [this] { LsImSeleccio->setFocus(Qt::ActiveWindowFocusReason); });
}

// Rebuilds the tree from the list object. filling_ stays set meanwhile, or each new line would
// come back through itemChanged as a tick by the user.
void TickListWindow::showLines()
{
    filling_ = true;
    LsImSeleccio->clear();
    if (TickList* l = list()) {
        for (const TickLine& line : l->lines()) {
            auto* item = new QTreeWidgetItem(LsImSeleccio, {line.dorsal, line.name, line.detail});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, line.ticked ? Qt::Checked : Qt::Unchecked);
        }
        // The button offers to unselect when all lines are ticked; an empty list offers to select.
        BtSelec->setText(QStringLiteral("&") +
                         Texts::get(l->allTicked() && !l->lines().empty() ? rankText::Unselect : rankText::Select));
    }
    if (LsImSeleccio->topLevelItemCount() > 0)
        LsImSeleccio->setCurrentItem(LsImSeleccio->topLevelItem(0));
    filling_ = false;
}

// The list has the last word: setTicked() returns the state that holds afterwards, and the box is
// set to it. If a tick were answered with false, the box would go back to empty.
void TickListWindow::tick(int line, bool ticked)
{
    TickList* l = list();
    if (!l)
        return;
    const bool now = l->setTicked(line, ticked);
    if (QTreeWidgetItem* item = LsImSeleccio->topLevelItem(line)) {
        filling_ = true;
        item->setCheckState(0, now ? Qt::Checked : Qt::Unchecked);
        filling_ = false;
    }
    BtSelec->setText(QStringLiteral("&") + Texts::get(l->allTicked() ? rankText::Unselect : rankText::Select));
}

void TickListWindow::selectAll()
{
    if (TickList* l = list()) {
        l->toggleAll();
        // The ticks are changed in the list object, so the tree is drawn again from it.
        showLines();
    }
    LsImSeleccio->setFocus();
}

// Returns the result of the list's save, and 0 when there is no list or the store failed. Callers
// therefore can't tell a failure from nothing saved, but the user has already seen the error.
int TickListWindow::saveShown()
{
    TickList* l = list();
    if (!l)
        return 0;
    try {
        return l->save();
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), e.message()}));
        return 0;
    }
}

// --- Two vaults ---

DosSalts::DosSalts(QWidget* parent) : TickListWindow(parent)
{
    setObjectName(QStringLiteral("DosSalts"));
    auto* layout = new QGridLayout(this);
    LbCerca = new QLabel(this);
    CbCerca = new QComboBox(this);
    CbCerca->setObjectName(QStringLiteral("CbCerca"));
    CbEquip = new QComboBox(this);
    CbEquip->setObjectName(QStringLiteral("CbEquip"));
    buildList(this);
    layout->addWidget(LbCerca, 0, 0);
    layout->addWidget(CbCerca, 0, 1);
    layout->addWidget(CbEquip, 0, 2);
    layout->addWidget(LsImSeleccio, 1, 0, 1, 3);
    layout->addWidget(BtSelec, 2, 0);
    layout->addWidget(BtImSortir, 2, 2, Qt::AlignRight);
    resize(560, 420);
    Strings();
    if (db_) {
        list_ = std::make_unique<TwoVaultList>(*db_);
        // The order matters: chooseGrouping() goes by index, 0 for clubs and 1 for categories.
        CbCerca->addItems({Texts::get(rankText::Teams), Texts::get(rankText::Categories)});
        // The keys step through the groupings and their values; the list shown is saved and the
        // one reached shown once it is chosen (Enter, Tab, a click or the focus leaving the list).
        onListChoice(CbCerca, [this](int i) { chooseGrouping(i); }, {}, OnLeaving::Choose);
        onListChoice(CbEquip, [this](int i) { chooseValue(i); }, {}, OnLeaving::Choose);
        // Loads the first grouping directly, so the window opens with a list already on show.
        chooseGrouping(0);
    }
    placeDialog(this);
}

DosSalts::~DosSalts() = default;

void DosSalts::Strings()
{
    setWindowTitle(Texts::get(rankText::TwoVaultGymnasts));
    LbCerca->setText(Texts::get(rankText::Select));
    BtImSortir->setText(Texts::get(rankText::Ok));
    BtSelec->setText(QStringLiteral("&") + Texts::get(rankText::Select));
}

// Saves the list on show, refills the value box for the new grouping and shows its first value.
void DosSalts::chooseGrouping(int index)
{
    if (!list_)
        return;
    // An empty value box means no list has been shown yet, as in the call from the constructor, so
    // there is nothing to save.
    if (CbEquip->count() > 0)
        saveShown();
    CbCerca->setCurrentIndex(index);
    const auto grouping = index == 1 ? TwoVaultList::Grouping::Category : TwoVaultList::Grouping::Club;
    QStringList values;
    try {
        values = list_->groups(grouping);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("DosSalts::chooseGrouping"), FailureReport::LogOnly);
    }
    CbEquip->clear();
    if (values.isEmpty())
        return;
    CbEquip->addItems(values);
    CbEquip->setCurrentIndex(0);
    try {
        list_->show(grouping, values.first());
    } catch (const DbError&) {
        reportFailure(QStringLiteral("DosSalts::chooseGrouping"), FailureReport::LogOnly);
    }
    showLines();
    LsImSeleccio->setFocus();
}

// The grouping stays as it is and only the value changes. Index -1, meaning no entry, is ignored.
void DosSalts::chooseValue(int index)
{
    if (!list_ || index < 0)
        return;
    // Must come before show(), which puts another group in the list object; ticks not saved by
    // then would be lost.
    saveShown();
    try {
        list_->show(list_->grouping(), CbEquip->itemText(index));
    } catch (const DbError&) {
        reportFailure(QStringLiteral("DosSalts::chooseValue"), FailureReport::TellUser);
    }
    showLines();
    LsImSeleccio->setFocus();
}

void DosSalts::closing()
{
    if (closed_ || !list_)
        return;
    // Set before the attempt, so a failed copy is reported once and not tried again.
    closed_ = true;
    try {
        // The answer is kept for the caller and also passed to the program-wide setting. If the
        // copy throws, neither is set here.
        secondVault_ = list_->copyToOrderOfPassage();
        setSecondVaultColumn(*secondVault_);
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), e.message()}));
    }
}

// QDialog brings both accepting and rejecting through done(). Accepting saves the list on show,
// which has to happen before closing() copies the ticks on. Rejecting skips that save, but lists
// saved when the user changed group stay saved and the copy still runs.
void DosSalts::done(int result)
{
    if (result == QDialog::Accepted && !closed_)
        saveShown();
    closing();
    TickListWindow::done(result);
}

// --- Left out of teams ---

NoEquip::NoEquip(const QString& proposedCategory, std::function<void()> changed, QWidget* parent, Opener opener)
    : TickListWindow(parent), changed_(std::move(changed)), opener_(opener), proposed_(proposedCategory)
{
    setObjectName(QStringLiteral("NoEquip"));
    auto* layout = new QGridLayout(this);
    LbSeleccio = new QLabel(this);
    LbCate = new QLabel(this);
    LbGim = new QLabel(this);
    CbEquip = new QComboBox(this);
    CbEquip->setObjectName(QStringLiteral("CbEquip"));
    CbCate = new QComboBox(this);
    CbCate->setObjectName(QStringLiteral("CbCate"));
    buildList(this);
    layout->addWidget(LbSeleccio, 0, 0);
    layout->addWidget(CbEquip, 0, 1);
    layout->addWidget(LbCate, 1, 0);
    layout->addWidget(CbCate, 1, 1);
    layout->addWidget(LbGim, 2, 0, 1, 2);
    layout->addWidget(LsImSeleccio, 3, 0, 1, 2);
    layout->addWidget(BtSelec, 4, 0);
    layout->addWidget(BtImSortir, 4, 1, Qt::AlignRight);
    resize(560, 460);
    Strings();
    if (MainWindowPort* main = MainWindowPort::current())
        main->releaseTeamRankingButton();
    if (db_) {
        list_ = std::make_unique<LeftOutList>(*db_);
        QStringList clubs;
        try {
            clubs = list_->clubs();
        } catch (const DbError&) {
            reportFailure(QStringLiteral("NoEquip::NoEquip"), FailureReport::LogOnly);
        }
        CbEquip->addItems(clubs);
        onListChoice(CbEquip, [this](int i) { chooseClub(i); }, {}, OnLeaving::Choose);
        onListChoice(CbCate, [this](int i) { chooseCategory(i); }, {}, OnLeaving::Choose);
        // The first club is loaded directly through BuscarClub(), since there is no earlier list
        // to save.
        if (!clubs.isEmpty()) {
            CbEquip->setCurrentIndex(0);
            BuscarClub();
        }
    }
    // The window opens in its list of gymnasts, as it comes back to it after each choice.
    LsImSeleccio->setFocus();
    placeDialog(this);
}

NoEquip::~NoEquip() = default;

void NoEquip::Strings()
{
    setWindowTitle(Texts::get(rankText::LeftOutGymnasts));
    LbSeleccio->setText(Texts::get(rankText::TeamChoice));
    LbCate->setText(Texts::get(rankText::CategoryChoice));
    LbGim->setText(Texts::get(rankText::GymnastList));
    LbSeleccio->setBuddy(CbEquip);
    LbCate->setBuddy(CbCate);
    BtImSortir->setText(Texts::get(rankText::Ok));
    BtSelec->setText(QStringLiteral("&") + Texts::get(rankText::Select));
}

// Loads the list for the club and category in the boxes and refills the categories, as these
// depend on the club.
void NoEquip::BuscarClub()
{
    if (!list_ || CbEquip->currentIndex() < 0)
        return;
    // While the boxes are being refilled, chooseClub() returns at once, so a choice reported
    // meanwhile can't save or reload halfway.
    filling_ = true;
    const QString club = CbEquip->currentText();
    // Read before the box is cleared. The category on show is carried over to the next club; the
    // one proposed by the caller counts only while the box is still empty.
    const QString proposed = CbCate->count() > 0 ? CbCate->currentText() : proposed_;
    QStringList categories;
    try {
        categories = list_->categoriesOf(club);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("NoEquip::BuscarClub"), FailureReport::LogOnly);
    }
    CbCate->clear();
    if (!categories.isEmpty()) {
        CbCate->addItem(QStringLiteral("(") + Texts::get(rankText::All) + QStringLiteral(")"));
        CbCate->addItems(categories);
        int chosen = 0;
        // Entry 0 stands for all categories and is also the fallback. With entries (All), A, B and
        // a proposed B the loop gives 2; for a club without B it stays 0.
        for (int i = 0; i < CbCate->count(); ++i)
            if (i > 0 && CbCate->itemText(i) == proposed)
                chosen = i;
        CbCate->setCurrentIndex(chosen);
    }
    try {
        // An empty text asks for all categories; it is passed for entry 0 and also when the box
        // has no entries.
        list_->show(club, CbCate->currentIndex() > 0 ? CbCate->currentText() : QString());
    } catch (const DbError&) {
        reportFailure(QStringLiteral("NoEquip::BuscarClub"), FailureReport::LogOnly);
    }
    filling_ = false;
    showLines();
}

// Results are marked as changed, and the callback is run, only when the save reports more than 0.
// A window opened from the ranking options leaves the mark alone but still runs the callback.
void NoEquip::GravarClub()
{
    if (saveShown() > 0) {
        if (opener_ != Opener::RankingOptions)
            state().CanviResultats = 1;
        if (changed_)
            changed_();
    }
}

void NoEquip::chooseClub(int)
{
    if (filling_)
        return;
    // The box already names the new club here, but save() takes no club: it works on the list
    // loaded before. Loading first would lose the ticks of the old club.
    GravarClub();
    BuscarClub();
    LsImSeleccio->setFocus();
}

void NoEquip::chooseCategory(int index)
{
    // The index isn't needed, because BuscarClub() reads the box itself: the category just picked
    // is carried over as the one to choose again.
    chooseClub(index); // the same: save the list on show, show the new one
}

// Clears the team values once per window, whether or not a tick was changed.
void NoEquip::closing()
{
    if (closed_ || !list_)
        return;
    closed_ = true;
    try {
        list_->clearTeamValues();
    } catch (const DbError& e) {
        Prompter::current().error(windowTitle(), Texts::join({Texts::get(rankText::SaveFailed), e.message()}));
    }
}

void NoEquip::done(int result)
{
    // The last ticks are saved before closing() clears the team values. Leaving without accepting
    // skips this save, while the clearing still takes place.
    if (result == QDialog::Accepted && !closed_)
        GravarClub();
    closing();
    TickListWindow::done(result);
}

} // namespace kta::checks
