#include "preferences_logic.h"

#include "app/app_texts.h"
#include "app/shipped_files.h"
#include "common/database.h"
#include "common/durable_file.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

namespace kta {

// --- Team values ---

TeamValues readTeamValues(Database& templ)
{
    TeamValues v;
    const std::optional<Row> first =
        templ.firstRow(QStringLiteral("Dades"), {QStringLiteral("NumGm"), QStringLiteral("NumPar"), QStringLiteral("NumNt"),
                                                 QStringLiteral("SelNotesEquips"), QStringLiteral("NumNotesEquips")});
    if (!first)
        return v;
    const Row& r = *first;
    v.NumGm = r.value(QStringLiteral("NumGm")).toInt();
    v.NumPar = r.value(QStringLiteral("NumPar")).toInt();
    v.NumNt = r.value(QStringLiteral("NumNt")).toInt();
    v.SelNotesEquips = r.value(QStringLiteral("SelNotesEquips")).toInt() != 0;
    v.NumNotesEquips = r.value(QStringLiteral("NumNotesEquips")).toInt();
    return v;
}

void writeTeamValues(Database& templ, const TeamValues& v)
{
    Transaction t(templ);
    templ.updateFirstRow(QStringLiteral("Dades"),
                         {QStringLiteral("NumGm"), QStringLiteral("NumPar"), QStringLiteral("NumNt"),
                          QStringLiteral("NumNotesEquips"), QStringLiteral("SelNotesEquips")},
                         {v.NumGm, v.NumPar, v.NumNt, v.NumNotesEquips, v.SelNotesEquips ? 1 : 0});
    t.commit();
}

QList<int> TeamOptionsModel::List::entries() const
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

void TeamOptionsModel::refill(List& list, int first, int last)
{
    list.first = first;
    list.last = std::max(first, last);
    list.value = std::clamp(list.value, list.first, list.last);
}

TeamOptionsModel::TeamOptionsModel(const TeamValues& stored) : stored_(stored), selectBest_(stored.SelNotesEquips)
{
    notes_.value = stored.NumNotesEquips;
    refill(notes_, 1, 4 * stored.NumNt);
    gm_.value = stored.NumGm;
    refill(gm_, stored.NumPar, 10);
    par_.value = stored.NumPar;
    refill(par_, stored.NumNt, stored.NumGm);
    nt_.value = stored.NumNt;
    refill(nt_, 1, stored.NumPar);
}

void TeamOptionsModel::chooseGymnasts(int value)
{
    gm_.value = std::clamp(value, gm_.first, gm_.last);
    refill(par_, nt_.value, gm_.value);
}

void TeamOptionsModel::chooseCompeting(int value)
{
    par_.value = std::clamp(value, par_.first, par_.last);
    refill(gm_, par_.value, 10);
    refill(nt_, 1, par_.value);
}

void TeamOptionsModel::chooseCounting(int value)
{
    nt_.value = std::clamp(value, nt_.first, nt_.last);
    refill(par_, nt_.value, gm_.value);
    const int previous = notes_.value;
    const int entries = 4 * nt_.value;
    int chosen;
    if (previous >= entries)
        chosen = entries;
    else if (entries < stored_.NumNotesEquips)
        chosen = previous;
    else
        chosen = stored_.NumNotesEquips;
    notes_.value = chosen;
    refill(notes_, 1, entries);
}

void TeamOptionsModel::chooseBest(int value) { notes_.value = std::clamp(value, notes_.first, notes_.last); }

TeamValues TeamOptionsModel::values() const
{
    return TeamValues{gm_.value, par_.value, nt_.value, selectBest_, notes_.value};
}

bool TeamOptionsModel::teamListsChanged() const
{
    return gm_.value != stored_.NumGm || par_.value != stored_.NumPar || nt_.value != stored_.NumNt;
}

// --- Language-dependent stored texts ---

QString noValueText(int language)
{
    return Texts::get(appText::NoneEntry, language);
}

std::optional<QString> relabelNameFormat(const QString& format, int language)
{
    const int code = valWhole<int>(format.left(2));
    if (code < 1 || code > 11)
        return std::nullopt;
    // Codes 1 to 11 carry texts 561 to 571.
    constexpr int FirstLabel = appText::FullNameFormat;
    return QStringLiteral("%1 - ").arg(code, 2) + Texts::get(FirstLabel + code - 1, language);
}

QList<QString> contestNames(int language)
{
    const QString b1 = Texts::get(appText::Contest, language);
    const QString modified = Texts::get(appText::Modified, language);
    const QString b2 = language == 3 ? modified + QLatin1Char(' ') + b1 : b1 + QLatin1Char(' ') + modified;
    return {b1 + QStringLiteral(" I"), b1 + QStringLiteral(" II"), b1 + QStringLiteral(" III"),
            b1 + QStringLiteral(" IV"), b2 + QStringLiteral(" I"), b2 + QStringLiteral(" II")};
}

void translateCompetitionGroups(Database& competition, int language)
{
    const QString target = noValueText(language);
    for (int i = 1; i <= Texts::Languages; ++i) {
        if (i == language)
            continue;
        // (no index keeps the groups of a competition apart: a plain change, which a server takes too)
        competition.exec(QStringLiteral("UPDATE Grups SET Grup = ? WHERE Grup = ?"), {target, noValueText(i)});
    }
    if (!competition.scalar(QStringLiteral("SELECT 1 FROM Grups WHERE Grup = ? LIMIT 1"), {target}).isValid())
        competition.exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES (?)"), {target});
}

void translateTemplateGroups(Database& templ, int oldLanguage, int newLanguage)
{
    templ.exec(QStringLiteral("UPDATE OR IGNORE Grups SET Grup = ? WHERE Grup = ?"),
               {noValueText(newLanguage), noValueText(oldLanguage)});
}

namespace {

struct MasterTable {
    const char* name;
    QList<const char*> flags; // set true on the added no-value row
};

const QList<MasterTable>& masterTables()
{
    static const QList<MasterTable> tables = {
        {"Categoria", {"Fem", "Mas", "Rit", "Air", "Tra"}},
        {"CategoriaEntrena", {"Selec"}},
        {"CategoriaJut", {"Selec"}},
        {"Club", {"Fem", "Mas", "Rit", "Air", "Tra", "Selec"}},
        {"Federacio", {"Selec"}},
    };
    return tables;
}

} // namespace

void translateMasterLists(Database& general, int language)
{
    // The name-format recipe.
    RowTable formats = RowTable::read(general, QStringLiteral("FormatCognoms"), {QStringLiteral("Format")});
    for (int row = 0; row < formats.size(); ++row)
        if (const auto relabelled = relabelNameFormat(formats.text(row, 0), language))
            formats.set(row, 0, *relabelled);
    formats.save(general);

    // The no-value rows: one per table, named in the new language. A row of the new language is
    // kept, else the first one of another language is renamed; any further one (of any language)
    // is a second no-value row and goes, as the categories would refuse its new name anyway.
    const QString target = noValueText(language);
    for (const MasterTable& t : masterTables()) {
        const QString name = QString::fromLatin1(t.name);
        const QString table = Database::quoted(name);
        RowTable rows = RowTable::read(general, name, {name});
        auto noValueIn = [&rows](int row) {
            for (int i = 1; i <= Texts::Languages; ++i)
                if (rows.text(row, 0) == noValueText(i))
                    return i;
            return 0;
        };
        int kept = -1;
        for (int row = 0; row < rows.size() && kept < 0; ++row)
            if (noValueIn(row) == language)
                kept = row;
        QList<int> others;
        for (int row = 0; row < rows.size(); ++row) {
            if (row == kept || noValueIn(row) == 0)
                continue;
            if (kept < 0)
                kept = row;
            else
                others << row;
        }
        rows.deleteStored(general, others);
        if (kept >= 0 && rows.text(kept, 0) != target)
            rows.set(kept, 0, target);
        rows.save(general);
        if (general.scalar(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + table +
                               QStringLiteral(" = ? LIMIT 1"),
                           {target})
                .isValid())
            continue;
        QStringList columns{table};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{target};
        for (const char* flag : t.flags) {
            const QString column = QString::fromLatin1(flag);
            if (!general.hasColumn(QString::fromLatin1(t.name), column))
                continue;
            columns << Database::quoted(column);
            marks << QStringLiteral("?");
            values << 1;
        }
        general.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                     values);
    }

