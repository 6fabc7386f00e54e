// Import of gymnasts from another database file: the source and its tables, the mapping and
// its remembered choices, the run with its duplicates, and the resolution against the master
// list with each of its options.
#include "common/texts.h"
#include "inscription/import_run.h"
#include "inscription/inscription.h"
#include "inscription/import_source.h"
#include "inscription/import_window.h"

#include "common/program_files.h"
#include "common/ranks_mark.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "inscription_fixture.h"
#include "pg_cluster.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

using namespace kta;
using namespace kta::test;

namespace {

// Answers the resolution dialog and the gymnast card from a script, and records what they showed.
class ScriptedImport : public ImportInteraction {
public:
    using Step = std::function<void(ResolutionView&)>;

    void resolve(ResolutionView& view) override
    {
        seen.push_back(view);
        if (!steps.empty()) {
            steps.front()(view);
            steps.pop_front();
        }
    }
    bool hasGymnastCard() const override { return cardInstalled; }
    std::optional<GymnastCardResult> gymnastCard(const GymnastCardRequest& request) override
    {
        cards.push_back(request);
        if (saved.empty())
            return std::nullopt;
        auto r = saved.front();
        saved.pop_front();
        return r;
    }
    QString chooseSurname(bool, const QStringList& candidates) override
    {
        ++surnameQuestions;
        return candidates.last();
    }

    std::deque<Step> steps;
    std::vector<ResolutionView> seen;
    bool cardInstalled = false;
    std::deque<std::optional<GymnastCardResult>> saved;
    std::vector<GymnastCardRequest> cards;
    int surnameQuestions = 0;
};

ScriptedImport::Step pick(int option, bool repeat = false, int candidate = 0)
{
    return [=](ResolutionView& v) {
        v.choice.option = option;
        v.choice.repeat = repeat;
        v.candidate = candidate;
    };
}

// Answers each resolution dialog of a run once, as soon as it is the active window.
void answerEachResolution(QTimer& watch, std::function<void(ImportarBus*)> answer)
{
    auto answered = std::make_shared<QPointer<ImportarBus>>();
    QObject::connect(&watch, &QTimer::timeout, [answered, answer = std::move(answer)] {
        auto* dialog = qobject_cast<ImportarBus*>(QApplication::activeModalWidget());
        if (!dialog || dialog == *answered || !dialog->isActiveWindow())
            return;
        *answered = dialog;
        answer(dialog);
    });
    watch.start(10);
}

class ImportTest : public InscriptionFixture {
protected:
    void SetUp() override
    {
        InscriptionFixture::SetUp();
        sourceFile = path(QStringLiteral("source.mdb"));
        source = Database::open(sourceFile, {}, Database::Mode::Create);
    }
    void TearDown() override
    {
        importSource.close();
        source.reset();
        InscriptionFixture::TearDown();
    }

    // A source table "Llista d'inscrites" with typed columns.
    void listTable()
    {
        source->execScript(QStringLiteral(
            "CREATE TABLE \"Llista d'inscrites\" (Codi INTEGER, Nom TEXT, Cognoms TEXT, Equip TEXT, Club TEXT, "
            "Federacio TEXT, Categoria TEXT, Naixement DATE, Fora BOOLEAN, free1 TEXT, Foto BLOB);"
            "CREATE TABLE MSysObjects (Id INTEGER)"));
    }
    void row(Fields fields) { insert(*source, QStringLiteral("Llista d'inscrites"), fields); }

    // Opens the source and maps the list table column by column.
    void openList()
    {
        ASSERT_EQ(importSource.open(sourceFile, competitionFile, {}), SourceStatus::Opened);
        const int t = static_cast<int>(importSource.tables().tables.indexOf(QStringLiteral("Llista d'inscrites")));
        ASSERT_GE(t, 0);
        ASSERT_TRUE(importSource.chooseTable(t));
        const char* columns[ImportFieldCount] = {"Codi", "Nom", "Cognoms", "Equip", "Club", "Federacio",
                                                 "Categoria", "Naixement", "Fora"};
        for (int f = 0; f < ImportFieldCount; ++f) {
            MappingRow& m = importSource.mapping()[static_cast<size_t>(f)];
            m.selected = static_cast<int>(m.entries.indexOf(QString::fromLatin1(columns[f])));
            ASSERT_GE(m.selected, 0) << f;
        }
    }

    // The import window will map the list table's name and surnames, and nothing else.
    static void rememberNamesMapping()
    {
        const QString section = QStringLiteral("Preferencies");
        Settings::set(section, QStringLiteral("FitxerInscriureTaula"), QStringLiteral("Llista d'inscrites"));
        for (int f = 0; f < ImportFieldCount; ++f)
            Settings::set(section, QStringLiteral("FitxerInscriureTaulaCamp%1").arg(f),
                          f == FieldName ? QStringLiteral("Nom") : f == FieldSurnames ? QStringLiteral("Cognoms") : Texts::get(8));
    }

    ImportRunResult run()
    {
        competition.reset();
        ImportRunRequest r;
        r.competition = competitionFile;
        r.order = 2;
        const ImportRunResult out = runImport(importSource, *general, r, ui);
        competition = Database::open(competitionFile);
        return out;
    }

    QStringList gim(const QString& expression)
    {
        return column(*competition, QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM gim ORDER BY Dorsal"));
    }
    QStringList asked(PromptKind kind) const
    {
        QStringList out;
        for (const auto& a : prompter.asked())
            if (a.kind == kind)
                out << a.text;
        return out;
    }

    QString sourceFile;
    std::unique_ptr<Database> source;
    ImportSource importSource;
    ScriptedImport ui;
};

} // namespace

TEST_F(ImportTest, SourcesThatAreRefused)
{
    // A reserved name is refused by its name alone, in any folder and any letter case.
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    const QString reserved = path(QStringLiteral("elsewhere/GENERAL.mdb"));
    createDatabase(DatabaseKind::MasterLists, reserved);
    EXPECT_EQ(importSource.open(reserved, competitionFile, {}), SourceStatus::Refused);
    EXPECT_FALSE(importSource.isOpen());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].text,
              QStringLiteral("ÉS UNA PARAULA CLAU DEL SISTEMA I NO ES POT UTILITZAR. : GENERAL.MDB"));
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Obrir Fitxer"));

    // The open competition: nothing, without a message.
    EXPECT_EQ(importSource.open(competitionFile, competitionFile, {}), SourceStatus::Unchanged);
    EXPECT_EQ(importSource.open(path(QStringLiteral("gone.mdb")), competitionFile, {}), SourceStatus::Missing);
    writeFile(path(QStringLiteral("text.mdb")), "no database here, only some text that is long enough");
    EXPECT_EQ(importSource.open(path(QStringLiteral("text.mdb")), competitionFile, {}), SourceStatus::NotReadable);
    EXPECT_FALSE(importSource.isOpen());
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked()[1].text, QStringLiteral("AQUEST FITXER NO EXISTEIX"));
    EXPECT_EQ(prompter.asked()[2].text, QStringLiteral("AQUEST FITXER NO ÉS QUORIX O BÉ ESTÀ DEFECTUOS."));

    // The run on a source that cannot be read writes nothing.
    const ImportRunResult r = run();
    EXPECT_FALSE(r.ran);
    EXPECT_TRUE(gim(QStringLiteral("Dorsal")).isEmpty());
}

TEST_F(ImportTest, AnotherCompetitionOffersOnlyItsGymnastsAsTheyStand)
{
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    {
        auto db = Database::open(other);
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 10}, {"cognoms", "PUIG, Anna"}, {"Licencia", 5}, {"Club", "Egara B"},
                                           {"Institucio", "Egara"}, {"Fed", "FCG"}, {"Categoria", "Cadet"}, {"NoEquip", 1}});
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 11}, {"cognoms", "D'ARC, Joana"}, {"Club", "Sant Boi"}});
    }
    setRecipe({2, 11, 7});
    ASSERT_EQ(importSource.open(other, competitionFile, {}), SourceStatus::Opened);
    EXPECT_EQ(importSource.tables().tables, QStringList{"gim"});
    EXPECT_TRUE(importSource.tables().locked);
    EXPECT_FALSE(importSource.namesByRecipe());
    EXPECT_EQ(importSource.column(FieldName), QStringLiteral("cognoms"));
    EXPECT_EQ(importSource.column(FieldSurnames), QString());
    for (const MappingRow& m : importSource.mapping())
        EXPECT_FALSE(m.enabled);

    // The master list knows Joana by her whole name: she is found (and the dialog offers the
    // master code); Anna is found by her code, and differs (no surnames column), so the dialog
    // proposes the imported data.
    gymnast(5, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Egara"}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "D´ARC, Joana"}, {"Nom", "Joana"}, {"Cognom1", "D´ARC"},
                                        {"licencia", 77}, {"Fem", 1}});
    ui.steps = {[](ResolutionView&) {}, pick(TakeMasterCode)};
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 2);
    ASSERT_EQ(ui.seen.size(), 2u);
    EXPECT_EQ(ui.seen[0].choice.option, TakeImported);
    EXPECT_FALSE(ui.seen[0].choice.enabled[TakeMasterCode]);
    EXPECT_EQ(ui.seen[0].imported, QStringLiteral("5 / PUIG, ANNA / EGARA / FCG / CADET / "));
    EXPECT_TRUE(ui.seen[1].choice.enabled[TakeMasterCode]);
    EXPECT_EQ(ui.seen[1].candidates.size(), 1);
    EXPECT_EQ(ui.seen[1].candidates[0].line(), QStringLiteral("77 / JOANA / D´ARC /  /  /  /  / "));
    EXPECT_EQ(ui.surnameQuestions, 0);
    // Names as they stand (the apostrophe as stored names have it), numbers after the highest.
    EXPECT_EQ(gim(QStringLiteral("Dorsal || '|' || cognoms || '|' || coalesce(Licencia, '-') || '|' || coalesce(Club, '-') "
                                 "|| '|' || coalesce(Institucio, '-') || '|' || NoEquip")),
              (QStringList{"10|PUIG, Anna|5|Egara B|Egara|1", "11|D´ARC, Joana|77|Sant Boi|-|0"}));
    EXPECT_EQ(r.orderKey, QStringLiteral("Equip"));
}

