#pragma once
// The organizer's score entry: the locator band PnLocal (number box TxNum, its go button
// BtNum, the apparatus buttons TbAparells, the gymnast's picture, name and result), the entry
// panel FrNotes (D, E judges, penalty and total of the exercise or first vault, the second
// vault's row, the element counter FrND, the added apparatus SpApaAfe, the rotation progress)
// and the navigation band PnNavegar with its toolbar TbAceptar. The window is thin: the
// scoring table ScoreDesk decides, this shows and forwards keys.

#include "common/program_state.h"
#include "scoring/entry_layout.h"
#include "scoring/score_desk.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;
class QToolButton;

namespace kta {

class Database;
class ElementCounterFrame;
struct KeyVerdict;

class EntryPanel : public QWidget {
    Q_OBJECT
public:
    EntryPanel(Database& competition, ProgramState& state, QWidget* parent = nullptr);
    ~EntryPanel() override;

    ScoreDesk& desk() { return desk_; }
    EntryFocus& entryFocus() { return focus_; }

    // This computer's options, read at each activation of the organizer.
    void setStation(const StationOptions& station);
    void setHasClone(bool hiHaClon) { desk_.setHasClone(hiHaClon); }
    // Whether the second vault may be switched here (the organizer's selection command is
    // available); asked before "Nº 2" acts.
    std::function<bool()> selectionCommandEnabled;

    // The call of a gymnast by number (as the number box's Enter and the go button do).
    void callNumber(const QString& number, int columnaAparell = 0);
    // The call made by a row chosen in the gymnast list: when she is scored in the list's cells
    // the focus stays in the list, and when she has no performance in the order of passage the
    // list keeps its cell.
    void callFromList(const QString& number, int columnaAparell);
    // The refresh from the shared file: the performance shown is read again and shown as stored
    // (validated elsewhere, say), unless a score is being typed. The focus, the number box's
    // typing and the list stay where they are.
    void refreshShown();
    // The organizer's refresh from the shared file over a score typed and not validated (on a
    // network computer, as the organizer becomes active): what is typed is stored in the
    // performance's row without validating it, the entry shows the row as stored, nothing is
    // pending any more and the number box takes the focus; so the activation that follows
    // validates nothing behind the operator, who validates the stored values when they call
    // her again. Values typed over a validated score stay typed: such a score changes only by
    // its own validation. Returns whether the typed values were stored.
    bool keepTypedUnvalidated();
    QString numberText() const;
    void focusNumberBox();
    // The public display handed the focus back: on an apparatus computer to the D box (the second
    // vault's when it is empty and the first is typed), its first D box when empty, else the
    // number box; elsewhere to the second vault's empty D box after a typed first, else the
    // number box. A score being typed keeps its box.
    void focusAfterDisplay();
    // The gymnast list took the focus while the entry panel is shown: in the automatic pass, or
    // with validated scores locked here, and nothing typed, the D box (else the number box) takes
    // it back. True when it did.
    bool takeFocusFromList();
    // A score typed and not validated while the validate command is available.
    bool hasPendingScore() const;
    // Validates it (menus, list toolbar, the list taking the focus); holdPass keeps the
    // automatic pass to the next performance back for this validation. False: a typed score
    // is still not stored (the user chose to stay, or the validation was refused).
    bool validatePending(bool holdPass);
    // A performance whose judges' values all came from the tablets, validated for the server
    // here in sight of the operator: called as a number typed into the number box is called,
    // validated without a question (ScoreDesk::validateForServer) and shown as the validate
    // button shows its validation, then passed on in automatic mode. No value, and nothing
    // done, while a call or a validation runs or a typed score is pending; no value either when
    // the call did not load the performance meant (key).
    std::optional<ValidationResult> validateForServer(const CallRequest& call, qint64 key);
    // The next performance of the order of passage is called (activation, options closed).
    void callNextPerformance();
    // The gymnasts were renumbered (old number to new): the performance loaded stays loaded, with
    // what is typed in it, under her new number (the number box and the band show it).
    void followRenumbering(const QHash<qint64, int>& numbers);
    // The gymnast with that number has a new name in the list: the performance loaded and the
    // current-gymnast strip, when they are hers, show it.
    void followRename(qint64 number, const QString& name);
    // The panels of the entry shown (normal layout) or the number band alone (locator). A call
    // opens the entry panel only while the panels are shown. emptyPanel: the entry panel is
    // shown even with no performance called (the restricted layout).
    void showEntry(bool panels, bool emptyPanel = false);
    // The number band's gymnast: her caption (number and name), picture and result.
    void showGymnastStrip(const QString& caption, const GymnastStrip& strip);
    // The added apparatus: its whole name beside its boxes, its picture (as stored, empty for
    // none) and the caption of its button.
    void setExtraApparatus(const QString& name, const QString& caption, const QByteArray& picture);
    // Whether the added apparatus may be entered on this computer (its button 19): when not,
    // an open added-apparatus panel closes and the button is disabled.
    void allowExtraApparatus(bool allowed);