    // The six contest names; rows after the sixth stay.
    const QList<QString> names = contestNames(language);
    RowTable contests = RowTable::read(general, QStringLiteral("Concurs"), {QStringLiteral("Concurs")});
    for (int i = 0; i < names.size(); ++i)
        contests.set(i < contests.size() ? i : contests.append(), 0, names[i]);
    contests.save(general);
}

LanguageSwitchFiles programLanguageFiles(const ProgramState& state)
{
    // The master lists, the competition template and the print formats are translated with every
    // change: a missing file is an error of the change, named to the user, and nothing is written.
    LanguageSwitchFiles files;
    files.general = Paths::inProgram(QStringLiteral("General.mdb"));
    files.templ = Paths::inProgram(competitionTemplateName());
    files.formats = Paths::inProgram(QStringLiteral("format.mdb"));
    if (!state.FitxerCompeticio.isEmpty() && state.EsFitxerConsulta == 0)
        files.competition = state.FitxerCompeticio;
    files.password = state.ContrasenyaBD;
    files.competitionPassword = state.ContrasenyaBDCompeticio;
    return files;
}

QString languageName(int language)
{
    static const char* const names[Texts::Languages] = {"Català", "Español", "English", "Portugues"};
    return language >= 1 && language <= Texts::Languages ? QString::fromUtf8(names[language - 1]) : QString();
}

