/*
 * Lets the user bring gymnasts from another database file into the open competition, through two
 * dialogs. Importar opens the file and keeps its tables and column mapping in source_: showMapping
 * fills the widgets from there and fieldChosen writes the user's picks back. importNow hands
 * source_ to runImport together with a WindowedImport, which turns the questions of the run into
 * modal windows. ImportarBus is one of them and edits the caller's ResolutionView in place. A run
 * needs a table chosen first, and closing the window stores the order and the folder and closes
 * the source.
 */
#include "inscription/import_window.h"

#include "input/activation_step.h"
#include "input/dialog_keys.h"
#include "input/focus_return.h"
#include "input/list_choice.h"
#include "app/open_dialog.h"
#include "app/window_place.h"
#include "common/busy_cursor.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "inscription/inscription.h"
#include "inscription/inscription_hooks.h"
#include "inscription/inscription_texts.h"
#include "inscription/recipe_editor.h"
#include "inscription/surname_chooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace kta {

namespace {

// The questions of a run asked through the windows.
class WindowedImport : public ImportInteraction {
public:
    // The parent is borrowed, not owned: importNow creates this object as a local with its own
    // window as parent, so the window outlives it.
    explicit WindowedImport(QWidget* parent) : parent_(parent) {}

    void resolve(ResolutionView& view) override
    {
        // Nothing is returned to the run from here: the dialog holds a reference to the view and
        // writes the choice into it, and exec blocks until the button closes it.
        ImportarBus dialog(view, parent_);
        dialog.exec();
    }
    // Tells the run beforehand whether a card can be shown. The hook is an optional function, so
    // gymnastCard tests it again and answers with no result rather than call an empty one.
    bool hasGymnastCard() const override { return static_cast<bool>(inscriptionHooks().gymnastCard); }
    std::optional<GymnastCardResult> gymnastCard(const GymnastCardRequest& request) override
    {
        const auto& card = inscriptionHooks().gymnastCard;
        return card ? card(parent_, request) : std::nullopt;
    }
    QString chooseSurname(bool first, const QStringList& candidates) override
    {
        // surnameDialog gives a chooser bound to the parent window, which is called at once with
        // the candidates.
        return surnameDialog(parent_)(first, candidates);
    }

private:
    QWidget* parent_;
};

QString bracketed(const QString& text) { return QStringLiteral("[") + text + QStringLiteral("]"); }

// A caption with its access key before its first or its last letter.
QString keyFirst(int text, int language)
{
    return bracketed(QStringLiteral("&") + Texts::get(text, language).toUpper());
}
QString keyLast(int text, int language)
{
    // The ampersand goes before the last letter, where Qt reads it as the mark of the access key:
    // "equip" becomes "EQUIP", then "EQUI" + "&" + "P", shown as [EQUIP] with the P underlined.
    const QString t = Texts::get(text, language).toUpper();
    return bracketed(t.left(t.size() - 1) + QStringLiteral("&") + t.right(1));
}

// The position of a caption is the option number that ImportarBus stores in choice.option, so
// moving a caption changes what a click on it means.
const char* const OptionCaptions[ResolutionOptionCount] = {
    "Inscriure la gimnasta Importada, afegir-li el codi de les dades del Llistat General",
    "Inscriure la gimnasta Importada, afegir-li el codi de les dades del Llistat General i corretgir les dades del "
    "Llistat General",
    "Inscriure la gimnasta Importada",
    "Inscriure la gimnasta Importada i corretgir les dades del Llistat General",
    "Inscriure la gimnasta Importada i donar-la d'Alta al Llistat General",
    "Inscriure la gimnasta amb les dades del Llistat General amb la Primera Categoria",
    "Inscriure la gimnasta amb les dades del Llistat General amb la Segona Categoria",
    "No Inscriure la gimnasta",
};

} // namespace

