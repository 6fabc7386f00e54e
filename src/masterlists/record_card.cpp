#include "masterlists/record_card.h"

#include "common/dates.h"
#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/table_changes.h"
#include "common/texts.h"
#include "masterlists/grid_editing.h"
#include "masterlists/master_lists.h"
#include "masterlists/master_texts.h"
#include "masterlists/masterlists_hooks.h"

#include <algorithm>
#include <array>

namespace kta {

namespace {

using F = CardField;

CardField text(const char* field, int index, int maxLength = 0, bool apostrophe = false)
{
    return CardField{QString::fromLatin1(field), F::Text, index, maxLength, apostrophe};
}

CardField other(const char* field, CardField::Kind kind, int index = -1, int maxLength = 0)
{
    return CardField{QString::fromLatin1(field), kind, index, maxLength, false};
}

QStringList fields(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

std::array<CardDefinition, 4> build()
{
    std::array<CardDefinition, 4> cards;
    CardDefinition& g = cards[static_cast<size_t>(CardKind::Gymnast)];
    g.kind = CardKind::Gymnast;
    g.table = QStringLiteral("Gimnasta");
    g.list = ListGymnasts;
    g.fields = {other("licencia", F::Code, 0, 8),  text("Nom", 1, 0, true),      text("Cognom1", 2, 0, true),
                text("LicenciaFed", 3, 0, true),   text("DNI", 4, 9, true),      other("Dataneix", F::Date),
                other("categoria", F::Choice),     other("categoria2", F::Choice), other("club", F::Choice),
                other("fed", F::Abbreviation, 8, 4), text("Direccio", 10),       text("ciutat", 11),
                text("CodiPostal", 12),            text("Provincia", 13),        text("telefon", 14),
                text("email", 15),                 text("web", 16)};
    g.inherited = fields({"categoria", "categoria2", "club", "fed", "Direccio", "ciutat", "CodiPostal"});
    g.filterField = QStringLiteral("club");
    g.choiceField = QStringLiteral("club");
    g.choiceAbbreviation = QStringLiteral("fed");
    g.categoryField = QStringLiteral("categoria");
    g.secondCategoryField = QStringLiteral("categoria2");

    CardDefinition& j = cards[static_cast<size_t>(CardKind::Judge)];
    j.kind = CardKind::Judge;
    j.table = QStringLiteral("Jutges");
    j.list = ListJudges;
    j.fields = {other("licencia", F::Code, 0, 8), text("Nom", 1, 0, true),    text("Cognom1", 2, 0, true),
                text("LicenciaFed", 3, 9, true),  text("Nif", 4, 9, true),    other("Dataneix", F::Date),
                other("categoria", F::Choice),    other("Federacio", F::Choice), other("fed", F::Abbreviation, 8, 4),
                text("Direccio", 9),              text("ciutat", 10),         text("codipostal", 11),
                text("Provincia", 12),            text("telefon1", 13),       text("telefon2", 14),
                text("Fax", 15),                  text("email", 16),          text("web", 17)};
    j.inherited = fields({"categoria", "Federacio", "fed", "ciutat", "codipostal", "Provincia"});
    j.filterField = QStringLiteral("categoria");
    j.choiceField = QStringLiteral("Federacio");
    j.choiceAbbreviation = QStringLiteral("fed");
    j.categoryField = QStringLiteral("categoria");

    CardDefinition& e = cards[static_cast<size_t>(CardKind::Coach)];
    e.kind = CardKind::Coach;
    e.table = QStringLiteral("Entrenador");
    e.list = ListCoaches;
    e.fields = {other("licencia", F::Code, 0, 8), text("Nom", 1, 0, true),    text("Cognom1", 2, 0, true),
                text("LicenciaFed", 3, 0, true),  text("DNI", 4, 9, true),    other("Dataneix", F::Date),
                other("categoria", F::Choice),    other("club", F::Choice),   other("fed", F::Abbreviation, 8, 4),
                text("Direccio", 9),              text("ciutat", 10),         text("codipostal", 11),
                text("Provincia", 12),            text("telefon", 13),        text("email", 14),
                text("web", 15)};
    e.inherited = fields({"categoria", "club", "fed", "ciutat", "codipostal", "Provincia"});
    e.filterField = QStringLiteral("club");
    e.choiceField = QStringLiteral("club");
    e.choiceAbbreviation = QStringLiteral("fed");
    e.categoryField = QStringLiteral("categoria");

    CardDefinition& c = cards[static_cast<size_t>(CardKind::Club)];
    c.kind = CardKind::Club;
    c.table = QStringLiteral("Club");
    c.list = ListClubs;
    c.fields = {other("licencia", F::Code, 0, 8),   text("Club", 1, 0, true),   text("LicenciaFed", 2, 9, true),
                text("NIF", 3, 9, true),            other("Federacio", F::Choice), other("Fed", F::Abbreviation, 4, 4),
                other("Territorial", F::Choice),    other("ter", F::Abbreviation, 5, 4),
                text("Direccio", 6),                text("ciutat", 7),          text("codipostal", 8),
                text("Provincia", 9),               text("telefon1", 10),       text("telefon2", 11),
                text("Fax", 12),                    text("email", 13),          text("web", 14)};
    // The territorial federation's abbreviation goes with its name.
    c.inherited = fields({"Federacio", "Territorial", "NIF", "Fed", "ter", "Direccio", "ciutat", "codipostal"});
    c.filterField = QStringLiteral("Federacio");
    c.choiceField = QStringLiteral("Federacio");
    c.choiceAbbreviation = QStringLiteral("Fed");
    c.secondChoiceField = QStringLiteral("Territorial");
    c.secondChoiceAbbreviation = QStringLiteral("ter");
    return cards;
}

QString q(const QString& identifier) { return Database::quoted(identifier); }

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString t(int number) { return Texts::get(number); }

QVariant stored(const QVariant& v)
{
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    if (v.typeId() == QMetaType::QByteArray && v.toByteArray().isEmpty())
        return {};
    return v;
}

// A birth date as the master list keeps it: year first, whatever form it came in (older
// imports left some day first).
QVariant storedBirthDate(const QVariant& v)
{
    const QVariant s = stored(v);
    return s.typeId() == QMetaType::QString ? QVariant(yearFirstDate(s.toString())) : s;
}

// The tables of people that name their club.
const QStringList& clubPeople()
{
    static const QStringList tables{QStringLiteral("Gimnasta"), QStringLiteral("Entrenador")};
    return tables;
}

// "There are 3 gymnasts with this Team.", or "There is 1 gymnast with this Team."
QString gymnastsWithTeam(int gymnasts)
{
    if (gymnasts == 1)
        return t(mltext::OneGymnastWithTeam).arg(gymnasts);
    return t(mltext::ThereAre) + QLatin1Char(' ') + QString::number(gymnasts) + QLatin1Char(' ') + t(mltext::GymnastsWithTeam);
}

// The question of a club renamed while gymnasts or coaches name it. Gymnasts only: "There are 3
// gymnasts with this Team. : OLD", then whether to replace their team; with coaches, a line
// about them and whether they all move to the new name.
QString clubRenameQuestion(int gymnasts, int coaches, const QString& oldName, const QString& newName)
{
    const QString coachLine = t(coaches == 1 ? mltext::OneCoachWithTeam : mltext::CoachesWithTeam).arg(coaches);
    const QString named = QStringLiteral(" : ") + oldName.toUpper();
    QString out;
    if (gymnasts > 0) {
        out = gymnastsWithTeam(gymnasts) + named;
        if (coaches > 0)
            out += QLatin1Char('\n') + coachLine;
    } else {
        out = coachLine + named;
    }
    out += QStringLiteral("\t\n\n");
    return out + (coaches > 0 ? t(mltext::MoveToTeam).arg(newName.toUpper()) : t(mltext::ReplaceTeam));
}

} // namespace

const CardDefinition& cardDefinition(CardKind kind)
{
    static const std::array<CardDefinition, 4> cards = build();
    return cards[static_cast<size_t>(kind)];
}

std::optional<CardKind> cardOfList(int list)
{
    switch (list) {
    case ListGymnasts: return CardKind::Gymnast;
    case ListClubs: return CardKind::Club;
    case ListJudges: return CardKind::Judge;
    case ListCoaches: return CardKind::Coach;
    default: return std::nullopt;
    }
}

RecordCard::RecordCard(Database& general, CardKind kind, const QString& noneName)
    : db_(general), def_(cardDefinition(kind)), noneName_(noneName)
{
    columns_ << def_.table;
    for (const CardField& f : def_.fields)
        columns_ << f.field;
    columns_ << QStringLiteral("Fotos") << QStringLiteral("Fem") << QStringLiteral("Mas") << QStringLiteral("Rit")
             << QStringLiteral("Air") << QStringLiteral("Tra");
    if (kind == CardKind::Club)
        columns_ << QStringLiteral("selec");
    else
        columns_ << QStringLiteral("BuscarCognom") << QStringLiteral("BuscarCognom2");
}

// --- Opening ---

void RecordCard::readRows(const SqlCondition& condition, const QString& orderBy)
{
    condition_ = condition;
    orderBy_ = orderBy;
    rows_ = RowTable::read(db_, def_.table, columns_, condition, orderBy);
}

void RecordCard::open(const CardOpening& opening)
{
    ready_ = false;
    forImport_ = false;
    MasterListQuery query = masterListQuery(def_.list, opening.sortEntry, opening.filter, noneName_);
    readRows(query.condition, query.orderBy);
    filterDropped_ = false;
    if (rows_.size() == 0 && !opening.filter.isEmpty()) {
        // The filter leaves no row: the card reads the whole list, and so does the list.
        filterDropped_ = true;
        query = masterListQuery(def_.list, opening.sortEntry, {}, noneName_);
        readRows(query.condition, query.orderBy);
    }
    int row = rowWithKey(opening.rowKey);
    if (row < 0 && opening.currentCode != 0) {
        const int codeColumn = rows_.column(QStringLiteral("licencia"));
        for (int r = 0; r < rows_.size() && row < 0; ++r)
            if (rows_.value(r, codeColumn).toLongLong() == opening.currentCode)
                row = r;
    }
    if (row < 0 && !opening.currentKey.isEmpty())
        for (int r = 0; r < rows_.size() && row < 0; ++r)
            if (rows_.text(r, 0) == opening.currentKey)
                row = r;
    current_ = rows_.size() > 0 ? std::max(row, 0) : -1;
    loadCurrent();
    bookmark_ = hasRow() ? rows_.key(current_) : 0;
    ready_ = true;
}

void RecordCard::openForImport()
{
    forImport_ = true;
    ready_ = false;
    readRows({q(QStringLiteral("Fem")) + QStringLiteral(" <> 0"), {}}, q(def_.table) + QStringLiteral(" COLLATE UNOCASE"));
    current_ = rows_.size() > 0 ? 0 : -1;
    loadCurrent();
}

int RecordCard::rowWithKey(qint64 key) const { return key ? rows_.rowOfKey(key) : -1; }

void RecordCard::loadCurrent()
{
    values_.clear();
    editing_ = false;
    newRow_ = false;
    searchSurnameCleared_ = false;
    if (hasRow())
        for (int c = 0; c < columns_.size(); ++c)
            values_.insert(columns_[c], rows_.value(current_, c));
    remember();
}

void RecordCard::remember()
{
    previousKey_ = keyName();
    previousCode_ = code();
    previousLicence_ = text(QStringLiteral("LicenciaFed")).trimmed();
    previousAbbreviation_ = text(def_.choiceAbbreviation).trimmed();
}

// --- Values ---

QVariant RecordCard::value(const QString& field) const
{
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        if (same(it.key(), field))
            return it.value();
    return {};
}

void RecordCard::setValue(const QString& field, const QVariant& v)
{
    QString key = field;
    for (auto it = values_.cbegin(); it != values_.cend(); ++it)
        if (same(it.key(), field))
            key = it.key();
    QVariant nv = v;
    if (def_.kind == CardKind::Club && same(field, QStringLiteral("Club")) && ready_ && isNoValueName(v.toString()))
        nv = emptyText(); // no club takes the name of the no-value row
    if (sameValue(values_.value(key), nv) && values_.contains(key))
        return;
    values_.insert(key, nv);
    if (!ready_) {
        // What is filled in while the card is not ready counts as the row's own values.
        remember();
        return;
    }
    if (!editing_) {
        editing_ = true;
        if (def_.kind != CardKind::Club && !searchSurnameCleared_) {
            // The surname choice of the inscription is made again for a changed person.
            values_.insert(QStringLiteral("BuscarCognom"), QVariant());
            searchSurnameCleared_ = true;
        }
    }
}

void RecordCard::pick(const QString& field, const CardChoice& choice)
{
    const bool none = isNoValueName(choice.name);
    setValue(field, none ? emptyText() : QVariant(choice.name));
    QString abbreviationField;
    if (same(field, def_.choiceField))
        abbreviationField = def_.choiceAbbreviation;
    else if (same(field, def_.secondChoiceField))
        abbreviationField = def_.secondChoiceAbbreviation;
    if (!abbreviationField.isEmpty())
        setValue(abbreviationField, none ? QString() : choice.abbreviation);
}

void RecordCard::setPicture(const QByteArray& picture) { setValue(QStringLiteral("Fotos"), picture); }

void RecordCard::pictureChosen(const std::optional<QByteArray>& picture)
{
    if (picture)
        setPicture(*picture);
    if (ready_ && hasRow())
        editing_ = true; // nothing of the person changed: her surname choice stays
}

QString RecordCard::keyName() const
{
    if (def_.kind == CardKind::Club)
        return text(QStringLiteral("Club")).trimmed();
    const QString surnames = text(QStringLiteral("Cognom1")).trimmed();
    const QString name = text(QStringLiteral("Nom")).trimmed();
    if (surnames.isEmpty() && name.isEmpty())
        return {};
    return surnames + QStringLiteral(", ") + name;
}

qint64 RecordCard::code() const
{
    bool ok = false;
    const qint64 c = text(QStringLiteral("licencia")).trimmed().toLongLong(&ok);
    return ok ? c : 0;
}

// --- Navigation ---

bool RecordCard::moveTo(int row)
{
    if (editing_ || row < 0 || row >= rows_.size())
        return false;
    ready_ = false;
    current_ = row;
    loadCurrent();
    bookmark_ = rows_.key(current_);
    ready_ = true;
    return true;
}

bool RecordCard::first() { return moveTo(0) && rows_.size() > 0; }
bool RecordCard::previous() { return current_ > 0 && moveTo(current_ - 1); }
bool RecordCard::next() { return current_ + 1 < rows_.size() && moveTo(current_ + 1); }
bool RecordCard::last() { return moveTo(rows_.size() - 1); }

// --- New row ---

void RecordCard::startNew()
{
    if (newRow_)
        return;
    bookmark_ = hasRow() ? rows_.key(current_) : 0;
    QHash<QString, QVariant> kept;
    // The import's card has no row on screen for the user: the first row it read is no
    // gymnast the newcomer shares anything with, so she starts empty.
    for (const QString& f : forImport_ ? QStringList() : def_.inherited) {
        const QVariant v = value(f);
        if (!isNullValue(v) && !v.toString().trimmed().isEmpty())
            kept.insert(f, v);
    }
    const bool wasReady = ready_;
    ready_ = false;
    current_ = rows_.append();
    loadCurrent();
    newRow_ = true;
    // The code proposed is one no row of the table holds.
    qint64 next = std::max<qint64>(state().SeguentLlicencia, 0);
    try {
        next = std::max(next, highestMasterCode(db_, def_.table));
    } catch (const DbError&) {
        // the code proposed comes from the program's own count
        reportFailure(QStringLiteral("NouCodi"), FailureReport::LogOnly);
    }
    values_.insert(QStringLiteral("licencia"), QString::number(next + 1));
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        values_.insert(it.key(), it.value());
    values_.insert(QStringLiteral("Fem"), 1);
    if (def_.kind == CardKind::Club)
        values_.insert(QStringLiteral("selec"), 1);
    previousKey_.clear();
    previousCode_ = next + 1;
    previousLicence_.clear();
    previousAbbreviation_.clear();
    ready_ = wasReady;
    editing_ = true;
}

// --- Saving ---

bool RecordCard::writeRow(const QString& keyName)
{
    try {
        Transaction t(db_);
        for (int c = 0; c < columns_.size(); ++c) {
            const QString& f = columns_[c];
            if (c == 0)
                rows_.set(current_, c, keyName);
            else if (same(f, QStringLiteral("licencia")))
                rows_.set(current_, c, code() ? QVariant(code()) : QVariant());
            else if (values_.contains(f) || newRow_)
                rows_.set(current_, c,
                          same(f, QStringLiteral("Dataneix")) ? storedBirthDate(values_.value(f)) : stored(values_.value(f)));
        }
        if (newRow_)
            rows_.set(current_, rows_.column(QStringLiteral("Fem")), 1);
        rows_.saveRow(db_, current_);
        t.commit();
    } catch (const DbError&) {
        Prompter::current().error(t(mltext::DataEntryTitle), t(mltext::NotSaved));
        return false;
    }
    return true;
}

void RecordCard::finishSave()
{
    ready_ = false;
    loadCurrent();
    ready_ = true;
    listChanged_ = true;
    if (state().ModeFitxa == 1)
        state().ModeFitxa = 0;
    if (code() > state().SeguentLlicencia)
        state().SeguentLlicencia = static_cast<qint32>(code());
    TableChanges::notify(db_, def_.table);
}

void RecordCard::licenceNotice()
{
    const QString licence = text(QStringLiteral("LicenciaFed")).trimmed();
    if (licence.isEmpty() || licence == previousLicence_)
        return;
    const RowTable holders = RowTable::read(db_, def_.table, {QStringLiteral("LicenciaFed")},
                                            {q(QStringLiteral("LicenciaFed")) + QStringLiteral(" = ?"), {licence}});
    for (int r = 0; r < holders.size(); ++r) {
        if (hasRow() && !newRow_ && holders.key(r) == rows_.key(current_))
            continue;
        Prompter::current().information(t(mltext::DuplicateTitle),
                                        (t(mltext::LicenceNumber) + QLatin1Char(' ') + licence + t(mltext::AlreadyExists))
                                            .toUpper());
        return;
    }
}

bool RecordCard::belongsElsewhere(const Row& row) const
{
    for (const char* f : {"Mas", "Rit", "Air", "Tra"})
        if (row.value(QString::fromLatin1(f)).toInt() != 0)
            return true;
    return false;
}

QString RecordCard::disciplinesOf(const Row& row) const
{
    // Each discipline after the first follows a comma (and so does the first, when the men's
    // discipline is not among them).
    QString out;
    if (row.value(QStringLiteral("Mas")).toInt() != 0)
        out += t(mltext::MenDiscipline);
    if (row.value(QStringLiteral("Rit")).toInt() != 0)
        out += QStringLiteral(", ") + t(mltext::RhythmicDiscipline);
    if (row.value(QStringLiteral("Air")).toInt() != 0)
        out += QStringLiteral(", ") + t(mltext::AerobicDiscipline);
    if (row.value(QStringLiteral("Tra")).toInt() != 0)
        out += QStringLiteral(", ") + t(mltext::TrampolineDiscipline);
    return out;
}

RecordCard::SaveResult RecordCard::save()
{
    if (!hasRow() || !editing_)
        return {};
    // A list field takes an entry of its list only: anything else typed is refused here (an
    // imported gymnast brings her club and category as the federation's file names them).
    // What the row already holds passes: a club or category renamed, deleted or unselected
    // since must not keep the row's other changes (a telephone) from being saved.
    for (const CardField& f : def_.fields) {
        if (forImport_)
            break;
        if (f.kind != CardField::Choice)
            continue;
        const QString v = text(f.field).trimmed();
        if (v.isEmpty() || isNoValueName(v))
            continue;
        if (!newRow_ && v == rows_.original(current_, rows_.column(f.field)).toString().trimmed())
            continue;
        // The club a deleted club's gymnasts are given has no row of its own: a new person takes
        // it over from the one on screen as she takes any other club.
        if (same(f.field, QStringLiteral("Club")) && v.compare(t(mltext::Independent), Qt::CaseInsensitive) == 0)
            continue;
        const QList<CardChoice> listed = choices(f.field);
        if (std::none_of(listed.cbegin(), listed.cend(),
                         [&](const CardChoice& c) { return c.name.compare(v, Qt::CaseInsensitive) == 0; })) {
            // An entry of the master list that is not ticked there is told so: the tick is
            // what offers it here.
            Prompter::current().error(t(mltext::DataEntryTitle),
                                      t(isUntickedEntry(f.field, v) ? mltext::NotTickedInList : mltext::NotInList).arg(v));
            return {false, f.field};
        }
    }
    const SaveResult r = def_.kind == CardKind::Club ? saveClub() : savePerson();
    if (r.written && forImport_)
        reportToImport();
    return r;
}

void RecordCard::reportToImport()
{
    GymnastReport report;
    report.NomGim = text(QStringLiteral("Nom"));
    report.CogGim = text(QStringLiteral("Cognom1"));
    report.InsCodi = code();
    report.InsInst = text(QStringLiteral("club"));
    report.InsFed = text(QStringLiteral("fed"));
    report.InsCat = text(QStringLiteral("categoria"));
    report.InsDat = text(QStringLiteral("Dataneix"));
    report_ = report;
}

RecordCard::SaveResult RecordCard::savePerson()
{
    const QString title = t(mltext::DataEntryTitle);
    if (state().ModeFitxa == 1 || newRow_)
        previousKey_.clear();
    const QString key = keyName();
    const QString licence = text(QStringLiteral("LicenciaFed")).trimmed();
    const qint64 c = code();
    // A card without a name never takes the quick path: a new card saved untouched keeps its
    // proposed code and its empty name, and must be refused below, not written.
    if (key == previousKey_ && !key.isEmpty() && c != 0 && c == previousCode_ && licence == previousLicence_) {
        if (!writeRow(key))
            return {false, {}};
        finishSave();
        return {true, {}};
    }
    if (c == 0) {
        Prompter::current().error(title, t(mltext::NoCode));
        return {false, QStringLiteral("licencia")};
    }
    if (text(QStringLiteral("Nom")).trimmed().isEmpty()) {
        Prompter::current().error(title, t(mltext::NoName));
        return {false, QStringLiteral("Nom")};
    }
    if (text(QStringLiteral("Cognom1")).trimmed().isEmpty()) {
        Prompter::current().error(title, t(mltext::NoSurnames));
        return {false, QStringLiteral("Cognom1")};
    }
    QString focus;
    try {
        // A code another row holds: the code goes back to the one the row had (or was proposed).
        const bool ownCode = c == previousCode_ && !newRow_;
        if (!ownCode && db_.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                       .arg(q(def_.table), q(QStringLiteral("licencia"))),
                                   {c})
                                .toInt() > 0) {
            Prompter::current().error(t(mltext::DuplicateTitle),
                                      (t(mltext::CodeNumber) + QLatin1Char(' ') + QString::number(c) +
                                       t(mltext::AlreadyExists))
                                          .toUpper());
            values_.insert(QStringLiteral("licencia"), QString::number(previousCode_));
            if (newRow_)
                return {false, QStringLiteral("licencia")};
            focus = QStringLiteral("licencia"); // the other changes are saved under the old code
        }

        bool written = false;
        bool noticed = false;
        if (key != previousKey_) {
            const RowTable holders = RowTable::read(db_, def_.table, {def_.table, QStringLiteral("Fem"), QStringLiteral("Mas"),
                                                                      QStringLiteral("Rit"), QStringLiteral("Air"),
                                                                      QStringLiteral("Tra")},
                                                    {q(def_.table) + QStringLiteral(" = ? COLLATE UNOCASE"), {key}});
            int women = -1, other = -1;
            for (int r = 0; r < holders.size(); ++r) {
                if (hasRow() && !newRow_ && holders.key(r) == rows_.key(current_))
                    continue; // the row itself, its name written in other letters
                if (holders.value(r, 1).toInt() != 0) {
                    if (women < 0)
                        women = r;
                } else if (other < 0) {
                    other = r;
                }
            }
            if (women >= 0) {
                if (def_.kind == CardKind::Gymnast) {
                    const Answer a = Prompter::current().askWithIcon(
                        PromptKind::YesNo, PromptIcon::Information, t(mltext::NameTitle),
                        t(mltext::TheGymnast) + QLatin1Char(' ') + key.toUpper() + QLatin1Char(' ') +
                            t(mltext::AlreadyExists) + QStringLiteral("\t\n\n") + t(mltext::SaveIt),
                        Answer::No);
                    if (a == Answer::Yes && writeRow(key)) {
                        written = true;
                    } else {
                        focus = QStringLiteral("Nom");
                    }
                } else {
                    const bool judge = def_.kind == CardKind::Judge;
                    Prompter::current().error(t(mltext::NameTitle),
                                              t(judge ? mltext::TheFeminine : mltext::TheMasculine) + QLatin1Char(' ') +
                                                  t(judge ? mltext::Judge : mltext::Coach) + QLatin1Char(' ') +
                                                  key.toUpper() + QLatin1Char(' ') + t(mltext::AlreadyExists));
                    focus = QStringLiteral("Nom");
                }
            } else if (other >= 0) {
                // The person of another discipline: taken into this one.
                Row row(QStringList{QStringLiteral("Mas"), QStringLiteral("Rit"), QStringLiteral("Air"), QStringLiteral("Tra")},
                        {holders.value(other, 2), holders.value(other, 3), holders.value(other, 4), holders.value(other, 5)});
                const Answer a = Prompter::current().yesNo(
                    t(mltext::TakeOverTitle), t(mltext::TakeOverQuestion).arg(key.toUpper(), disciplinesOf(row).toUpper()),
                    Answer::Yes);
                if (a != Answer::Yes)
                    return {false, QStringLiteral("Cognom1")};
                const qint64 takenKey = holders.key(other);
                Transaction tr(db_);
                RowTable taken = RowTable::read(db_, def_.table, {QStringLiteral("Fem")},
                                                {q(def_.table) + QStringLiteral(" = ? COLLATE UNOCASE"), {key}});
                const int takenRow = taken.rowOfKey(takenKey);
                if (takenRow >= 0) {
                    taken.set(takenRow, 0, 1);
                    taken.saveRow(db_, takenRow);
                }
                if (newRow_)
                    rows_.revertRow(current_);
                else
                    rows_.remove(db_, {current_});
                tr.commit();
                readRows(condition_, orderBy_);
                current_ = std::max(0, rows_.rowOfKey(takenKey));
                newRow_ = false;
                finishSave();
                return {true, {}};
            } else {
                licenceNotice();
                noticed = true;
                written = writeRow(key);
            }
        } else {
            licenceNotice();
            noticed = true;
            written = writeRow(key);
        }
        if (!written && !noticed)
            licenceNotice();
        if (written) {
            finishSave();
            return {true, focus};
        }
        return {false, focus};
    } catch (const DbError&) {
        Prompter::current().error(title, t(mltext::NotSaved));
        return {false, {}};
    }
}

RecordCard::SaveResult RecordCard::saveClub()
{
    const QString title = t(mltext::DataEntryTitle);
    if (state().ModeFitxa == 1 || newRow_)
        previousKey_.clear();
    const QString name = keyName();
    const QString licence = text(QStringLiteral("LicenciaFed")).trimmed();
    const QString abbreviation = text(QStringLiteral("Fed")).trimmed();
    const qint64 c = code();
    const bool abbreviationChanged = abbreviation != previousAbbreviation_;
    // The club's gymnasts and coaches follow its abbreviation and, when asked, its name; with
    // the row's own write, one transaction. A rename answered No leaves them as they are.
    auto write = [&](bool rename, bool carry) {
        try {
            Transaction tr(db_);
            const QString club = rename ? name : previousKey_;
            for (const QString& people : clubPeople()) {
                if (rename && !previousKey_.isEmpty())
                    db_.exec(QStringLiteral("UPDATE %1 SET \"club\" = ? WHERE \"club\" = ? COLLATE UNOCASE").arg(q(people)),
                             {name, previousKey_});
                if (carry && abbreviationChanged && !club.isEmpty())
                    db_.exec(QStringLiteral("UPDATE %1 SET \"fed\" = ? WHERE \"club\" = ? COLLATE UNOCASE").arg(q(people)),
                             {abbreviation.isEmpty() ? QVariant() : QVariant(abbreviation), club});
            }
            // The sub-teams hang on the club's code: a club given another code takes them along.
            const qint64 written = code();
            const bool recoded = !newRow_ && previousCode_ != 0 && written != 0 && written != previousCode_;
            if (recoded)
                db_.exec(QStringLiteral("UPDATE \"Equips\" SET \"Id\" = ? WHERE \"Id\" = ?"), {written, previousCode_});
            if (!writeRow(name))
                return false;
            tr.commit();
            if (recoded)
                TableChanges::notify(db_, QStringLiteral("Equips"));
        } catch (const DbError&) {
            Prompter::current().error(title, t(mltext::NotSaved));
            return false;
        }
        if (rename || (carry && abbreviationChanged))
            for (const QString& people : clubPeople())
                TableChanges::notify(db_, people);
        finishSave();
        return true;
    };
    if (name == previousKey_ && c != 0 && c == previousCode_ && !name.isEmpty() && licence == previousLicence_)
        return {write(false, true), {}};
    if (c == 0) {
        Prompter::current().error(title, t(mltext::NoCode));
        return {false, QStringLiteral("licencia")};
    }
    if (name.isEmpty()) {
        Prompter::current().error(title, t(mltext::NoName));
        return {false, QStringLiteral("Club")};
    }
    QString focus;
    try {
        // A new club never keeps a code another row holds, not even the one proposed.
        const bool ownCode = c == previousCode_ && !newRow_;
        if (!ownCode && db_.scalar(QStringLiteral("SELECT count(*) FROM \"Club\" WHERE \"licencia\" = ?"), {c}).toInt() > 0) {
            Prompter::current().error(t(mltext::DuplicateTitle),
                                      (t(mltext::CodeNumber) + QLatin1Char(' ') + QString::number(c) +
                                       t(mltext::AlreadyExists))
                                          .toUpper());
            values_.insert(QStringLiteral("licencia"), QString::number(previousCode_));
            if (newRow_)
                return {false, QStringLiteral("licencia")};
            focus = QStringLiteral("licencia");
        }
        const bool renamed = name != previousKey_;
        if (renamed) {
            // Another club of that name; the club itself, written in other letters, is no other.
            const RowTable holders = RowTable::read(db_, def_.table, {def_.table},
                                                    {q(def_.table) + QStringLiteral(" = ? COLLATE UNOCASE"), {name}});
            for (int r = 0; r < holders.size(); ++r) {
                if (!newRow_ && hasRow() && holders.key(r) == rows_.key(current_))
                    continue;
                Prompter::current().error(t(mltext::NameTitle), t(mltext::TheTeam) + QStringLiteral("  ") +
                                                                    name.toUpper() + QLatin1Char(' ') +
                                                                    t(mltext::AlreadyExists));
                values_.insert(QStringLiteral("Club"), previousKey_);
                return {false, QStringLiteral("Club")};
            }
        }
        licenceNotice();
        if (!renamed || previousKey_.isEmpty())
            return {write(false, true), focus};
        const QString countSql = QStringLiteral("SELECT count(*) FROM %1 WHERE \"club\" = ? COLLATE UNOCASE");
        const int gymnasts = db_.scalar(countSql.arg(q(QStringLiteral("Gimnasta"))), {previousKey_}).toInt();
        const int coaches = db_.scalar(countSql.arg(q(QStringLiteral("Entrenador"))), {previousKey_}).toInt();
        if (gymnasts + coaches == 0)
            return {write(false, true), focus};
        const Answer a = Prompter::current().warningYesNoCancel(
            t(mltext::ModifyTitle), clubRenameQuestion(gymnasts, coaches, previousKey_, name), Answer::Cancel);
        if (a == Answer::Cancel) {
            values_.insert(QStringLiteral("Club"), previousKey_);
            return {false, QStringLiteral("Club")};
        }
        return {write(a == Answer::Yes, a == Answer::Yes), focus};
    } catch (const DbError&) {
        Prompter::current().error(title, t(mltext::NotSaved));
        return {false, {}};
    }
}

// --- Cancel ---

bool RecordCard::cancel()
{
    if (!hasRow())
        return true;
    editing_ = false;
    if (newRow_) {
        rows_.revertRow(current_);
        newRow_ = false;
        if (state().ModeFitxa == 1 || forImport_)
            return true;
    } else {
        rows_.revertRow(current_);
    }
    int back = rowWithKey(bookmark_);
    if (back < 0)
        back = std::min(current_, rows_.size() - 1);
    if (back < 0) {
        current_ = -1;
        return true;
    }
    ready_ = false;
    current_ = back;
    loadCurrent();
    ready_ = true;
    return false;
}

// --- Delete ---

bool RecordCard::remove()
{
    if (!hasRow() || newRow_)
        return !hasRow();
    return def_.kind == CardKind::Club ? removeClub() : removePerson();
}

void RecordCard::afterRemoval(int removedRow)
{
    // The card shows the row before the one removed (after it, at the start).
    readRows(condition_, orderBy_);
    listChanged_ = true;
    ready_ = false;
    if (rows_.size() == 0) {
        current_ = -1;
        loadCurrent();
    } else {
        current_ = std::clamp(removedRow - 1, 0, rows_.size() - 1);
        loadCurrent();
        bookmark_ = rows_.key(current_);
    }
    ready_ = true;
    TableChanges::notify(db_, def_.table);
}

bool RecordCard::removePerson()
{
    QString question;
    switch (def_.kind) {
    case CardKind::Gymnast: question = t(mltext::SureDeleteGymnast); break;
    case CardKind::Judge:
        question = t(mltext::SureDelete) + QLatin1Char(' ') + t(mltext::ThisFeminine).toLower() + QLatin1Char(' ') +
                   t(mltext::Judge) + QStringLiteral(" ?");
        break;
    default:
        question = t(mltext::SureDelete) + QLatin1Char(' ') + t(mltext::ThisMasculine).toLower() + QLatin1Char(' ') +
                   t(mltext::Coach) + QStringLiteral(" ?");
        break;
    }
    if (Prompter::current().warningYesNo(t(mltext::DeleteTitle), question, Answer::No) != Answer::Yes)
        return false;
    const int row = current_;
    try {
        Transaction tr(db_);
        Row flags(QStringList{QStringLiteral("Mas"), QStringLiteral("Rit"), QStringLiteral("Air"), QStringLiteral("Tra")},
                  {rows_.original(row, rows_.column(QStringLiteral("Mas"))), rows_.original(row, rows_.column(QStringLiteral("Rit"))),
                   rows_.original(row, rows_.column(QStringLiteral("Air"))), rows_.original(row, rows_.column(QStringLiteral("Tra")))});
        if (belongsElsewhere(flags)) {
            // The person stays for the other disciplines.
            rows_.revertRow(row);
            rows_.set(row, rows_.column(QStringLiteral("Fem")), 0);
            rows_.saveRow(db_, row);
        } else {
            rows_.remove(db_, {row});
        }
        tr.commit();
    } catch (const DbError&) {
        Prompter::current().error(t(mltext::DeleteTitle), t(mltext::NotDeleted));
        return false;
    }
    afterRemoval(row);
    return rows_.size() == 0;
}

bool RecordCard::removeClub()
{
    const QString title = t(mltext::DeleteTitle);
    const QString question = t(mltext::SureDelete) + QLatin1Char(' ') + t(mltext::ThisMasculine).toLower() +
                             QLatin1Char(' ') + t(mltext::Team) + QStringLiteral(" ?");
    if (Prompter::current().warningYesNo(title, question, Answer::No) != Answer::Yes)
        return false;
    const int row = current_;
    const QString name = rows_.original(row, 0).toString();
    const qint64 clubCode = rows_.original(row, rows_.column(QStringLiteral("licencia"))).toLongLong();
    try {
        // Every gymnast of the club leaves it, of whatever discipline: none is left naming a club
        // that is gone.
        const int gymnasts =
            db_.scalar(QStringLiteral("SELECT count(*) FROM \"Gimnasta\" WHERE \"club\" = ? COLLATE UNOCASE"), {name}).toInt();
        const QString independent = t(mltext::Independent);
        if (gymnasts > 0) {
            const QString ask = gymnastsWithTeam(gymnasts) + QStringLiteral("\t\n") + t(mltext::IfTeamDeleted) +
                                QLatin1Char(' ') + text(QStringLiteral("Club")).trimmed().toUpper() + QLatin1Char(' ') +
                                t(mltext::ReplacedByIndependent) + QStringLiteral("\t\n\n") + question;
            if (Prompter::current().warningYesNo(title, ask, Answer::No) != Answer::Yes)
                return false;
        }
        Transaction tr(db_);
        if (gymnasts > 0) {
            // The gymnasts name "Independent"; no club row of that name is made for them.
            db_.exec(QStringLiteral("UPDATE \"Gimnasta\" SET \"club\" = ? WHERE \"club\" = ? COLLATE UNOCASE"),
                     {independent, name});
        }
        Row flags(QStringList{QStringLiteral("Mas"), QStringLiteral("Rit"), QStringLiteral("Air"), QStringLiteral("Tra")},
                  {rows_.original(row, rows_.column(QStringLiteral("Mas"))), rows_.original(row, rows_.column(QStringLiteral("Rit"))),
                   rows_.original(row, rows_.column(QStringLiteral("Air"))), rows_.original(row, rows_.column(QStringLiteral("Tra")))});
        if (belongsElsewhere(flags)) {
            // Another discipline keeps the club and its sub-teams.
            rows_.revertRow(row);
            rows_.set(row, rows_.column(QStringLiteral("Fem")), 0);
            rows_.saveRow(db_, row);
        } else {
            db_.exec(QStringLiteral("DELETE FROM \"Equips\" WHERE \"Id\" = ?"), {clubCode});
            rows_.remove(db_, {row});
        }
        tr.commit();
    } catch (const DbError&) {
        Prompter::current().error(title, t(mltext::NotDeleted));
        return false;
    }
    TableChanges::notify(db_, QStringLiteral("Gimnasta"));
    TableChanges::notify(db_, QStringLiteral("Equips"));
    afterRemoval(row);
    return rows_.size() == 0;
}

// --- Lists ---

QString RecordCard::choicesSql(const QString& field, bool ticked) const
{
    // The entries a list offers are the ticked rows of its master list; `ticked` false asks
    // for the rows it would offer were they ticked.
    const QString tick = ticked ? QStringLiteral("\"%1\" <> 0") : QStringLiteral("coalesce(\"%1\", 0) = 0");
    const bool federation = same(field, QStringLiteral("Federacio")) || same(field, QStringLiteral("Territorial"));
    if (federation && def_.kind == CardKind::Club)
        return QStringLiteral("SELECT \"Federacio\", \"abre\" FROM \"Federacio\" WHERE %1 "
                              "ORDER BY \"Federacio\" COLLATE UNOCASE")
            .arg(tick.arg(QStringLiteral("selec")));
    if (federation) // a person's federation is any of the list, ticked or not
        return ticked ? QStringLiteral("SELECT \"Federacio\", \"abre\" FROM \"Federacio\" ORDER BY \"Federacio\" "
                                       "COLLATE UNOCASE")
                      : QString();
    if (same(field, QStringLiteral("club")))
        return QStringLiteral("SELECT \"Club\", \"Fed\" FROM \"Club\" WHERE \"Fem\" <> 0 AND %1 "
                              "ORDER BY \"Club\" COLLATE UNOCASE")
            .arg(tick.arg(QStringLiteral("selec")));
    if (def_.kind == CardKind::Gymnast)
        return QStringLiteral("SELECT \"Categoria\", NULL FROM \"Categoria\" WHERE \"Fem\" <> 0 AND \"Grup\" = 0 AND "
                              "%1 ORDER BY \"Categoria\" COLLATE UNOCASE")
            .arg(tick.arg(QStringLiteral("Selec")));
    const QString table = def_.kind == CardKind::Judge ? QStringLiteral("CategoriaJut") : QStringLiteral("CategoriaEntrena");
    return QStringLiteral("SELECT \"%1\", NULL FROM \"%1\" WHERE \"%1\" IS NOT NULL AND trim(\"%1\") <> '' AND %2 "
                          "ORDER BY \"%1\" COLLATE UNOCASE")
        .arg(table, tick.arg(QStringLiteral("selec")));
}

bool RecordCard::isUntickedEntry(const QString& field, const QString& name) const
{
    const QString sql = choicesSql(field, false);
    if (sql.isEmpty())
        return false;
    try {
        for (const Row& r : db_.select(sql))
            if (r[0].toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return true;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("Categories"), FailureReport::LogOnly);
    }
    return false;
}

QList<CardChoice> RecordCard::choices(const QString& field) const
{
    const QString sql = choicesSql(field, true);
    QList<CardChoice> out;
    try {
        for (const Row& r : db_.select(sql))
            out << CardChoice{r[0].toString(), r[1].toString()};
    } catch (const DbError&) {
        // the box offers no entry
        reportFailure(QStringLiteral("Categories"), FailureReport::LogOnly);
    }
    return out;
}

} // namespace kta