namespace {

// The marker of a change under way lies in the folder of the program's files; the copy of each
// file as it was lies beside the file.
QString markerOf(const LanguageSwitchFiles& files)
{
    for (const QString& file : {files.general, files.templ, files.formats})
        if (!file.isEmpty())
            return QFileInfo(file).absolutePath() + QStringLiteral("/.quorix-language-change");
    return {};
}

QString copyOf(const QString& file)
{
    const QFileInfo f(file);
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".quorix-language");
}

// The marker is written beside itself first, then renamed into place.
QString unfinishedMarkerOf(const QString& marker) { return marker + QStringLiteral(".new"); }

// The program's own files of a change, each with its copy (the print formats only when they are
// translated).
QStringList programFilesOf(const LanguageSwitchFiles& files, bool withFormats)
{
    QStringList out;
    if (withFormats && !files.formats.isEmpty())
        out << files.formats;
    for (const QString& file : {files.templ, files.general})
        if (!file.isEmpty())
            out << file;
    return out;
}

// The marker names the two languages and the competition whose groups follow them.
struct Marker {
    int from = 0;
    int to = 0;
    QString competition;
};

void writeMarker(const QString& marker, const Marker& m)
{
    const QString work = unfinishedMarkerOf(marker);
    QFile out(work);
    const QByteArray text = QStringLiteral("from=%1\nto=%2\ncompetition=%3\n").arg(m.from).arg(m.to).arg(m.competition).toUtf8();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush()) {
        out.close();
        QFile::remove(work);
        throw DbError(DbErrorKind::Other, QStringLiteral("%1: %2").arg(marker, out.errorString()));
    }
    out.close();
    QString why;
    if (!replaceFileDurably(work, marker, &why)) {
        QFile::remove(work);
        throw DbError(DbErrorKind::Other, why);
    }
}