TEST_F(ImportTest, TablesColumnsAndRememberedMapping)
{
    listTable();
    source->execScript(QStringLiteral("CREATE TABLE Buida (Nom TEXT); CREATE TABLE Numeros (N INTEGER, D REAL)"));
    row({{"Codi", 1}, {"Nom", "Anna"}});
    insert(*source, QStringLiteral("Numeros"), {{"N", 1}});
    // The table where a file of this program keeps what it knows of its stored ranks.
    source->exec(QStringLiteral("CREATE TABLE \"%1\" (A INTEGER)").arg(ranksMarkTable()));
    ASSERT_EQ(importSource.open(sourceFile, competitionFile, {}), SourceStatus::Opened);
    EXPECT_FALSE(importSource.tables().tables.contains(QStringLiteral("MSysObjects")));
    EXPECT_FALSE(importSource.tables().tables.contains(ranksMarkTable()));
    EXPECT_TRUE(importSource.tables().tables.contains(QStringLiteral("Llista d'inscrites")));
    EXPECT_FALSE(importSource.tables().locked);

    // Any table: each row offers the columns of its kind, the none entry first (not for the name).
    ASSERT_TRUE(importSource.chooseTable(static_cast<int>(importSource.tables().tables.indexOf("Llista d'inscrites"))));
    const Mapping& m = importSource.mapping();
    const QStringList texts = {"Nom", "Cognoms", "Equip", "Club", "Federacio", "Categoria", "free1"};
    EXPECT_EQ(m[FieldName].entries, texts);
    EXPECT_EQ(m[FieldSurnames].entries, QStringList{"(Cap)"} + texts);
    EXPECT_EQ(m[FieldCode].text(), QStringLiteral("Codi"));
    EXPECT_EQ(m[FieldBirthDate].text(), QStringLiteral("Naixement"));
    EXPECT_EQ(m[FieldNoTeam].text(), QStringLiteral("Fora"));
    EXPECT_TRUE(m[FieldBirthDate].entries.contains(QStringLiteral("Nom"))); // texts are offered, not proposed
    for (const MappingRow& r : m)
        EXPECT_TRUE(r.enabled);

    // The choices are remembered by name and restored when the table is mapped again.
    importSource.mapping()[FieldSurnames].selected = 2;       // Cognoms
    importSource.mapping()[FieldInstitution].selected = 0;    // (Cap)
    importSource.rememberChoices();
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("FitxerInscriureTaula")),
              QStringLiteral("Llista d'inscrites"));
    ImportSource again;
    ASSERT_EQ(again.open(sourceFile, competitionFile, {}), SourceStatus::Opened);
    EXPECT_EQ(again.table(), QStringLiteral("Llista d'inscrites"));
    EXPECT_EQ(again.column(FieldSurnames), QStringLiteral("Cognoms"));
    EXPECT_EQ(again.column(FieldInstitution), QString());
    EXPECT_EQ(again.mapping()[FieldInstitution].text(), QStringLiteral("(Cap)"));

    // A table without rows maps nothing; one without any text leaves the names empty.
    ASSERT_TRUE(again.chooseTable(static_cast<int>(again.tables().tables.indexOf("Buida"))));
    EXPECT_TRUE(again.isEmptyTable());
    for (const MappingRow& r : again.mapping()) {
        EXPECT_EQ(r.entries, QStringList{"(Cap)"});
        EXPECT_FALSE(r.enabled);
    }
    ASSERT_TRUE(again.chooseTable(static_cast<int>(again.tables().tables.indexOf("Numeros"))));
    EXPECT_TRUE(again.mapping()[FieldName].entries.isEmpty());
    EXPECT_TRUE(again.mapping()[FieldSurnames].entries.isEmpty());
    EXPECT_FALSE(again.mapping()[FieldName].enabled);
    EXPECT_EQ(again.mapping()[FieldCode].text(), QStringLiteral("N"));
}

TEST_F(ImportTest, AnImportTableHasFixedColumnsButTheSurnames)
{
    source->execScript(QStringLiteral(
        "CREATE TABLE Import (\"Code Quorix\" INTEGER, Name TEXT, Surnames TEXT, Team TEXT, Institution TEXT, "
        "Federation TEXT, Category TEXT, Date TEXT, \"No Team\" INTEGER)"));
    insert(*source, QStringLiteral("Import"), {{"Code Quorix", 3}, {"Name", "anna"}, {"Surnames", "PUIG FERRER"},
                                               {"Federation", "Federació Catalana"}, {"No Team", -1}});
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("FitxerInscriureTaulaCamp2"), QStringLiteral("(None)"));
    ASSERT_EQ(importSource.open(sourceFile, competitionFile, {}), SourceStatus::Opened);
    EXPECT_TRUE(importSource.tables().locked);
    EXPECT_EQ(importSource.mapping()[FieldSurnames].entries, (QStringList{"(Cap)", "Surnames"}));
    EXPECT_EQ(importSource.mapping()[FieldSurnames].selected, 0); // the stored none, in another language
    EXPECT_TRUE(importSource.mapping()[FieldSurnames].enabled);
    EXPECT_FALSE(importSource.mapping()[FieldName].enabled);
    importSource.mapping()[FieldSurnames].selected = 1;

    setRecipe({7, 12, 11, 2});
    ASSERT_EQ(run().inscribed, 1);
    // A federation longer than four characters: its first four in upper case.
    EXPECT_EQ(gim(QStringLiteral("cognoms || '|' || Fed || '|' || NoEquip")), QStringList{"PUIG, Anna|FEDE|1"});
}

TEST_F(ImportTest, RunWithAwkwardNamesDuplicatesAndSummary)
{
    listTable();
    compe(QStringLiteral("gim"), {{"Dorsal", 12}, {"cognoms", "VIDAL, Clara"}, {"Licencia", 7}, {"Categoria", "Cadet"},
                                  {"Institucio", "Egara"}});
    row({{"Codi", 20}, {"Nom", "joana"}, {"Cognoms", "D'ARC"}, {"Equip", "Sant Boi 'A'"}, {"Club", "C.G. l'Hospitalet"},
         {"Federacio", "FCG"}, {"Categoria", "Aleví"}, {"Naixement", "2014-05-02"}, {"Fora", 1}, {"free1", "x"}});
    row({{"Codi", 7}, {"Nom", "Clara"}, {"Cognoms", "VIDAL"}, {"Club", "Egara"}, {"Categoria", "Cadet"}});
    row({{"Codi", 7}, {"Nom", "Clara"}, {"Cognoms", "VIDAL"}});
    row({{"Nom", ""}, {"Cognoms", "NOBODY"}});
    row({{"Codi", 20}, {"Nom", "Joana"}, {"Cognoms", "D'Arc"}});
    row({{"Nom", "clara"}, {"Cognoms", "vidal"}});
    row({{"Nom", "Clara"}, {"Cognoms", "VIDAL"}});
    setRecipe({7, 12, 11, 2});
    openList();
    // The code messages are shown once; the name duplicate is confirmed once (Yes) and refused once (No).
    prompter.script({Answer::No, Answer::Yes, Answer::No});
    const ImportRunResult r = run();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(r.refused, 4);
    EXPECT_EQ(gim(QStringLiteral("Dorsal || '|' || cognoms || '|' || coalesce(Licencia, '-') || '|' || coalesce(Club, '-') || "
                                 "'|' || coalesce(Institucio, '-') || '|' || coalesce(Categoria, '-') || '|' || "
                                 "coalesce(Dataneix, '-') || '|' || NoEquip || '|' || coalesce(free1, '-')")),
              (QStringList{"12|VIDAL, Clara|7|-|Egara|Cadet|-|0|-",
                           "13|D´ARC, Joana|20|Sant Boi ´A´|C.G. l´Hospitalet|Aleví|02/05/2014|1|x",
                           "14|VIDAL, Clara|-|-|-|-|-|0|-"}));
    EXPECT_EQ(asked(PromptKind::Error).size(), 1); // the code message, then none any more
    EXPECT_EQ(asked(PromptKind::Error)[0],
              QStringLiteral("La gimnasta amb el número de codi:\t\n\n7 CLARA EGARA CADET,\t\n\nja està a la competició."));
    const QStringList questions = asked(PromptKind::YesNo);
    ASSERT_EQ(questions.size(), 3);
    EXPECT_EQ(questions[0], QStringLiteral("Vols seguir mostrant els números de Codi duplicats?"));
    EXPECT_TRUE(questions[1].startsWith(QStringLiteral("ATENCIÓ POSSIBLE DUPLICITAT\t\n\nVIDAL, Clara Cadet Egara\t\n")));
    // The code message and the possible duplicate are critical; whether to go on showing codes is a question.
    QList<PromptIcon> icons;
    for (const auto& a : prompter.asked())
        icons << a.icon;
    EXPECT_EQ(icons, (QList<PromptIcon>{PromptIcon::Error, PromptIcon::Question, PromptIcon::Error, PromptIcon::Error,
                                        PromptIcon::Information}));
    EXPECT_EQ(asked(PromptKind::Information),
              QStringList{"S'han inscrit 2 gimnastes.\t\nNo s'han inscrit 4 gimnastes perquè ja estàn presents en "
                          "aquesta competició; o hi ha números de codi duplicats."});
    // No gymnast was in the master list and no card is installed: nothing more was asked.
    EXPECT_TRUE(ui.seen.empty());
}