QString mappingLabel(int field, int language)
{
    // Language 0 stands for the language the program is using now.
    const int l = language ? language : Texts::language();
    switch (field) {
    case FieldCode:
        return keyFirst(ins::Code, l);
    case FieldName:
        return keyFirst(ins::GymnastName, l);
    case FieldSurnames:
        return keyFirst(ins::Surnames, l);
    case FieldTeam:
        return keyLast(ins::Team, l);
    case FieldInstitution:
        return keyFirst(ins::Institution, l);
    case FieldFederation: {
        const QString initials = Texts::get(ins::Initials, l).toUpper();
        const QString federation = Texts::get(ins::Federation, l).toUpper();
        // In languages 2 and 4 the access key falls on the third letter of the initials, elsewhere
        // on the first letter of the second word. With "ABC" and "XYZ" the results are "[AB&C
        // XYZ]" and "[ABC &XYZ]".
        if (l == 2 || l == 4)
            return bracketed(initials.left(2) + QStringLiteral("&") + initials.mid(2) + QLatin1Char(' ') + federation);
        return bracketed(initials + QStringLiteral(" &") + federation);
    }
    case FieldCategory:
        return keyLast(ins::Category, l);
    case FieldBirthDate:
        return keyFirst(ins::BirthDate, l);
    case FieldNoTeam:
        return bracketed(Texts::get(ins::ExcludeFromTeamShort, l).toUpper());
    default:
        return {};
    }
}

// --- Importar ---