// What a marker names; nothing when there is no marker.
std::optional<Marker> readMarker(const QString& marker)
{
    QFile in(marker);
    if (marker.isEmpty() || !in.open(QIODevice::ReadOnly))
        return std::nullopt;
    Marker m;
    const auto language = [](const QByteArray& text) {
        const int n = text.trimmed().toInt();
        return n >= 1 && n <= Texts::Languages ? n : 0;
    };
    for (const QByteArray& line : in.readAll().split('\n')) {
        if (line.startsWith("from="))
            m.from = language(line.mid(5));
        else if (line.startsWith("to="))
            m.to = language(line.mid(3));
        else if (line.startsWith("competition="))
            m.competition = QString::fromUtf8(line.mid(12));
    }
    return m;
}

// The no-group row of a competition renamed into a language, as its next opening would do it;
// false (logged) when the competition cannot be reached.
bool competitionGroupsInto(Database& competition, int language)
{
    try {
        Transaction t(competition);
        translateCompetitionGroups(competition, language);
        t.commit();
        return true;
    } catch (const DbError& e) {
        qWarning().noquote() << "Language change: the competition's groups stay" << e.message();
        return false;
    }
}

// The template is a competition file, with the password of those.
QString passwordOf(const LanguageSwitchFiles& files, const QString& file)
{
    return file == files.templ ? files.competitionPassword : files.password;
}

// The copies go with what a copy stopped part-way leaves beside them: the engine's journal of
// the copy.
void removeCopies(const QStringList& files)
{
    for (const QString& file : files) {
        QFile::remove(copyOf(file));
        QFile::remove(copyOf(file) + QStringLiteral("-journal"));
    }
}

// The marker being written when the change stopped: it never named a change under way.
void removeUnfinishedMarker(const QString& marker)
{
    if (!marker.isEmpty())
        QFile::remove(unfinishedMarkerOf(marker));
}

// One file of the change, held from its first lock to the end.
struct HeldFile {
    QString path;
    std::unique_ptr<Database> db;
    std::unique_ptr<Transaction> transaction;
    bool committed = false;
};

// Opens a file of the program and takes it for the change alone, with its copy as it stands once
// taken: a write of another connection between the copy and the lock takes the copy again.
void holdWithCopy(HeldFile& held, const QString& password, std::chrono::milliseconds wait)
{
    try {
        held.db = Database::open(held.path, password);
    } catch (const DbError& e) {
        // Another computer holding it is waited for and told as such; any other failure to
        // open it is the file's own.
        if (e.kind() == DbErrorKind::Busy)
            throw;
        throw LanguageFileUnusable(e, held.path);
    }
    held.db->setBusyWait(wait);
    for (int attempt = 1;; ++attempt) {
        const qint64 before = held.db->dataVersion();
        held.db->copyInto(copyOf(held.path));
        held.transaction = std::make_unique<Transaction>(*held.db, TransactionLock::Everyone);
        if (held.db->dataVersion() == before)
            return;
        held.transaction.reset();
        if (attempt == 3)
            throw DbError(DbErrorKind::Busy, QStringLiteral("%1 keeps changing").arg(held.path));
    }
}

// What a refusal of the engine says of the file, besides another connection's hold.
enum class Refusal {
    FileUnusable, // the file cannot be read or written as the change needs
    AsItIs,       // not the file's fault (its copy could not be written, say)
};

// Runs one file's part of the change; a failure names the file: another connection's hold on it as
// LanguageFileBusy, any other refusal as LanguageFileUnusable when it is the file's.
template <typename Work>
void onFile(const QString& file, Refusal refusal, Work&& work)
{
    try {
        work();
    } catch (const LanguageFileError&) {
        throw;
    } catch (const DbError& e) {
        if (e.kind() == DbErrorKind::Busy)
            throw LanguageFileBusy(e, file);
        if (refusal == Refusal::AsItIs)
            throw;
        throw LanguageFileUnusable(e, file);
    }
}

// Puts the program files back from their copies; the first failure's reason, empty when all went
// back.
QString putBackFromCopies(const QStringList& files, const LanguageSwitchFiles& given)
{
    QString failure;
    for (const QString& file : files) {
        const QString copy = copyOf(file);
        if (!QFileInfo::exists(copy))
            continue;
        try {
            auto db = Database::open(file, passwordOf(given, file));
            db->setBusyWait(given.lockWait);
            db->replaceContentFrom(copy);
        } catch (const DbError& e) {
            qWarning().noquote() << "Language change: cannot put back" << file << e.message();
            if (failure.isEmpty())
                failure = e.message();
        }
    }
    return failure;
}

} // namespace

