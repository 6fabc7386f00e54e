// The printouts of the master lists: the rows the window shows in its order, all or the
// selected ones (by code and name, or by name alone), flags, parent flags and photos, and the
// territorial federations of one federation.

#include "printing/master_list_printouts.h"
#include "print_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

using namespace kta;
using namespace kta::print;

namespace {

// Shared set-up for the master list tests. A test calls listFormat first, which stores the names
// of the page and body tables, then row() to fill the database, then masterJob(), which reads
// those two names. A second listFormat in the same test points the jobs made after it at another
// list.
class MasterListPrintouts : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        createDatabase(DatabaseKind::MasterLists, path(QStringLiteral("General.mdb")));
        general = Database::open(path(QStringLiteral("General.mdb")));
    }
    void TearDown() override
    {
        // The database is destroyed before the base class tears down, the reverse of the order in
        // SetUp.
        general.reset();
        PrintFixture::TearDown();
    }
    // A body format of the list's kind with the codes one per column: texts 40 mm wide, pictures
    // in a 6 mm box.
    void listFormat(int list, const QStringList& codes)
    {
        // The formats of the master lists start at entry 14 of formatKinds(): list 0 reads entry
        // 14, list 6 entry 20. The index is not checked, so the number must be that of an existing
        // list.
        const FormatKind& k = formatKinds()[static_cast<size_t>(14 + list)];
        page = QString::fromLatin1(k.page);
        body = QString::fromLatin1(k.body);
        // Page and body both get Id 1, the Id masterJob() asks for.
        settings(page, 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}});
        double column = 0;
        for (const QString& code : codes) {
            const bool picture = code.startsWith(QLatin1Char('$'));
            element(body, 1, {{"NomCamp", code}, {"ColumnaInicial", column}, {"LiniaFinal", picture ? 6 : 40},
                              {"ColumnaFinal", 6}});
            // The columns fall at 0, 45 and 90 mm, so a 40 mm text ends 5 mm before its neighbour
            // and a test can expect a picture in the second column at 45.
            column += 45;
        }
    }
    void row(const char* table, test::Camps fields) { insert(*general, QString::fromLatin1(table), fields); }
    MasterListPrint list(int number, const char* order)
    {
        MasterListPrint m;
        m.list = number;
        // Lists 0, 1, 3 and 6 start with the filter on Fem. The others start with no condition, so
        // a test on list 4 sets its own.
        if (number == 0 || number == 1 || number == 3 || number == 6)
            m.condition = {QStringLiteral("\"Fem\" <> 0"), {}};
        m.orderBy = QString::fromLatin1(order);
        return m;
    }
    // Header and footer are Id 0 and listFormat puts no element on the page part, so the texts a
    // canvas records come from the list rows alone.
    PrintJob masterJob(RecordingCanvas& canvas) { return job(canvas, page, body, 1, 0, 0, PrintTab::MasterLists); }
    // One solid colour per photo lets a test tell from the recorded colour whose picture was
    // drawn.
    static QByteArray picture(Qt::GlobalColor colour)
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(colour);
        QByteArray bytes;
        // The buffer writes straight into bytes, which therefore has to be declared first and
        // outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return bytes;
    }
    void flag(const char* code)
    {
        // QImage::save does not create folders, so this comes first; mkpath also succeeds when the
        // folder exists, so flag() can be called repeatedly.
        QDir().mkpath(path(QStringLiteral("Flags")));
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::green);
        img.save(path(QStringLiteral("Flags/%1.bmp").arg(QString::fromLatin1(code))));
    }

    std::unique_ptr<Database> general;
    // Empty until the first listFormat call.
    QString page, body;
};