Importar::Importar(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Importar"));
    setModal(true);
    const ProgramState& st = state();
    setWindowTitle(Texts::get(ins::Import) + QLatin1Char(' ') + Texts::get(ins::Gymnasts) + QStringLiteral(" - [") +
                   st.TitolCompeticio.toUpper() + QStringLiteral("]"));

    LbFitxer = new QLabel(this);
    LbFitxer->setObjectName(QStringLiteral("LbFitxer"));
    QFont bold = LbFitxer->font();
    bold.setBold(true);
    LbFitxer->setFont(bold);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);
    LbTaula = new QLabel(QStringLiteral("&") + Texts::get(ins::Select) + QStringLiteral(" :"), this);
    CbTaula = new QComboBox(this);
    CbTaula->setObjectName(QStringLiteral("CbTaula"));
    LbTaula->setBuddy(CbTaula);

    auto* grid = new QGridLayout;
    grid->addWidget(LbTaula, 0, 0);
    grid->addWidget(CbTaula, 0, 1);
    OpOrdre[0] = new QRadioButton(Texts::get(ins::ImportedFileOrder), this);
    // Only the first order has a caption. The other three stay bare because they are placed on the
    // rows of the surnames, the team and the category, whose labels say what they sort by.
    for (int i = 1; i < 4; ++i)
        OpOrdre[static_cast<size_t>(i)] = new QRadioButton(this);
    for (int i = 0; i < 4; ++i)
        OpOrdre[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OpOrdre%1").arg(i));
    grid->addWidget(OpOrdre[0], 0, 2);
    // The field number ties everything together: it indexes LbCamp, CbCamp and the mapping rows of
    // source_, and it gives the grid row, shifted by one because row 0 holds the table list.
    for (int f = 0; f < ImportFieldCount; ++f) {
        auto* label = new QLabel(mappingLabel(f), this);
        label->setObjectName(QStringLiteral("LbCamp%1").arg(f));
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("CbCamp%1").arg(f));
        box->setMinimumWidth(220);
        label->setBuddy(box);
        LbCamp[static_cast<size_t>(f)] = label;
        CbCamp[static_cast<size_t>(f)] = box;
        grid->addWidget(label, f + 1, 0);
        grid->addWidget(box, f + 1, 1);
        // The activated signal comes only from a choice of the user. Filling the box in
        // showMapping does not raise it, so a refresh never writes back into the mapping.
        connect(box, &QComboBox::activated, this, [this, f](int index) { fieldChosen(f, index); });
    }
    // The order options beside the surnames, the team and the category.
    grid->addWidget(OpOrdre[1], FieldSurnames + 1, 2);
    grid->addWidget(OpOrdre[2], FieldTeam + 1, 2);
    grid->addWidget(OpOrdre[3], FieldCategory + 1, 2);
    grid->setColumnStretch(1, 1);

    BtImportar = new QPushButton(QStringLiteral("&") + Texts::get(ins::Import), this);
    BtImportar->setObjectName(QStringLiteral("BtImportar"));
    BtExaminar = new QPushButton(QStringLiteral("&") + Texts::get(ins::Browse), this);
    BtExaminar->setObjectName(QStringLiteral("BtExaminar"));
    BtOpcions = new QPushButton(Texts::get(ins::Options), this);
    BtOpcions->setObjectName(QStringLiteral("BtOpcions"));
    BtSortir = new QPushButton(Texts::get(ins::Close), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a list would click one of
    // them. With that off, Enter can choose a table without starting an import.
    for (QPushButton* b : {BtImportar, BtExaminar, BtOpcions, BtSortir})
        b->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbFitxer);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtExaminar);
    buttons->addWidget(BtOpcions);
    buttons->addStretch();
    buttons->addWidget(BtImportar);
    buttons->addWidget(BtSortir);
    layout->addLayout(buttons);
    layout->addWidget(Label1);

    connect(BtExaminar, &QPushButton::clicked, this, &Importar::browse);
    // The press that maps a table (the focus leaving the list for "Importar", by its access key or
    // a click) only shows the new mapping: the import runs on the next press, with the mapping seen.
    connect(BtImportar, &QPushButton::pressed, this, [this] { pressShowsMapping_ = std::exchange(mappedByPress_, false); });
    // The flag is cleared as it is read, so one click is swallowed at most and the next one
    // imports.
    connect(BtImportar, &QPushButton::clicked, this, [this] {
        if (std::exchange(pressShowsMapping_, false))
            return;
        importNow();
    });
    connect(BtOpcions, &QPushButton::clicked, this, [this] {
        InscriureOpcions options(this);
        options.exec();
        takeBackFocus(activationFocus());
    });
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);
    // The keys step through the tables; the one reached is mapped once chosen (Enter, Tab, a click
    // or the focus leaving the list), not at each step.
    onListChoice(
        CbTaula,
        [this](int index) {
            chooseTable(index);
            // The press that took the focus follows at once, in the same turn of the event loop.
            if (QApplication::focusWidget() == BtImportar) {
                mappedByPress_ = true;
                // The focus can also reach the button without a press, with Tab for instance. The
                // flag is then dropped when the event loop comes round again, so that a later
                // press imports as usual.
                QTimer::singleShot(0, this, [this] { mappedByPress_ = false; });
            }
        },
        {}, OnLeaving::Choose);

    // Needs the labels, lists and buttons to exist already, since it writes to them. It must also
    // precede the focus and activation code below, which looks at the table list and the import
    // button.
    TancarBaseDades();
    startFolder_ = importStartFolder();
    OpOrdre[static_cast<size_t>(importOrder())]->setChecked(true);
    placeDialog(this);
    BtExaminar->setFocus();
    // Each time the window becomes active: Browse while no table is chosen, else Import when it
    // can import, else the table list.
    onEveryActivation(this, [this] { activationFocus()->setFocus(Qt::ActiveWindowFocusReason); });
}

Importar::~Importar() = default;

// Resets the widgets only and leaves source_ as it is. The emptied table list is what makes
// activationFocus answer with the browse button.
void Importar::TancarBaseDades()
{
    LbFitxer->setText(Texts::get(ins::NoDatabaseChosen).toUpper());
    BtImportar->setEnabled(false);
    Label1->clear();
    CbTaula->clear();
    CbTaula->setEnabled(false);
    for (QComboBox* box : CbCamp) {
        box->clear();
        box->setEnabled(false);
    }
}