void switchLanguage(const LanguageSwitchFiles& files, int oldLanguage, int newLanguage,
                    const std::function<void(Database& formats, int oldLanguage, int newLanguage)>& formatTranslation)
{
    const auto step = [&](LanguageChangeStep s, const QString& file = {}) {
        if (files.atStep)
            files.atStep(s, file);
    };
    const QString marker = markerOf(files);
    // A change that could not be put back earlier is put back before another one begins.
    if (const auto earlier = undoInterruptedLanguageChange(files); earlier && !earlier->putBack)
        throw LanguageNotPutBack(DbErrorKind::Busy, earlier->error);

    const bool translateFormats = formatTranslation && !files.formats.isEmpty();
    const QStringList ownFiles = programFilesOf(files, translateFormats);
    HeldFile formats, templ, general, competition;
    formats.path = translateFormats ? files.formats : QString();
    templ.path = files.templ;
    general.path = files.general;
    competition.path = files.competition;
    // In the order of the commits: the shared competition is held for the shortest time.
    HeldFile* const order[] = {&competition, &general, &templ, &formats};

    // 1. Every file is taken and changed inside its own transaction: a failure here changes nothing.
    try {
        for (HeldFile* own : {&formats, &templ, &general})
            if (!own->path.isEmpty())
                onFile(own->path, Refusal::AsItIs, [&] { holdWithCopy(*own, passwordOf(files, own->path), files.lockWait); });
        if (!marker.isEmpty() && !ownFiles.isEmpty())
            writeMarker(marker, Marker{oldLanguage, newLanguage, competition.path});
        step(LanguageChangeStep::Prepared);
        if (!competition.path.isEmpty())
            onFile(competition.path, Refusal::FileUnusable, [&] {
                competition.db = openCompetitionAt(competition.path, files.competitionPassword);
                competition.db->setBusyWait(files.lockWait);
                competition.transaction = std::make_unique<Transaction>(*competition.db, TransactionLock::Everyone);
            });
        if (formats.db)
            onFile(formats.path, Refusal::FileUnusable, [&] { formatTranslation(*formats.db, oldLanguage, newLanguage); });
        if (templ.db)
            onFile(templ.path, Refusal::FileUnusable, [&] { translateTemplateGroups(*templ.db, oldLanguage, newLanguage); });
        if (competition.db)
            onFile(competition.path, Refusal::FileUnusable, [&] { translateCompetitionGroups(*competition.db, newLanguage); });
        if (general.db)
            onFile(general.path, Refusal::FileUnusable, [&] { translateMasterLists(*general.db, newLanguage); });
    } catch (...) {
        for (HeldFile* held : order)
            held->transaction.reset();
        removeFileDurably(marker);
        removeCopies(ownFiles);
        throw;
    }

    // 2. The commits, the setting and the marker's removal, after which the change stands.
    try {
        for (HeldFile* held : order) {
            if (!held->transaction)
                continue;
            held->transaction->commit();
            held->committed = true;
            step(LanguageChangeStep::Committed, held->path);
        }
        if (!Settings::setNow(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(newLanguage)))
            throw DbError(DbErrorKind::Other, QStringLiteral("The language setting could not be written"));
        step(LanguageChangeStep::SettingWritten);
        if (!marker.isEmpty() && !removeFileDurably(marker))
            throw DbError(DbErrorKind::Other, QStringLiteral("%1 could not be removed").arg(marker));
    } catch (const DbError& e) {
        QStringList committed;
        for (HeldFile* held : order) {
            held->transaction.reset();
            if (held->committed && held != &competition)
                committed << held->path;
        }
        general.db.reset();
        templ.db.reset();
        formats.db.reset();
        QString failure = putBackFromCopies(committed, files);
        // The competition's no-group row goes back as an opening would rename it (or, failing
        // that, at its next opening).
        if (competition.committed)
            competitionGroupsInto(*competition.db, oldLanguage);
        if (failure.isEmpty() &&
            !Settings::setNow(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(oldLanguage)))
            failure = QStringLiteral("The language setting could not be written");
        if (!failure.isEmpty())
            throw LanguageNotPutBack(e.kind(), e.message());
        removeFileDurably(marker);
        removeCopies(ownFiles);
        throw;
    }
    step(LanguageChangeStep::Done);
    removeCopies(ownFiles);
}

