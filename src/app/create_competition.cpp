#include "create_competition.h"

#include "app/app_texts.h"
#include "app/open_file.h"
#include "app/upgrade.h"
#include "common/apparatus.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/ranks_mark.h"
#include "common/prompter.h"
#include "common/row_table.h"
#include "common/settings.h"
#include "common/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>
#include <algorithm>
#include <optional>
#include <utility>

namespace kta {

namespace {

const QString Preferencies = QStringLiteral("Preferencies");

// A step that failed in a way the user has already been told about.
struct Told {
    CreationResult result;
};

// A failure of a step that the creation reports with its own message.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The gymnast fields emptied when results are not copied, in this order.
const QStringList& resultFields()
{
    static const QStringList f = {
        QStringLiteral("salt1"),     QStringLiteral("salt2"),    QStringLiteral("Parale"),
        QStringLiteral("Barra"),     QStringLiteral("Terra"),    QStringLiteral("Total"),
        QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"), QStringLiteral("RanSal"),
        QStringLiteral("RanPar"),    QStringLiteral("RanBar"),   QStringLiteral("RanTer"),
        QStringLiteral("RanTot"),    QStringLiteral("RanSal2"),  QStringLiteral("RanEquip"),
        QStringLiteral("Desempat"),  QStringLiteral("ClasMillor"), QStringLiteral("EquipSal"),
        QStringLiteral("EquipPar"),  QStringLiteral("EquipBar"), QStringLiteral("EquipTer"),
        QStringLiteral("EquipTot"),  QStringLiteral("EquipTotal"), QStringLiteral("QSal"),
        QStringLiteral("QPar"),      QStringLiteral("QBar"),     QStringLiteral("QTer"),
        QStringLiteral("QTot"),      QStringLiteral("QSal2"),    QStringLiteral("QEquip"),
        QStringLiteral("PenEquip"),
        // The added apparatus: its scores, rank, team value and finalist mark.
        QStringLiteral("ApaAfaD"),   QStringLiteral("ApaAfaE"),  QStringLiteral("ApaAfaP"),
        QStringLiteral("ApaAfaT"),   QStringLiteral("RanApaAfa"), QStringLiteral("EquipApaAfa"),
        QStringLiteral("QAfa")};
    return f;
}

// The order-of-passage score fields emptied when results are not copied, in this order.
const QStringList& passageScoreFields()
{
    static const QStringList f = [] {
        QStringList l{QStringLiteral("EXPEXE")};
        for (int j = 1; j <= 6; ++j)
            l << QStringLiteral("J%1EXE").arg(j);
        l << QStringLiteral("TOTALEXE") << QStringLiteral("TOTAL") << QStringLiteral("EXPEXE2");
        for (int j = 1; j <= 6; ++j)
            l << QStringLiteral("J%1EXE2").arg(j);
        l << QStringLiteral("TOTALEXE2") << QStringLiteral("TOTAL2") << QStringLiteral("PANAL")
          << QStringLiteral("PANAL2") << QStringLiteral("EXEELE");
        // The D as typed above the maximum and the difficulty calculator's values.
        l << QStringLiteral("CTCEXE") << QStringLiteral("CTCEXE2");
        for (const char* f : {"A", "B", "C", "D", "E", "F", "G", "RC", "VE"})
            l << QString::fromLatin1(f);
        return l;
    }();
    return f;
}

// The fields a gymnast kept for her apparatus finals loses on an apparatus she did not
// qualify for, per apparatus 1 to 4.
const QStringList& apparatusFields(int apparatus)
{
    static const std::array<QStringList, 4> f = {
        QStringList{QStringLiteral("salt1"), QStringLiteral("salt2"), QStringLiteral("TotalSalt"),
                    QStringLiteral("TotalSalt2"), QStringLiteral("Total"), QStringLiteral("RanSal"),
                    QStringLiteral("RanSal2"), QStringLiteral("RanTot")},
        QStringList{QStringLiteral("Parale"), QStringLiteral("Total"), QStringLiteral("RanPar"), QStringLiteral("RanTot")},
        QStringList{QStringLiteral("Barra"), QStringLiteral("Total"), QStringLiteral("RanBar"), QStringLiteral("RanTot")},
        QStringList{QStringLiteral("Terra"), QStringLiteral("Total"), QStringLiteral("RanTer"), QStringLiteral("RanTot")}};
    return f.at(static_cast<size_t>(apparatus - 1));
}

// A qualification mark: nothing when empty, else its number.
std::optional<int> markOf(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toInt();
}

bool truthOf(const QVariant& v)
{
    if (v.isNull())
        return false;
    return boolFromText(v.toString());
}

// Sets each existing field of the one Dades row; fields the file lacks are skipped.
void writeDades(Database& db, const std::vector<std::pair<QString, QVariant>>& fields)
{
    QStringList sets;
    QVariantList values;
    const QStringList present = db.columns(QStringLiteral("Dades"));
    for (const auto& [field, value] : fields) {
        if (!present.contains(field, Qt::CaseInsensitive))
            continue;
        sets << Database::quoted(field) + QStringLiteral(" = ?");
        values << value;
    }
    if (!sets.isEmpty())
        db.exec(QStringLiteral("UPDATE Dades SET ") + sets.join(QStringLiteral(", ")), values);
}

// The own club's logo from the master-lists database; nothing when it cannot be read.
QVariant ownClubLogo(const ProgramState& s)
{
    if (!QFileInfo::exists(masterListsPath()))
        return {};
    try {
        auto db = openMasterLists(s, FileAccess::ReadOnly);
        return db->scalar(QStringLiteral("SELECT Fotos FROM ") + Database::quoted(QStringLiteral("El Meu Equip")) +
                          QStringLiteral(" LIMIT 1"));
    } catch (const DbError&) {
        return {};
    }
}

void addJudgesPanel(Database& db, const NewCompetitionRequest& r)
{
    const auto panel = defaultJudgesPanel(r.dJudges, r.eJudges, r.lineJudges, r.timerJudges);
    if (panel.empty())
        return;
    Transaction t(db);
    for (const JudgeSeat& j : panel)
        db.exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, Aparell, NumAparell) VALUES (?, ?, ?, ?)"),
                {j.name, j.seat, j.apparatusName, j.apparatus});
    t.commit();
}