TEST_F(ImportTest, BadRowsAreCountedWithTheirReasonAndLongNamesCut)
{
    listTable();
    source->execScript(QStringLiteral("CREATE TABLE SQLiteExport (Nom TEXT)"));
    row({{"Codi", 30}, {"Cognoms", "SENSE NOM"}});
    source->exec(QStringLiteral("INSERT INTO \"Llista d'inscrites\" (Codi, Nom, Cognoms) VALUES (31, x'414243', 'BLOB')"));
    row({{"Nom", "Anna"}, {"Cognoms", "Roca"}, {"Naixement", "31/02/2010"}});
    row({{"Nom", "Berta"}, {"Cognoms", "Puig"}, {"Naixement", "dimecres"}});
    row({{"Nom", QString(20000, QLatin1Char('x'))}, {"Cognoms", "Llarg"}});
    row({{"Nom", "Carla"}, {"Cognoms", "Soler"}, {"Naixement", "28/02/2010"}});
    openList();
    // A table whose name only begins with the engine's letters is the user's own.
    EXPECT_TRUE(importSource.tables().tables.contains(QStringLiteral("SQLiteExport")));
    const ImportRunResult r = run();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(r.withoutName, 2);
    EXPECT_EQ(r.impossibleDates, 2);
    EXPECT_EQ(r.namesCut, 1);
    const QStringList names = gim(QStringLiteral("cognoms"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].size(), 60);
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("Llarg, xxx")));
    EXPECT_EQ(gim(QStringLiteral("coalesce(Dataneix, '-')")), (QStringList{"-", "28/02/2010"}));
    InscriptionResult summary;
    summary.ok = true;
    summary.inscribed = 2;
    EXPECT_EQ(asked(PromptKind::Information),
              QStringList{Texts::join({inscriptionMessage(summary, ListGymnasts), Texts::get(90003).arg(2),
                                       Texts::get(90004).arg(2), Texts::get(96952).arg(1).arg(60)})});
}

TEST_F(ImportTest, RowsReadWithoutANameColumnAreCountedWithTheirReason)
{
    listTable();
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA"}});
    row({{"Nom", "Carla"}, {"Cognoms", "SOLER"}});
    openList();
    // No column chosen for the name (none is offered when no column of the table can hold one).
    importSource.mapping()[static_cast<size_t>(FieldName)].selected = -1;
    ASSERT_TRUE(importSource.column(FieldName).isEmpty());
    const ImportRunResult r = run();
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.inscribed, 0);
    EXPECT_EQ(r.withoutNameColumn, 3);
    EXPECT_TRUE(gim(QStringLiteral("Dorsal")).isEmpty());
    InscriptionResult summary;
    summary.ok = true;
    EXPECT_EQ(asked(PromptKind::Information),
              QStringList{Texts::join({inscriptionMessage(summary, ListGymnasts), Texts::get(97401).arg(3)})});
    // Worded for one row too, in every language.
    ImportRunResult one;
    one.withoutNameColumn = 1;
    const QStringList expected[] = {
        {"No s'ha inscrit 1 fila: cap columna de la taula d'origen no es pren com a nom."},
        {"No se ha inscrito 1 fila: ninguna columna de la tabla de origen se toma como nombre."},
        {"1 row was not inscribed: no column of the source table is taken as the name."},
        {"1 linha não foi inscrita: nenhuma coluna da tabela de origem é tomada como nome."},
    };
    for (int language = 1; language <= 4; ++language) {
        Texts::setLanguage(language);
        EXPECT_EQ(importNotes(one), expected[language - 1]);
    }
    Texts::setLanguage(1);
}

TEST_F(ImportTest, TheSummaryNotesAreWordedForOneAndForSeveral)
{
    struct Case {
        int language;
        int count; // rows without a name, rows with an impossible date and names cut alike
        QStringList notes;
    };
    const QList<Case> cases = {
        {3, 1,
         {"1 row was not inscribed: its name is empty or is not text.",
          "1 row was not inscribed: its date of birth is not a date.",
          "1 name was cut to 60 characters, the longest a competition keeps."}},
        {3, 2,
         {"2 rows were not inscribed: their name is empty or is not text.",
          "2 rows were not inscribed: their date of birth is not a date.",
          "2 names were cut to 60 characters, the longest a competition keeps."}},
        {1, 1,
         {"No s'ha inscrit 1 fila: el seu nom és buit o no és un text.",
          "No s'ha inscrit 1 fila: la seva data de naixement no és una data.",
          "S'ha escurçat 1 nom a 60 caràcters, el màxim que guarda una competició."}},
        {2, 1,
         {"No se ha inscrito 1 fila: su nombre está vacío o no es un texto.",
          "No se ha inscrito 1 fila: su fecha de nacimiento no es una fecha.",
          "Se ha acortado 1 nombre a 60 caracteres, el máximo que guarda una competición."}},
        {4, 1,
         {"1 linha não foi inscrita: o nome está vazio ou não é um texto.",
          "1 linha não foi inscrita: a data de nascimento não é uma data.",
          "1 nome foi encurtado para 60 caracteres, o máximo que uma competição guarda."}},
        {4, 2,
         {"2 linhas não foram inscritas: o nome está vazio ou não é um texto.",
          "2 linhas não foram inscritas: a data de nascimento não é uma data.",
          "2 nomes foram encurtados para 60 caracteres, o máximo que uma competição guarda."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language * 10 + c.count);
        Texts::setLanguage(c.language);
        ImportRunResult r;
        r.withoutName = r.impossibleDates = r.namesCut = c.count;
        EXPECT_EQ(importNotes(r), c.notes);
    }
    Texts::setLanguage(1);
    // Only what happened is noted.
    ImportRunResult one;
    one.namesCut = 1;
    EXPECT_EQ(importNotes(one), QStringList{"S'ha escurçat 1 nom a 60 caràcters, el màxim que guarda una competició."});
    EXPECT_TRUE(importNotes(ImportRunResult{}).isEmpty());
}

TEST_F(ImportTest, NothingIsStoredWhenTheCompetitionRefusesTheRows)
{
    listTable();
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA"}});
    openList();
    competition->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON gim WHEN NEW.Dorsal = 11 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const ImportRunResult r = run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.inscribed, 0);
    EXPECT_TRUE(gim(QStringLiteral("Dorsal")).isEmpty());
    ASSERT_EQ(asked(PromptKind::Error).size(), 1);
    EXPECT_TRUE(asked(PromptKind::Error)[0].startsWith(Texts::get(71000)));
}