TEST_F(MasterListPrintouts, SelectedGymnastsPrintInTheWindowsOrder)
{
    listFormat(0, {QStringLiteral("Gimnasta"), QStringLiteral("Licencia")});
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Carla")}, {"licencia", 3}, {"Fem", 1}});
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Anna")}, {"licencia", 1}, {"Fem", 1}});
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Berta")}, {"licencia", 2}, {"Fem", 1}});
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Dana")}, {"licencia", 4}, {"Fem", 0}});
    MasterListPrint m = list(0, "\"Gimnasta\" COLLATE UNOCASE");
    m.selectedOnly = true;
    // Pairs of code and name, deliberately not in name order: Anna still has to print before
    // Carla, so the order comes from orderBy and neither from the selection nor from the order of
    // insertion.
    m.selected = {{QStringLiteral("3"), QStringLiteral("Carla")}, {QStringLiteral("1"), QStringLiteral("Anna")}};
    RecordingCanvas canvas;
    PrintJob j = masterJob(canvas);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(j, *general, m), 2);
    EXPECT_EQ(canvas.textValues(), test::L({"Anna", "1", "Carla", "3"}));

    // No selection, or "All": every row the window shows.
    for (const bool selectedOnly : {true, false}) {
        // The first pass asks for the selected rows with an empty selection, the second keeps two
        // selected rows but asks for all. Both give three rows, because Dana fails the Fem filter.
        MasterListPrint every = list(0, "\"licencia\" DESC");
        every.selectedOnly = selectedOnly;
        if (!selectedOnly)
            every.selected = m.selected;
        RecordingCanvas all;
        PrintJob k = masterJob(all);
        EXPECT_EQ(IMPRIMIRLLISTATGENERAL(k, *general, every), 3);
        EXPECT_EQ(all.textValues(), test::L({"Carla", "3", "Berta", "2", "Anna", "1"}));
    }
}

// Birth dates are stored year first and printed day first, as the windows show them; a date
// stored day first, or an empty one, prints as it is.
TEST_F(MasterListPrintouts, BirthDatesPrintDayFirst)
{
    listFormat(0, {QStringLiteral("Gimnasta"), QStringLiteral("DataNeix"), QStringLiteral("Direccio")});
    // The address holds the same characters as the birth date and must print unchanged: the
    // conversion goes by the field, not by what the text looks like.
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Anna")}, {"Dataneix", QStringLiteral("2013-02-14")},
                     {"Direccio", QStringLiteral("2013-02-14")}, {"Fem", 1}});
    // The time part is dropped: 2009-11-02T00:00:00 becomes 02/11/2009.
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Berta")}, {"Dataneix", QStringLiteral("2009-11-02T00:00:00")}, {"Fem", 1}});
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Carla")}, {"Dataneix", QStringLiteral("07/03/2010")}, {"Fem", 1}});
    row("Gimnasta", {{"Gimnasta", QStringLiteral("Dana")}, {"Dataneix", QString()}, {"Fem", 1}});
    RecordingCanvas canvas;
    PrintJob j = masterJob(canvas);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(j, *general, list(0, "\"Gimnasta\"")), 4);
    // An empty cell records no text, so the rows give 3, 2, 2 and 1 values.
    EXPECT_EQ(canvas.textValues(),
              test::L({"Anna", "14/02/2013", "2013-02-14", "Berta", "02/11/2009", "Carla", "07/03/2010", "Dana"}));
}