// A name under which the file is built beside its target: "~", the target's name without its
// ending, "-", eight hexadecimal digits and ".tmp".
QString temporaryNameFor(const QString& target)
{
    const QFileInfo info(target);
    QString name;
    do {
        name = info.absolutePath() + QStringLiteral("/~") + info.completeBaseName() + QLatin1Char('-') +
               QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) +
               QStringLiteral(".tmp");
    } while (QFileInfo::exists(name));
    return name;
}

// A work file that nothing has written for this long belongs to a creation that was cut short
// (the program killed, the computer stopped); a creation under way writes to its own file far
// more often, even on another computer sharing the folder.
constexpr qint64 StaleWorkFileSeconds = 10 * 60;

// Removes the work files of creations cut short from the folder, with their journals. Only names
// of the creation's own pattern are touched.
void removeStaleWorkFiles(const QString& folder)
{
    static const QRegularExpression own(QStringLiteral("^~.*-[0-9a-f]{1,8}\\.tmp(-journal)?$"),
                                        QRegularExpression::DotMatchesEverythingOption);
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("~*.tmp"), QStringLiteral("~*.tmp-journal")},
                                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        if (!own.match(f.fileName()).hasMatch() || f.lastModified().secsTo(now) <= StaleWorkFileSeconds)
            continue;
        if (!QFile::remove(f.absoluteFilePath()))
            qWarning("Stale work file not removed: %s", qPrintable(f.absoluteFilePath()));
    }
}