TEST_F(ImportTest, FoundByCodeWithADifferenceCorrectsTheMasterRecord)
{
    listTable();
    const qint64 anna = gymnast(5, QStringLiteral("Anna"), QStringLiteral("PUIG"),
                                {{"club", "Egara"}, {"fed", "FCG"}, {"categoria", "Aleví"}, {"categoria2", "Base"},
                                 {"Dataneix", "2013-01-01"}});
    gymnast(6, QStringLiteral("Berta"), QStringLiteral("ROCA"), {{"club", "Egara"}, {"categoria", "Infantil"}});
    row({{"Codi", 5}, {"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Club", "Sant Boi"}, {"Federacio", "FCG"}, {"Categoria", "Infantil"},
         {"Naixement", "2013-01-01"}});
    row({{"Codi", 6}, {"Nom", "Berta"}, {"Cognoms", "ROCA"}, {"Club", "Egara"}, {"Categoria", "infantil"}});
    openList();
    // Anna: option 3 corrects her master record; the category question answers "second".
    ui.steps = {pick(TakeImportedAndCorrect)};
    prompter.script({Answer::No});
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 2);
    ASSERT_EQ(ui.seen.size(), 1u); // Berta has no difference: nothing is shown
    const ResolutionView& v = ui.seen[0];
    EXPECT_EQ(v.choice.option, TakeImported);
    EXPECT_FALSE(v.choice.enabled[TakeMasterCode]);
    EXPECT_FALSE(v.choice.enabled[TakeMasterCodeAndCorrect]);
    EXPECT_TRUE(v.choice.enabled[TakeImportedAndCorrect]);
    EXPECT_EQ(v.imported, QStringLiteral("5 / ANNA / PUIG / SANT BOI / FCG / INFANTIL / 2013-01-01"));
    EXPECT_EQ(column(*general, QStringLiteral("SELECT club || '|' || categoria || '|' || categoria2 FROM Gimnasta WHERE rowid = ?"),
                     {anna}),
              QStringList{"Sant Boi|Aleví|Infantil"});
    ASSERT_EQ(asked(PromptKind::YesNoCancel).size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control Categoria"));
    // Berta kept option 3, the one then selected: her master record is rewritten as imported.
    EXPECT_EQ(gim(QStringLiteral("cognoms || '|' || Licencia || '|' || Categoria")),
              (QStringList{"PUIG, Anna|5|Infantil", "ROCA, Berta|6|infantil"}));
}

TEST_F(ImportTest, BirthDatesWrittenDayFirstAreTheMasterListsDatesAndReachItYearFirst)
{
    listTable();
    const qint64 anna = gymnast(5, QStringLiteral("Anna"), QStringLiteral("PUIG"),
                                {{"club", "Egara"}, {"categoria", "Aleví"}, {"Dataneix", "2013-01-02"}});
    const qint64 berta = gymnast(6, QStringLiteral("Berta"), QStringLiteral("ROCA"),
                                 {{"club", "Egara"}, {"categoria", "Infantil"}, {"Dataneix", "2012-05-06"}});
    // Anna changed club; Berta is as the master list has her, her date written day first.
    row({{"Codi", 5}, {"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Club", "Sant Boi"}, {"Categoria", "Aleví"},
         {"Naixement", "02/01/2013"}});
    row({{"Codi", 6}, {"Nom", "Berta"}, {"Cognoms", "ROCA"}, {"Club", "Egara"}, {"Categoria", "Infantil"},
         {"Naixement", "06/05/2012"}});
    row({{"Nom", "Carla"}, {"Cognoms", "NOVA"}, {"Naixement", "07/08/2011"}});
    openList();
    ui.steps = {pick(TakeImportedAndCorrect)};
    ui.cardInstalled = true;
    ui.saved = {std::nullopt};
    prompter.script({Answer::Yes});
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 3);
    // Only Anna's club differs: Berta is resolved without the dialog.
    ASSERT_EQ(ui.seen.size(), 1u);
    EXPECT_TRUE(ui.seen[0].imported.startsWith(QStringLiteral("5 / ANNA")));
    // The corrections keep the master list's form of a date; the card is given it in that form.
    const QString sql = QStringLiteral("SELECT club || '|' || Dataneix FROM Gimnasta WHERE rowid = ?");
    EXPECT_EQ(column(*general, sql, {anna}), QStringList{"Sant Boi|2013-01-02"});
    EXPECT_EQ(column(*general, sql, {berta}), QStringList{"Egara|2012-05-06"});
    ASSERT_EQ(ui.cards.size(), 1u);
    EXPECT_EQ(ui.cards[0].birthDate, QStringLiteral("2011-08-07"));
    // The competition keeps its own day-first form.
    EXPECT_EQ(gim(QStringLiteral("Dataneix")), (QStringList{"02/01/2013", "06/05/2012", "07/08/2011"}));
}

TEST_F(ImportTest, TheCategoryQuestionOfACorrectionIsTheSameForBothOptionsInTheUsersLanguage)
{
    listTable();
    // Each is found by name and corrected with the master code (option 1), or by her code and
    // corrected with the imported data (option 3); all come from another club, and the user's
    // language is the one of the moment the question is asked.
    struct Case {
        int code;
        const char* name;
        bool byCode;
        int option;
        int language;
        Answer answer;
        const char* stored; // club | first category | second category
    };
    const Case cases[] = {
        {5, "Anna", false, TakeMasterCodeAndCorrect, 3, Answer::Yes, "Sant Boi|Infantil|Base"},
        {6, "Berta", true, TakeImportedAndCorrect, 3, Answer::No, "Sant Boi|Aleví|Infantil"},
        {7, "Clara", false, TakeMasterCodeAndCorrect, 1, Answer::No, "Sant Boi|Aleví|Infantil"},
        {8, "Dora", true, TakeImportedAndCorrect, 1, Answer::Yes, "Sant Boi|Infantil|Base"},
    };
    QList<Answer> answers;
    QStringList stored;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString surname = name.toUpper() + QStringLiteral("S");
        gymnast(c.code, name, surname, {{"club", "Egara"}, {"categoria", "Aleví"}, {"categoria2", "Base"}});
        if (c.byCode)
            row({{"Codi", c.code}, {"Nom", name}, {"Cognoms", surname}, {"Club", "Sant Boi"}, {"Categoria", "Infantil"}});
        else
            row({{"Nom", name}, {"Cognoms", surname}, {"Club", "Sant Boi"}, {"Categoria", "Infantil"}});
        ui.steps.push_back([c](ResolutionView& v) {
            Texts::setLanguage(c.language);
            pick(c.option)(v);
        });
        answers << c.answer;
        stored << QString::fromUtf8(c.stored);
    }
    openList();
    prompter.script(answers);
    EXPECT_EQ(run().inscribed, 4);
    const QString english = QStringLiteral("ATTENTION CATEGORY CHANGE\t\n\nYES: Change the first category of the gymnast's "
                                           "List\t\nNO: Change the second category of the gymnast's List");
    const QString catalan = QStringLiteral("ATENCIÓ CAMBI DE CATEGORIA\t\n\nSI: Cambia la Primera Categoria de la Gimnasta "
                                           "del Llistat\t\nNO: Cambia la Segona Categoria de la Gimnasta del Llistat");
    EXPECT_EQ(asked(PromptKind::YesNoCancel), (QStringList{english, english, catalan, catalan}));
    QStringList titles;
    for (const auto& a : prompter.asked())
        if (a.kind == PromptKind::YesNoCancel)
            titles << a.title;
    EXPECT_EQ(titles, (QStringList{"Control Category", "Control Category", "Control Categoria", "Control Categoria"}));
    // Yes corrects the first category, No the second.
    EXPECT_EQ(column(*general, QStringLiteral("SELECT club || '|' || categoria || '|' || categoria2 FROM Gimnasta "
                                              "ORDER BY licencia")),
              stored);
}

TEST_F(ImportTest, AMasterCodeAlreadyInTheCompetitionIsRefusedAsAnImportedOne)
{
    listTable();
    gymnast(5, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    gymnast(6, QStringLiteral("Berta"), QStringLiteral("ROCA"));
    // Anna is in the competition under another form of her name.
    compe(QStringLiteral("gim"), {{"Dorsal", 10}, {"cognoms", "Anna PUIG"}, {"Licencia", 5}});
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Club", "Egara"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA"}, {"Club", "Egara"}});
    openList();
    // Both are found by name and take the master list's code.
    ui.steps = {pick(TakeMasterCode), pick(TakeMasterCode)};
    prompter.script({Answer::Yes});
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 1);
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(gim(QStringLiteral("cognoms || '|' || Licencia")), (QStringList{"Anna PUIG|5", "ROCA, Berta|6"}));
    ASSERT_FALSE(asked(PromptKind::Error).isEmpty());
    EXPECT_TRUE(asked(PromptKind::Error)[0].contains(QStringLiteral("5 ANNA EGARA")));
}

