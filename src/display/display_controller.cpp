#include "display/display_controller.h"

#include "app/census.h"
#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "display/display_texts.h"
#include "display/performance_source.h"
#include "display/ranking_list.h"
#include "ranking/selection.h"
#include "ranking/stored_ranks.h"
#include "scoring/organizer_settings.h"

#include <QFileInfo>
#include <QImage>

namespace kta {

namespace {

const QString Pantalla = QStringLiteral("Pantalla");
const QString LlistatCompe = QStringLiteral("LlistatCompe");

struct WordName {
    const char* name;
    CommandWord word;
};
constexpr WordName Words[] = {
    {"", CommandWord::Empty},
    {"0", CommandWord::Zero},
    {"Time", CommandWord::Time},
    {"Black", CommandWord::Black},
    {"Go", CommandWord::Go},
    {"GoExercici", CommandWord::GoExercici},
    {"Stop", CommandWord::Stop},
    {"Imatges", CommandWord::Imatges},
    {"VincOpcions", CommandWord::VincOpcions},
    {"VincOpcionsLlistat", CommandWord::VincOpcionsLlistat},
    {"VincOpcionsLlistat2", CommandWord::VincOpcionsLlistat2},
    {"VincOpcionsAnular", CommandWord::VincOpcionsAnular},
    {"2", CommandWord::Two},
    {"3", CommandWord::Three},
    {"4", CommandWord::Four},
    {"5", CommandWord::Five},
    {"6", CommandWord::Six},
    {"7", CommandWord::Seven},
    {"8", CommandWord::Eight},
    {"Opcions", CommandWord::Opcions},
    {"Cate", CommandWord::Cate},
    {"+", CommandWord::Plus},
    {"-", CommandWord::Minus},
};

// A step that fails is skipped and the display goes on; the reason goes to the error log.
// Called from inside the catch block.
void skipped(const char* step)
{
    reportFailure(QLatin1String(step), FailureReport::LogOnly);
}

bool isRankingWord(CommandWord w)
{
    return w >= CommandWord::Two && w <= CommandWord::Seven;
}

void hideLabel(LabelState& l)
{
    l.visible = false;
}

// Hides every label of a group (the exercise clock, the training clock).
template <typename Labels>
void hideAll(Labels& labels)
{
    for (auto& l : labels)
        hideLabel(l);
}

// The live refresh is on ("Actualitzar" 1), and this computer's role (0 or missing is 1).
bool refreshOn()
{
    return valWhole(Settings::get(LlistatCompe, QStringLiteral("Actualitzar"))) == 1;
}

int terminalRole()
{
    const int role = valWhole(Settings::get(LlistatCompe, QStringLiteral("Terminal")));
    return role == 0 ? 1 : role;
}

// The organizer's thumbnail while a video plays: "Film.gif" of the program folder, else the
// program's own picture.
QImage filmPicture()
{
    const QString file = Paths::inProgram(QStringLiteral("Film.gif"));
    if (QFileInfo::exists(file)) {
        const QImage own(file);
        if (!own.isNull())
            return own;
    }
    return QImage(QStringLiteral(":/display/film.svg"));
}

// The queued key of a ranking screen 1 to 6 (F3 to F8).
QueuedKey rankingKey(int screen)
{
    return static_cast<QueuedKey>(static_cast<int>(QueuedKey::F3) + screen - 1);
}

void apply(Show show, bool& visible)
{
    if (show == Show::Shown)
        visible = true;
    else if (show == Show::Hidden)
        visible = false;
}

} // namespace

CommandWord commandWord(const QString& tag)
{
    for (const WordName& w : Words)
        if (tag == QLatin1String(w.name))
            return w.word;
    return CommandWord::Unknown;
}

QString commandText(CommandWord word)
{
    for (const WordName& w : Words)
        if (w.word == word)
            return QString::fromLatin1(w.name);
    return {};
}

DisplayController::DisplayController(DisplaySurface& surface, DisplayRemote& remote) : surface_(surface), port_(remote) {}

DisplayController::~DisplayController() = default;

void DisplayController::load()
{
    unloaded_ = false;
    modePodi_ = false;
    mostrarCategoria_ = true;
    primeraActivacio_ = true;
    // The category entries of the organizer's remote control, entry 0 first, then the
    // gymnast's own category.
    categories_ = port_.categories();
    categoryIndex_ = categories_.isEmpty() ? -1 : 0;
    view_.txCompe = state().TitolCompeticio;
    startLiveRefresh();
}

void DisplayController::startLiveRefresh()
{
    if (!refreshOn()) {
        rolTerminal_ = 0;
        live_.clear();
        setTimer(DisplayTimer::Refresh, 0);
        return;
    }
    rolTerminal_ = terminalRole();
    // An apparatus computer validates for itself; with the remote control on show the organizer
    // follows the other computers.
    if (rolTerminal_ == 3 || port_.remoteTabShown()) {
        setTimer(DisplayTimer::Refresh, 0);
        return;
    }
    setTimer(DisplayTimer::Refresh, intervalMsFromText(Settings::get(LlistatCompe, QStringLiteral("ActualitzarIntervar"))));
    TimerRefresh();
    const ProgramState& s = state();
    if (!s.FitxerCompeticio.isEmpty())
        live_.CREARMATRIUACTUALITZAR(s.FitxerCompeticio, s.ContrasenyaBDCompeticio);
}

void DisplayController::setTimer(DisplayTimer which, int milliseconds)
{
    const int period = std::max(0, milliseconds);
    timers_[static_cast<std::size_t>(which)] = period;
    surface_.setTimer(which, period);
}

void DisplayController::setPaging(bool on)
{
    paginacioActiva_ = on;
    setTimer(DisplayTimer::Paging, on ? intervalPaginacio_ : 0);
}

void DisplayController::setLayoutValues(const ScoreboardLayoutValues& board, quint32 colorCrono)
{
    layout_ = board;
    colorCrono_ = colorFromOle(colorCrono);
    // The layout paints the clocks' digits; the counts colour them afresh as they run.
    view_.time2Colour = colorFromOle(board.colorTimeGo);
    view_.entColour = colorCrono_;
}

void DisplayController::readSettings()
{
    const char* keys[4] = {"OcultarSalt", "OcultarParale", "OcultarBarra", "OcultarTerra"};
    for (int a = 1; a <= 4; ++a) {
        const QString v = Settings::get(LlistatCompe, QString::fromLatin1(keys[a - 1]));
        aparellOcult_[static_cast<std::size_t>(a)] = !v.isEmpty() && valOf(v) == 0;
    }
    // The paging period in seconds, as long as asked; what is no positive number pages every
    // 10 seconds.
    const QString interval = Settings::get(Pantalla, QStringLiteral("IntervalAuto"));
    const int asked = interval.trimmed().isEmpty() ? 0 : valWhole(interval + QStringLiteral("000"));
    intervalPaginacio_ = asked > 0 ? asked : 10000;
    const QString pass = Settings::get(Pantalla, QStringLiteral("SiPassarCate"));
    passarCategoria_ = pass.isEmpty() || boolFromText(pass);
    const QString centre = Settings::get(Pantalla, QStringLiteral("CentrarElements"));
    centrarElements_ = centre.isEmpty() || boolFromText(centre);
}

void DisplayController::setListLayout(bool fedColumn, int rowsPerPage)
{
    fedColumn_ = fedColumn;
    perPage_ = std::max(1, rowsPerPage);
}

std::optional<PerformanceRow> DisplayController::currentRow() const
{
    if (current_ < 0 || current_ >= static_cast<int>(rows_.size()))
        return std::nullopt;
    return rows_[static_cast<std::size_t>(current_)];
}

// --- Activation and the command words ---

void DisplayController::activate()
{
    const CommandWord word = commandWord(tag_);
    if (primeraActivacio_ || word == CommandWord::VincOpcions || word == CommandWord::VincOpcionsLlistat ||
        word == CommandWord::VincOpcionsLlistat2) {
        readSettings();
        surface_.relayout();
    }
    setRessaltar(false);
    if (surface_.onSecondMonitor()) {
        modePodi_ = port_.podium();
        // The network role as the organizer's options left it: a change stops the refresh
        // until the display is loaded again.
        if (!refreshOn()) {
            if (rolTerminal_ != 0) {
                rolTerminal_ = 0;
                live_.clear();
                setTimer(DisplayTimer::Refresh, 0);
            }
        } else if (const int role = terminalRole(); role != rolTerminal_) {
            rolTerminal_ = role;
            setTimer(DisplayTimer::Refresh, 0);
        }
        if (port_.autoPaging() && (isRankingWord(word) || word == CommandWord::Cate)) {
            paginacioAutomatica_ = true;
            setPaging(true);
            writeCategoryTitle();
        } else {
            paginacioAutomatica_ = false;
            setPaging(false);
        }
    }

    switch (word) {
    case CommandWord::Empty:
    case CommandWord::Zero:
        if (primeraActivacio_) {
            // The word has acted: a later activation without a word of its own must not take
            // it for a new "0" and leave the lists for the scoreboard.
            tag_.clear();
            queue(QueuedKey::F2);
            primeraActivacio_ = false;
            COMENCARCOMPETICIO();
            const ProgramState& s = state();
            if (!(s.HiHaJurat == 1 && s.HiHaOrdrePas.value_or(0) == 1)) {
                // Without a judges census or a performance to go to, the rankings.
                categoryIndex_ = categories_.size() < 2 ? (categories_.isEmpty() ? -1 : 0) : 1;
                port_.setCategoryIndex(categoryIndex_);
                categoryChosen();
                writeCategoryTitle();
                drain();
                queue(QueuedKey::F3);
                drain();
                surface_.capture();
            }
        } else if (scoreboardVisible() || word == CommandWord::Zero || !listsVisible()) {
            tag_.clear();
            queue(QueuedKey::F2);
            BtNum_Click();
        } else {
            // The lists stay: they follow the category of the organizer's gymnast, whatever the
            // ranks are kept by, then stand on the row of the gymnast shown.
            followCategory(port_.currentCategory());
            BtNum_Click();
            ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
            drain();
            surface_.capture();
            port_.focusBack();
        }
        break;
    case CommandWord::Time:
        queue(QueuedKey::CtrlT);
        tag_.clear();
        break;
    case CommandWord::Black:
    case CommandWord::Stop:
        // Black clears the picture, Stop shows its own; both hide every clock.
        view_.goPicture = word == CommandWord::Stop ? GoPicture::Stop : GoPicture::None;
        view_.goVisible = word == CommandWord::Stop;
        hideAll(view_.time);
        hideAll(view_.time2);
        tag_.clear();
        break;
    case CommandWord::Go:
        view_.goPicture = GoPicture::Go;
        view_.goVisible = true;
        view_.time2[0].text.clear();
        view_.time2[1].text = QStringLiteral("0");
        hideAll(view_.time);
        view_.time2[0].visible = view_.time2[1].visible = true;
        tag_.clear();
        break;
    case CommandWord::GoExercici: {
        view_.goPicture = GoPicture::Go;
        view_.goVisible = true;
        hideAll(view_.time2);
        const auto row = currentRow();
        if (row && row->aparell != 1 && layout_.timeExerciciVisible) {
            view_.time[0].text = view_.time[2].text = view_.time[3].text = QStringLiteral("0");
            view_.time[1].text = QStringLiteral(":");
            for (auto& l : view_.time)
                l.visible = true;
        }
        tag_.clear();
        break;
    }
    case CommandWord::Opcions:
        tag_.clear();
        surface_.openLayoutEditor();
        break;
    case CommandWord::Imatges: {
        tag_.clear();
        const QString entry = port_.resourceEntry();
        teclaRecurs_ = entry.isEmpty() ? QString() : entry.right(1).toUpper();
        BUSCARRECURS();
        port_.focusBack();
        break;
    }
    case CommandWord::VincOpcions:
    case CommandWord::VincOpcionsAnular:
        // The editor's words (VincOpcions was read again above); nothing more to do.
        tag_.clear();
        break;
    case CommandWord::VincOpcionsLlistat:
    case CommandWord::VincOpcionsLlistat2:
        if (view_.listKind != 0)
            TbClas_ButtonClick(view_.listKind);
        drain();
        surface_.capture();
        tag_.clear();
        break;
    case CommandWord::Two:
    case CommandWord::Three:
    case CommandWord::Four:
    case CommandWord::Five:
    case CommandWord::Six:
    case CommandWord::Seven:
        tag_.clear();
        followOrganizerCategory();
        writeCategoryTitle();
        queue(rankingKey(static_cast<int>(word) - static_cast<int>(CommandWord::Two) + 1));
        break;
    case CommandWord::Eight:
        queue(QueuedKey::F11); // the word stays until F11 is released on a second monitor
        break;
    case CommandWord::Cate:
        tag_.clear();
        followOrganizerCategory();
        if (listsVisible() && view_.listKind != 0)
            TbClas_ButtonClick(view_.listKind);
        writeCategoryTitle();
        break;
    case CommandWord::Plus:
        tag_.clear();
        if (listsVisible())
            queue(QueuedKey::PgDn);
        else if (scoreboardVisible())
            queue(QueuedKey::Plus);
        break;
    case CommandWord::Minus:
        tag_.clear();
        if (listsVisible())
            queue(QueuedKey::PgUp);
        else if (scoreboardVisible())
            queue(QueuedKey::Minus);
        break;
    case CommandWord::Unknown:
        break; // the word stays
    }
    drain();
}

void DisplayController::drain()
{
    if (draining_)
        return;
    draining_ = true;
    while (!queue_.empty()) {
        const QueuedKey k = queue_.front();
        queue_.pop_front();
        press(k);
    }
    draining_ = false;
}

void DisplayController::press(QueuedKey key)
{
    switch (key) {
    case QueuedKey::F2:
    case QueuedKey::F3:
    case QueuedKey::F4:
    case QueuedKey::F5:
    case QueuedKey::F6:
    case QueuedKey::F7:
    case QueuedKey::F8: {
        const int code = vk::F2 + static_cast<int>(key) - static_cast<int>(QueuedKey::F2);
        keyDown(code);
        keyUp(code);
        break;
    }
    case QueuedKey::F11:
        keyDown(vk::F11);
        keyUp(vk::F11);
        break;
    case QueuedKey::CtrlT:
        character(vk::CtrlT);
        break;
    case QueuedKey::Plus:
        character('+');
        break;
    case QueuedKey::Minus:
        character('-');
        break;
    case QueuedKey::PgUp:
        keyUp(vk::PgUp);
        break;
    case QueuedKey::PgDn:
        keyUp(vk::PgDn);
        break;
    case QueuedKey::F1:
        keyUp(vk::F1);
        break;
    case QueuedKey::F12:
        keyUp(vk::F12);
        break;
    }
}

void DisplayController::writeCategoryTitle()
{
    if (!mostrarCategoria_)
        return;
    const QString text = categoryIndex_ >= 0 && categoryIndex_ < categories_.size() ? categories_.at(categoryIndex_) : QString();
    view_.lbCate = text == Texts::get(dtext::AllCategories) ? QString() : text;
}

void DisplayController::showScreen(Screen screen)
{
    // A video does not play on behind another screen.
    if (screen != Screen::Pictures && view_.video) {
        surface_.stopVideo();
        playerEvent(PlayerEvent::Stopped);
    }
    view_.screen = screen;
}

// --- Keys ---

void DisplayController::keyDown(int code)
{
    switch (code) {
    case vk::F11:
        // The black screen: no picture, no video.
        OcultarNotes();
        if (view_.video) {
            surface_.stopVideo();
            playerEvent(PlayerEvent::Stopped);
        }
        view_.picture.clear();
        showScreen(Screen::Pictures);
        break;
    case vk::Ctrl:
        paginacioAutomatica_ = true;
        break;
    case vk::Alt:
        modePodi_ = !modePodi_;
        CbCateg_Click();
        break;
    default:
        break;
    }
}

void DisplayController::keyUp(int code)
{
    // A display on a second monitor obeys, of the keys that act on their release, only the ones
    // its organizer queues. A letter acts there by its character, as digits and Enter do: typed
    // on the display (clicked to take the keys), it shows the resource bound to it.
    if (surface_.onSecondMonitor()) {
        const bool letter = code >= 'A' && code <= 'Z';
        const bool passes = letter || code == vk::PgUp || code == vk::PgDn || (code >= vk::F2 && code <= 121) ||
                            code == vk::F12;
        if (code == vk::F11 && tag_ == QLatin1String("8")) {
            tag_.clear();
        } else if (!passes) {
            code = 0;
        }
    }
    if (code != vk::Esc) {
        escPremut_ = false;
        // A picture on show goes (the pictures screen stays, black).
        view_.picture.clear();
    }
    if (rolTerminal_ == 3) {
        if ((code == vk::F3 || code == vk::F3 + 1) && !port_.selectionEnabled())
            code = 0;
        if (code >= vk::F3 + 2 && code <= vk::F8 && aparellOcult_[static_cast<std::size_t>(code - vk::F3 - 1)])
            code = 0;
    }
    switch (code) {
    case vk::Esc:
        if (escPremut_) {
            surface_.closeDisplay();
            return;
        }
        escPremut_ = true;
        break;
    case vk::F1:
        code = 0;
        surface_.showHelp();
        break;
    case vk::F2:
        showScreen(Screen::Scoreboard);
        setPaging(false);
        break;
    case vk::F12:
        code = 0;
        surface_.openLayoutEditor();
        break;
    default:
        break;
    }
    if (code >= vk::F3 && code <= vk::F8) {
        showScreen(Screen::Lists);
        OcultarNotes();
        hideLabel(view_.ent[0]);
        hideLabel(view_.ent[1]);
        view_.listShown = true;
        view_.titlesShown = true;
        view_.compeShown = true;
        if (paginacioAutomatica_) {
            setPaging(true);
            writeCategoryTitle();
        } else {
            setPaging(false);
        }
        TbClas_ButtonClick(code - vk::F3 + 1);
    }
    if (code == vk::Ctrl)
        paginacioAutomatica_ = false;
    if (code == 0)
        return;
    // The released key passes on to the character handler by its code: PgUp, PgDn, Home and
    // End act only so, and the letters show their resources so (once, on release). Digits and
    // Enter act from their characters alone, once.
    if (code >= 'A' && code <= 'Z') {
        character(code);
        return;
    }
    beforeCharacter(code);
    if ((code == vk::PgUp || code == vk::PgDn || code == vk::End || code == vk::Home) && listsVisible())
        listKey(code);
}

void DisplayController::beforeCharacter(int code)
{
    if (code != vk::CtrlT && !view_.ent[1].visible)
        port_.stopCountdown();
    setRessaltar(false);
    modeNavegacio_ = 1;
}

void DisplayController::character(int code)
{
    beforeCharacter(code);
    if (code == vk::CtrlT) {
        trainingClock();
        return;
    }
    if ((code >= '0' && code <= '9') || code == vk::Backspace) {
        if (!scoreboardVisible())
            return;
        if (code == vk::Backspace) {
            if (txNumSelected_)
                txNum_.clear();
            else
                txNum_.chop(1);
        } else {
            if (txNumSelected_)
                txNum_.clear();
            if (txNum_.size() < 4)
                txNum_ += QChar(code);
        }
        txNumSelected_ = false;
        return;
    }
    switch (code) {
    case vk::Enter:
        if ((scoreboardVisible() || listsVisible()) && !txNum_.isEmpty()) {
            BtNum_Click();
            txNumSelected_ = true;
        }
        return;
    case '+':
    case '-':
        if (scoreboardVisible()) {
            direccioPas_ = code == '+' ? 3 : 2;
            PasarGimnastaOrdrePas();
        }
        return;
    case '/':
        if (scoreboardVisible() && !rows_.empty()) {
            current_ = (current_ + 1) % static_cast<int>(rows_.size());
            state().SeguentOrdrePas = rows_[static_cast<std::size_t>(current_)].ordrepas;
            modeNavegacio_ = 2;
            std::vector<std::pair<int, int>> ac;
            for (const auto& r : rows_)
                ac.emplace_back(r.aparell, r.control);
            current_ = MirarSiUsuariTeAccesAparell(ac, current_, modeNavegacio_, aparellOcult_).index;
            modeNavegacio_ = 1;
            PresentarActuacio();
        }
        return;
    case '<':
        if (listsVisible() && categoryIndex_ > 0) {
            mostrarCategoria_ = !mostrarCategoria_;
            if (mostrarCategoria_)
                writeCategoryTitle();
            else
                view_.lbCate.clear();
        }
        return;
    default:
        break;
    }
    const QChar c(code);
    if (c.isLetter() && c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('Z')) {
        teclaRecurs_ = c.toUpper();
        BUSCARRECURS();
        return;
    }
    // Anything else is consumed.
}

void DisplayController::trainingClock()
{
    if (view_.screen != Screen::Clock)
        showScreen(Screen::Clock);
    OcultarNotes();
    const bool anyHidden = aparellOcult_[1] || aparellOcult_[2] || aparellOcult_[3] || aparellOcult_[4];
    view_.cronoIcon = 0;
    if (anyHidden) {
        for (int a = 1; a <= 4; ++a)
            if (!aparellOcult_[static_cast<std::size_t>(a)])
                view_.cronoIcon = a;
    } else if (view_.listKind >= 3 && view_.listKind <= 6) {
        view_.cronoIcon = view_.listKind - 2;
    }
    view_.listShown = false;
    view_.compeShown = false;
    view_.titlesShown = false;
    setPaging(false);
    view_.entColour = colorCrono_;
    port_.startCountdown();
    const QString digits = QString::number(port_.tempsCrono());
    if (digits.size() >= 2) {
        view_.ent[0] = LabelState{digits.left(1), true};
        view_.ent[1].text = digits.mid(1, 1);
        view_.entCentred = false;
    } else {
        view_.ent[0] = LabelState{QString(), false};
        view_.ent[1].text = digits;
        view_.entCentred = true;
    }
    view_.ent[1].visible = true;
}

void DisplayController::listKey(int code)
{
    const int last = static_cast<int>(categories_.size()) - 1;
    if (code == vk::End || code == vk::Home) {
        const int target = code == vk::End ? last : std::min(1, last);
        if (categoryIndex_ <= 0) {
            CbCateg_Click();
            view_.lbCate.clear();
        } else if (categoryIndex_ == target) {
            CbCateg_Click();
        } else {
            selectCategory(target);
            writeCategoryTitle();
        }
    }
    if ((code != vk::PgDn && code != vk::PgUp) || !list_)
        return;
    const int count = static_cast<int>(list_->rows.size());
    PageInput in;
    in.top = view_.listTop;
    in.count = count;
    in.perPage = perPage_;
    in.finalLlistat = finalLlistat_;
    in.passarCategoria = passarCategoria_;
    in.startList = list_->kind == DisplayListKind::StartList;
    in.categoryEntry = categoryIndex_;
    in.topIsFirstPlace = in.top < count && placeNumber(list_->rows[static_cast<std::size_t>(in.top)].cells[0]) == 1;
    const Page p = code == vk::PgDn ? pageDown(in) : pageUp(in);
    view_.listTop = p.top;
    finalLlistat_ = p.finalLlistat;
    if (p.then == Page::Then::NextCategory) {
        CONTROLSIHIHAGIMNASTESCATEGORIA();
    } else if (p.then == Page::Then::PreviousCategory) {
        selectCategory(categoryIndex_ - 1);
        writeCategoryTitle();
        finalLlistat_ = false;
    }
}

void DisplayController::setRessaltar(bool on)
{
    ressaltarActual_ = on;
    view_.highlightedRow = on ? highlightRow_ : -1;
}

void DisplayController::followOrganizerCategory()
{
    const QStringList entries = port_.categories();
    if (!entries.isEmpty())
        categories_ = entries;
    const int index = port_.categoryIndex();
    if (index >= 0 && index < categories_.size())
        categoryIndex_ = index;
    categoryChosen();
}

void DisplayController::categoryChosen()
{
    // "(All)" never pages on into another category: its last page leads back to its first.
    const bool all = categoryIndex_ >= 0 && categoryIndex_ < categories_.size() &&
                     categories_.at(categoryIndex_) == Texts::get(dtext::AllCategories);
    if (all) {
        passarCategoria_ = false;
        return;
    }
    const QString pass = Settings::get(Pantalla, QStringLiteral("SiPassarCate"));
    passarCategoria_ = pass.isEmpty() || boolFromText(pass);
}

void DisplayController::CbCateg_Click()
{
    categoryChosen();
    if (view_.listKind != 0)
        TbClas_ButtonClick(view_.listKind);
}

void DisplayController::selectCategory(int index)
{
    if (index < 0 || index >= categories_.size())
        return;
    categoryIndex_ = index;
    port_.setCategoryIndex(index);
    // Choosing an entry reloads the list.
    CbCateg_Click();
}

namespace {

// The number an entry of the subdivision or rotation lists stands for: the text before its
// first blank; a subdivision entry without a blank is none.
int subdivisionOf(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return blank < 0 ? 0 : valWhole(entry.left(blank));
}

QString rotationOf(const QString& entry)
{
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    return (blank < 0 ? entry : entry.left(blank)).trimmed();
}

} // namespace

ListRequest DisplayController::listRequest(int button)
{
    const ProgramState& s = state();
    ListRequest r;
    r.screen = button;
    r.startLists = button >= 3 && port_.startLists();
    const QString entry = categories_.at(categoryIndex_);
    if (entry != Texts::get(dtext::AllCategories)) {
        r.category = entry;
        try {
            auto general = openMasterLists(state());
            r.groupMembers = groupMembers(*general, entry);
        } catch (const DbError&) {
            skipped("DisplayController::listRequest");
        }
    }
    r.fedColumn = fedColumn_;
    r.secondVault = button == 3 && port_.secondVault();
    // The stored ranks wait for the next ranking run (results changed here, or the file says so):
    // the audience sees them worked out now.
    const bool behind = db_ ? storedRanksBehind(*db_, s.CanviResultats == 1) : s.CanviResultats == 1;
    r.ranksAsText = behind;
    if (behind)
        r.rankNow = RankingOptions::from(s);
    r.tieBreaks = s.OpcioDesempat;
    r.podium = modePodi_;
    r.teams = TeamOptions::from(s);
    r.subdivision = subdivisionOf(port_.subdivisionEntry());
    r.rotation = rotationOf(port_.rotationEntry());
    return r;
}

void DisplayController::TbClas_ButtonClick(int button)
{
    view_.listKind = button;
    finalLlistat_ = false;
    if (categoryIndex_ < 0 || categoryIndex_ >= categories_.size() || !ensureDatabase())
        return;
    const ListRequest request = listRequest(button);
    auto list = std::make_shared<DisplayList>();
    try {
        *list = buildList(*db_, request);
    } catch (const DbError&) {
        skipped("DisplayController::TbClas_ButtonClick"); // nothing to show: an empty grid
        list->screen = button;
    }
    list_ = list;
    highlightRow_ = -1;
    view_.list = list_;
    view_.listTop = 0;
    view_.highlightedRow = -1;
    if (list->kind == DisplayListKind::StartList) {
        // The start list's titles: its subdivision and rotation. A start list holds the
        // gymnasts of every category: neither the competition's title nor a category's stands
        // above it.
        const RotationCaptions c =
            rotationCaptions(request.rotation, request.subdivision, true, state().IdiomaActual);
        view_.lbSub = c.sub;
        view_.lbRot = c.rot.value_or(QString());
        view_.podiumLayout = false;
        view_.compeShown = false;
        view_.cateShown = false;
        return;
    }
    view_.cateShown = true;
    // PANELMEDALLER: the competition's title stands above a podium; the normal list takes
    // the rotation titles back.
    view_.podiumLayout = modePodi_;
    if (modePodi_) {
        view_.lbSub.clear();
        view_.lbRot.clear();
        view_.compeShown = true;
    } else {
        view_.compeShown = false;
        CONTROLROTACIO();
    }
}

void DisplayController::ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE()
{
    view_.listTop = 0;
    if (!list_) {
        setRessaltar(false);
        return;
    }
    const auto row = rowOfCurrent(*list_, valWhole(txNum_), clubActual_);
    if (!row) {
        highlightRow_ = -1;
        setRessaltar(false);
        return;
    }
    highlightRow_ = *row;
    // The page that holds her row.
    view_.listTop = (*row / perPage_) * perPage_;
    setRessaltar(true);
}

void DisplayController::CONTROLSIHIHAGIMNASTESCATEGORIA()
{
    if (!ensureDatabase() || view_.listKind == 0)
        return;
    ListRequest request;
    if (categoryIndex_ >= 0 && categoryIndex_ < categories_.size())
        request = listRequest(view_.listKind);
    const int next = nextCategoryWithResults(categories_, categoryIndex_, [&](const QString& k) {
        try {
            return categoryHasListResults(*db_, request, k);
        } catch (const DbError&) {
            skipped("DisplayController::CONTROLSIHIHAGIMNASTESCATEGORIA");
            return false;
        }
    });
    selectCategory(next);
    writeCategoryTitle();
}

void DisplayController::OcultarNotes()
{
    Scoreboard& b = view_.board;
    for (LabelState* l : {&b.exe, &b.jut, &b.penal, &b.ele, &b.punts, &b.ran, &b.salt})
        l->visible = false;
}

void DisplayController::showClock(const ClockFace& face)
{
    if (face.kind == ClockFace::Kind::TimeGo) {
        if (face.goTensChanged || !face.goTens.isEmpty())
            view_.time2[0].text = face.goTens;
        view_.time2[1].text = face.goUnits;
        view_.time2Colour = face.colour;
    } else if (face.kind == ClockFace::Kind::Exercise) {
        view_.time[0].text = face.minutes;
        view_.time[1].text = QStringLiteral(":");
        view_.time[2].text = face.tens;
        view_.time[3].text = face.units;
    }
}

void DisplayController::showCountdown(const CountdownFace& face)
{
    view_.ent[0].text = face.first;
    view_.ent[0].visible = face.firstShown;
    view_.ent[1].text = face.second;
    view_.entColour = face.colour;
}

DisplayTiming DisplayController::timing() const
{
    DisplayTiming t;
    t.scoreboard = scoreboardVisible();
    t.scoreShown = view_.board.punts.visible;
    t.number = numActual_;
    t.name = view_.board.nom;
    if (const auto row = currentRow()) {
        t.aparell = row->aparell;
        t.control = row->control;
    }
    t.timeGoVisible = layout_.timeGoVisible;
    t.exerciseClockVisible = layout_.timeExerciciVisible;
    t.timeGoDigitsShown = view_.time2[1].visible;
    t.lastClockLabelVisible = view_.time[3].visible;
    t.countdownShown = view_.screen == Screen::Clock;
    t.colorTimeGo = colorFromOle(layout_.colorTimeGo);
    t.colorCrono = colorCrono_;
    return t;
}

// --- The performance on show ---

bool DisplayController::ensureDatabase()
{
    // A competition that moved (onto the server or back into its file) is read where it is now.
    if (db_ && dbGeneration_ != CompetitionPlace::generation())
        db_.reset();
    if (db_)
        return true;
    const ProgramState& s = state();
    if (s.FitxerCompeticio.isEmpty())
        return false;
    try {
        dbGeneration_ = CompetitionPlace::generation();
        db_ = openCompetition(s);
    } catch (const DbError&) {
        skipped("DisplayController::ensureDatabase");
        return false;
    }
    return true;
}

void DisplayController::COMENCARCOMPETICIO()
{
    db_.reset();
    ensureDatabase();
    if (txNum_.isEmpty() && state().SeguentNum)
        txNum_ = QString::number(*state().SeguentNum);
    BtNum_Click();
    if (port_.activeCaption().isEmpty())
        port_.setActiveCaption(view_.board.nom);
    txNumSelected_ = true;
}

void DisplayController::TimerRefresh()
{
    if (!ensureDatabase() || !currentRow())
        return;
    try {
        PerformanceSource source(*db_);
        const int order = currentRow()->ordrepas;
        rows_ = source.rowsOf(numActual_);
        current_ = -1;
        for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
            if (rows_[static_cast<std::size_t>(i)].ordrepas == order)
                current_ = i;
    } catch (const DbError&) {
        skipped("DisplayController::TimerRefresh");
    }
    CONTROLROTACIO();
}

void DisplayController::BtNum_Click()
{
    if (txNum_.trimmed().isEmpty())
        return;
    if (!ensureDatabase())
        return;
    std::vector<PerformanceRow> rows;
    try {
        rows = PerformanceSource(*db_).rowsOf(valWhole(txNum_));
    } catch (const DbError&) {
        skipped("DisplayController::BtNum_Click");
        return;
    }
    if (rows.empty())
        return; // the scoreboard keeps what it shows
    ProgramState& s = state();
    s.SeguentNum = rows.front().num;

    RowChoiceInput in;
    for (const auto& r : rows) {
        in.rows.emplace_back(r.aparell, r.control);
        in.ordrepas.push_back(r.ordrepas);
    }
    in.btNumTag = btNumTag_;
    in.aparellActualitzat = aparellActualitzat_;
    in.txNumTag = txNumTag_;
    in.modeNavegacio = modeNavegacio_;
    in.hidden = aparellOcult_;
    const RowChoice choice = chooseRow(in);
    btNumTag_.clear();
    if (choice.clearTxNumTag)
        txNumTag_.clear();
    if (choice.index < 0)
        return; // the apparatus asked for is not among her rows
    rows_ = std::move(rows);
    current_ = choice.index;
    if (choice.setSeguentOrdrePas)
        s.SeguentOrdrePas = rows_[static_cast<std::size_t>(current_)].ordrepas;
    if (choice.gaveUp)
        modeNavegacio_ = 4;

    aparellActualitzat_ = 0;
    const PerformanceRow& row = rows_[static_cast<std::size_t>(current_)];
    numActual_ = row.num;
    nomActual_ = row.nom;
    clubActual_ = row.club.toString();
    PresentarActuacio();
    CONTROLROTACIO();

    // TrobarCategoriaGimnasta: the lists follow her category.
    if (!s.OpcioRanquinCat) {
        view_.lbCate.clear();
    } else {
        // On an apparatus computer the lists follow the organizer's gymnast, not the number
        // typed on the display.
        const QString category = rolTerminal_ == 3 ? port_.currentCategory() : row.categoria;
        bool inGroup = false;
        if (categoryIndex_ > 0 && categoryIndex_ < categories_.size()) {
            try {
                auto general = openMasterLists(state());
                inGroup = isCategoryInGroup(*general, categories_.at(categoryIndex_), category);
            } catch (const DbError&) {
                skipped("DisplayController::BtNum_Click");
                inGroup = false;
            }
        }
        if (!inGroup) {
            const int found = static_cast<int>(categories_.indexOf(category));
            if (found >= 0) {
                categoryIndex_ = found;
                port_.setCategoryIndex(found);
                categoryChosen();
                // The list is built again when it is on show; a list screen asked for later
                // builds its own.
                if (view_.listKind != 0 && listsVisible())
                    TbClas_ButtonClick(view_.listKind);
                writeCategoryTitle();
            }
        }
    }

    if (surface_.onSecondMonitor()) {
        drain();
        if (scoreboardVisible()) {
            surface_.capture();
            port_.focusBack();
        }
    }
    txNumSelected_ = true;
}

void DisplayController::PresentarActuacio()
{
    const auto row = currentRow();
    if (!row || !ensureDatabase())
        return;
    const ProgramState& s = state();
    ScoreboardInput in;
    in.row = *row;
    in.globalConcurs = s.OpcioGlobalConcurs == 1;
    in.flags = ElementFlags{layout_.np, layout_.penal, layout_.elem, layout_.nf, layout_.dnotes, layout_.ranq, layout_.nsalt};
    if (const ExerciseTiming* t = port_.timing())
        in.timing = TimingState{t->sequenciaNum(), t->step(), t->running(), t->paused()};
    in.txNum = valWhole(txNum_);
    in.clockNonZero = valWhole(view_.time[0].text) + valWhole(view_.time[2].text) + valWhole(view_.time[3].text) != 0;
    try {
        PerformanceSource source(*db_);
        // The stored ranks wait for the next ranking run once results changed (here, or as the
        // file says): her rank is worked out from the scores as they stand, so that the audience
        // never sees an old one.
        if (storedRanksBehind(*db_, s.CanviResultats == 1)) {
            try {
                in.gymnast = source.gymnastRankedNow(row->num, RankingOptions::from(s));
            } catch (const DbError&) {
                skipped("DisplayController::PresentarActuacio"); // the stored ranks, then
                in.gymnast = source.gymnast(row->num);
            }
        } else {
            in.gymnast = source.gymnast(row->num);
        }
        if (row->aparell == 1 && row->control == 1) {
            in.vaultContest = source.vaultContest(s.ModeSalt, row->categoria);
            if (in.vaultContest == 3)
                in.formula = source.twoVaultFormula(row->num);
        }
    } catch (const DbError&) {
        skipped("DisplayController::PresentarActuacio");
    }
    const Scoreboard b = fillScoreboard(in);
    view_.board = b;
    apply(b.go, view_.goVisible);
    for (auto& l : view_.time2)
        apply(b.time2, l.visible);
    for (auto& l : view_.time)
        apply(b.time, l.visible);
}

void DisplayController::CONTROLROTACIO()
{
    const auto row = currentRow();
    if (!row || !ensureDatabase())
        return;
    bool pending = true;
    try {
        pending = PerformanceSource(*db_).anyPending();
    } catch (const DbError&) {
        skipped("DisplayController::CONTROLROTACIO");
        return;
    }
    const RotationCaptions c = rotationCaptions(row->rotacio, row->subdivisio, pending, state().IdiomaActual);
    view_.lbSub = c.sub;
    if (c.rot)
        view_.lbRot = *c.rot;
}

void DisplayController::PasarGimnastaOrdrePas()
{
    const auto row = currentRow();
    if (!row || !ensureDatabase())
        return;
    std::optional<PerformanceSource::Step> step;
    try {
        step = PerformanceSource(*db_).neighbour(row->ordrepas, direccioPas_ == 3, aparellOcult_);
    } catch (const DbError&) {
        skipped("DisplayController::PasarGimnastaOrdrePas");
    }
    if (step) {
        txNum_ = QString::number(step->num);
        txNumTag_ = QString::number(step->ordrepas);
        modeNavegacio_ = 1;
        BtNum_Click();
    }
    txNumSelected_ = true;
}

void DisplayController::unload()
{
    // A video on show ends with the display: the organizer is given back.
    if (view_.video) {
        surface_.stopVideo();
        playerEvent(PlayerEvent::Stopped);
    }
    setTimer(DisplayTimer::Refresh, 0);
    setPaging(false);
    // The training clock goes with the window: its countdown is over.
    port_.stopCountdown();
    unloaded_ = true;
    Settings::set(Pantalla, QStringLiteral("PosRestringW"), QString());
    Settings::set(Pantalla, QStringLiteral("PosRestringH"), QString());
    db_.reset();
}

// --- Live refresh ---

void DisplayController::refreshTick()
{
    const ProgramState& s = state();
    if (s.FitxerCompeticio.isEmpty())
        return;
    const std::optional<LiveStep> step = live_.ACTUALITZARMATRIU(s.FitxerCompeticio, s.ContrasenyaBDCompeticio);
    if (!step)
        return;
    if (step->validated) {
        setPaging(false);
        ressaltarActual_ = true;
    }
    txNum_ = QString::number(step->num);
    aparellActualitzat_ = step->aparell + 6;
    BtNum_Click();
    if (step->validated && listsVisible()) {
        followCategory(port_.currentCategory());
        ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE();
        // The list moved by itself: on a second monitor the organizer's thumbnail follows it.
        if (surface_.onSecondMonitor()) {
            drain();
            surface_.capture();
        }
    }
}

void DisplayController::followCategory(const QString& category)
{
    const bool chosen = categoryIndex_ >= 0 && categoryIndex_ < categories_.size();
    const QString shown = chosen ? categories_.at(categoryIndex_) : QString();
    // With no entry chosen the list shown is that of every category.
    bool rebuild = !chosen || categoryIndex_ == 0 || shown == category;
    if (!rebuild && !category.isEmpty()) {
        try {
            auto general = openMasterLists(state());
            rebuild = isCategoryInGroup(*general, shown, category);
        } catch (const DbError&) {
            skipped("DisplayController::followCategory");
        }
    }
    if (rebuild) {
        if (view_.listKind != 0)
            TbClas_ButtonClick(view_.listKind);
        return;
    }
    const int found = static_cast<int>(categories_.indexOf(category));
    if (found < 0)
        return; // not among the entries: the list stays
    selectCategory(found);
    writeCategoryTitle();
}

// --- Pictures and videos ---

void DisplayController::BUSCARRECURS()
{
    if (teclaRecurs_.isEmpty())
        return;
    const std::optional<DisplayResource> r = programResourceForKey(teclaRecurs_);
    if (!r)
        return;
    if (const std::optional<QString> category = categoryPage(r->nom)) {
        // A category page: the individual ranking of that category, or of the one shown when
        // it is not an entry.
        const int found = static_cast<int>(categories_.indexOf(*category));
        if (found >= 0) {
            categoryIndex_ = found;
            port_.setCategoryIndex(found);
            categoryChosen();
            view_.lbCate = *category == Texts::get(dtext::AllCategories) ? QString() : *category;
        }
        queue(QueuedKey::F3);
        drain();
        return;
    }
    showResource(*r);
}

void DisplayController::BUSCARENLLAS()
{
    if (enllasPendent_.isEmpty())
        return;
    if (const std::optional<int> screen = linkedScreen(enllasPendent_)) {
        enllasPendent_.clear();
        if (*screen >= 1) {
            queue(rankingKey(*screen));
            drain();
        }
        return;
    }
    // A link to a resource that is missing, or whose file is, stays pending.
    const std::optional<DisplayResource> r = programResourceNamed(enllasPendent_);
    if (!r || r->existingFile().isEmpty())
        return;
    showResource(*r);
}

void DisplayController::showResource(const DisplayResource& r)
{
    const QString file = r.existingFile();
    if (file.isEmpty())
        return;
    enllasPendent_ = r.link();
    view_.picture.clear();
    if (view_.video) {
        // The video on show gives way to the new resource.
        surface_.stopVideo();
        playerEvent(PlayerEvent::Stopped);
    }
    showScreen(Screen::Pictures);
    if (r.isVideo()) {
        view_.video = true;
        if (surface_.onSecondMonitor()) {
            port_.showThumbnail(filmPicture());
            port_.setOrganizerEnabled(false);
            view_.txNumEnabled = false;
        }
        surface_.playVideo(file);
        return;
    }
    view_.picture = file;
    view_.pictureFull = r.completa;
    if (surface_.onSecondMonitor())
        surface_.capture();
}

void DisplayController::videoLeft()
{
    view_.video = false;
    if (surface_.onSecondMonitor())
        port_.setOrganizerEnabled(true);
    view_.txNumEnabled = true;
    txNumSelected_ = true;
}

void DisplayController::playerEvent(PlayerEvent event)
{
    switch (event) {
    case PlayerEvent::Playing:
        break; // the video already fills the display window
    case PlayerEvent::Stopped:
        if (view_.video)
            videoLeft();
        break;
    case PlayerEvent::Failed:
        // A video that cannot be played gives the organizer back as its end does.
        if (view_.video) {
            surface_.stopVideo();
            videoLeft();
            if (surface_.onSecondMonitor())
                surface_.capture(); // the thumbnail leaves the film picture
        }
        break;
    case PlayerEvent::Ended:
        if (!view_.video)
            break;
        videoLeft();
        BUSCARENLLAS();
        if (surface_.onSecondMonitor())
            surface_.capture();
        break;
    }
}

void DisplayController::playerKeyUp(int code)
{
    // A key released over a video stops it; the function keys act as on the display, any other
    // key through the character handler.
    if (view_.video) {
        surface_.stopVideo();
        playerEvent(PlayerEvent::Stopped);
    }
    if (code == vk::F1) {
        queue(QueuedKey::F1);
    } else if (code >= vk::F2 && code <= vk::F8) {
        queue(static_cast<QueuedKey>(static_cast<int>(QueuedKey::F2) + code - vk::F2));
    } else if (code == vk::F12) {
        queue(QueuedKey::F12);
    } else if (code != 0) {
        character(code);
    }
    drain();
}

void DisplayController::playerCharacter(int code)
{
    if (code != vk::Esc)
        return;
    view_.txNumEnabled = true;
    txNumSelected_ = true;
    if (surface_.onSecondMonitor()) {
        port_.setOrganizerEnabled(true);
        port_.focusBack();
    }
}

// --- Automatic paging ---

bool DisplayController::startListOnShow() const
{
    return view_.listKind != 1 && view_.listKind != 2 && port_.startLists();
}

void DisplayController::pagingTick()
{
    if (!surface_.ownWindowActive())
        return;
    if (startListOnShow() || !paginacioActiva_)
        return;
    if (!surface_.onSecondMonitor()) {
        // The page-down key does the paging.
        queue(QueuedKey::PgDn);
        drain();
        return;
    }
    if (!listsVisible())
        return;
    listKey(vk::PgDn);
    surface_.capture();
}

} // namespace kta