void removeBuiltFile(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

// Copies the source to the work file, asking Retry or Cancel while it fails. A previous
// competition is copied through the engine, so that a write of another computer in the middle
// of the copy cannot leave a torn file.
void copySource(const NewCompetitionRequest& r, const QString& from, const QString& to, const ProgramState& s)
{
    if (!QFileInfo::exists(from)) {
        Prompter::current().error(Texts::get(appText::FileName), Texts::get(appText::ErrorFileName));
        throw Told{CreationResult::Failed};
    }
    const QString shown = r.sourceName.isEmpty() ? QFileInfo(r.target).fileName().toUpper() : r.sourceName;
    for (;;) {
        bool copied = false;
        if (r.source.isEmpty()) {
            copied = QFile::copy(from, to);
        } else {
            try {
                // A competition shared on the server is copied with the server's rows.
                copyCompetitionInto(from, s.ContrasenyaBDCompeticio, to);
                copied = true;
            } catch (const DbError& e) {
                if (e.kind() == DbErrorKind::NotADatabase) {
                    removeBuiltFile(to);
                    Prompter::current().error(Texts::get(appText::FileName), Texts::get(appText::NotOurFile));
                    throw Told{CreationResult::Failed};
                }
            }
        }
        if (copied)
            break;
        removeBuiltFile(to);
        const Answer a =
            Prompter::current().retryCancel(Texts::get(appText::TitleOpenFile),
                                            shown + QStringLiteral("\t\t\n") + Texts::get(appText::CompetitionOpen));
        if (a != Answer::Retry)
            throw Told{CreationResult::Cancelled};
    }
    QFile(to).setPermissions(QFile(to).permissions() | QFile::WriteOwner | QFile::ReadOwner);
}

// Opens the work file; a file that is no competition is reported with text 0042.
std::unique_ptr<Database> openBuilt(const QString& path, const ProgramState& s)
{
    try {
        auto db = Database::open(path, s.ContrasenyaBDCompeticio, Database::Mode::ReadWrite);
        if (!db->hasTable(QStringLiteral("Dades")) || !db->scalar(QStringLiteral("SELECT count(*) FROM Dades")).toInt())
            throw DbError(DbErrorKind::NotADatabase, QStringLiteral("no Dades row"));
        return db;
    } catch (const DbError& e) {
        if (e.kind() == DbErrorKind::NotADatabase || e.kind() == DbErrorKind::NotFound) {
            Prompter::current().error(Texts::get(appText::FileName), Texts::get(appText::NotOurFile));
            throw Told{CreationResult::Failed};
        }
        throw;
    }
}

void runService(const std::function<void(Database&, ProgramState&)>& f, Database& db, ProgramState& options,
                const char* what)
{
    if (!f)
        throw StepFailed(std::string("no ranking service: ") + what);
    f(db, options);
}

// The finals part of a copy, on the upgraded copy with its own options.
void classifyCopy(Database& db, const NewCompetitionRequest& r, ProgramState& options, const CreationServices& services)
{
    const std::vector<Row> rows = db.select(QStringLiteral("SELECT * FROM Dades LIMIT 1"));
    const Row& dades = rows.front();
    const bool bothVaults = dades.value(QStringLiteral("GlobalConcurs")).toInt() != 0;
    if (!truthOf(dades.value(QStringLiteral("Qualificacio")))) {
        // Designation needs the ranks of this file, computed with its own options.
        runService(services.rankIndividuals, db, options, "individual ranks");
        runService(services.qualifyGymnasts, db, options, "finalists");
    } else {
        // The finalists designated in the competition copied are taken as stored, once they
        // follow its scores (a program killed before its ranking run left them behind).
        if (services.storedRanksUpToDate)
            services.storedRanksUpToDate(db, options);
    }
    const int stage = r.copy.stage;
    if (stage == 1 || stage == 4) {
        runService(services.teamResults, db, options, "team results");
        runService(services.rankTeams, db, options, "team ranks");
        runService(services.qualifyTeams, db, options, "qualified teams");
    }
    keepFinalists(db, stage, r.copy.reserves, bothVaults);
    writeDades(db, {{QStringLiteral("Concurs"), stage}});
}

// The new competition's identity in its Dades row.
std::vector<std::pair<QString, QVariant>> identityFields(const NewCompetitionRequest& r)
{
    return {{QStringLiteral("Titol"), r.title.toUpper()},
            {QStringLiteral("Lloc"), r.place},
            {QStringLiteral("Data"), r.dates},
            {QStringLiteral("Codi=<2005"), 0}};
}

void buildFromTemplate(Database& db, const NewCompetitionRequest& r, const ProgramState& s)
{
    auto fields = identityFields(r);
    const QVariant logo = ownClubLogo(s);
    if (logo.isValid() && !logo.isNull())
        fields.emplace_back(QStringLiteral("1LogoNom"), logo);
    const std::vector<std::pair<QString, QVariant>> options = {
        {QStringLiteral("NumGm"), r.teamSize},
        {QStringLiteral("NumPar"), r.teamCompeting},
        {QStringLiteral("NumNt"), r.teamCounted},
        {QStringLiteral("SelNotesEquips"), r.bestTeamScores ? 1 : 0},
        {QStringLiteral("NumNotesEquips"), r.bestTeamScoresCount},
        {QStringLiteral("SelNotesIndividual"), r.bestIndividualScores ? 1 : 0},
        {QStringLiteral("NumNotesIndividual"), r.bestIndividualScoresCount},
        {QStringLiteral("Concurs"), r.contest},
        {QStringLiteral("GlobalConcurs"), r.vaultOneForAllAround ? 1 : 0},
        {QStringLiteral("AgeFig"), r.ageFig ? 1 : 0},
        {QStringLiteral("NotaMaximaD"), r.maxD},
        {QStringLiteral("NotaMaximaE"), r.maxE},
        {QStringLiteral("NotaEDeduccio"), r.eAsDeduction ? 1 : 0},
        {QStringLiteral("RanquinCat"), r.perCategory ? 1 : 0},
        {QStringLiteral("Desempat"), r.tieBreaks ? 1 : 0}};
    fields.insert(fields.end(), options.begin(), options.end());
    // The qualification defaults saved by the ranking options, when they were ever saved.
    const std::pair<const char*, const char*> q[] = {{"QInd", "CbQInd"}, {"QIndMax", "CbQIndMax"},
                                                     {"QIndRes", "CbQIndRes"}, {"QApa", "CbQApa"},
                                                     {"QApaMax", "CbQApaMax"}, {"QApaRes", "CbQApaRes"},
                                                     {"QEquip", "CbQFed"}};
    for (const auto& [field, key] : q)
        if (!Settings::get(Preferencies, QLatin1String(key)).isEmpty())
            fields.emplace_back(QLatin1String(field), Settings::getInt(Preferencies, QLatin1String(key)));
    if (!Settings::get(Preferencies, QStringLiteral("OpFed")).isEmpty())
        fields.emplace_back(QStringLiteral("QAgrupar"),
                            Settings::getInt(Preferencies, QStringLiteral("OpFed")) == 1 ? 1 : 0);
    fields.emplace_back(QStringLiteral("Id_Compe"), competitionIdentifier());
    Transaction t(db);
    writeDades(db, fields);
    t.commit();
}

// Returns whether the classify option ran.
bool buildFromCopy(Database& db, const NewCompetitionRequest& r, ProgramState& options,
                   const CreationServices& services)
{
    bool classified = false;
    if (r.copy.classify) {
        classifyCopy(db, r, options, services);
        classified = true;
    }
    bool clearResults = !r.copy.results;
    if (r.copy.results && classified) {
        const Answer a = Prompter::current().warningYesNo(Texts::get(appText::ControlDelete),
                                                   Texts::get(appText::AttentionThereAre) + QLatin1Char(' ') +
                                                       Texts::get(appText::GymnastsWithResultsErase),
                                                   Answer::No);
        clearResults = a == Answer::Yes;
    }
    clearNotCopied(db, r.copy, clearResults, Texts::get(appText::NoneEntry));

    auto fields = identityFields(r);
    fields.emplace_back(QStringLiteral("Id_Compe"), competitionIdentifier());
    if (!r.copy.order)
        fields.emplace_back(QStringLiteral("TipusRot"), 1);
    Transaction t(db);
    writeDades(db, fields);
    t.commit();
    return classified;
}

} // namespace