// A women's gymnast whose flag holds the old engine's true (-1) is one of the master list's.
TEST_F(ImportTest, AMasterGymnastFlaggedTheOldWayIsFoundByCodeAndByName)
{
    listTable();
    gymnast(5, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"Fem", -1}, {"club", "Egara"}});
    gymnast(6, QStringLiteral("Berta"), QStringLiteral("ROCA"), {{"Fem", -1}, {"club", "Egara"}});
    row({{"Codi", 5}, {"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Club", "Egara"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA"}, {"Club", "Egara"}});
    openList();
    ui.cardInstalled = true;
    ui.steps = {pick(TakeMasterCode)};
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_TRUE(ui.cards.empty()); // neither is taken for a gymnast missing from the master list
    EXPECT_EQ(asked(PromptKind::YesNo), QStringList{});
    EXPECT_EQ(gim(QStringLiteral("cognoms || '|' || Licencia")), (QStringList{"PUIG, Anna|5", "ROCA, Berta|6"}));
}

TEST_F(ImportTest, FoundByNameOffersTheMasterCodeAndTheMasterData)
{
    listTable();
    gymnast(31, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Egara"}, {"categoria", "Cadet"}});
    gymnast(32, QStringLiteral("anna"), QStringLiteral("puig"),
            {{"club", "Sant Boi"}, {"fed", "FCG"}, {"categoria", ""}, {"categoria2", "Base"}, {"Dataneix", "2012-02-02"}});
    row({{"Nom", "ANNA"}, {"Cognoms", "Puig"}, {"Equip", "Equip X"}, {"Club", "Egara"}, {"Categoria", "Cadet"}});
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Equip", "Equip Y"}, {"Club", "Egara"}, {"Categoria", "Cadet"}});
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Club", "Egara"}, {"Categoria", "Cadet"}});
    openList();
    // Anna 1: the master code; Anna 2: the second candidate's data with her second category;
    // Anna 3: not inscribed.
    ui.steps = {pick(TakeMasterCode), pick(MasterSecondCategory, false, 1), pick(DoNotInscribe)};
    prompter.script({Answer::Yes, Answer::Yes});
    const ImportRunResult r = run();
    ASSERT_EQ(ui.seen.size(), 3u);
    const ResolutionView& first = ui.seen[0];
    EXPECT_EQ(first.candidates.size(), 2);
    EXPECT_TRUE(first.choice.enabled[TakeMasterCode]);
    // The first candidate has no difference: no correction is offered.
    EXPECT_FALSE(first.choice.enabled[TakeMasterCodeAndCorrect]);
    EXPECT_FALSE(first.choice.enabled[TakeImportedAndCorrect]);
    EXPECT_TRUE(first.choice.enabled[MasterFirstCategory]);
    EXPECT_EQ(first.imported, QStringLiteral(" / ANNA / PUIG / EGARA /  / CADET / "));
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(gim(QStringLiteral("coalesce(Licencia, '-') || '|' || coalesce(Club, '-') || '|' || coalesce(Institucio, '-') || "
                                 "'|' || coalesce(Fed, '-') || '|' || coalesce(Categoria, '-') || '|' || "
                                 "coalesce(Dataneix, '-')")),
              (QStringList{"31|Equip X|Egara|-|Cadet|-", "32|Sant Boi|Sant Boi|FCG|Base|02/02/2012"}));
}

TEST_F(ImportTest, CandidateRuleAndTheRepeatedOption)
{
    // Options 5 and 6 follow the selected candidate's categories.
    ResolutionChoice c;
    c.option = MasterFirstCategory;
    c.repeat = true;
    MasterCandidate m;
    m.categoria2 = QStringLiteral("Base");
    applyCandidateRule(c, m);
    EXPECT_FALSE(c.enabled[MasterFirstCategory]);
    EXPECT_TRUE(c.enabled[MasterSecondCategory]);
    EXPECT_EQ(c.option, MasterSecondCategory);
    EXPECT_FALSE(c.repeat);
    m.categoria2 = QVariant();
    applyCandidateRule(c, m);
    EXPECT_EQ(c.option, TakeImported);

    // Option 0 repeated without asking, until a gymnast found by code differs.
    listTable();
    gymnast(31, QStringLiteral("Anna"), QStringLiteral("PUIG"), {{"club", "Egara"}});
    gymnast(32, QStringLiteral("Berta"), QStringLiteral("ROCA"), {{"club", "Egara"}});
    gymnast(33, QStringLiteral("Carla"), QStringLiteral("SOLER"), {{"club", "Egara"}});
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}, {"Club", "Egara"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA"}, {"Club", "Egara"}});
    row({{"Codi", 33}, {"Nom", "Carla"}, {"Cognoms", "SOLER"}, {"Club", "Sant Boi"}});
    openList();
    importSource.mapping()[FieldCategory].selected = 0;
    importSource.mapping()[FieldBirthDate].selected = 0;
    ui.steps = {pick(TakeMasterCode, true), pick(TakeImported)};
    run();
    ASSERT_EQ(ui.seen.size(), 2u); // Anna asks (and ticks the box), Berta is silent, Carla asks again
    EXPECT_EQ(ui.seen[1].choice.option, TakeImported);
    EXPECT_FALSE(ui.seen[1].choice.repeat);
    EXPECT_EQ(gim(QStringLiteral("Licencia")), (QStringList{"31", "32", "33"}));
}

TEST_F(ImportTest, TheGymnastCardAddsToTheMasterList)
{
    listTable();
    master(QStringLiteral("Club"), {{"Club", "Egara"}, {"Fed", "FCG"}});
    gymnast(40, QStringLiteral("Zoe"), QStringLiteral("ZETA"));
    row({{"Nom", "PUIG FERRER; Anna"}, {"Club", "Egara"}, {"Categoria", "Cadet"}, {"Equip", "Egara A"}});
    row({{"Codi", 90}, {"Nom", "Berta ROCA PI"}, {"Federacio", "Federació Catalana"}});
    row({{"Nom", "Carla"}});
    openList();
    importSource.mapping()[FieldSurnames].selected = 0; // names in one column
    setRecipe({7, 12, 11, 2});
    ui.cardInstalled = true;
    GymnastCardResult saved;
    saved.code = 41;
    saved.given = QStringLiteral("Anna");
    saved.surnames = QStringLiteral("PUIG FERRER");
    saved.club = QStringLiteral("Egara");
    saved.fedAbbr = QStringLiteral("FCG");
    saved.category = QStringLiteral("Cadet");
    ui.saved = {saved, std::nullopt};
    prompter.script({Answer::Yes});
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 3);
    ASSERT_EQ(ui.cards.size(), 3u);
    // The card is filled from the source row, the code proposed after the highest.
    EXPECT_EQ(ui.cards[0].code, 41);
    EXPECT_EQ(ui.cards[0].given, QStringLiteral("Anna"));
    EXPECT_EQ(ui.cards[0].surnames, QStringLiteral("PUIG FERRER"));
    EXPECT_EQ(ui.cards[0].fedAbbr, QStringLiteral("FCG")); // the club's
    EXPECT_EQ(ui.cards[1].code, 90);
    EXPECT_EQ(ui.cards[1].given, QStringLiteral("Berta"));
    EXPECT_EQ(ui.cards[1].surnames, QStringLiteral("ROCA PI"));
    EXPECT_EQ(ui.cards[1].fedAbbr, QStringLiteral("Fede"));
    EXPECT_EQ(ui.cards[2].surnames, QStringLiteral("Carla"));
    // Saved: the card's data and the name rebuilt from it; not saved: the imported data.
    EXPECT_EQ(gim(QStringLiteral("cognoms || '|' || coalesce(Licencia, '-') || '|' || coalesce(Club, '-') || '|' || "
                                 "coalesce(Fed, '-')")),
              (QStringList{"PUIG, Anna|41|Egara A|FCG", "Berta Roca Pi|90|-|FEDE", "Carla|-|-|-"}));
    ASSERT_EQ(asked(PromptKind::YesNo).size(), 1); // the master-list question, once
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("Vols donar de alta aquets participants al Llistat de Gimnastes?"));
}

TEST_F(ImportTest, ANameTheGymnastCardGivesBackIsCutAsAnImportedOne)
{
    listTable();
    const QString longSurnames = QStringLiteral("LLARGUÍSSIM DE TOTS ELS COGNOMS QUE ES PODEN TENIR EN AQUEST MÓN");
    row({{"Codi", 70}, {"Nom", "Maria Dolors"}, {"Cognoms", longSurnames}});
    openList();
    ui.cardInstalled = true;
    GymnastCardResult saved;
    saved.code = 70;
    saved.given = QStringLiteral("Maria Dolors");
    saved.surnames = longSurnames;
    ui.saved = {saved};
    prompter.script({Answer::Yes});
    const ImportRunResult r = run();
    EXPECT_EQ(r.inscribed, 1);
    EXPECT_EQ(r.namesCut, 1);
    const QString whole = longSurnames + QStringLiteral(", Maria Dolors");
    EXPECT_EQ(gim(QStringLiteral("cognoms")), QStringList{whole.left(60)});
}

TEST_F(ImportTest, SplitOfAWholeNameForTheCard)
{
    const struct {
        const char* name;
        const char* given;
        const char* surnames;
    } cases[] = {
        {"PUIG FERRER, Anna", "Anna", "PUIG FERRER"},
        {"PUIG; Anna Maria", "Anna Maria", "PUIG"},
        {"Anna PUIG FERRER", "Anna", "PUIG FERRER"},
        {"PUIG", "", "PUIG"},
    };
    for (const auto& c : cases) {
        const auto [given, surnames] = splitWholeName(QString::fromUtf8(c.name));
        EXPECT_EQ(given, QString::fromUtf8(c.given)) << c.name;
        EXPECT_EQ(surnames, QString::fromUtf8(c.surnames)) << c.name;
    }
}

TEST_F(ImportTest, ImportWindowOverAnotherCompetition)
{
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    {
        auto db = Database::open(other);
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 30}, {"cognoms", "PUIG, Anna"}, {"Club", "Egara"}});
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 31}, {"cognoms", "ROCA, Berta"}, {"Club", "Egara"}});
    }
    state().FitxerCompeticio = competitionFile;
    state().TitolCompeticio = QStringLiteral("Trofeu");
    Importar window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Importar Gimnastes - [TROFEU]"));
    EXPECT_EQ(window.LbFitxer->text(), QStringLiteral("NO HI HA CAP BASE DE DADES SELECCIONADA."));
    EXPECT_FALSE(window.BtImportar->isEnabled());
    EXPECT_TRUE(window.OpOrdre[0]->isChecked());
    EXPECT_EQ(window.LbCamp[FieldTeam]->text(), QStringLiteral("[EQUI&P]"));
    EXPECT_EQ(window.LbCamp[FieldFederation]->text(), QStringLiteral("[SIGLES &FEDERACIÓ]"));

    window.openSource(other);
    EXPECT_EQ(window.LbFitxer->text(), QStringLiteral("OTHER.MDB"));
    EXPECT_EQ(window.Label1->text(), other);
    EXPECT_FALSE(window.CbTaula->isEnabled());
    EXPECT_EQ(window.CbTaula->currentText(), QStringLiteral("gim"));
    EXPECT_EQ(window.CbCamp[FieldName]->currentText(), QStringLiteral("cognoms"));
    EXPECT_FALSE(window.CbCamp[FieldName]->isEnabled());
    EXPECT_FALSE(window.BtOpcions->isEnabled());
    ASSERT_TRUE(window.BtImportar->isEnabled());

    const ImportRunResult r = window.importNow();
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_TRUE(window.added());
    EXPECT_EQ(window.orderKey(), QStringLiteral("Dorsal"));
    EXPECT_FALSE(window.BtImportar->isEnabled());
    EXPECT_EQ(gim(QStringLiteral("Dorsal || cognoms")), (QStringList{"10PUIG, Anna", "11ROCA, Berta"}));

    window.OpOrdre[3]->setChecked(true);
    window.accept();
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("OdreInscriure")), QStringLiteral("3"));
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("FitxerInscriure")), QFileInfo(other).absolutePath());
}