TEST_F(MasterListPrintouts, PeopleMatchCodeAndNameCategoriesTheNameAlone)
{
    listFormat(3, {QStringLiteral("Jutges"), QStringLiteral("Licencia")});
    row("Jutges", {{"Jutges", QStringLiteral("Marta Pons")}, {"licencia", 7}, {"Fem", 1}});
    row("Jutges", {{"Jutges", QStringLiteral("Marta Pons")}, {"licencia", 8}, {"Fem", 1}});
    // Both judges have the same name, so the licence is needed as a second key to fix their order.
    MasterListPrint judges = list(3, "\"Jutges\" COLLATE UNOCASE, \"licencia\"");
    judges.selectedOnly = true;
    // The name fits both rows; the code 8 leaves one.
    judges.selected = {{QStringLiteral("8"), QStringLiteral("Marta Pons")}};
    RecordingCanvas canvas;
    PrintJob j = masterJob(canvas);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(j, *general, judges), 1);
    EXPECT_EQ(canvas.textValues(), test::L({"Marta Pons", "8"}));

    listFormat(2, {QStringLiteral("Categoria"), QStringLiteral("$Flags"), QStringLiteral("$FOTOGRAFIA")});
    // A flag file with the category's name exists, so the lack of pictures below is not due to a
    // missing file.
    flag("Infantil");
    row("Categoria", {{"Categoria", QStringLiteral("Infantil")}, {"Fem", 1}});
    row("Categoria", {{"Categoria", QStringLiteral("Aleví")}, {"Fem", 1}});
    MasterListPrint categories = list(2, "\"Categoria\" COLLATE UNOCASE");
    categories.selectedOnly = true;
    // A category is selected with an empty code, and its name alone finds it.
    categories.selected = {{QString(), QStringLiteral("Infantil")}};
    RecordingCanvas cats;
    PrintJob k = masterJob(cats);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(k, *general, categories), 1);
    EXPECT_EQ(cats.textValues(), test::L({"Infantil"}));
    EXPECT_TRUE(cats.pictures().empty()); // categories print no flag and no photo
}

TEST_F(MasterListPrintouts, ClubsShowTheirParentFlagFederationsTheirOwn)
{
    flag("CAT");
    flag("ESP");
    listFormat(1, {QStringLiteral("Club"), QStringLiteral("$FlagsTer")});
    // Three kinds of parent: CAT has a flag file, Beta has no parent, and XX has no file. Three
    // rows print but one picture is drawn.
    row("Club", {{"Club", QStringLiteral("Alfa")}, {"ter", QStringLiteral("CAT")}, {"Fem", 1}});
    row("Club", {{"Club", QStringLiteral("Beta")}, {"ter", QVariant()}, {"Fem", 1}});
    row("Club", {{"Club", QStringLiteral("Gamma")}, {"ter", QStringLiteral("XX")}, {"Fem", 1}});
    RecordingCanvas clubs;
    PrintJob j = masterJob(clubs);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(j, *general, list(1, "\"Club\"")), 3);
    // An assertion that stops the test, since the lines below read element 0.
    ASSERT_EQ(clubs.pictures().size(), 1u);
    EXPECT_TRUE(clubs.pictures()[0].text.endsWith(QLatin1String("Flags/CAT.bmp")));
    EXPECT_NEAR(clubs.pictures()[0].rect.top(), clubs.texts()[0].topLeft.y(), 1e-9);
    EXPECT_EQ(clubs.pictures()[0].rect.left(), 45);

    listFormat(4, {QStringLiteral("Federacio"), QStringLiteral("$Flags")});
    row("Federacio", {{"Federacio", QStringLiteral("Espanyola")}, {"abre", QStringLiteral("ESP")}});
    row("Federacio", {{"Federacio", QStringLiteral("Andorrana")}, {"abre", QStringLiteral("AND")}});
    MasterListPrint feds = list(4, "\"Federacio\"");
    // Federations without a parent, whether the column is null or empty.
    feds.condition = {QStringLiteral("\"Ter\" IS NULL OR \"Ter\" = ''"), {}};
    RecordingCanvas fedCanvas;
    PrintJob k = masterJob(fedCanvas);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(k, *general, feds), 2);
    EXPECT_EQ(fedCanvas.textValues(), test::L({"Andorrana", "Espanyola"}));
    // Andorrana prints first but there is no AND.bmp, so the single picture belongs to the second
    // row.
    ASSERT_EQ(fedCanvas.pictures().size(), 1u);
    EXPECT_TRUE(fedCanvas.pictures()[0].text.endsWith(QLatin1String("Flags/ESP.bmp")));
}

