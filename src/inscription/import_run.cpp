/*
 * Turns the rows of a mapped source table into gymnasts of a competition, checking each against
 * the competition and the master list. One run reads the source rows, then the codes and names
 * already inscribed, and takes the rows one by one through duplicate check, resolution and
 * conversion. Accepted rows wait in memory and count as inscribed for the rows after them; they
 * are written together at the end, in one transaction. The resolution option carries over from row
 * to row, so the order of the rows matters. The functions after the run serve its summary, its
 * option rules and its handling of names.
 */
#include "inscription/import_run.h"

#include "common/database.h"
#include "common/dates.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "inscription/age_rules.h"
#include "inscription/inscription.h"
#include "inscription/inscription_texts.h"

#include <QDebug>
#include <QSet>

namespace kta {

namespace {

// The bound is checked in store() before each row is bound: with 32766 as the last number one more
// gymnast fits, and a second one makes the whole import fail.
constexpr int HighestNumber = 32767;
constexpr int NameLimit = 60; // the longest competition name, as the inscription stores it

// A Null gives an empty text, so callers can compare or print without testing first.
QString upper(const QVariant& v) { return v.toString().toUpper(); }

// The columns of a master gymnast that the resolution reads and corrects.
const QStringList& candidateColumns()
{
    static const QStringList columns = {QStringLiteral("licencia"),  QStringLiteral("Nom"),
                                        QStringLiteral("Cognom1"),   QStringLiteral("Club"),
                                        QStringLiteral("Fed"),       QStringLiteral("Categoria"),
                                        QStringLiteral("Categoria2"), QStringLiteral("Dataneix")};
    return columns;
}
// The positions follow candidateColumns() one for one, since lookUp() and correctMaster() address
// the columns by number; a column added or moved in one must be added or moved in the other.
enum CandidateColumn { CLicencia, CNom, CCognom1, CClub, CFed, CCategoria, CCategoria2, CDataneix };

// One row of the source read through the mapping.
class SourceRow {
public:
    // Holds references only, so the row and the source must outlive this object.
    SourceRow(const Row& row, const ImportSource& source) : row_(row), source_(source) {}
    // Tells whether a source column is chosen for the field, not whether this row has a value
    // there; importRow() stores a field only when this is true.
    bool mapped(int field) const { return !source_.column(field).isEmpty(); }
    QVariant value(int field) const
    {
        const QString column = source_.column(field);
        return column.isEmpty() ? QVariant() : row_.value(column);
    }
    bool isNull(int field) const { return isNullValue(value(field)); }
    // An unmapped field, a Null and an empty text all come out empty here; where the difference
    // counts, ask mapped() or isNull().
    QString text(int field) const { return isNull(field) ? QString() : value(field).toString(); }
    const Row& row() const { return row_; }

private:
    const Row& row_;
    const ImportSource& source_;
};

// The values a gymnast gets in the competition (InsCodi, InsClub, ...).
struct Values {
    // Zero or less means no code: importRow() stores a licence only when this is above 0.
    qint32 code = 0;
    QString club, institution, fedAbbr, category, birthDate;
};

// A gymnast of the competition, for the duplicate checks.
struct KnownGymnast {
    QString name, category, institution;
};

// A new row of gim.
struct NewGymnast {
    // The QVariant fields stay invalid when the source or the resolution gives nothing, and are
    // bound as they are in store().
    QVariant licencia;
    QString name;
    QVariant club, institution, fed, category, birthDate;
    std::optional<int> noEquip;
    std::array<QVariant, 3> free;
};

// Ask holds until the first message about a repeated code; the answer given then settles ShowAll
// or ShowNone for the rest of the run.
enum class DuplicateMessages { Ask, ShowAll, ShowNone };
enum class MasterAnswer { NotAsked, Yes, No };

// Callers take only a result above 0 as a code; anything else sends the row down the path by name.
qint32 licenceOf(const QString& text) { return valWhole<qint32>(text.trimmed()); }

class Run {
public:
    Run(const ImportSource& source, Database& general, const ImportRunRequest& request, ImportInteraction& ui)
        : source_(source), general_(general), request_(request), ui_(ui)
    {
        // The recipe is read once and serves the whole run, so all names are built alike.
        recipe_ = readRecipe(general);
        choice_.enabled[AddToMasterList] = ui.hasGymnastCard();
    }