    // The captions in the current language.
    void applyCaptions();

    // A click on an empty part of the window, or a choice of the start lists' subdivision or
    // rotation: the score being typed gets the focus back in its first empty box; else the D box
    // (the number box when a result is shown), else the number box. False when neither box is
    // shown (the list then takes the focus on its first column).
    bool focusBackToEntry();

    // Shows what the network's timers did with the scoring table: the boxes as it holds them
    // now, then a move to another performance or a validation as the panel's own commands
    // show them, then the focus.
    void followDesk(const std::optional<MoveResult>& move, const std::optional<ValidationResult>& validation,
                    const std::optional<BoxId>& focus);
    // Shows a performance validated on another computer that the change detector called (and,
    // when given, validated) here: it ends with the focus in the number box, its number selected,
    // never in the boxes of the performance shown.
    void followReplay(const CallResult& call, const std::optional<ValidationResult>& validation);
    // A number is being typed into the number box (it has the focus and was edited since the
    // last call): the network's timers call no performance meanwhile, which would replace it.
    bool typingNumber() const;
    // A call or a validation runs (a caret resting in a score box with nothing typed is not
    // counted: the change detector may move the panel then; typing sets NotaModificada).
    bool running() const { return busy_; }
    // A call or a validation runs, or a D, E or penalty box holds a typed value not yet checked.
    // The jury and tablets timers wait for that only: they go on while the caret merely rests
    // in a box, as it does between two values.
    bool typing() const { return busy_ || unchecked_; }