void Importar::browse()
{
    const QString chosen = QFileDialog::getOpenFileName(
        this, Texts::get(ins::OpenFileTitle), dialogStartFolder(startFolder_),
        Texts::get(ins::Files) + QStringLiteral(" (*.mdb);;") + Texts::get(ins::Files) + QStringLiteral(" (*)"));
    if (chosen.isEmpty()) {
        // Cancelled: the focus goes on to "Importar" (it stays where it was while nothing can be
        // imported), and the window takes the keys back from the dialog.
        if (BtImportar->isEnabled())
            takeBackFocus(BtImportar);
        else
            takeBackActivation(this);
        return;
    }
    openSource(chosen);
}

// The outcome of the open decides how much changes. A refused file leaves the window and the start
// folder as they were; an unreadable one moves the start folder but empties the window; an opened
// one moves the folder and fills the window.
void Importar::openSource(const QString& path)
{
    {
        // The inner block ends the life of this object before the focus is handed out below.
        const BusyCursor busy;
        const ProgramState& st = state();
        const SourceStatus status = source_.open(path, st.FitxerCompeticio, st.ContrasenyaBDCompeticio);
        if (status != SourceStatus::Refused)
            startFolder_ = QFileInfo(path).absolutePath();
        if (status == SourceStatus::Opened)
            showSource();
        else if (status == SourceStatus::NotReadable)
            TancarBaseDades();
    }
    takeBackFocus(activationFocus());
}

QWidget* Importar::activationFocus() const
{
    // The text is empty both when the list has no entries and when none is selected, as after
    // chooseTable fails, so both cases lead back to browsing.
    if (CbTaula->currentText().isEmpty())
        return BtExaminar;
    // The cast gives both branches a common type, as a button pointer and a combo box pointer do
    // not convert to each other.
    return BtImportar->isEnabled() ? static_cast<QWidget*>(BtImportar) : CbTaula;
}

void Importar::showSource()
{
    LbFitxer->setText(QFileInfo(source_.path()).fileName().toUpper());
    Label1->setText(source_.path());
    CbTaula->clear();
    CbTaula->addItems(source_.tables().tables);
    // The entries must be in the list before one is selected. A selection of -1 leaves the list
    // blank, and showMapping then disables the field lists and the import.
    CbTaula->setCurrentIndex(source_.tables().selected);
    CbTaula->setEnabled(!source_.tables().locked);
    showMapping();
}

void Importar::chooseTable(int index)
{
    const BusyCursor busy;
    const bool mapped = source_.chooseTable(index);
    if (!mapped) {
        // The table cannot be read: it leaves the list and nothing is mapped.
        CbTaula->clear();
        CbTaula->addItems(source_.tables().tables);
        CbTaula->setCurrentIndex(-1);
    }
    // Runs after a failure too, so that the field lists and the buttons follow whatever selection
    // source_ is left with.
    showMapping();
}

// Copies the mapping one way, from source_ to the widgets. This is the one place where the import
// button is enabled, so it has to run after each change of table or file.
void Importar::showMapping()
{
    const bool mapped = source_.tables().selected >= 0;
    for (int f = 0; f < ImportFieldCount; ++f) {
        const MappingRow& row = source_.mapping()[static_cast<size_t>(f)];
        QComboBox* box = CbCamp[static_cast<size_t>(f)];
        box->clear();
        box->addItems(row.entries);
        // A field without a column has no selection, and -1 shows its box blank.
        box->setCurrentIndex(row.selected);
        box->setEnabled(mapped && row.enabled);
    }
    BtImportar->setEnabled(mapped);
    // While a table is mapped the options are open only if its names are built by the recipe; with
    // no table mapped they stay open.
    BtOpcions->setEnabled(!mapped || source_.namesByRecipe());
}

// The index of the box can be stored as it is, because showMapping adds row.entries to the box in
// their own order.
void Importar::fieldChosen(int field, int index) { source_.mapping()[static_cast<size_t>(field)].selected = index; }

