// The clone file beside a competition, made as the export's database copy makes it: each
// validation lands in it whatever the language of the moment, two vaults included; gymnasts it
// does not hold are skipped; a clone that matches in no language is reported once.

#include "../scoring/desk_fixture.h"
#include "export/database_copy.h"
#include "network/clone_file.h"

#include <QFile>

using namespace kta;

namespace {

class CloneFileTest : public test::DeskFixture {
protected:
    // The clone as the export writes it in a language, with the order of passage and the gymnasts.
    void makeClone(int language)
    {
        CopyRequest request;
        request.file = file;
        request.language = language;
        request.lists.workingOrder = true;
        request.lists.gymnasts = true;
        cloneFile = clonePath(file);
        QFile::remove(cloneFile);
        buildPlainCopy(request, cloneFile);
        clone = Database::open(cloneFile);
    }

    // Validations of the desk go to the clone, as the organizer wires them.
    void follow(CloneFile& target)
    {
        desk->setHasClone(true);
        desk->setCloneCopy([this, &target](qint64 num, int aparell, std::optional<qint64> ordrepas) {
            outcomes << target.ENVIARDADESCOMPETICIOCLONADA(*db, num, aparell, ordrepas);
        });
    }

    QVariant cloneValue(const QString& table, const QString& field, const QString& key, int value)
    {
        return clone->scalar(QStringLiteral("SELECT ") + Database::quoted(field) + QStringLiteral(" FROM ") +
                                 Database::quoted(table) + QStringLiteral(" WHERE ") + Database::quoted(key) +
                                 QStringLiteral(" = ?"),
                             {value});
    }

    QString cloneFile;
    std::unique_ptr<Database> clone;
    QList<CloneOutcome> outcomes;
};

} // namespace