    // Controls by their names, for the window and the tests.
    QLineEdit* TxNum = nullptr;
    QPushButton* BtNum = nullptr;
    QToolBar* TbAparells = nullptr;
    QLabel* ImApa = nullptr;
    QLabel* LbNom = nullptr;
    QLabel* LbPunts = nullptr;
    QFrame* FrNotes = nullptr;
    std::array<QLineEdit*, 2> TxExp{};
    std::array<QLineEdit*, 6> TxJutges{};
    std::array<QLineEdit*, 6> TxJutges2{};
    std::array<QLineEdit*, 2> TxPenal{};
    std::array<QLineEdit*, 2> TxNota{};
    std::array<QLabel*, 2> LbNE{};
    std::array<QLabel*, 2> LbCtC{};
    std::array<QLabel*, 2> LbSalt{};
    QLabel* LbExp = nullptr;
    std::array<QLabel*, 6> LbJutges{};
    // Says whether the E values are typed as deductions or as scores.
    QLabel* LbTipusE = nullptr;
    QLabel* LbPen = nullptr;
    QLabel* LbTotal = nullptr;
    QLabel* LbSub = nullptr;
    QLabel* LbRot = nullptr;
    QLabel* LbPortemRot = nullptr;
    QFrame* PnNavegar = nullptr;
    QToolBar* TbAceptar = nullptr;
    QFrame* SpApaAfe = nullptr;
    QLineEdit* TxApaAfaD = nullptr;
    QLineEdit* TxApaAfaE = nullptr;
    QLineEdit* TxApaAfaP = nullptr;
    QLineEdit* TxApaAfaT = nullptr;
    QLabel* LbNomApaAfe = nullptr;
    QLabel* LbApaAfaD = nullptr;
    QLabel* LbApaAfaE = nullptr;
    QLabel* LbApaAfaP = nullptr;
    QLabel* LbApaAfaT = nullptr;
    QLabel* ImApaAfe = nullptr;
    // The three size labels at the panel's top right ("-", "=", "+").
    std::array<QLabel*, 3> LbTam{};
    ElementCounterFrame* FrND = nullptr;
    // TbAceptar's buttons by their index (1 first, 3 previous, 5 previous apparatus,
    // 7 validate, 9 next apparatus, 11 next, 13 last, 17 no score, 19 added apparatus).
    QAction* aceptarButton(int index) const { return aceptar_.value(index); }
    QAction* apparatusButton(int aparell) const { return aparells_.value(aparell); }
    // The box of an identifier, nullptr for none.
    QLineEdit* box(const BoxId& id) const;
    const PanelLayout& layout() const { return layout_; }

signals:
    // A gymnast was called: the list follows her (listColumn -1 keeps its column) and, when
    // focusList, takes the focus (she is scored in the list's cells).
    void gymnastCalled(const QString& number, int listColumn, bool focusList);
    // A score was stored (validated, removed, or the added apparatus): the classifications
    // follow the gymnast.
    void scoreStored(qint64 number, const QString& categoria);
    // The performance goes to the public display.
    void displayRequested(int number, int aparell);
    // A gymnast has two vaults now (shown), or nobody has any more: the list's second-vault
    // column is ticked in the column chooser and shown, or unticked and hidden.
    void secondVaultColumn(bool shown);
    // A performance of the order of passage was called (scored in the panel, or in the list
    // when its apparatus has no D-1 judge).
    void performanceCalled();
    // A size label was clicked: the gymnast list's text one step smaller (-1), back to its
    // designed size (0) or one step larger (+1).
    void listTextSize(int step);
    // Added-apparatus values left typed were stored on the gymnast they were typed for, who is
    // no longer the one shown: her row of the list is read again.
    void extraValuesKept(qint64 number);
    // A validated score was removed on a competition-control or results-view computer: the
    // performance (its Rot row, number and apparatus) is pending again for the network.
    void returnedToPending(qint64 rotKey, qint64 number, int aparell);
    // A performance was validated here (control 1) or its first vault stored (control 2).
    void validatedHere(qint64 rotKey, int control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLocatorBand(QWidget* band);
    void buildNotes();
    void buildNavigation(QWidget* band);
    // The size labels at the panel's right edge.
    void placeSizeLabels();
    QLineEdit* makeBox(QWidget* parent, const BoxId& id, int left, int top, int width);
    QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, int width, int height);

    // placeFocusAfter: the focus goes to the first box to type (a call of the operator's own).
    void afterCall(const CallResult& result, bool placeFocusAfter = true);
    void applyLayout();
    void showValues();
    void showStrip();
    void showProgress();
    void showNoScoreButton();
    void placeFocus(bool afterCall);
    void showETyping();
    void placeETyping();
    // Escape: the stored values of the performance shown go back into the boxes.
    void restoreStored();
    // Values typed over a validated score change it only by an explicit validation: any other
    // way out asks first (keep them, put back the stored ones, or stay). False: stay.
    bool mayLeaveChangedScore();
    // Back to the box being typed when the operator stays on a changed score: the score panel's
    // box that had the focus last (a score box, a box of the element counter or of the added
    // apparatus), else the score box checked last, else D.
    void focusTypedBox();
    // The validation asked for by a way out of the score (the number box taking the focus, a
    // pass, the organizer's menus and list): a changed validated score asks first. False: a
    // typed score is still not stored.
    bool validateOnLeaving(bool holdPass);
    void refuseNumberKey();
    // What the number box holds, judged at every change: a point or a comma there marks it red
    // (no number to call); without them it is a number again.
    void judgeNumberBox(const QString& text);
    // What the boxes do with a key, a pasted or dropped text, a cut or an undo (LimitedBox):
    // the number box takes digits; a score box what its key filter takes (a locked one tells
    // the permission message); an added-apparatus box what its key filter takes.
    KeyVerdict numberVerdict(QChar key);
    KeyVerdict scoreBoxVerdict(const BoxId& id, QChar key, const QString& kept) const;
    KeyVerdict extraVerdict(const QLineEdit* box, QChar key, const QString& kept) const;
    // An apparatus button: the performance on it of the number typed since the last call (or
    // nobody, when she has none there), else the next performance of the apparatus.
    void apparatusClicked(int aparell);
    // A D above 10 where no maximum D is set is kept only when the operator says so.
    bool keepDAboveTen(const QString& d);
    void focusBox(const std::optional<BoxId>& id);
    // The row of the score being typed (1 the second vault's).
    int typingRow() const;
    // The desk's validation (the validate command's when pressed) with the panel busy meanwhile.
    ValidationResult runValidation(bool pressed);
    void handleValidation(const ValidationResult& result);
    void afterMove(const MoveResult& move);
    void aceptarClicked(int index);
    void passStep(ModePas mode);
    PanelContent content() const;
    ApparatusJury juryOf(int aparell) const;