// The buttons share this window as parent, so Qt keeps at most one of them checked. The result is
// 0 to 3, or -1 when none is checked.
int Importar::order() const
{
    for (int i = 0; i < 4; ++i)
        if (OpOrdre[static_cast<size_t>(i)]->isChecked())
            return i;
    return -1;
}

ImportRunResult Importar::importNow()
{
    ImportRunResult result;
    // Without a table nothing is run, and the caller gets the result as initialised.
    if (source_.table().isEmpty())
        return result;
    const ProgramState& st = state();
    ImportRunRequest request;
    request.competition = st.FitxerCompeticio;
    request.password = st.ContrasenyaBDCompeticio;
    // With no order checked, -1 becomes 0, the order of the imported file.
    request.order = std::max(order(), 0);
    try {
        auto general = openMasterLists(state());
        WindowedImport ui(this);
        // Returns when the whole run is over. Its questions come back through ui while this call
        // is in progress.
        result = runImport(source_, *general, request, ui);
    } catch (const DbError& e) {
        qWarning() << "Master lists not opened for the import:" << e.message();
        // An exception leaves result as it was initialised, because the assignment from runImport
        // never took place; only these two members are set here.
        result.ok = false;
        result.error = e.message();
        Prompter::current().error(inscriptionTitle(),
                                  Texts::get(ins::ListsNotOpened));
    }
    // This flag and the next are only ever set, never cleared, so an earlier run in the same
    // window still counts when a later one adds nothing.
    if (result.inscribed > 0)
        added_ = true;
    if (result.ran)
        rowsRead_ = true;
    // The key belongs to the latest run made with an order checked; a run that did not take place
    // keeps the previous key.
    if (result.ran && order() >= 0)
        orderKey_ = result.orderKey;
    // The same mapping cannot be run twice in a row: the button stays off until a table or a file
    // is chosen again. This also happens after an error, and the focus moves to the close button
    // because a disabled one cannot hold it.
    BtImportar->setEnabled(false);
    takeBackFocus(BtSortir);
    return result;
}

// QDialog ends both accept and reject here, so the close button, Escape and the title bar all pass
// through these steps.
void Importar::done(int result)
{
    const int o = order();
    if (o >= 0)
        rememberImportOrder(o);
    // Label1 shows the full path of the source and is cleared with it, so an empty label means
    // there is no folder to remember.
    if (!Label1->text().isEmpty())
        rememberImportFolder(Label1->text());
    source_.close();
    QDialog::done(result);
}

// --- ImportarBus ---

