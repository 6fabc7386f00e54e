#include "organizer/entry_area.h"

#include "input/focus_when_able.h"
#include "app/picture_holder.h"
#include "input/typed_ahead.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/row_table_model.h"
#include "organizer/entry_panel.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_window.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolBar>

namespace kta {

OrganizerEntry::OrganizerEntry(Form2& window) : window_(window)
{
    panel_ = new EntryPanel(window.competition(), state());
    connect(panel_, &EntryPanel::gymnastCalled, this,
            [this](const QString& number, int column, bool focusList) { followInList(number, column, focusList); });
    connect(panel_, &EntryPanel::displayRequested, this, [this](int number, int aparell) {
        window_.display().showPerformance(number, aparell);
        window_.display().show();
    });
    // The list reads its rows again after a store: it goes back to the gymnast.
    connect(panel_, &EntryPanel::scoreStored, this, [this](qint64 number, const QString&) {
        const int column = panel_->desk().hasPerformance() ? listColumnOf(panel_->desk().performance().aparell) : -1;
        followInList(QString::number(number), column, false);
    });
    connect(panel_, &EntryPanel::scoreStored, this, &EntryArea::scoreStored);
    connect(panel_, &EntryPanel::secondVaultColumn, this, [this](bool shown) { window_.tickSecondVaultColumn(shown); });
    connect(panel_, &EntryPanel::listTextSize, this, [this](int step) { window_.stepListTextSize(step); });
    // Added-apparatus values kept for the gymnast shown before: her row is read again, the list
    // staying on the gymnast it is on.
    connect(panel_, &EntryPanel::extraValuesKept, this, [this](qint64) {
        const QString at = window_.currentNumber();
        window_.reloadList();
        if (!at.isEmpty())
            window_.selectNumber(at);
    });
    // The display tab's category follows the called gymnast: her category as the list holds it.
    connect(panel_, &EntryPanel::performanceCalled, this, [this] {
        const QModelIndex current = window_.SgGim()->currentIndex();
        const QString categoria = current.isValid() ? window_.gymnasts().value(current.row(), ColCategory).toString()
                                                    : panel_->desk().performance().categoria;
        emit performanceCalled(categoria);
    });
    // A validated score removed here is followed again by the change detector.
    connect(panel_, &EntryPanel::returnedToPending, this, [this](qint64 key, qint64 number, int aparell) {
        window_.network().returnToPending(key, number, aparell);
    });
    // A performance validated here is not followed back into the panel by the change detector.
    connect(panel_, &EntryPanel::validatedHere, this,
            [this](qint64 key, int control) { window_.network().validatedHere(key, control); });
    panel_->selectionCommandEnabled = [this] {
        QAction* item = window_.menuItem(QStringLiteral("MnuOpcionsSeleccio"));
        return !item || item->isEnabled();
    };
}

OrganizerEntry::~OrganizerEntry() = default;

QWidget* OrganizerEntry::widget() { return panel_; }

bool OrganizerEntry::hasPendingScore() const { return panel_->hasPendingScore(); }
bool OrganizerEntry::notaModificada() const { return panel_->desk().notaModificada(); }

void OrganizerEntry::validatePending(bool holdPass) { panel_->validatePending(holdPass); }

void OrganizerEntry::callNumber(const QString& number, int column)
{
    if (followingList_)
        return; // the list follows a call of the panel's own
    panel_->entryFocus().listRowChanged(column);
    panel_->callFromList(number, column >= 6 && column <= 10 ? column : 0);
}

QString OrganizerEntry::numberText() const { return panel_->numberText(); }

bool OrganizerEntry::numberBoxShown() const { return panel_->TxNum->isVisibleTo(&window_); }

void OrganizerEntry::focusNumberBox() { panel_->focusNumberBox(); }

void OrganizerEntry::clearNumberBox() { panel_->TxNum->clear(); }

void OrganizerEntry::showNumber(const QString& number) { panel_->TxNum->setText(number); }

void OrganizerEntry::showNormalLayout() { panel_->showEntry(true); }

void OrganizerEntry::showMaximisedLayout(bool locator)
{
    (void)locator; // the window shows or hides the number band
    panel_->showEntry(false);
}

void OrganizerEntry::showListUnderNavigation() { panel_->showEntry(true, true); }

void OrganizerEntry::showListGymnast(const QString& number, const GymnastRow& row, int column)
{
    if (followingList_)
        return; // the list follows the gymnast the panel called: the band shows her already
    panel_->showGymnastStrip(number + QStringLiteral("   ") + row.nom,
                             gymnastStrip(column, row, panel_->desk().scoring().globalConcurs));
}

void OrganizerEntry::activate(OrganizerTag tag, OrganizerActivation request)
{
    ProgramState& s = state();
    if (!menuWired_) {
        // The window's menus exist from its first activation on. F2 opens the added
        // apparatus's boxes, or goes to them when they are open; only while the score panel
        // that holds them is in sight (the list maximised over it hides them, and what is
        // typed into a hidden box would be stored unseen).
        menuWired_ = true;
        if (QAction* extra = window_.menuItem(QStringLiteral("MnuEditarApaAfa")))
            connect(extra, &QAction::triggered, this, [this] {
                if (!panel_->FrNotes->isVisible())
                    return;
                if (!panel_->SpApaAfe->isVisible()) {
                    QAction* b = panel_->aceptarButton(19);
                    if (!b || !b->isVisible() || !b->isEnabled())
                        return;
                    if (!b->isChecked())
                        b->trigger();
                }
                if (canTakeFocus(panel_->TxApaAfaD))
                    panel_->TxApaAfaD->setFocus();
            });
        // F11 hands the performance in the entry panel to the public display.
        connect(&window_, &Form2::displayAsked, this, [this] {
            if (!panel_->FrNotes->isVisible() || !panel_->desk().hasPerformance())
                return;
            window_.display().showPerformance(panel_->TxNum->text().toInt(), panel_->desk().performance().aparell);
            window_.display().show();
        });
    }
    panel_->setStation(StationOptions::fromSettings(s));
    panel_->setHasClone(window_.HiHaClon);
    panel_->desk().setCloneCopy([this](qint64 num, int aparell, std::optional<qint64> ordrepas) {
        window_.network().copyToClone(num, aparell, ordrepas);
    });
    // Abort at the validation's error question closes the organizer, once the validation is
    // done with (the score is stored) and before the next key.
    panel_->desk().setAbort([this] { beforeNextInput(&window_, [this] { window_.close(); }, "ACEPTAR Abort"); });
    if (tag != OrganizerTag::Tornada)
        allowExtraApparatus();
    // The apparatus buttons call performances of the order of passage: shown with an order and a
    // jury.
    const auto showApparatusButtons = [this, &s] {
        panel_->TbAparells->setVisible(s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1);
    };
    if (tag != OrganizerTag::Tornada)
        showApparatusButtons();

    if (tag == OrganizerTag::Tornada) {
        // Back from the display: the focus where the typing stands.
        panel_->focusAfterDisplay();
        return;
    }
    if (tag == OrganizerTag::BTNUM) {
        // The gymnast dialog placed a gymnast: the order of passage has her performance, and a
        // number box holding no gymnast's number (empty, or the 0 of no performance) takes the
        // gymnast of the list's current row.
        s.HiHaOrdrePas = 1;
        showApparatusButtons();
        if (panel_->TxNum->text().trimmed().toInt() <= 0)
            panel_->TxNum->setText(window_.currentNumber());
        panel_->focusNumberBox();
        if (!panel_->TxNum->text().trimmed().isEmpty())
            panel_->callNumber(panel_->TxNum->text());
        return;
    }
    const bool scoring = s.HiHaOrdrePas.value_or(0) == 1 && s.HiHaJurat == 1;
    if (request == OrganizerActivation::Resynchronise) {
        if (scoring)
            panel_->callNextPerformance();
    } else if (request == OrganizerActivation::EntryFocus) {
        panel_->entryFocus().setState(EstatEntrada::Activation);
    } else if (scoring && panel_->TxNum->text().trimmed().toInt() == 0 && s.SeguentNum) {
        // An empty number box (the gymnast dialog emptied it) takes the next performance.
        panel_->TxNum->setText(QString::number(*s.SeguentNum));
        panel_->callNumber(panel_->TxNum->text());
    }
}

void OrganizerEntry::allowExtraApparatus()
{
    if (state().OpcioValorApaAfa <= 0)
        return;
    // "OcultarAparellExtra": "1" or nothing lets this computer enter the added apparatus.
    const QString setting = Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarAparellExtra")).trimmed();
    const bool allowed = setting.isEmpty() || setting == QLatin1String("1");
    panel_->allowExtraApparatus(allowed);
    if (QAction* extra = window_.menuItem(QStringLiteral("MnuEditarApaAfa")))
        extra->setEnabled(allowed);
}

void OrganizerEntry::refreshFromFile()
{
    // What is typed and not validated goes into the row unvalidated; the row is shown as stored.
    if (!panel_->keepTypedUnvalidated())
        panel_->refreshShown();
}

void OrganizerEntry::findNextPerformance()
{
    BuscarSeguentOrdrePas(window_.competition(), StationOptions::fromSettings(state()), state());
    if (state().SeguentNum)
        panel_->TxNum->setText(QString::number(*state().SeguentNum));
}

void OrganizerEntry::gymnastsLeft(const QList<qint64>& numbers)
{
    const auto namesOneOfThem = [&numbers](const QString& text) {
        bool isNumber = false;
        const qint64 n = text.trimmed().section(QLatin1Char(' '), 0, 0).toLongLong(&isNumber);
        return isNumber && numbers.contains(n);
    };
    // A gymnast who left may be the one loaded, or only the one the number box and its band name
    // (scored in the list, without a performance loaded): either way the entry gives her up.
    const bool loaded = panel_->desk().hasPerformance() && numbers.contains(panel_->desk().performance().num);
    if (!loaded && !namesOneOfThem(panel_->TxNum->text()) && !namesOneOfThem(panel_->LbNom->text()))
        return;
    panel_->callNextPerformance();
    // No performance left to go on to: her number and name are not left behind all the same.
    if (namesOneOfThem(panel_->TxNum->text()))
        panel_->TxNum->clear();
    if (namesOneOfThem(panel_->LbNom->text()))
        panel_->showGymnastStrip(QString(), {});
}

void OrganizerEntry::gymnastsRenumbered(const QHash<qint64, int>& numbers) { panel_->followRenumbering(numbers); }

void OrganizerEntry::gymnastNamed(qint64 number, const QString& name) { panel_->followRename(number, name); }

bool OrganizerEntry::closing() { return panel_->validatePending(true); }

const Performance* OrganizerEntry::performance() const
{
    return panel_->desk().hasPerformance() ? &panel_->desk().performance() : nullptr;
}

QString OrganizerEntry::typedNumber() const { return panel_->TxNum->text(); }

QString OrganizerEntry::gymnastName() const { return panel_->LbNom->text(); }

bool OrganizerEntry::scoreShown() const { return panel_->TxNota[0] && !panel_->TxNota[0]->text().isEmpty(); }

bool OrganizerEntry::totalBoxShown() const { return panel_->TxNota[0] && panel_->TxNota[0]->isVisibleTo(&window_); }

void OrganizerEntry::callBack(const QString& number, int column)
{
    panel_->TxNum->setText(number);
    panel_->callNumber(number, column);
    if (numberBoxShown())
        panel_->focusNumberBox();
}

void OrganizerEntry::focusFirstScoreBox() { panel_->TxExp[0]->setFocus(); }

bool OrganizerEntry::focusBackToEntry() { return panel_->focusBackToEntry(); }

bool OrganizerEntry::takeFocusFromList() { return panel_->takeFocusFromList(); }

bool OrganizerEntry::scorePanelShown() const { return panel_->FrNotes->isVisibleTo(&window_); }

QWidget* OrganizerEntry::scorePanel() const { return panel_->FrNotes; }

void OrganizerEntry::stationChanged() { panel_->setStation(StationOptions::fromSettings(state())); }

void OrganizerEntry::showExtraApparatusName(const QString& name, const QString& caption)
{
    // Its picture, as the picture holder reads it from the competition.
    int mode = 4;
    const HeldPictures held = loadPictureHolder(mode, state());
    panel_->setExtraApparatus(name, caption, held.PicCompe);
}

void OrganizerEntry::followInList(const QString& number, int listColumn, bool focusList)
{
    followingList_ = true;
    if (window_.selectNumber(number) && listColumn >= 0) {
        QTableView* list = window_.SgGim();
        const QModelIndex current = list->currentIndex();
        if (current.isValid())
            list->setCurrentIndex(list->model()->index(current.row(), listColumn));
    }
    followingList_ = false;
    if (QTableView* list = window_.SgGim(); list && list->currentIndex().isValid())
        state().PosicioLlistat = list->currentIndex().row();
    if (focusList)
        window_.SgGim()->setFocus();
}

} // namespace kta