TEST_F(CloneFileTest, AValidationLandsInACloneMadeInAnotherLanguage)
{
    Texts::setLanguage(1);
    makeClone(1); // Ordre_de_Pas, Dorsal, Aparell; Classificació, Número
    ASSERT_TRUE(clone->hasTable(QStringLiteral("Ordre_de_Pas")));
    Texts::setLanguage(3); // the operator works in English now
    CloneFile target(file, true);
    target.setClock([] { return QTime(18, 5, 9); });
    follow(target);

    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded); // beam, place 3
    type(0, QStringLiteral("05.000"), {"08.500", "08.500", "08.500", "08.500"}, QStringLiteral("00.300"));
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(outcomes, QList<CloneOutcome>{CloneOutcome::Copied});

    const QString rot = QStringLiteral("Ordre_de_Pas");
    const QString byPlace = QStringLiteral("Ordre_de_Pas");
    EXPECT_EQ(cloneValue(rot, QStringLiteral("TOTAL"), byPlace, 3).toString(), QStringLiteral("13.200"));
    EXPECT_EQ(cloneValue(rot, QStringLiteral("EXPEXE"), byPlace, 3).toString(), QStringLiteral("05.000"));
    EXPECT_EQ(cloneValue(rot, QStringLiteral("J1EXE"), byPlace, 3).toString(), QStringLiteral("08.500"));
    EXPECT_EQ(cloneValue(rot, QStringLiteral("PANAL"), byPlace, 3).toString(), QStringLiteral("00.300"));
    EXPECT_EQ(cloneValue(rot, QStringLiteral("Control"), byPlace, 3).toInt(), 1);
    EXPECT_EQ(cloneValue(rot, QStringLiteral("Time"), byPlace, 3).toString(), QStringLiteral("18:05:09"));
    // Empty values stay empty; the other performances are not touched.
    EXPECT_TRUE(cloneValue(rot, QStringLiteral("J5EXE"), byPlace, 3).isNull());
    EXPECT_TRUE(cloneValue(rot, QStringLiteral("Time"), byPlace, 12).isNull());

    const QString gim = QStringLiteral("Classificació");
    const QString number = QStringLiteral("Número");
    EXPECT_EQ(cloneValue(gim, QStringLiteral("Barra"), number, 12).toString(), QStringLiteral("13.200"));
    EXPECT_EQ(cloneValue(gim, QStringLiteral("Total_Gimnasta"), number, 12).toString(), QStringLiteral(" 13.200"));
    EXPECT_EQ(cloneValue(gim, QStringLiteral("Time"), number, 12).toString(), QStringLiteral("18:05:09"));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(CloneFileTest, TheVaultOfATwoVaultGymnastCopiesTheRowAndBothResults)
{
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    makeClone(3);
    CloneFile target(file, true);
    follow(target);

    ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"09.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::FirstVault);
    EXPECT_TRUE(outcomes.isEmpty()); // her results wait for the second vault
    ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);
    type(1, QStringLiteral("05.000"), {"08.833"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(outcomes, QList<CloneOutcome>{CloneOutcome::Copied});

    const QString rot = QStringLiteral("Working_Order");
    EXPECT_EQ(cloneValue(rot, QStringLiteral("TOTAL"), rot, 1).toString(), QStringLiteral("14.000"));
    EXPECT_EQ(cloneValue(rot, QStringLiteral("TOTAL2"), rot, 1).toString(), QStringLiteral("13.833"));
    EXPECT_EQ(cloneValue(rot, QStringLiteral("EXPEXE2"), rot, 1).toString(), QStringLiteral("05.000"));
    const QString gim = QStringLiteral("Classification");
    const QString number = QStringLiteral("Number");
    EXPECT_EQ(cloneValue(gim, QStringLiteral("Vault_1"), number, 10).toString(), QStringLiteral("14.000"));
    EXPECT_EQ(cloneValue(gim, QStringLiteral("Vault_2"), number, 10).toString(), QStringLiteral("13.833"));
    EXPECT_EQ(cloneValue(gim, QStringLiteral("Total_Vault"), number, 10).toString(), QStringLiteral("13.916"));
}

TEST_F(CloneFileTest, GymnastsTheCloneDoesNotHoldAreSkipped)
{
    makeClone(2);
    gim(20, {{"Categoria", QStringLiteral("ALEVI")}});
    rot(20, 3, {{"OrdrePas", 50}, {"Control", 0}, {"Subdivisio", 1}});
    CloneFile target(file, true);
    follow(target);
    ASSERT_EQ(desk->call({QStringLiteral("20")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(outcomes, QList<CloneOutcome>{CloneOutcome::NotThere});
    EXPECT_EQ(clone->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Orden_de_Paso\" WHERE \"Time\" IS NOT NULL")).toInt(), 0);
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_TRUE(target.active());
}

TEST_F(CloneFileTest, ACloneThatMatchesInNoLanguageIsReportedOnceAndLeftAlone)
{
    makeClone(1);
    clone->exec(QStringLiteral("ALTER TABLE \"Ordre_de_Pas\" RENAME TO \"Ordre\""));
    CloneFile target(file, true);
    EXPECT_EQ(target.ENVIARDADESCOMPETICIOCLONADA(*db, 12, 3, 3), CloneOutcome::Mismatch);
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_FALSE(target.active());
    EXPECT_EQ(target.ENVIARDADESCOMPETICIOCLONADA(*db, 12, 3, 3), CloneOutcome::Off);
    EXPECT_EQ(prompter.asked().size(), 1);

    // No clone when the organizer was loaded: nothing is looked at, even when one exists now.
    CloneFile none(file, false);
    EXPECT_EQ(none.ENVIARDADESCOMPETICIOCLONADA(*db, 12, 3, 3), CloneOutcome::Off);

    // The clone's path comes from the file's own name.
    EXPECT_EQ(clonePath(path(QStringLiteral("Trofeu.mdb"))), path(QStringLiteral("Trofeu CLON.mdb")));
    EXPECT_EQ(clonePath(path(QStringLiteral("ab"))), path(QStringLiteral("ab CLON.mdb")));
}