void upgradeCompetitionFile(const QString& path, const ProgramState& s)
{
    UpgradeOptions options;
    options.password = s.ContrasenyaBDCompeticio;
    options.language = s.IdiomaActual >= 1 && s.IdiomaActual <= Texts::Languages ? s.IdiomaActual : Texts::language();
    options.programFolder = Paths::programFolder();
    const UpgradeResult result = upgradeDatabase(DatabaseKind::Competition, path, options);
    if (!result.ok)
        throw DbError(DbErrorKind::Other, upgradeFailureMessage(result, options.language));
}

CreationServices& creationServices()
{
    static CreationServices services;
    return services;
}

bool isPlaceholderJudge(const QString& name)
{
    const QString n = name.trimmed();
    for (int language = 1; language <= Texts::Languages; ++language) {
        const QString word = Texts::get(appText::Judge, language) + QLatin1Char(' ');
        if (!n.startsWith(word, Qt::CaseInsensitive))
            continue;
        bool isNumber = false;
        n.mid(word.size()).toInt(&isNumber);
        if (isNumber)
            return true;
    }
    return false;
}

std::vector<JudgeSeat> defaultJudgesPanel(int dJudges, int eJudges, bool lineJudges, bool timerJudges)
{
    std::vector<JudgeSeat> panel;
    if (dJudges <= 0)
        return panel;
    static const int names[] = {appText::Vault, appText::Bars, appText::Beam, appText::Floor};
    int n = 0;
    auto add = [&](const QString& seat, int apparatus) {
        ++n;
        panel.push_back({Texts::get(appText::Judge) + QLatin1Char(' ') + QString::number(n), seat, apparatus,
                         Texts::get(names[apparatus - 1])});
    };
    for (int a = 1; a <= 4; ++a) {
        for (int k = 1; k <= dJudges; ++k)
            add(QStringLiteral("D-%1").arg(k), a);
        for (int k = 1; k <= eJudges; ++k)
            add(QStringLiteral("E-%1").arg(k), a);
        if (lineJudges && (a == 1 || a == 4))
            add(QStringLiteral("L-1"), a);
        if (timerJudges && a >= 2)
            add(QStringLiteral("TEM"), a);
    }
    return panel;
}