// The focus as the window becomes active again: on "Examinar" without a source, on "Importar"
// once a source is mapped, also when the names' recipe window closes over it.
TEST_F(ImportTest, TheFocusGoesWhereTheNextStepIsWhenTheWindowIsActiveAgain)
{
    listTable();
    row({{"Codi", 1}, {"Nom", "Anna"}});
    state().FitxerCompeticio = competitionFile;
    Importar window;
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window.BtExaminar);

    window.openSource(sourceFile);
    ASSERT_TRUE(window.BtImportar->isEnabled());
    ASSERT_TRUE(window.BtOpcions->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), window.BtImportar);

    window.BtOpcions->setFocus();
    QTimer::singleShot(0, [] {
        if (QWidget* recipe = QApplication::activeModalWidget())
            recipe->close();
    });
    QTest::keyClick(window.BtOpcions, Qt::Key_Space);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), window.BtImportar) << "Enter now imports";
    window.reject();
}

// "Examinar" and its open-file dialog cancelled: the focus goes on to "Importar" once a source is
// mapped (Enter then imports it), and stays on "Examinar" while there is nothing to import.
TEST_F(ImportTest, ACancelledOpenFileDialogLeavesTheFocusOnImport)
{
    listTable();
    row({{"Codi", 1}, {"Nom", "Anna"}});
    state().FitxerCompeticio = competitionFile;
    Importar window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto cancelBrowse = [&window] {
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        QTest::mouseClick(window.BtExaminar, Qt::LeftButton);
        QApplication::processEvents();
        return shown;
    };
    ASSERT_TRUE(cancelBrowse());
    EXPECT_EQ(QApplication::focusWidget(), window.BtExaminar);

    window.openSource(sourceFile);
    ASSERT_TRUE(window.BtImportar->isEnabled());
    ASSERT_TRUE(cancelBrowse());
    EXPECT_EQ(QApplication::focusWidget(), window.BtImportar);
    EXPECT_EQ(window.Label1->text(), sourceFile) << "the source stays";
    window.reject();
}

TEST_F(ImportTest, MasterListsThatCannotBeOpenedAreReportedAndNothingIsWritten)
{
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    {
        auto db = Database::open(other);
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 30}, {"cognoms", "PUIG, Anna"}, {"Club", "Egara"}});
    }
    state().FitxerCompeticio = competitionFile;
    Importar window;
    window.openSource(other);
    ASSERT_TRUE(window.BtImportar->isEnabled());
    prompter.clear();
    general.reset();
    ASSERT_TRUE(QFile::remove(generalFile));
    ASSERT_TRUE(writeFile(generalFile, "no database here, only some text that is long enough"));

    const ImportRunResult r = window.importNow();
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(window.added());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(61003));
    competition.reset();
    competition = Database::open(competitionFile);
    EXPECT_TRUE(gim(QStringLiteral("cognoms")).isEmpty());
}

TEST_F(ImportTest, MappingLabelsCarryTheirAccessKeys)
{
    EXPECT_EQ(mappingLabel(FieldCode, 1), QStringLiteral("[&CODI]"));
    EXPECT_EQ(mappingLabel(FieldCategory, 3), QStringLiteral("[CATEGOR&Y]"));
    EXPECT_EQ(mappingLabel(FieldFederation, 3), QStringLiteral("[INITIALS &FEDERATION]"));
    EXPECT_EQ(mappingLabel(FieldFederation, 2), QStringLiteral("[SI&GLAS FEDERACIÓN]"));
    EXPECT_EQ(mappingLabel(FieldNoTeam, 1), QStringLiteral("[E&XCLOURE DEL EQUIP]"));
}