std::optional<InterruptedLanguageChange> undoInterruptedLanguageChange(const LanguageSwitchFiles& files)
{
    const QString marker = markerOf(files);
    const QStringList ownFiles = programFilesOf(files, true);
    removeUnfinishedMarker(marker);
    const auto languages = readMarker(marker);
    if (!languages) {
        removeCopies(ownFiles); // of a change stopped before it was under way
        return std::nullopt;
    }
    InterruptedLanguageChange change;
    change.from = languages->from;
    change.to = languages->to;
    change.error = putBackFromCopies(ownFiles, files);
    // The competition's groups follow the language put back (its next opening does it otherwise).
    if (change.from != 0 && !languages->competition.isEmpty() && QFileInfo::exists(languages->competition)) {
        try {
            auto competition = openCompetitionAt(languages->competition, files.competitionPassword);
            competition->setBusyWait(files.lockWait);
            competitionGroupsInto(*competition, change.from);
        } catch (const DbError& e) {
            qWarning().noquote() << "Language change: the competition's groups stay" << e.message();
        }
    }
    if (change.error.isEmpty() && change.from != 0 &&
        !Settings::setNow(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(change.from)))
        change.error = QStringLiteral("The language setting could not be written");
    if (change.error.isEmpty() && !removeFileDurably(marker))
        change.error = QStringLiteral("%1 could not be removed").arg(marker);
    change.putBack = change.error.isEmpty();
    if (change.putBack)
        removeCopies(ownFiles);
    return change;
}

QString interruptedLanguageChangeMessage(const InterruptedLanguageChange& change)
{
    if (change.putBack)
        return Texts::get(appText::LanguageChangeUndone).arg(languageName(change.from), languageName(change.to));
    return Texts::join({Texts::get(appText::LanguageChangeNotUndone).arg(languageName(change.from),
                                                                         languageName(change.to)),
                        change.error});
}

QList<QString> firstRunCategories(int language)
{
    switch (language) {
    case 2:
        return {QStringLiteral("Benjamín"), QStringLiteral("Alevín"), QStringLiteral("Infantil"),
                QStringLiteral("Junior"), QStringLiteral("Senior")};
    case 3:
        return {QStringLiteral("Lavel  8"), QStringLiteral("Lavel  9"), QStringLiteral("Lavel 10"),
                QStringLiteral("Junior"), QStringLiteral("Senior")};
    case 4:
        return {QStringLiteral("Pré-Infantil Iniciante"), QStringLiteral("Pré-Infantil Intermediário"),
                QStringLiteral("Infantil"), QStringLiteral("Juvenil"), QStringLiteral("Adulto")};
    default:
        return {QStringLiteral("Benjamí"), QStringLiteral("Aleví"), QStringLiteral("Infantil"),
                QStringLiteral("Junior"), QStringLiteral("Senior")};
    }
}

void addFirstRunCategories(Database& general, int language)
{
    Transaction t(general);
    for (const QString& name : firstRunCategories(language)) {
        // A name already listed, whatever its capitals, stays as it is (the name is the
        // table's key).
        general.exec(QStringLiteral("INSERT INTO Categoria (Categoria, Selec, Fem, Grup) SELECT ?, 1, 1, 0 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM Categoria WHERE Categoria = ? COLLATE UNOCASE)"),
                     {name, name});
    }
    t.commit();
}

} // namespace kta