QString installationIdentifier()
{
    QString id = QString::fromLatin1(QSysInfo::machineUniqueId()).simplified().remove(QLatin1Char(' '));
    if (id.isEmpty())
        id = QSysInfo::machineHostName().simplified().remove(QLatin1Char(' '));
    if (id.isEmpty())
        id = QStringLiteral("KTA");
    return id.left(16);
}

QString competitionIdentifier(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    QString date = locale.toString(when.date(), QLocale::ShortFormat);
    date.remove(QLatin1Char(' '));
    return installationIdentifier() + QLatin1Char(' ') + date + QLatin1Char(' ') +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

void keepFinalists(Database& db, int stage, bool reserves, bool vaultFromBothVaults)
{
    auto passes = [reserves](const QVariant& v) {
        const auto m = markOf(v);
        return m && (*m == 1 || (reserves && *m != 0));
    };
    const QString vaultMark = vaultFromBothVaults ? QStringLiteral("QSal2") : QStringLiteral("QSal");
    const QStringList marks = {vaultMark, QStringLiteral("QPar"), QStringLiteral("QBar"), QStringLiteral("QTer")};
    QStringList columns = QStringList{QStringLiteral("Dorsal"), QStringLiteral("QTot"), QStringLiteral("QEquip")} + marks;
    for (int a = 1; a <= 4; ++a)
        for (const QString& f : apparatusFields(a))
            if (!columns.contains(f, Qt::CaseInsensitive))
                columns << f;
    RowTable gymnasts = RowTable::read(db, QStringLiteral("gim"), columns);
    const int cDorsal = gymnasts.column(QStringLiteral("Dorsal"));

    Transaction t(db);
    Statement deleteApparatusRows = db.prepare(QStringLiteral("DELETE FROM Rot WHERE Num = ? AND Aparell = ?"));
    Statement deleteRows = db.prepare(QStringLiteral("DELETE FROM Rot WHERE Num = ?"));
    QList<int> removed;
    for (int row = 0; row < gymnasts.size(); ++row) {
        auto value = [&](const QString& field) { return gymnasts.value(row, gymnasts.column(field)); };
        const QVariant dorsal = gymnasts.value(row, cDorsal);
        const bool numbered = !dorsal.isNull() && !dorsal.toString().trimmed().isEmpty();
        bool remove = true;
        if ((stage == 1 || stage == 2) && passes(value(QStringLiteral("QTot"))))
            remove = false;
        if (remove && (stage == 1 || stage == 3)) {
            bool anyPass = false;
            for (const QString& m : marks)
                anyPass = anyPass || passes(value(m));
            if (anyPass) {
                remove = false;
                for (int a = 1; a <= 4; ++a) {
                    const QVariant mark = value(marks.at(a - 1));
                    if (!markOf(mark) || passes(mark))
                        continue; // qualified, or no mark: the results stay
                    for (const QString& f : apparatusFields(a))
                        gymnasts.set(row, gymnasts.column(f), QVariant());
                    if (numbered) {
                        deleteApparatusRows.bind(dorsal).bind(a);
                        deleteApparatusRows.exec();
                    }
                }
            }
        }
        if (remove && (stage == 1 || stage == 4) && markOf(value(QStringLiteral("QEquip"))).value_or(0) == 1)
            remove = false;
        if (remove) {
            if (numbered) {
                deleteRows.bind(dorsal);
                deleteRows.exec();
            }
            removed << row;
        }
    }
    gymnasts.save(db);
    gymnasts.remove(db, removed);
    db.exec(QStringLiteral("DELETE FROM Rot WHERE Aparell = ?"), {RestList1});
    db.exec(QStringLiteral("DELETE FROM Rot WHERE Aparell = ?"), {RestList2});
    t.commit();
}

void clearNotCopied(Database& db, const CopyOptions& options, bool clearResults, const QString& noGroupName)
{
    auto setNull = [&db](const QString& table, const QStringList& fields) {
        const QStringList present = db.columns(table);
        for (const QString& f : fields)
            if (present.contains(f, Qt::CaseInsensitive))
                db.exec(QStringLiteral("UPDATE ") + Database::quoted(table) + QStringLiteral(" SET ") +
                        Database::quoted(f) + QStringLiteral(" = NULL"));
    };
    Transaction t(db);
    if (!options.groups) {
        db.exec(QStringLiteral("DELETE FROM Grups WHERE Grup <> ? COLLATE UNOCASE"), {noGroupName});
        db.exec(QStringLiteral("UPDATE gim SET Grup = NULL"));
    }
    if (clearResults) {
        setNull(QStringLiteral("gim"), resultFields());
        db.exec(QStringLiteral("DELETE FROM PenEquip"));
    }
    if (!options.judges)
        db.exec(QStringLiteral("DELETE FROM Jutges"));
    if (!options.coaches)
        db.exec(QStringLiteral("DELETE FROM Entrenador"));
    if (!options.order) {
        db.exec(QStringLiteral("DELETE FROM Rot"));
        db.exec(QStringLiteral("DELETE FROM Horari"));
    } else if (clearResults) {
        setNull(QStringLiteral("Rot"), passageScoreFields());
        // The score log numbers the validations of this competition from 1 again.
        setNull(QStringLiteral("Rot"), {QStringLiteral("NumCon")});
        db.exec(QStringLiteral("UPDATE Rot SET Veri = 0"));
        if (db.columns(QStringLiteral("Rot")).contains(QStringLiteral("NoPuntuar"), Qt::CaseInsensitive))
            db.exec(QStringLiteral("UPDATE Rot SET NoPuntuar = 0"));
        // Rest places stay validated: they are never scored.
        db.exec(QStringLiteral("UPDATE Rot SET Control = 0 WHERE Aparell < ?"), {RestList1});
    }
    t.commit();
}

CreationResult DESARCOMPETICIO(const NewCompetitionRequest& r, ProgramState& s, const CreationServices& services)
{
    const bool fromTemplate = r.source.isEmpty();
    const QString source = fromTemplate ? Paths::inProgram(QStringLiteral("Gim~¬.mdb")) : r.source;
    const QString targetName = QFileInfo(r.target).fileName().toUpper();
    // A name holding a control character is refused before anything is written.
    const QString fileName = QFileInfo(r.target).fileName();
    if (std::any_of(fileName.begin(), fileName.end(), [](QChar c) { return c.category() == QChar::Other_Control; })) {
        QString shown = fileName;
        for (QChar& c : shown)
            if (c.category() == QChar::Other_Control)
                c = QChar(0xFFFD);
        Prompter::current().error(Texts::get(appText::ControlCreateCompetition),
                                  Texts::get(appText::ControlCharacterInName).arg(shown));
        return CreationResult::Failed;
    }
    if (QFileInfo::exists(r.target)) {
        Prompter::current().error(Texts::get(appText::ControlCreateCompetition),
                                  Texts::get(appText::TheCompetition) + QLatin1Char(' ') + targetName +
                                      Texts::get(appText::AlreadyExists));
        return CreationResult::Failed;
    }
    removeStaleWorkFiles(QFileInfo(r.target).absolutePath());
    const QString work = temporaryNameFor(r.target);
    ProgramState options = s; // the new file's options; s stays as it is until the end
    DadesOptions created;     // the new file's Dades row as it is finally written
    bool classified = false;
    try {
        copySource(r, source, work, s);
        openBuilt(work, s)->close(); // a file of the program, before the upgrade touches it
        if (services.upgrade)
            services.upgrade(work, s);
        auto db = openBuilt(work, s);
        options.FitxerCompeticio = work;
        applyDadesOptions(readDadesOptions(*db), options);
        // What changed on this computer and is not ranked yet belongs to the competition open.
        options.CanviResultats =
            !fromTemplate && QFileInfo(source).canonicalFilePath() == QFileInfo(s.FitxerCompeticio).canonicalFilePath()
                ? s.CanviResultats
                : qint16(0);
        if (fromTemplate)
            buildFromTemplate(*db, r, s);
        else
            classified = buildFromCopy(*db, r, options, services);
        if (!(!fromTemplate && r.copy.judges))
            addJudgesPanel(*db, r);
        // Its readers are told when its stored ranks fall behind its scores.
        installRanksMark(*db);
        created = readDadesOptions(*db);
        db->close();
        db.reset();
        if (!QFile::rename(work, r.target)) {
            removeBuiltFile(work);
            Prompter::current().error(Texts::get(appText::ControlCreateCompetition),
                                      Texts::get(appText::TheCompetition) + QLatin1Char(' ') + targetName +
                                          Texts::get(appText::AlreadyExists));
            return CreationResult::Failed;
        }
    } catch (const Told& told) {
        removeBuiltFile(work);
        return told.result;
    } catch (const std::exception& e) {
        removeBuiltFile(work);
        Prompter::current().error(
            Texts::get(appText::ControlCreateCompetition),
            Texts::join({Texts::get(appText::CompetitionNotCreated), QString::fromUtf8(e.what())}));
        return CreationResult::Failed;
    }

    // The new file is the open competition.
    if (fromTemplate) {
        Settings::set(Preferencies, QStringLiteral("CrearCompeCate"), r.perCategory ? QStringLiteral("1") : QStringLiteral("0"));
        Settings::set(Preferencies, QStringLiteral("DesferEmpats"), r.tieBreaks ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // The new file's options, through the same copy as opening, with two of the creation's own:
    // no qualification once classified (or from the template), and the old code off. The added
    // apparatus is the new file's, as every other option (none when its field is empty): the one
    // of the competition open before would offer an apparatus the new file does not have.
    applyDadesOptions(created, s);
    s.OpcioQualificacio = fromTemplate || classified ? false : created.qualificacio;
    s.OpcioValorApaAfa = created.valorApaAfa.value_or(0);
    s.OpcioCodi2005 = false;
    s.FitxerCompeticio = r.target;
    s.TitolCompeticio = r.title.toUpper();
    s.EsFitxerConsulta = 0;
    s.PosicioLlistat = 0;
    s.SeguentOrdrePas = 0;
    s.SeguentNum = 0;
    s.NombreRanquin = 0;
    TraduirGrupsCompeticio(s); // the no-group row in the current language
    if (services.afterCreated) {
        try {
            services.afterCreated(s);
        } catch (const std::exception& e) {
            // The file is created and open; a failing follow-up (menus, lists) is only logged.
            qWarning("After creating %s: %s", qPrintable(r.target), e.what());
        }
    }
    return CreationResult::Created;
}

} // namespace kta