ImportarBus::ImportarBus(ResolutionView& view, QWidget* parent) : QDialog(parent), view_(view)
{
    setObjectName(QStringLiteral("ImportarBus"));
    setModal(true);
    // Asking for a customized window with a title alone leaves out the close button, in keeping
    // with reject below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(Texts::get(ins::Import) + QLatin1Char(' ') + Texts::get(ins::Gymnasts));

    LbEti = new QLabel(QStringLiteral("Es possible que la Gimnasta Importada estigui donada d'alta al Llistat de gimnastes "
                                      "de Quorix; si es així s´han trobat possibles diferencies. Elegeix l'opció mes "
                                      "convenient."),
                       this);
    LbEti->setWordWrap(true);
    LbInscrita = new QLabel(QStringLiteral("Dades gimnasta Importada"), this);
    LbBus = new QLabel(view.imported, this);
    LbBus->setObjectName(QStringLiteral("LbBus"));
    LbBus->setFrameShape(QFrame::Box);
    LbLlistat = new QLabel(QStringLiteral("Dades gimnasta del Llistat General"), this);
    LsGim = new QListWidget(this);
    LsGim->setObjectName(QStringLiteral("LsGim"));
    // The lines are added in the order of the candidates, so a row of the list is also an index
    // into view.candidates.
    for (const MasterCandidate& c : view.candidates)
        LsGim->addItem(c.line());
    LsGim->setMaximumHeight(110);
    for (int i = 0; i < ResolutionOptionCount; ++i) {
        auto* option = new QRadioButton(QString::fromUtf8(OptionCaptions[i]), this);
        option->setObjectName(QStringLiteral("OpBus%1").arg(i));
        OpBus[static_cast<size_t>(i)] = option;
        // Changing the option raises this signal twice, for the button switched off and for the
        // one switched on; only the second carries the new choice.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                view_.choice.option = i;
        });
    }
    ChBus = new QCheckBox(QStringLiteral("Reptir la mateixa opció en totes les gimnastes sense tornar a preguntar"), this);
    ChBus->setObjectName(QStringLiteral("ChBus"));
    BtAceptar = new QPushButton(Texts::get(ins::Ok), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbEti);
    layout->addWidget(LbInscrita);
    layout->addWidget(LbBus);
    layout->addWidget(LbLlistat);
    layout->addWidget(LsGim);
    for (QRadioButton* o : OpBus)
        layout->addWidget(o);
    layout->addWidget(ChBus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtAceptar);
    layout->addLayout(buttons);
    setMinimumWidth(640);

    // Connected before the first row is selected below, so that this selection already passes
    // through candidateChosen and applies the rule of its candidate.
    connect(LsGim, &QListWidget::currentRowChanged, this, &ImportarBus::candidateChosen);
    // The tick is the choice as soon as it is made: another candidate picked keeps it.
    connect(ChBus, &QCheckBox::toggled, this, [this](bool on) { view_.choice.repeat = on; });
    connect(BtAceptar, &QPushButton::clicked, this, &ImportarBus::accept);
    // The stored index is brought into range: with three candidates, 5 becomes 2 and -1 becomes 0.
    // The test for an empty list is needed because std::clamp requires the upper limit not to be
    // below the lower one, and here it would be -1.
    if (!view.candidates.isEmpty())
        LsGim->setCurrentRow(std::clamp(view.candidate, 0, static_cast<int>(view.candidates.size()) - 1));
    // Needed when there are no candidates, since no row is then selected and candidateChosen has
    // not shown the choice.
    showChoice();
    // The button is the only way out: Enter takes the choice. The keys start where the choice is
    // to be made: among the gymnasts when there are several, else on the option selected.
    nameDefaultButton(BtAceptar);
    // The fallback when there are fewer than two candidates and the option selected is out of
    // range or disabled.
    QWidget* start = BtAceptar;
    if (view.candidates.size() >= 2)
        start = LsGim;
    else if (view.choice.option >= 0 && view.choice.option < ResolutionOptionCount &&
             OpBus[static_cast<size_t>(view.choice.option)]->isEnabled())
        start = OpBus[static_cast<size_t>(view.choice.option)];
    start->setFocus();
    fixDialogSize(this);
    placeDialog(this);
}

void ImportarBus::candidateChosen(int row)
{
    // Qt reports row -1 when the list has no current item.
    if (row < 0 || row >= view_.candidates.size())
        return;
    view_.candidate = row;
    // The option follows the candidate in the user's sight: the repeat box stays as the user left
    // it (the rule clears it only for a move the dialog is not shown for).
    const bool repeat = view_.choice.repeat;
    applyCandidateRule(view_.choice, view_.candidates[row]);
    view_.choice.repeat = repeat;
    showChoice();
}

// Copies view_.choice to the widgets. The signals this raises write the same values back into the
// choice, so it settles at once.
void ImportarBus::showChoice()
{
    for (int i = 0; i < ResolutionOptionCount; ++i) {
        QRadioButton* o = OpBus[static_cast<size_t>(i)];
        o->setEnabled(view_.choice.enabled[static_cast<size_t>(i)]);
        if (i == view_.choice.option)
            o->setChecked(true);
    }
    ChBus->setChecked(view_.choice.repeat);
}

void ImportarBus::accept()
{
    view_.choice.repeat = ChBus->isChecked();
    QDialog::accept();
}

// Escape and a request to close the window both arrive here. Doing nothing keeps the dialog open,
// so the run does not go on before the choice is accepted.
void ImportarBus::reject() {}

} // namespace kta