    bool scoreBoxKey(QLineEdit* box, const BoxId& id, QKeyEvent* key);
    bool numberKey(QKeyEvent* key);
    void scoreBoxFocusIn(const BoxId& id);
    // The check of a score box as it is left; false when it refused the value (the focus goes
    // back to the box).
    bool runCheck(const BoxId& id);
    // Runs the check of the box being typed, before anything validates or moves.
    void finishEditing();
    void boxEdited(const BoxId& id, const QString& text);
    QLabel* captionOf(const BoxId& id) const;
    void highlight(QLabel* caption, bool on);

    void openCounter();
    void counterClosed(std::optional<QString> d);
    // An open element counter closed as its close mark closes it, by a command that validates
    // or leaves the score: the counted D goes into the D box and is checked at once.
    void closeCounterFirst();
    void toggleSecondVault();
    void showExtraApparatus(bool shown);
    void readExtraApparatus();
    void extraBoxChecked(QLineEdit* box, bool store);
    // The caption of an added-apparatus box and the apparatus's name, light red while the box
    // has the focus.
    void highlightExtra(const QLineEdit* box, bool on);
    void storeExtraApparatus();
    // Values typed in the added-apparatus boxes for another gymnast than the one now shown
    // are stored on her before the boxes are read again.
    void keepTypedExtraValues();

    Database& db_;
    ProgramState& state_;
    ScoreDesk desk_;
    EntryFocus focus_;
    PanelLayout layout_;
    QHash<QObject*, BoxId> boxes_;
    QHash<int, QAction*> aceptar_;
    QHash<int, QAction*> aparells_;
    QWidget* locator_ = nullptr;
    bool editing_ = false; // a D, E or penalty box got the focus or was typed, and was not checked yet
    BoxId editingBox_;
    QPointer<QLineEdit> typedBox_; // the score panel's box that had the focus last
    bool canviD_ = false;
    bool canviE_ = false;
    bool dTyped_ = false; // the D box changed since its last check
    bool unchecked_ = false; // a D, E or penalty box was typed since its last check
    // The number box got the focus by a click: what a validation leaves, the focus stays there.
    bool numberClicked_ = false;
    // The number box was edited since the last call: the apparatus buttons call what it holds.
    bool numberTyped_ = false;
    // A point or a comma was typed into the number box since it was last emptied or a call was
    // made: score keys went there, and what it holds calls nobody.
    bool numberScoreKey_ = false;
    bool busy_ = false; // a call or a validation is under way
    bool counterClosingFirst_ = false; // the element counter is being closed by a validation
    bool panels_ = true;   // the entry panel and the navigation band are shown (not the maximised list)
    bool quiet_ = false;   // a refresh: the call moves neither the focus nor the list
    bool fromList_ = false; // the call comes from a row chosen in the list
    bool scoredInList_ = false; // the gymnast called last is scored in the list's cells
    int columnaAparell_ = 0;
    QHash<QObject*, bool> extraMark_; // an added-apparatus box left with "+"
    bool extraCanviE_ = false;
    // A total box or an added-apparatus box that lost the focus only to a question or another
    // program: it is left once the focus comes back to another widget of this window (the answer
    // may have sent it there while the window was away, and the box then hears nothing of it).
    QPointer<QLineEdit> awayBox_;
    void leaveAwayBox(QLineEdit* b);
    void leaveExtraBox(QLineEdit* b);
    // The total box of that row left: its caption back to black and its text tidied.
    void leaveTotalBox(QLineEdit* b, int row);
    // The gymnast whose added-apparatus values the boxes hold, and whether the operator typed
    // in them since they were read or stored.
    QString extraNumber_;
    bool extraEdited_ = false;
};

} // namespace kta