    ImportRunResult run();

private:
    void readCompetition();
    void importRow(const Row& row);
    bool isDuplicate(const SourceRow& r, const QString& name);
    // The message of a code already in the competition (unless the user asked to see no more).
    void tellCodeInCompetition(const SourceRow& r, const QString& codeText);
    bool resolve(const SourceRow& r, QString& name, Values& v);
    QList<MasterCandidate> lookUp(const SqlCondition& condition);
    bool differs(const SourceRow& r, const MasterCandidate& m) const;
    bool askMasterList();
    // Shows the resolution dialog unless the option is repeated without asking.
    void show(const SourceRow& r, const QList<MasterCandidate>& found, ResolutionView& view);
    // A gymnast not in the master list: to the card (true) or with her imported data.
    bool notFound();
    void useCard(const SourceRow& r, QString& name, Values& v, bool& fromCard);
    void correctMaster(const SourceRow& r, int candidate);
    QString competitionName(const QString& given, const QString& surnames, bool afterCard);
    QString importedLine(const SourceRow& r) const;
    void store(ImportRunResult& out);

    const ImportSource& source_;
    Database& general_;
    const ImportRunRequest& request_;
    ImportInteraction& ui_;
    NameRecipe recipe_;
    // Kept between rows: the option, its repeat mark and the enabled entries left by one gymnast
    // are the starting point for the next.
    ResolutionChoice choice_;
    DuplicateMessages duplicates_ = DuplicateMessages::Ask;
    MasterAnswer masterAnswer_ = MasterAnswer::NotAsked;
    RowTable candidates_;                // the master rows of the current row's candidates
    QSet<qint32> licences_;              // codes in the competition, new rows included
    // Gymnasts read from the competition plus those accepted in this run, so two equal names
    // within the source are noticed as well.
    QList<KnownGymnast> known_;
    // Filled by importRow() and written only by store(), after the last row is resolved.
    QList<NewGymnast> pending_;
    int refused_ = 0;
    int withoutName_ = 0;     // rows whose name is Null or no text
    int withoutNameColumn_ = 0; // rows read while no source column is taken as the name
    int impossibleDates_ = 0; // rows whose birth date is no date
    int namesCut_ = 0;        // names cut at the longest name a competition keeps
    std::optional<int> notedOption_; // the option selected before the card, selected again after it
};

// Fills the two collections the duplicate checks use. A Null or zero licence is no code and stays
// out of licences_, but the name is kept for every row, with or without a code.
void Run::readCompetition()
{
    auto db = openCompetitionAt(request_.competition, request_.password, FileAccess::ReadOnly);
    for (const Row& r : db->select(QStringLiteral("SELECT cognoms, Licencia, Categoria, Institucio FROM gim"))) {
        if (!isNullValue(r[1]) && r[1].toInt() != 0)
            licences_.insert(r[1].toInt());
        known_.append({r[0].toString(), r[2].toString(), r[3].toString()});
    }
}

// Gives "Puig, Anna" from "Anna" and "Puig", or just "Anna" without surnames. After the card the
// surnames count even if the source has no column for them, because the card supplies them itself.
// With the recipe on, building the name may ask the user which surname to take.
QString Run::competitionName(const QString& given, const QString& surnames, bool afterCard)
{
    if (!source_.mapping()[FieldName].enabled && source_.column(FieldName).isEmpty())
        return {};
    const bool withSurnames = (afterCard || !source_.column(FieldSurnames).isEmpty()) && !surnames.isEmpty();
    const QString listName = withSurnames ? surnames + QStringLiteral(", ") + given : given;
    if (listName.isEmpty() || !source_.namesByRecipe())
        return listName;
    const SurnameChooser choose = [this](bool first, const QStringList& c) { return ui_.chooseSurname(first, c); };
    return buildName(recipe_, {listName, given, surnames, {}, {}}, choose, RecipeMode::Import).name;
}

// A code above 0 decides alone: a new code passes even if the name is already known. Without a
// code the first equal name, ignoring case, is put to the user, and that one answer decides; later
// namesakes are not asked about. True means the row is refused, and No is the default answer.
bool Run::isDuplicate(const SourceRow& r, const QString& name)
{
    const QString codeText = r.text(FieldCode);
    const qint32 code = licenceOf(codeText);
    if (code > 0) {
        if (!licences_.contains(code))
            return false;
        tellCodeInCompetition(r, codeText);
        return true;
    }
    for (const KnownGymnast& g : known_) {
        if (g.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const QString text = Texts::get(ins::PossibleDuplicate) + QStringLiteral("\t\n\n") + g.name + QLatin1Char(' ') +
                             g.category + QLatin1Char(' ') + g.institution + QStringLiteral("\t\n") + name +
                             QLatin1Char(' ') + r.text(FieldCategory) + QLatin1Char(' ') + r.text(FieldInstitution) +
                             QStringLiteral("\t\n\n") + Texts::get(ins::InscribeAnyway);
        return Prompter::current().askWithIcon(PromptKind::YesNo, PromptIcon::Error, Texts::get(ins::TitleDuplicate), text,
                                               Answer::No) != Answer::Yes;
    }
    return false;
}

// Only the message is silenced by ShowNone; the caller still refuses and counts the row. The
// question whether to go on showing comes once, after the first message.
void Run::tellCodeInCompetition(const SourceRow& r, const QString& codeText)
{
    if (duplicates_ == DuplicateMessages::ShowNone)
        return;
    Prompter& p = Prompter::current();
    p.error(Texts::get(ins::TitleCodes),
            Texts::get(ins::GymnastWithCode) + QStringLiteral(":\t\n\n") + codeText + QLatin1Char(' ') +
                upper(r.value(FieldName)) + QLatin1Char(' ') + upper(r.value(FieldInstitution)) + QLatin1Char(' ') +
                upper(r.value(FieldCategory)) + QStringLiteral(",\t\n\n") + Texts::get(ins::AlreadyInCompetition));
    if (duplicates_ == DuplicateMessages::Ask)
        duplicates_ = p.yesNo(Texts::get(ins::TitleCodes), Texts::get(ins::KeepShowingDuplicates)) == Answer::Yes
                          ? DuplicateMessages::ShowAll
                          : DuplicateMessages::ShowNone;
}

// Row i of the returned list is row i of candidates_, and correctMaster() relies on that to write
// back to the right gymnast. A failed read is logged and gives an empty list, which resolve()
// treats as a gymnast not found.
QList<MasterCandidate> Run::lookUp(const SqlCondition& condition)
{
    QList<MasterCandidate> out;
    try {
        candidates_ = RowTable::read(general_, QStringLiteral("Gimnasta"), candidateColumns(), condition,
                                     QStringLiteral("licencia"));
    } catch (const DbError& e) {
        qWarning() << "Master gymnasts not read:" << e.message();
        // Emptied so that the rows of the previous gymnast cannot be taken for candidates of this
        // one.
        candidates_ = {};
        return out;
    }
    for (int i = 0; i < candidates_.size(); ++i) {
        MasterCandidate m;
        m.key = candidates_.key(i);
        m.licencia = candidates_.value(i, CLicencia);
        m.nom = candidates_.value(i, CNom);
        m.cognom1 = candidates_.value(i, CCognom1);
        m.club = candidates_.value(i, CClub);
        m.fed = candidates_.value(i, CFed);
        m.categoria = candidates_.value(i, CCategoria);
        m.categoria2 = candidates_.value(i, CCategoria2);
        m.dataneix = candidates_.value(i, CDataneix);
        out.append(m);
    }
    return out;
}

// Tells whether the imported data disagree with the master row. A field without a source column
// counts as a difference, while a Null on either side of a mapped one does not. So a source with
// no birth date column differs every time, but a blank birth date in a mapped column does not.
bool Run::differs(const SourceRow& r, const MasterCandidate& m) const
{
    const auto pair = [&](int field, const QVariant& master) {
        if (!r.mapped(field))
            return true;
        if (r.isNull(field) || isNullValue(master))
            return false;
        if (field == FieldBirthDate) {
            // One day is one date, written day first or year first.
            const std::optional<QDate> imported = storedDate(r.text(field));
            const std::optional<QDate> kept = storedDate(master.toString());
            // Both sides must read as dates to be compared as days; otherwise the texts are
            // compared below.
            if (imported && kept)
                return *imported != *kept;
        }
        return SubstituirApostrof(r.text(field)).toUpper() != upper(master);
    };
    if (pair(FieldName, m.nom) || pair(FieldSurnames, m.cognom1) || pair(FieldInstitution, m.club) ||
        pair(FieldFederation, m.fed) || pair(FieldBirthDate, m.dataneix))
        return true;
    if (!r.mapped(FieldCategory))
        return true;
    if (r.isNull(FieldCategory))
        return false;
    const QString category = SubstituirApostrof(r.text(FieldCategory));
    // Without a second category only the first is compared, and if that is Null too there is no
    // difference. With a second one, an imported category that matches either of the two is
    // accepted.
    if (isNullValue(m.categoria2))
        return !isNullValue(m.categoria) && category.toUpper() != upper(m.categoria);
    return category != m.categoria2.toString() && category.toUpper() != upper(m.categoria);
}

// The question is put at most once in a run and the answer is kept in masterAnswer_. Without a
// gymnast card to open, the answer is no and nothing is asked.
bool Run::askMasterList()
{
    if (!ui_.hasGymnastCard())
        return false;
    if (masterAnswer_ == MasterAnswer::NotAsked)
        masterAnswer_ = Prompter::current().yesNo(Texts::get(ins::TitleList), Texts::get(ins::RegisterInMasterList),
                                                  Answer::No) == Answer::Yes
                            ? MasterAnswer::Yes
                            : MasterAnswer::No;
    return masterAnswer_ == MasterAnswer::Yes;
}

// Unmapped fields are left out, but a mapped field with a Null keeps its empty place: code 123,
// "Anna" and a Null surname give "123 / ANNA / ".
QString Run::importedLine(const SourceRow& r) const
{
    QString line = r.mapped(FieldCode) ? upper(r.value(FieldCode)) : QString();
    for (int f : {FieldName, FieldSurnames, FieldInstitution, FieldFederation, FieldCategory, FieldBirthDate})
        if (r.mapped(f))
            line += QStringLiteral(" / ") + upper(r.value(f));
    return line;
}

// Opens the gymnast card filled with the imported data and takes back what was saved. The name and
// the values are changed through their references only if a card with a code comes back; otherwise
// the row goes on with its imported data.
void Run::useCard(const SourceRow& r, QString& name, Values& v, bool& fromCard)
{
    GymnastCardRequest card;
    const qint32 code = licenceOf(r.text(FieldCode));
    // SeguentLlicencia holds the highest code known, not the next free one: at 1200 the card
    // proposes 1201, and saving that raises it to 1201, so the next gymnast without a code gets
    // 1202.
    card.code = code > 0 ? code : state().SeguentLlicencia + 1;
    if (r.mapped(FieldSurnames)) {
        card.given = SubstituirApostrof(r.text(FieldName));
        card.surnames = SubstituirApostrof(r.text(FieldSurnames));
    } else if (!r.isNull(FieldName)) {
        const auto [given, surnames] = splitWholeName(SubstituirApostrof(r.text(FieldName)));
        card.given = given;
        card.surnames = surnames;
    }
    card.category = SubstituirApostrof(r.text(FieldCategory));
    card.club = SubstituirApostrof(r.text(FieldInstitution));
    // The imported federation wins, cut to four characters; when it is Null, the one of the club
    // in the master list is used. A failed read leaves it blank and the card still opens.
    if (!r.isNull(FieldFederation)) {
        card.fedAbbr = r.text(FieldFederation).left(4);
    } else if (!card.club.isEmpty()) {
        try {
            card.fedAbbr = general_
                               .scalar(QStringLiteral("SELECT Fed FROM Club WHERE Club = ? COLLATE UNOCASE LIMIT 1"),
                                       {card.club})
                               .toString();
        } catch (const DbError& e) {
            qWarning() << "Club not read:" << e.message();
        }
    }
    card.birthDate = yearFirstDate(r.text(FieldBirthDate));

    const int noted = choice_.option;
    // The option is set aside while the card is open and handed back through notedOption_, so that
    // neither this value nor the TakeImported of a cancelled card reaches the next row.
    choice_.option = -1;
    const std::optional<GymnastCardResult> saved = ui_.gymnastCard(card);
    if (saved && saved->code != 0) {
        fromCard = true;
        v.code = saved->code;
        v.club = r.text(FieldTeam);
        v.institution = saved->club;
        v.fedAbbr = saved->fedAbbr;
        v.category = saved->category;
        v.birthDate = saved->birthDate;
        // Only raised, since the user may have saved a code below the highest one.
        state().SeguentLlicencia = std::max(state().SeguentLlicencia, saved->code);
        // The name is built again because the user may have changed it on the card; importRow()
        // cuts it afterwards if it is too long.
        name = SubstituirApostrof(competitionName(saved->given, saved->surnames, true));
    } else {
        choice_.option = TakeImported;
    }
    notedOption_ = noted;
}

// Writes club, federation, birth date and category of the imported row into the chosen master row;
// names and licence stay untouched. It commits by itself in the general database, apart from the
// later writing of the competition.
void Run::correctMaster(const SourceRow& r, int candidate)
{
    // The index comes from the resolution, and candidates_ may be empty after a failed read.
    if (candidate < 0 || candidate >= candidates_.size())
        return;
    const auto set = [&](int column, int field, bool apostrophes) {
        // A Null in the source leaves the master value as it is, so a correction does not blank
        // out data.
        if (!r.isNull(field))
            candidates_.set(candidate, column, apostrophes ? SubstituirApostrof(r.text(field)) : r.text(field));
    };
    set(CClub, FieldInstitution, true);
    set(CFed, FieldFederation, false);
    if (!r.isNull(FieldBirthDate))
        candidates_.set(candidate, CDataneix, yearFirstDate(r.text(FieldBirthDate)));
    if (!r.isNull(FieldCategory)) {
        const QString category = SubstituirApostrof(r.text(FieldCategory));
        int target = CCategoria;
        if (!candidates_.text(candidate, CCategoria2).isEmpty()) {
            // The same question for options 1 and 3, in the user's language.
            const QString text = Texts::get(ins::CategoryChangeWarning) + QStringLiteral("\t\n\n") +
                                 Texts::get(ins::CategoryChangeFirst) + QStringLiteral("\t\n") +
                                 Texts::get(ins::CategoryChangeSecond);
            const Answer a = Prompter::current().warningYesNoCancel(
                Texts::get(ins::Control) + QLatin1Char(' ') + Texts::get(ins::CategoryCaption), text, Answer::Yes);
            // Yes corrects the first category and No the second; Cancel gives -1, which leaves
            // both categories alone while the other corrected fields are still saved.
            target = a == Answer::Yes ? CCategoria : a == Answer::No ? CCategoria2 : -1;
        }
        if (target >= 0)
            candidates_.set(candidate, target, category);
    }
    try {
        Transaction t(general_);
        candidates_.saveRow(general_, candidate);
        t.commit();
    } catch (const DbError& e) {
        // The row in memory goes back to the stored values; the user is told, and the gymnast's
        // inscription goes on.
        candidates_.revertRow(candidate);
        Prompter::current().error(Texts::get(ins::TitleList), Texts::join({Texts::get(ins::MasterNotCorrected), e.message()}));
    }
}

// When the option is repeated the view is left as it was built, so resolve() reads the initial
// candidate from it. Otherwise the dialog's answer becomes the choice for this row and the
// starting one for the next.
void Run::show(const SourceRow& r, const QList<MasterCandidate>& found, ResolutionView& view)
{
    if (choice_.repeat)
        return;
    view.imported = importedLine(r);
    view.candidates = found;
    view.choice = choice_;
    ui_.resolve(view);
    choice_ = view.choice;
}

bool Run::notFound()
{
    if (askMasterList())
        return true;
    // With no master row found, an option that reads from the master, left from an earlier
    // gymnast, would give empty values; the imported data are used instead.
    choice_.option = TakeImported;
    return false;
}

// Decides where the gymnast's code and data come from: master list, source or card. It looks her
// up by code or by name, adjusts the options to what was found, asks if needed, and then fills the
// values. False means the user chose not to inscribe her.
bool Run::resolve(const SourceRow& r, QString& name, Values& v)
{
    notedOption_.reset();
    ResolutionView view;
    QList<MasterCandidate> found;
    bool card = false;
    const QString codeText = r.text(FieldCode);
    const qint32 code = licenceOf(codeText);
    if (code > 0) {
        found = lookUp({QStringLiteral("licencia = ? AND Fem <> 0"), {code}});
        if (!found.isEmpty()) {
            // Keeping the first keeps index 0, which is still row 0 of candidates_ for
            // correctMaster().
            found = {found.first()};
            const bool difference = differs(r, found.first());
            if (difference) {
                // She was found by this very code, so the master's code and the imported one are
                // the same, and the options that take the master's code would add nothing.
                choice_.enabled[TakeMasterCode] = choice_.enabled[TakeMasterCodeAndCorrect] = false;
                choice_.enabled[TakeImportedAndCorrect] = true;
                // An option carried over from an earlier row may be one just disabled. It falls
                // back to TakeImported, and ending the repetition makes show() ask again.
                if (choice_.option == TakeMasterCode || choice_.option == TakeMasterCodeAndCorrect) {
                    choice_.option = TakeImported;
                    choice_.repeat = false;
                }
            }
            applyCandidateRule(choice_, found.first());
            if (difference)
                show(r, found, view);
        } else {
            card = notFound();
        }
    } else {
        // By name: the whole name when no surnames column is mapped (another competition's gim).
        const SqlCondition byName =
            r.mapped(FieldSurnames)
                ? SqlCondition{QStringLiteral("Nom = ? COLLATE UNOCASE AND Cognom1 = ? COLLATE UNOCASE AND Fem <> 0"),
                               {SubstituirApostrof(r.text(FieldName)), SubstituirApostrof(r.text(FieldSurnames))}}
                : SqlCondition{QStringLiteral("Gimnasta = ? COLLATE UNOCASE AND Fem <> 0"),
                               {SubstituirApostrof(r.text(FieldName))}};
        found = lookUp(byName);
        if (!found.isEmpty()) {
            // The source row has no code here, so taking the one from the master is offered.
            // Unlike the path by code, the dialog comes even when nothing differs, because a name
            // alone may fit several gymnasts.
            choice_.enabled[TakeMasterCode] = choice_.enabled[TakeMasterCodeAndCorrect] = true;
            if (differs(r, found.first())) {
                choice_.enabled[TakeImportedAndCorrect] = true;
            } else {
                // With no difference there is nothing to correct: the two correcting options are
                // disabled, and a selected one becomes its plain counterpart, such as
                // TakeMasterCodeAndCorrect turning into TakeMasterCode.
                choice_.enabled[TakeMasterCodeAndCorrect] = choice_.enabled[TakeImportedAndCorrect] = false;
                if (choice_.option == TakeMasterCodeAndCorrect || choice_.option == TakeImportedAndCorrect) {
                    choice_.option = choice_.option == TakeMasterCodeAndCorrect ? TakeMasterCode : TakeImported;
                    choice_.repeat = false;
                }
            }
            applyCandidateRule(choice_, found.first());
            show(r, found, view);
        } else {
            card = notFound();
        }
    }

    bool fromCard = false;
    // The card opens in two cases: the gymnast is not in the master list and the user wants her
    // registered, or the option to add her is selected.
    if (card || choice_.option == AddToMasterList)
        useCard(r, name, v, fromCard);

    // The index is held within the list found; with one candidate or none it is 0, and value()
    // then gives an empty candidate instead of reading past the end.
    const int candidate = found.size() >= 2 ? std::clamp(view.candidate, 0, static_cast<int>(found.size()) - 1) : 0;
    const MasterCandidate master = found.value(candidate);
    const int option = choice_.option;
    if (!fromCard) {
        switch (option) {
        case TakeMasterCode:
        case TakeMasterCodeAndCorrect:
        case TakeImported:
        case TakeImportedAndCorrect:
            // The comparison relies on the order of the options: those that take the master's code
            // must come up to TakeMasterCodeAndCorrect, and the imported ones after it.
            v.code = option <= TakeMasterCodeAndCorrect ? valWhole<qint32>(master.licencia.toString()) : licenceOf(codeText);
            v.club = r.text(FieldTeam);
            v.institution = r.text(FieldInstitution);
            v.fedAbbr = r.text(FieldFederation);
            v.category = r.text(FieldCategory);
            v.birthDate = r.text(FieldBirthDate);
            break;
        // Everything comes from the master here, and her club serves as both team and institution;
        // the two options differ only in the category taken.
        case MasterFirstCategory:
        case MasterSecondCategory:
            v.code = valWhole<qint32>(master.licencia.toString());
            v.club = master.club.toString();
            v.institution = master.club.toString();
            v.fedAbbr = master.fed.toString();
            v.category = (option == MasterFirstCategory ? master.categoria : master.categoria2).toString();
            v.birthDate = master.dataneix.toString();
            break;
        default:
            break;
        }
        if ((option == TakeMasterCodeAndCorrect || option == TakeImportedAndCorrect) && !found.isEmpty())
            correctMaster(r, candidate);
    }
    v.club = SubstituirApostrof(v.club);
    v.institution = SubstituirApostrof(v.institution);
    v.category = SubstituirApostrof(v.category);
    const bool inscribe = fromCard || option != DoNotInscribe;
    // Done last, because the switch and the inscribe test above need the option in force for this
    // row.
    if (notedOption_)
        choice_.option = *notedOption_;
    return inscribe;
}

// Takes one source row to pending_ or drops it. Each check must come before the work that depends
// on it: name and date first, then duplicates, so that no dialog opens for a row that cannot be
// inscribed. An empty name, or a gymnast the user declines in the dialog, ends the row without
// adding to a count.
void Run::importRow(const Row& row)
{
    const SourceRow r(row, source_);
    // A name that is Null or no text at all (a number, a picture) is no gymnast: counted, with
    // its reason, among those not inscribed.
    // Without a column taken as the name no row can give a gymnast: each is counted, with the reason.
    if (!r.mapped(FieldName)) {
        ++withoutNameColumn_;
        return;
    }
    const QVariant given = r.value(FieldName);
    if ( (isNullValue(given) || given.typeId() != QMetaType::QString)) {
        ++withoutName_;
        return;
    }
    if (r.text(FieldName).isEmpty())
        return;
    // A birth date is a date, as the gymnast card and the inscription take it.
    if (r.mapped(FieldBirthDate) && !r.text(FieldBirthDate).trimmed().isEmpty() &&
        !birthDateOf(r.text(FieldBirthDate))) {
        ++impossibleDates_;
        return;
    }
    // A competition keeps names of 60 characters at most: the imported name, and the one the
    // gymnast card gives back, are cut there.
    bool cut = false;
    const auto cutName = [&cut](QString& n) {
        if (n.size() > NameLimit) {
            n = n.left(NameLimit);
            cut = true;
        }
    };
    QString name = SubstituirApostrof(competitionName(r.text(FieldName), r.text(FieldSurnames), false));
    cutName(name);
    if (isDuplicate(r, name)) {
        ++refused_;
        return;
    }
    Values v;
    if (!resolve(r, name, v))
        return;
    // The code the master list or the card gives her may be another gymnast's of the competition
    // (one found by name there under another form of her name): one code, one gymnast.
    if (r.mapped(FieldCode) && v.code > 0 && licences_.contains(v.code)) {
        tellCodeInCompetition(r, QString::number(v.code));
        ++refused_;
        return;
    }
    cutName(name);
    if (name.trimmed().isEmpty())
        return;
    if (cut)
        ++namesCut_;

    NewGymnast g;
    g.name = name.trimmed();
    // From here on a value is stored only if its source column is mapped, wherever the resolution
    // took it from: with no federation column, the federation given on the card is not written to
    // the competition.
    if (r.mapped(FieldCode) && v.code > 0)
        g.licencia = v.code;
    if (r.mapped(FieldTeam) && !v.club.trimmed().isEmpty())
        g.club = v.club.trimmed();
    if (r.mapped(FieldInstitution) && !v.institution.trimmed().isEmpty())
        g.institution = v.institution.trimmed();
    if (r.mapped(FieldFederation)) {
        // The length of the imported text decides, not that of the value chosen: if "Catalana" was
        // imported and kept, "CATA" is stored, while "cat" stays as typed.
        if (r.text(FieldFederation).size() > 4)
            g.fed = v.fedAbbr.left(4).toUpper().trimmed();
        else if (!v.fedAbbr.trimmed().isEmpty())
            g.fed = v.fedAbbr.trimmed();
    }
    if (r.mapped(FieldCategory) && !v.category.trimmed().isEmpty())
        g.category = v.category.trimmed();
    if (r.mapped(FieldBirthDate) && !v.birthDate.isEmpty())
        g.birthDate = dayFirstDate(v.birthDate); // the form the competition's list keeps
    if (r.mapped(FieldNoTeam))
        g.noEquip = boolFromText(r.text(FieldNoTeam)) ? 1 : 0;
    for (int i = 0; i < 3; ++i) {
        const QString field = QStringLiteral("free%1").arg(i + 1);
        // The free fields bypass the mapping: they are taken when the source table itself has
        // columns named free1, free2 or free3.
        if (row.has(field) && !isNullValue(row.value(field)))
            g.free[static_cast<size_t>(i)] = row.value(field).toString();
    }
    pending_.append(g);
    // The code and name are registered at once so that the following rows are checked against this
    // gymnast too.
    if (g.licencia.isValid())
        licences_.insert(v.code);
    known_.append({g.name, g.category.toString(), g.institution.toString()});
}

// Writes all accepted gymnasts in one transaction, numbering them on from the last start number:
// after 40, three gymnasts get 41, 42 and 43. Any database error, or a number past the limit,
// leaves none of them inscribed; the error goes to run(), which tells the user.
void Run::store(ImportRunResult& out)
{
    if (pending_.isEmpty())
        return;
    try {
        auto db = openCompetitionAt(request_.competition, request_.password);
        Transaction t(*db);
        int last = lastStartNumber(*db);
        Statement insert = db->prepare(QStringLiteral(
            "INSERT INTO gim (Licencia, Dorsal, cognoms, Club, Institucio, Fed, Categoria, Dataneix, NoEquip, free1, "
            "free2, free3) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (const NewGymnast& g : pending_) {
            if (++last > HighestNumber)
                throw DbError(DbErrorKind::Other, Texts::get(ins::NumbersTooHigh));
            insert.reset();
            // The order of the bindings is that of the columns in the INSERT; a missing team mark
            // is written as 0.
            insert.bind(g.licencia)
                .bind(last)
                .bind(g.name)
                .bind(g.club)
                .bind(g.institution)
                .bind(g.fed)
                .bind(g.category)
                .bind(g.birthDate)
                .bind(g.noEquip.value_or(0))
                .bind(g.free[0])
                .bind(g.free[1])
                .bind(g.free[2]);
            insert.exec();
        }
        t.commit();
        // Set only after the commit, so a failed import reports no gymnast inscribed, and
        // listeners are notified once the rows are there to be read.
        out.inscribed = static_cast<int>(pending_.size());
        TableChanges::notify(*db, QStringLiteral("gim"));
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.message();
    }
}

// Keeps the order the steps need: source rows, known gymnasts and highest licence, resolution of
// every row, writing, summary. With no table or no rows it returns with ran still false and shows
// no message.
ImportRunResult Run::run()
{
    ImportRunResult out;
    source_.rememberChoices();
    Database* db = source_.database();
    if (!db || source_.table().isEmpty())
        return out;
    std::vector<Row> rows;
    try {
        rows = db->select(QStringLiteral("SELECT * FROM ") + Database::quoted(source_.table()));
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.message();
        Prompter::current().error(inscriptionTitle(), Texts::join({Texts::get(ins::NothingInscribed), e.message()}));
        return out;
    }
    if (rows.empty())
        return out;
    out.ran = true;
    out.orderKey = importOrderKey(request_.order);
    try {
        readCompetition();
        // The starting point for the codes the card proposes; it must be set before the first row
        // is resolved.
        state().SeguentLlicencia =
            valWhole<qint32>(general_.scalar(QStringLiteral("SELECT MAX(licencia) FROM Gimnasta WHERE Fem <> 0")).toString());
    } catch (const DbError& e) {
        out.ok = false;
        out.error = e.message();
        Prompter::current().error(inscriptionTitle(), Texts::join({Texts::get(ins::NothingInscribed), e.message()}));
        return out;
    }
    // All questions to the user are asked here, before store() opens its transaction, so the
    // competition is not held in one while a dialog waits.
    for (const Row& row : rows)
        importRow(row);
    store(out);
    out.refused = refused_;
    out.withoutName = withoutName_;
    out.withoutNameColumn = withoutNameColumn_;
    out.impossibleDates = impossibleDates_;
    out.namesCut = namesCut_;
    InscriptionResult summary;
    summary.ok = out.ok;
    summary.inscribed = out.inscribed;
    summary.notInscribed = out.refused;
    summary.error = out.error;
    QStringList parts{inscriptionMessage(summary, ListGymnasts)};
    if (out.ok) {
        parts << importNotes(out);
        Prompter::current().information(inscriptionTitle(), Texts::join(parts));
    } else {
        Prompter::current().error(inscriptionTitle(), Texts::join(parts));
    }
    return out;
}

} // namespace

// One line for each count above zero, with the singular text for exactly 1.
QStringList importNotes(const ImportRunResult& result)
{
    const auto note = [](int count, int one, int many) { return Texts::get(count == 1 ? one : many).arg(count); };
    QStringList out;
    if (result.withoutNameColumn > 0)
        out << note(result.withoutNameColumn, ins::OneRowWithoutNameColumn, ins::RowsWithoutNameColumn);
    if (result.withoutName > 0)
        out << note(result.withoutName, ins::OneRowWithoutName, ins::RowsWithoutName);
    if (result.impossibleDates > 0)
        out << note(result.impossibleDates, ins::OneRowWithImpossibleDate, ins::RowsWithImpossibleDate);
    // This text takes two values in turn: the first arg() fills in the count and the second the
    // length limit, so three cut names give 3 and then 60.
    if (result.namesCut > 0)
        out << note(result.namesCut, ins::OneNameCut, ins::NamesCut).arg(NameLimit);
    return out;
}

// A Null leaves an empty place between the bars, so each value keeps its position in the line.
QString MasterCandidate::line() const
{
    QStringList parts;
    for (const QVariant* v : {&licencia, &nom, &cognom1, &club, &fed, &categoria, &categoria2, &dataneix})
        parts << upper(*v);
    return parts.join(QStringLiteral(" / "));
}

// Enables each master category option only if the candidate has that category, and moves a
// selected option that is no longer possible. With the second category selected and only a first
// one present, the first is selected; with neither, TakeImported. Any move ends the repetition, so
// the user sees the change.
void applyCandidateRule(ResolutionChoice& choice, const MasterCandidate& candidate)
{
    choice.enabled[MasterFirstCategory] = !candidate.categoria.toString().isEmpty();
    choice.enabled[MasterSecondCategory] = !candidate.categoria2.toString().isEmpty();
    const auto move = [&](int other) {
        choice.option = choice.enabled[static_cast<size_t>(other)] ? other : TakeImported;
        choice.repeat = false;
    };
    if (choice.option == MasterFirstCategory && !choice.enabled[MasterFirstCategory])
        move(MasterSecondCategory);
    else if (choice.option == MasterSecondCategory && !choice.enabled[MasterSecondCategory])
        move(MasterFirstCategory);
}

// A number outside 0 to 3 falls back to the first key: 2 gives "Equip" and 7 gives "Dorsal".
QString importOrderKey(int order)
{
    static const char* const keys[] = {"Dorsal", "Nom", "Equip", "Categoria"};
    return QString::fromLatin1(keys[order >= 0 && order <= 3 ? order : 0]);
}

// The run keeps references to all the arguments but lasts only for this call, and the questions it
// asks are answered within it.
ImportRunResult runImport(const ImportSource& source, Database& general, const ImportRunRequest& request,
                          ImportInteraction& interaction)
{
    Run run(source, general, request, interaction);
    return run.run();
}

// Returns the given name first and the surnames second. A comma is looked for before a semicolon,
// and the surnames stand before it: "Puig, Anna" gives "Anna" and "Puig". Without either, the
// first blank splits the name the other way round: "Anna Puig Mas" gives "Anna" and "Puig Mas". A
// single word is taken as surnames.
std::pair<QString, QString> splitWholeName(const QString& name)
{
    for (const QChar separator : {QLatin1Char(','), QLatin1Char(';')}) {
        const qsizetype at = name.indexOf(separator);
        if (at >= 0)
            return {name.mid(at + 1).trimmed(), name.left(at).trimmed()};
    }
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        return {name.left(blank).trimmed(), name.mid(blank + 1).trimmed()};
    return {QString(), name};
}

// Replaces each apostrophe with an acute accent, character for character, so the length stays the
// same. Searches in the master list and texts to be stored both pass through here, so that they
// are written alike.
QString SubstituirApostrof(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char('\''), QChar(0x00B4));
    return out;
}

} // namespace kta