TEST_F(MasterListPrintouts, EachCoachShowsHerOwnPhoto)
{
    listFormat(6, {QStringLiteral("Entrenador"), QStringLiteral("$FOTOGRAFIA")});
    row("Entrenador", {{"Entrenador", QStringLiteral("Aina")}, {"Fotos", picture(Qt::red)}, {"Fem", 1}});
    // The row without a photo stands between two that have one: it must neither repeat the red
    // picture nor pull the blue one up from the third row.
    row("Entrenador", {{"Entrenador", QStringLiteral("Bea")}, {"Fotos", QVariant()}, {"Fem", 1}});
    row("Entrenador", {{"Entrenador", QStringLiteral("Cesca")}, {"Fotos", picture(Qt::blue)}, {"Fem", 1}});
    RecordingCanvas canvas;
    PrintJob j = masterJob(canvas);
    EXPECT_EQ(IMPRIMIRLLISTATGENERAL(j, *general, list(6, "\"Entrenador\"")), 3);
    const auto texts = canvas.texts();
    const auto photos = canvas.pictures();
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos[0].colour, QColor(Qt::red));
    EXPECT_NEAR(photos[0].rect.top(), texts[0].topLeft.y(), 1e-9);
    EXPECT_EQ(photos[1].colour, QColor(Qt::blue));
    EXPECT_NEAR(photos[1].rect.top(), texts[2].topLeft.y(), 1e-9);
    // The 4 by 4 pixel image is drawn at the size of its 6 mm box.
    EXPECT_EQ(photos[1].rect.size(), QSizeF(6, 6));
}

TEST_F(MasterListPrintouts, TerritorialFederationsOfOneFederation)
{
    flag("BCN");
    listFormat(4, {QStringLiteral("Federacio"), QStringLiteral("$Flags"), QStringLiteral("$FlagsTer")});
    // Catalana is the parent itself and has no Ter, so it is not in its own list.
    row("Federacio", {{"Federacio", QStringLiteral("Catalana")}, {"abre", QStringLiteral("CAT")}});
    row("Federacio", {{"Federacio", QStringLiteral("Lleida")}, {"abre", QStringLiteral("LLE")}, {"Ter", QStringLiteral("CAT")}});
    row("Federacio", {{"Federacio", QStringLiteral("Barcelona")}, {"abre", QStringLiteral("BCN")}, {"Ter", QStringLiteral("CAT")}});
    row("Federacio", {{"Federacio", QStringLiteral("Madrid")}, {"abre", QStringLiteral("MAD")}, {"Ter", QStringLiteral("ESP")}});
    // Builds the request for one parent, whose abbreviation is bound to the question mark instead
    // of being written into the SQL text.
    auto territorial = [&](const char* parent) {
        MasterListPrint m = list(4, "\"Federacio\" COLLATE UNOCASE");
        m.territorial = true;
        m.condition = {QStringLiteral("\"Ter\" = ?"), {QString::fromLatin1(parent)}};
        return m;
    };
    RecordingCanvas none;
    PrintJob j = masterJob(none);
    EXPECT_EQ(IMPRIMIRLLISTATGENERALFEDTER(j, *general, territorial("AND")), 0);
    // With no rows, not even an empty page is started.
    EXPECT_EQ(none.pageCount(), 0);

    RecordingCanvas cat;
    PrintJob k = masterJob(cat);
    EXPECT_EQ(IMPRIMIRLLISTATGENERALFEDTER(k, *general, territorial("CAT")), 2);
    EXPECT_EQ(cat.textValues(), test::L({"Barcelona", "Lleida"}));
    ASSERT_EQ(cat.pictures().size(), 1u); // BCN's own flag; the parent CAT has none
    EXPECT_TRUE(cat.pictures()[0].text.endsWith(QLatin1String("Flags/BCN.bmp")));

    MasterListPrint picked = territorial("CAT");
    picked.selectedOnly = true;
    // The selection narrows the parent's list further, again by name with an empty code: of
    // Barcelona and Lleida one is left.
    picked.selected = {{QString(), QStringLiteral("Lleida")}};
    RecordingCanvas one;
    PrintJob l = masterJob(one);
    EXPECT_EQ(IMPRIMIRLLISTATGENERALFEDTER(l, *general, picked), 1);
    EXPECT_EQ(one.textValues(), test::L({"Lleida"}));
}

} // namespace