// The keys of the resolution dialog: they start where the choice is made, the arrows choose,
// and Enter takes the choice.
TEST_F(ImportTest, TheResolutionDialogIsChosenByKeysAndEnterTakesTheChoice)
{
    MasterCandidate a, b;
    a.licencia = 1;
    a.categoria = QStringLiteral("Cadet");
    b.licencia = 2;
    b.categoria = QStringLiteral("Base");
    b.categoria2 = QStringLiteral("Infantil");
    {
        // One gymnast of the master list: the keys are on the option selected.
        ResolutionView view;
        view.candidates = {a};
        view.choice.option = TakeImported;
        ImportarBus dialog(view);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_EQ(QApplication::focusWidget(), dialog.OpBus[TakeImported]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_TRUE(dialog.OpBus[TakeImportedAndCorrect]->isChecked());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(view.choice.option, TakeImportedAndCorrect);
    }
    {
        // Several: the keys are among the gymnasts; Escape leaves nothing undecided.
        ResolutionView view;
        view.candidates = {a, b};
        view.choice.option = MasterFirstCategory;
        ImportarBus dialog(view);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        ASSERT_EQ(QApplication::focusWidget(), dialog.LsGim);
        QTest::keyClick(dialog.LsGim, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        QTest::keyClick(dialog.LsGim, Qt::Key_Down);
        EXPECT_EQ(view.candidate, 1);
        EXPECT_TRUE(dialog.OpBus[MasterSecondCategory]->isEnabled());
        QTest::keyClick(dialog.LsGim, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(view.candidate, 1);
        EXPECT_EQ(view.choice.option, MasterFirstCategory);
    }
}

TEST_F(ImportTest, ResolutionDialogFollowsTheSelectedCandidate)
{
    ResolutionView view;
    view.imported = QStringLiteral(" / ANNA / PUIG");
    MasterCandidate a, b;
    a.licencia = 1;
    a.categoria = QStringLiteral("Cadet");
    b.licencia = 2;
    b.categoria2 = QStringLiteral("Base");
    view.candidates = {a, b};
    view.choice.option = MasterFirstCategory;
    ImportarBus dialog(view);
    EXPECT_EQ(dialog.LsGim->count(), 2);
    EXPECT_EQ(dialog.LbBus->text(), QStringLiteral(" / ANNA / PUIG"));
    EXPECT_TRUE(dialog.OpBus[MasterFirstCategory]->isChecked());
    EXPECT_FALSE(dialog.OpBus[MasterSecondCategory]->isEnabled());
    dialog.LsGim->setCurrentRow(1);
    EXPECT_EQ(view.candidate, 1);
    EXPECT_TRUE(dialog.OpBus[MasterSecondCategory]->isChecked());
    EXPECT_FALSE(dialog.OpBus[MasterFirstCategory]->isEnabled());
    dialog.OpBus[DoNotInscribe]->setChecked(true);
    dialog.ChBus->setChecked(true);
    dialog.BtAceptar->click();
    EXPECT_EQ(view.choice.option, DoNotInscribe);
    EXPECT_TRUE(view.choice.repeat);
}

// The arrows step through the tables with the focus kept in the list and the mapping left as it
// was; the table reached is mapped once it is chosen: by Enter, by Tab, or by the focus leaving
// the list for another control, so that the list never shows a table other than the one mapped.
TEST_F(ImportTest, TheArrowsStepThroughTheTablesAndTheOneReachedIsMappedWhenChosen)
{
    source->execScript(QStringLiteral("CREATE TABLE Primera (NomPrimera TEXT); CREATE TABLE Segona (NomSegona TEXT);"
                                      "CREATE TABLE Tercera (NomTercera TEXT); CREATE TABLE Quarta (NomQuarta TEXT)"));
    for (const char* t : {"Primera", "Segona", "Tercera", "Quarta"})
        source->exec(QStringLiteral("INSERT INTO %1 VALUES ('Anna')").arg(QString::fromLatin1(t)));
    state().FitxerCompeticio = competitionFile;
    enum class Choice { Enter, Tab, Leaving };
    for (Choice choice : {Choice::Enter, Choice::Tab, Choice::Leaving}) {
        SCOPED_TRACE(static_cast<int>(choice));
        Importar window;
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.openSource(sourceFile);
        QComboBox* tables = window.CbTaula;
        ASSERT_TRUE(tables->isEnabled());
        ASSERT_GE(tables->count(), 3);
        tables->setCurrentIndex(0);
        emit tables->activated(0);
        const QString first = window.source().table();
        const QString firstColumn = window.CbCamp[FieldName]->itemText(0);
        EXPECT_EQ(firstColumn, QStringLiteral("Nom") + first);
        tables->setFocus();
        QTest::keyClick(tables, Qt::Key_Down);
        QTest::keyClick(tables, Qt::Key_Down);
        EXPECT_EQ(tables->currentIndex(), 2);
        EXPECT_TRUE(tables->hasFocus());
        EXPECT_EQ(window.source().table(), first) << "a step mapped a table";
        EXPECT_EQ(window.CbCamp[FieldName]->itemText(0), firstColumn);
        const QString third = tables->itemText(2);
        switch (choice) {
        case Choice::Enter: QTest::keyClick(tables, Qt::Key_Return); break;
        case Choice::Tab: QTest::keyClick(tables, Qt::Key_Tab); break;
        case Choice::Leaving: window.OpOrdre[0]->setFocus(Qt::MouseFocusReason); break;
        }
        EXPECT_EQ(window.source().table(), third);
        EXPECT_EQ(tables->currentText(), third);
        EXPECT_EQ(window.CbCamp[FieldName]->itemText(0), QStringLiteral("Nom") + third);
        window.reject();
    }
}

// A table reached by the keys in the table list and left by a press of "Importar" (its access key
// or a click) is mapped by that press, and the press imports nothing: the organiser sees the
// mapping of the new table before anything is written, and the next press imports with it. An
// import at once took the new table with a mapping never shown (every text row on its first text
// field: the first name as category, team and federation).
TEST_F(ImportTest, APressOfImportThatMapsTheTableReachedByTheKeysImportsNothingYet)
{
    source->execScript(QStringLiteral("CREATE TABLE Buida (A TEXT);"
                                      "CREATE TABLE Socis (Nom TEXT, Cognoms TEXT, Equip TEXT, Cat TEXT)"));
    source->exec(QStringLiteral("INSERT INTO Socis VALUES ('Maria', 'Vidal Roig', 'Club Beta', 'Junior')"));
    state().FitxerCompeticio = competitionFile;
    enum class Press { AccessKey, Click };
    for (Press press : {Press::AccessKey, Press::Click}) {
        SCOPED_TRACE(press == Press::AccessKey ? "access key" : "click");
        prompter.clear();
        Importar window;
        ASSERT_TRUE(shownActive(&window));
        window.openSource(sourceFile);
        QComboBox* tables = window.CbTaula;
        const int empty = static_cast<int>(tables->findText(QStringLiteral("Buida")));
        ASSERT_GE(empty, 0);
        tables->setCurrentIndex(empty);
        emit tables->activated(empty);
        ASSERT_EQ(window.source().table(), QStringLiteral("Buida"));
        tables->setFocus();
        TypedAhead typed;
        typed.type(QStringLiteral("S"));
        if (press == Press::AccessKey)
            typed.key(Qt::Key_I, Qt::AltModifier);
        else
            typed.click([&window] { return window.BtImportar; });
        typed.arrive();
        ASSERT_EQ(tables->currentText(), QStringLiteral("Socis"));
        EXPECT_EQ(window.source().table(), QStringLiteral("Socis"));
        EXPECT_TRUE(window.CbCamp[FieldName]->isEnabled());
        EXPECT_EQ(window.CbCamp[FieldName]->currentText(), QStringLiteral("Nom"));
        EXPECT_EQ(QApplication::focusWidget(), window.BtImportar);
        EXPECT_TRUE(gim(QStringLiteral("cognoms")).isEmpty()) << "imported with a mapping not yet shown";

        // The organiser sets the surnames row and imports with what she sees.
        QComboBox* surnames = window.CbCamp[FieldSurnames];
        surnames->setCurrentIndex(static_cast<int>(surnames->findText(QStringLiteral("Cognoms"))));
        emit surnames->activated(surnames->currentIndex());
        for (int f : {FieldTeam, FieldInstitution, FieldFederation, FieldCategory}) {
            QComboBox* row = window.CbCamp[static_cast<size_t>(f)];
            row->setCurrentIndex(0); // "(Cap)"
            emit row->activated(0);
        }
        prompter.script({Answer::No}); // not added to the master list
        window.BtImportar->setFocus();
        TypedAhead again;
        again.key(Qt::Key_Return); // "I" is shared with the institution row, which the mapping enabled
        again.arrive();
        competition.reset();
        competition = Database::open(competitionFile);
        const QStringList names = gim(QStringLiteral("cognoms"));
        ASSERT_EQ(names.size(), 1);
        EXPECT_TRUE(names[0].contains(QStringLiteral("Maria")) && names[0].contains(QStringLiteral("Vidal")))
            << names[0].toStdString();
        EXPECT_EQ(gim(QStringLiteral("coalesce(categoria, '')")), QStringList{QString()});
        competition->exec(QStringLiteral("DELETE FROM gim"));
        window.reject();
    }
}

// The import window builds the names by the recipe "name, blank, second surname in capitals",
// imported by Enter on "Importar" typed at once: a one-word surname is the second surname too
// ("Marta SOLER"), a two-word one gives its second word.
TEST_F(ImportTest, TheImportWindowBuildsTheSecondSurnameOfAOneWordSurname)
{
    listTable();
    row({{"Nom", "Marta"}, {"Cognoms", "SOLER"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA VIDAL"}});
    setRecipe({2, 11, 10});
    rememberNamesMapping();
    state().FitxerCompeticio = competitionFile;
    Importar window;
    ASSERT_TRUE(shownActive(&window));
    window.openSource(sourceFile);
    ASSERT_EQ(window.CbCamp[FieldSurnames]->currentText(), QStringLiteral("Cognoms"));
    ASSERT_TRUE(window.BtImportar->isEnabled());
    prompter.script({Answer::No}); // not added to the master list
    ASSERT_EQ(QApplication::focusWidget(), window.BtImportar);
    TypedAhead typed;
    typed.key(Qt::Key_Return);
    typed.arrive();
    competition.reset();
    competition = Database::open(competitionFile);
    EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{"Marta SOLER", "Berta VIDAL"}));
}

// "Repeat the same option" ticked in the resolution dialog stays ticked while another gymnast of
// the master list is picked (a click, Up or Down): the tick is taken with the choice.
TEST_F(ImportTest, TheRepeatBoxStaysTickedWhileAnotherCandidateIsPicked)
{
    MasterCandidate a, b, c;
    a.licencia = 1;
    a.categoria = QStringLiteral("Cadet");
    b.licencia = 2; // no first category: option 5 moves away from her
    b.categoria2 = QStringLiteral("Base");
    c.licencia = 3;
    c.categoria = QStringLiteral("Infantil");
    enum class Pick { Click, Up, Down };
    for (const Pick pick : {Pick::Click, Pick::Up, Pick::Down}) {
        SCOPED_TRACE(static_cast<int>(pick));
        ResolutionView view;
        view.candidates = {a, b, c};
        view.candidate = pick == Pick::Up ? 2 : 0;
        view.choice.option = MasterFirstCategory;
        ImportarBus dialog(view);
        ASSERT_TRUE(shownActive(&dialog));
        TypedAhead typed;
        typed.click([&dialog] { return dialog.ChBus; });
        // Into the list: on the candidate wanted, or on the one selected and then by an arrow.
        typed.clickCell(dialog.LsGim, dialog.LsGim->model()->index(pick == Pick::Click ? 1 : view.candidate, 0));
        if (pick != Pick::Click)
            typed.key(pick == Pick::Up ? Qt::Key_Up : Qt::Key_Down);
        typed.arrive();
        EXPECT_EQ(view.candidate, 1);
        EXPECT_TRUE(dialog.OpBus[MasterSecondCategory]->isChecked()) << "the option follows the candidate";
        EXPECT_TRUE(dialog.ChBus->isChecked());
        typed.key(Qt::Key_Return);
        typed.arrive();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(view.choice.repeat);
        EXPECT_EQ(view.choice.option, MasterSecondCategory);
    }
}

// Through the import window: three gymnasts each found twice by name in the master list; the
// dialog of the first is answered with the tick, another candidate and Enter, typed at once; the
// option is then repeated without asking for the other two.
TEST_F(ImportTest, ARepeatedOptionIsNotAskedAgainAfterAnotherCandidateWasPicked)
{
    listTable();
    int code = 0;
    for (const auto& [given, surnames] : {std::pair{"Anna", "PUIG"}, {"Berta", "ROCA"}, {"Clara", "SOLER"}}) {
        row({{"Nom", given}, {"Cognoms", surnames}});
        gymnast(++code, QString::fromLatin1(given), QString::fromLatin1(surnames));
        gymnast(++code, QString::fromLatin1(given), QString::fromLatin1(surnames));
    }
    rememberNamesMapping();
    state().FitxerCompeticio = competitionFile;
    Importar window;
    ASSERT_TRUE(shownActive(&window));
    window.openSource(sourceFile);
    ASSERT_TRUE(window.BtImportar->isEnabled());

    int shown = 0;
    TypedAhead typed;
    QTimer watch;
    answerEachResolution(watch, [&](ImportarBus* dialog) {
        if (++shown > 1) {
            dialog->BtAceptar->click(); // asked again: answered as it stands
            return;
        }
        typed.click([dialog] { return dialog->ChBus; });
        typed.clickCell(dialog->LsGim, dialog->LsGim->model()->index(0, 0));
        typed.key(Qt::Key_Down);
        typed.key(Qt::Key_Return);
    });
    ASSERT_EQ(QApplication::focusWidget(), window.BtImportar);
    typed.key(Qt::Key_Return); // "Importar"
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.BtImportar->isEnabled(); }, 10000));
    watch.stop();
    EXPECT_EQ(shown, 1) << "the repeated option was asked again";
    competition.reset();
    competition = Database::open(competitionFile);
    EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{"PUIG, Anna", "ROCA, Berta", "SOLER, Clara"}));
}

// A run whose gymnast was asked about ends with the focus on "Tancar", and the window keeps it
// when the desktop gives the window back after the run (the resolution dialog had taken it):
// Space then closes the window instead of dropping the table list down. Both ways of leaving the
// dialog: its button clicked, and Enter typed in it.
TEST_F(ImportTest, AfterARunTheFocusStaysOnCloseWhenTheWindowIsGivenBack)
{
    listTable();
    row({{"Nom", "Anna"}, {"Cognoms", "PUIG"}});
    row({{"Nom", "Berta"}, {"Cognoms", "ROCA"}});
    gymnast(1, QStringLiteral("Anna"), QStringLiteral("PUIG"));
    gymnast(2, QStringLiteral("Berta"), QStringLiteral("ROCA"));
    rememberNamesMapping();
    state().FitxerCompeticio = competitionFile;
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter" : "click");
        competition->exec(QStringLiteral("DELETE FROM gim"));
        competition.reset();
        Importar window;
        ASSERT_TRUE(shownActive(&window));
        window.openSource(sourceFile);
        ASSERT_TRUE(window.BtImportar->isEnabled());
        ASSERT_TRUE(window.CbTaula->isEnabled());

        int shown = 0;
        TypedAhead typed;
        QTimer watch;
        answerEachResolution(watch, [&](ImportarBus* dialog) {
            ++shown;
            if (byEnter)
                typed.key(Qt::Key_Return);
            else
                dialog->BtAceptar->click();
        });
        typed.key(Qt::Key_Return); // "Importar"
        ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.BtImportar->isEnabled(); }, 10000));
        watch.stop();
        ASSERT_EQ(shown, 2);
        QTest::qWait(100);
        EXPECT_TRUE(window.isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), window.BtSortir);
        typed.key(Qt::Key_Space);
        typed.arrive();
        EXPECT_FALSE(window.isVisible()) << "Space closes the window";
        competition.reset();
        competition = Database::open(competitionFile);
        EXPECT_EQ(gim(QStringLiteral("cognoms")), (QStringList{"PUIG, Anna", "ROCA, Berta"}));
    }
}

// A label of a field that cannot be used owns no access key: a key it shares with a button or
// another label reaches them at every press (Qt handed it to the label every other press, and
// the press was lost). Over another competition's gymnasts the rows are fixed: Alt+I imports at
// once, in one window after the other. Over a table "Import" the rows are fixed but the surnames:
// in Catalan Alt+C goes to the surnames ("[&COGNOMS]") at every press, never to the code
// ("[&CODI]").
TEST_F(ImportTest, ALabelOfAFixedRowTakesNoAccessKeyFromTheButtonsAndTheOtherRows)
{
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    {
        auto db = Database::open(other);
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 30}, {"cognoms", "PUIG, Anna"}, {"Club", "Egara"}});
    }
    state().FitxerCompeticio = competitionFile;
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        competition->exec(QStringLiteral("DELETE FROM gim"));
        Importar window;
        ASSERT_TRUE(shownActive(&window));
        window.openSource(other);
        ASSERT_FALSE(window.CbCamp[FieldInstitution]->isEnabled());
        ASSERT_EQ(window.LbCamp[FieldInstitution]->text(), QStringLiteral("[&INSTITUCIÓ]"));
        ASSERT_TRUE(window.BtImportar->isEnabled());
        TypedAhead typed;
        typed.key(Qt::Key_I, Qt::AltModifier); // "&Importar"
        typed.arrive();
        EXPECT_FALSE(window.BtImportar->isEnabled()) << "the press was lost";
        EXPECT_EQ(gim(QStringLiteral("cognoms")), QStringList{"PUIG, Anna"});
    }

    // A table "Import": its columns are fixed but the surnames.
    source->execScript(QStringLiteral(
        "CREATE TABLE Import (\"Code Quorix\" INTEGER, Name TEXT, Surnames TEXT, Team TEXT, Institution TEXT, "
        "Federation TEXT, Category TEXT, Date TEXT, \"No Team\" INTEGER)"));
    insert(*source, QStringLiteral("Import"), {{"Code Quorix", 3}, {"Name", "Anna"}, {"Surnames", "PUIG"}});
    Importar window;
    ASSERT_TRUE(shownActive(&window));
    window.openSource(sourceFile);
    ASSERT_EQ(window.CbTaula->currentText(), QStringLiteral("Import"));
    ASSERT_FALSE(window.CbCamp[FieldCode]->isEnabled());
    ASSERT_TRUE(window.CbCamp[FieldSurnames]->isEnabled());
    window.BtSortir->setFocus();
    TypedAhead typed;
    QList<QWidget*> reached;
    for (int press = 0; press < 3; ++press) {
        typed.key(Qt::Key_C, Qt::AltModifier);
        typed.queue([&reached] { reached << QApplication::focusWidget(); });
        typed.key(Qt::Key_Tab); // and on, out of the surnames
    }
    typed.arrive();
    EXPECT_EQ(reached, (QList<QWidget*>(3, window.CbCamp[FieldSurnames])));
}

namespace {

// The import window while the open competition is shared on a server (a throw-away PostgreSQL
// cluster; skipped without one).
class ImportOnServerTest : public ServerFixture<ImportTest> {};

} // namespace

// A competition file chosen as the source is read from the file, also when it bears the name of
// the competition this computer works on at the server (a copy kept in another folder): the
// server holds the open competition, not the chosen file.
TEST_F(ImportOnServerTest, AFileNamedLikeTheSharedCompetitionIsReadFromTheFile)
{
    compe(QStringLiteral("gim"), {{"Dorsal", 10}, {"cognoms", "PUIG, Anna"}, {"Licencia", 300}});
    SharedServerSettings server;
    server.address = cluster().address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
    prompter.script({Answer::Yes});
    ASSERT_TRUE(startSharedCompetition(*competition, competitionFile, server));
    ASSERT_TRUE(SharedServerSettings::read().on);

    // Last year's copy of the competition, under the same name in another folder.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("old"))));
    const QString copy = path(QStringLiteral("old/compe.mdb"));
    createDatabase(DatabaseKind::Competition, copy);
    {
        auto db = Database::open(copy);
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 30}, {"cognoms", "ROCA, Berta"}, {"Licencia", 801}});
        insert(*db, QStringLiteral("gim"), {{"Dorsal", 31}, {"cognoms", "SALA, Carla"}, {"Licencia", 802}});
    }
    state().FitxerCompeticio = competitionFile;
    state().TitolCompeticio = QStringLiteral("Trofeu");
    Importar window;
    window.openSource(copy);
    ASSERT_TRUE(window.BtImportar->isEnabled());
    EXPECT_EQ(window.CbTaula->currentText(), QStringLiteral("gim"));

    const ImportRunResult r = window.importNow();
    EXPECT_EQ(r.inscribed, 2);
    EXPECT_EQ(r.refused, 0);
    auto shared = openCompetitionAt(competitionFile, {}, FileAccess::ReadOnly);
    ASSERT_TRUE(shared->onServer());
    EXPECT_EQ(column(*shared, QStringLiteral("SELECT cognoms FROM gim ORDER BY cognoms")),
              (QStringList{"PUIG, Anna", "ROCA, Berta", "SALA, Carla"}));
}
