// The rows of a table in memory, the grid model over them, its cursor, the change notifier
// and the read-only list model.
#include "common/database.h"
#include "common/row_cursor.h"
#include "common/row_list_model.h"
#include "common/row_table.h"
#include "common/row_table_model.h"
#include "common/table_changes.h"
#include "test_support.h"

#include <QBrush>
#include <QFont>
#include <QSignalSpy>

using namespace kta;

namespace {

const QString Gim = QStringLiteral("gim");

QList<GridColumn> gymnastColumns()
{
    return {{QStringLiteral("cognoms"), QStringLiteral("Nom"), 200},
            {QStringLiteral("Dorsal"), QStringLiteral("Dorsal"), 40, true, Qt::AlignRight | Qt::AlignVCenter},
            {QStringLiteral("Club"), QStringLiteral("Equip")},
            {QStringLiteral("NoEquip"), QStringLiteral("Fora"), 0, false},
            {QString(), QStringLiteral("Marca")}};
}

enum Col { Name, Number, Club, OutOfTeam, Mark };

} // namespace

class RowTableTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        file = path(QStringLiteral("comp.mdb"));
        db = Database::open(file, {}, Database::Mode::Create);
        db->execScript(QStringLiteral(
            "CREATE TABLE gim (cognoms TEXT, Dorsal INTEGER, Club TEXT, NoEquip INTEGER NOT NULL DEFAULT 0);"
            "CREATE UNIQUE INDEX gim_Dorsal ON gim (Dorsal);"
            "CREATE TABLE Rot (Num INTEGER, Nom TEXT);"
            "INSERT INTO gim (cognoms, Dorsal, Club) VALUES ('Anna', 10, 'Egara');"
            "INSERT INTO gim (cognoms, Dorsal, Club) VALUES ('Berta', 11, NULL);"
            "INSERT INTO gim (cognoms, Dorsal, Club) VALUES ('Carla', 12, '');"));
    }

    QVariant stored(const QString& field, int dorsal)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM gim WHERE Dorsal = ?").arg(Database::quoted(field)),
                          {dorsal});
    }

    std::unique_ptr<RowTableModel> model(Database& on)
    {
        auto m = std::make_unique<RowTableModel>(on, Gim, gymnastColumns());
        m->setOrder(QStringLiteral("Dorsal"));
        EXPECT_TRUE(m->select().ok());
        return m;
    }

    QString file;
    std::unique_ptr<Database> db;
};

TEST_F(RowTableTest, OnlyChangedCellsAreWrittenAndAnotherWritersFieldIsKept)
{
    RowTable t = RowTable::read(*db, Gim, {QStringLiteral("cognoms"), QStringLiteral("Club"), QStringLiteral("Missing")},
                                {QStringLiteral("Dorsal >= ?"), {11}}, QStringLiteral("Dorsal DESC"));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t.text(0, 0), QStringLiteral("Carla")); // the order asked for
    EXPECT_EQ(t.column(QStringLiteral("missing")), -1);
    EXPECT_TRUE(t.isNull(1, t.column(QStringLiteral("Club"))));
    EXPECT_FALSE(t.isNull(0, t.column(QStringLiteral("Club")))); // an empty text is not Null

    // Another writer changes the club of both rows after the read.
    db->exec(QStringLiteral("UPDATE gim SET Club = 'Other' WHERE Dorsal >= 11"));

    t.set(0, 0, QStringLiteral("Carla Puig"));
    t.set(1, 0, QStringLiteral("Berta")); // the same value: not a change
    t.set(0, t.column(QStringLiteral("Missing")), QStringLiteral("ignored"));
    EXPECT_EQ(t.changes(), 1);
    EXPECT_EQ(t.save(*db), 1);
    EXPECT_EQ(t.changes(), 0);
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 12).toString(), QStringLiteral("Carla Puig"));
    EXPECT_EQ(stored(QStringLiteral("Club"), 12).toString(), QStringLiteral("Other"));
    EXPECT_EQ(stored(QStringLiteral("Club"), 11).toString(), QStringLiteral("Other"));

    // Null and the empty text are written as what they are.
    t.set(0, 1, QVariant());
    t.setEmpty(1, 1);
    EXPECT_EQ(t.save(*db), 2);
    EXPECT_TRUE(stored(QStringLiteral("Club"), 12).isNull());
    EXPECT_FALSE(stored(QStringLiteral("Club"), 11).isNull());
    EXPECT_EQ(stored(QStringLiteral("Club"), 11).toString(), QString());

    // A row posted from the grid model writes only its changed cells too.
    auto other = Database::open(file);
    RowTableModel m(*db, Gim, gymnastColumns());
    ASSERT_TRUE(m.select().ok());
    other->exec(QStringLiteral("UPDATE gim SET Club = 'Theirs' WHERE Dorsal = 10"));
    ASSERT_TRUE(m.setData(m.index(0, Name), QStringLiteral("Anna Mas")));
    ASSERT_EQ(m.postRow(0).status, GridResult::Status::Done);
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 10).toString(), QStringLiteral("Anna Mas"));
    EXPECT_EQ(stored(QStringLiteral("Club"), 10).toString(), QStringLiteral("Theirs"));
}

TEST_F(RowTableTest, ManyChangedRowsAreWrittenAllOrNothing)
{
    db->execScript(QStringLiteral(
        "CREATE TABLE Ranks (Dorsal INTEGER, RanTer TEXT, RanTot TEXT, Desempat TEXT, QTot INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO Ranks (Dorsal, RanTer, RanTot, QTot) SELECT i, CAST(i AS TEXT), NULL, i % 3 FROM n;"));
    const QStringList columns{QStringLiteral("Dorsal"), QStringLiteral("RanTer"), QStringLiteral("RanTot"),
                              QStringLiteral("Desempat"), QStringLiteral("QTot")};
    const auto change = [](RowTable& t) {
        // Rows changing different sets of fields: one field, two, all four, Null, the empty text,
        // a whole number (the same number set again is no change).
        for (int r = 0; r < t.size(); ++r) {
            if (r % 2 == 0)
                t.set(r, 1, QString::number(100 + r));
            if (r % 3 == 0)
                t.set(r, 2, QString::number(r));
            if (r % 5 == 0)
                t.set(r, 3, r % 10 == 0 ? emptyText() : QVariant(QStringLiteral("001.500")));
            if (r == 7)
                t.set(r, 1, QVariant());
            t.set(r, 4, r % 4 == 0 ? 2 : (r + 1) % 3);
        }
    };
    // Every cell with how it is stored.
    const auto contents = [&]() {
        QStringList out;
        for (const Row& r : db->select(QStringLiteral("SELECT RanTer, RanTot, Desempat, QTot, typeof(RanTer), "
                                                      "typeof(RanTot), typeof(Desempat), typeof(QTot) "
                                                      "FROM Ranks ORDER BY rowid")))
            for (int i = 0; i < 4; ++i)
                out << (r[i].isNull() ? QStringLiteral("<null>") : QLatin1Char('"') + r[i].toString() + QLatin1Char('"')) +
                           QLatin1Char(' ') + r[i + 4].toString();
        return out;
    };
    const QStringList before = contents();
    std::optional<QStringList> written;

    // Row by row, and several rows a statement: the same cells stored the same way.
    using Save = int (RowTable::*)(Database&);
    for (const auto& [name, save] : {std::pair<const char*, Save>{"row by row", &RowTable::save},
                                     std::pair<const char*, Save>{"in batches", &RowTable::saveInBatches}}) {
        SCOPED_TRACE(name);
        db->exec(QStringLiteral("DELETE FROM Ranks WHERE Dorsal > 400"));
        // A row that cannot be written among the first rows or the last ones (several statements
        // of rows apart): the transaction keeps nothing.
        for (int refused : {31, 391}) {
            db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Ranks WHEN old.Dorsal = %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(refused));
            {
                RowTable t = RowTable::read(*db, QStringLiteral("Ranks"), columns);
                change(t);
                Transaction tx(*db);
                EXPECT_THROW((t.*save)(*db), DbError) << refused;
            }
            EXPECT_EQ(contents(), before) << refused;
            db->exec(QStringLiteral("DROP TRIGGER refuse"));
        }

        RowTable t = RowTable::read(*db, QStringLiteral("Ranks"), columns);
        change(t);
        const int added = t.append();
        t.set(added, 0, 401);
        const int changed = t.changes();
        Transaction tx(*db);
        EXPECT_EQ((t.*save)(*db), changed); // the new row's too: its number
        tx.commit();
        EXPECT_EQ(t.changes(), 0);
        // Every cell as set, read back from the file.
        RowTable back = RowTable::read(*db, QStringLiteral("Ranks"), columns);
        ASSERT_EQ(back.size(), t.size());
        for (int r = 0; r < t.size(); ++r)
            for (int c = 1; c < 5; ++c) {
                EXPECT_TRUE(sameValue(back.value(r, c), t.value(r, c))) << "row " << r << " column " << c;
                EXPECT_EQ(back.isNull(r, c), t.isNull(r, c)) << "row " << r << " column " << c;
            }
        EXPECT_TRUE(back.isNull(7, 1));
        EXPECT_FALSE(back.isNull(10, 3)); // the empty text stays an empty text
        if (written) {
            EXPECT_EQ(contents(), *written);
        }
        written = contents();

        // Put back for the next form.
        Transaction undo(*db);
        db->exec(QStringLiteral("UPDATE Ranks SET RanTer = CAST(Dorsal AS TEXT), RanTot = NULL, Desempat = NULL, "
                                "QTot = Dorsal % 3"));
        undo.commit();
        ASSERT_EQ(contents().mid(0, before.size()), before);
    }
}

TEST_F(RowTableTest, RowsWrittenTogetherStoreEveryKindOfValueAsRowByRow)
{
    // Two tables alike: one saved row by row, the other with the rows written together.
    for (const char* table : {"ByRow", "Together"})
        db->execScript(QStringLiteral(
            "CREATE TABLE %1 (Dorsal INTEGER, Nom TEXT, Nota TEXT, Marca INTEGER, Valor REAL, Logo BLOB, Lliure);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
            "INSERT INTO %1 (Dorsal, Nom, Nota, Marca, Valor, Lliure) "
            "SELECT i, 'Gimnasta ' || i, '9.500', i % 2, 1.5, i FROM n;")
                             .arg(QLatin1String(table)));
    const QStringList columns{QStringLiteral("Dorsal"), QStringLiteral("Nom"),  QStringLiteral("Nota"),
                              QStringLiteral("Marca"),  QStringLiteral("Valor"), QStringLiteral("Logo"),
                              QStringLiteral("Lliure")};
    // Every kind of value a cell holds, in the columns of every affinity.
    const QVariantList values{QStringLiteral("10.250"),
                              emptyText(),
                              QVariant(),
                              QString(),
                              QVariant(qlonglong(7)),
                              QVariant(3),
                              QVariant(true),
                              QVariant(2.25),
                              QVariant(4.0),
                              QVariant(QByteArray("\x01\x02", 2)),
                              QStringLiteral("Àlvarez i Ñúñez, gimnasta de l'escola de la vila del costat del riu"),
                              QStringLiteral("12"),
                              QVariant(QDateTime(QDate(2026, 3, 1), QTime(10, 30, 15, 250))),
                              QVariant(QTime(9, 5, 1, 7))};
    const auto contents = [&](const char* table) {
        QStringList out;
        for (const Row& r : db->select(QStringLiteral("SELECT quote(Nom), typeof(Nom), quote(Nota), typeof(Nota), "
                                                      "quote(Marca), typeof(Marca), quote(Valor), typeof(Valor), "
                                                      "quote(Logo), typeof(Logo), quote(Lliure), typeof(Lliure) "
                                                      "FROM %1 ORDER BY rowid")
                                           .arg(QLatin1String(table))))
            for (int i = 0; i < 12; ++i)
                out << r[i].toString();
        return out;
    };
    for (const char* table : {"ByRow", "Together"}) {
        // Every third row left unread and the others read from the last: rows written out of
        // the order of their keys, and rows between them left as they are.
        RowTable t = RowTable::read(*db, QLatin1String(table), columns,
                                    SqlCondition{QStringLiteral("Dorsal % 3 <> 0"), {}}, QStringLiteral("Dorsal DESC"));
        ASSERT_EQ(t.size(), 40);
        for (int r = 0; r < t.size(); ++r) {
            if (r % 5 == 4)
                continue; // a row left unchanged
            for (int c = 1; c < columns.size(); ++c)
                if ((r + c) % 3 != 0)
                    t.set(r, c, values[(r * 3 + c) % values.size()]);
        }
        const int changed = t.changes();
        Transaction tx(*db);
        EXPECT_EQ(QLatin1String(table) == QLatin1String("ByRow") ? t.save(*db) : t.saveInBatches(*db), changed);
        tx.commit();
        EXPECT_EQ(t.changes(), 0);
    }
    EXPECT_EQ(contents("Together"), contents("ByRow"));
    EXPECT_NE(db->scalar(QStringLiteral("SELECT count(*) FROM Together WHERE Dorsal % 3 <> 0 AND Nota = '9.500'")).toInt(),
              40); // the values did change
}

TEST_F(RowTableTest, StatementServesALoopOfRowsWithRebinding)
{
    Statement insert = db->prepare(QStringLiteral("INSERT INTO Rot (Num, Nom) VALUES (?, ?)"));
    for (int n : {1, 2, 3}) {
        insert.bind(n).bind(QStringLiteral("N%1").arg(n));
        insert.exec();
    }
    Statement update = db->prepare(QStringLiteral("UPDATE Rot SET Nom = ? WHERE Num = ?"));
    update.bindAt(0, QStringLiteral("same"));
    for (int n : {1, 3}) {
        update.bindAt(1, n); // the name stays bound
        update.exec();
    }
    Statement read = db->prepare(QStringLiteral("SELECT Nom FROM Rot WHERE Num = ?"));
    QStringList names;
    for (int n : {1, 2, 3}) {
        read.reset();
        read.bind(n);
        read.exec();
        ASSERT_TRUE(read.next());
        names << read.value(0).toString();
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("same"), QStringLiteral("N2"), QStringLiteral("same")}));
}

TEST_F(RowTableTest, NullAndDirtyRolesFollowTheEdits)
{
    auto m = model(*db);
    ASSERT_EQ(m->rowCount(), 3);
    const QModelIndex berta = m->index(1, Club);
    const QModelIndex carla = m->index(2, Club);
    EXPECT_TRUE(m->data(berta, NullRole).toBool());
    EXPECT_FALSE(m->data(berta, Qt::DisplayRole).isValid());
    EXPECT_FALSE(m->data(carla, NullRole).toBool()); // stored as an empty text
    EXPECT_EQ(m->data(carla, Qt::DisplayRole).toString(), QString());

    // Typing an empty text stores an empty text; the null role stores Null.
    ASSERT_TRUE(m->setData(berta, QString()));
    EXPECT_FALSE(m->data(berta, NullRole).toBool());
    EXPECT_TRUE(m->data(berta, DirtyRole).toBool());
    EXPECT_TRUE(m->data(m->index(1, Name), RowDirtyRole).toBool());
    EXPECT_FALSE(m->data(m->index(1, Name), DirtyRole).toBool());
    ASSERT_TRUE(m->postRow(1).ok());
    EXPECT_FALSE(stored(QStringLiteral("Club"), 11).isNull());
    EXPECT_FALSE(m->data(berta, DirtyRole).toBool());

    ASSERT_TRUE(m->setData(carla, true, NullRole));
    EXPECT_TRUE(m->data(carla, NullRole).toBool());
    ASSERT_TRUE(m->postRow(2).ok());
    EXPECT_TRUE(stored(QStringLiteral("Club"), 12).isNull());

    // A column that stores Null for an empty text.
    auto columns = gymnastColumns();
    columns[Club].emptyAsNull = true;
    RowTableModel nulls(*db, Gim, columns);
    ASSERT_TRUE(nulls.select().ok());
    const int anna = nulls.findRow(Number, 10);
    ASSERT_TRUE(nulls.setData(nulls.index(anna, Club), QString()));
    EXPECT_TRUE(nulls.data(nulls.index(anna, Club), NullRole).toBool());

    // The keys and the header answers.
    EXPECT_EQ(m->rowOfKey(m->rowKey(2)), 2);
    EXPECT_EQ(m->data(m->index(0, Name), RowKeyRole).toLongLong(), m->rowKey(0));
    EXPECT_EQ(m->headerData(Name, Qt::Horizontal).toString(), QStringLiteral("Nom"));
    EXPECT_EQ(m->headerData(Name, Qt::Horizontal, WidthRole).toInt(), 200);
    EXPECT_FALSE(m->headerData(OutOfTeam, Qt::Horizontal, VisibleRole).toBool());
    EXPECT_EQ(m->data(m->index(0, Number), Qt::TextAlignmentRole).toInt(),
              static_cast<int>((Qt::AlignRight | Qt::AlignVCenter).toInt()));
}

TEST_F(RowTableTest, RowCheckRefusesBeforeThePost)
{
    auto m = model(*db);
    m->setRowCheck([](const RowTableModel& model, int row) -> std::optional<QString> {
        if (model.value(row, Name).toString().trimmed().isEmpty())
            return QStringLiteral("A gymnast needs a name");
        return std::nullopt;
    });
    QSignalSpy notPosted(m.get(), &RowTableModel::rowNotPosted);

    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("  ")));
    const GridResult r = m->postRow(0);
    EXPECT_EQ(r.status, GridResult::Status::Refused);
    EXPECT_EQ(r.message, QStringLiteral("A gymnast needs a name"));
    EXPECT_EQ(notPosted.count(), 1);
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 10).toString(), QStringLiteral("Anna"));
    EXPECT_TRUE(m->isRowDirty(0));

    // Under the row-change policy an edit that reaches another row posts the first one:
    // refused, the edit of the other row does not happen.
    EXPECT_FALSE(m->setData(m->index(1, Name), QStringLiteral("Berta Roig")));
    EXPECT_EQ(m->value(1, Name).toString(), QStringLiteral("Berta"));

    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("Anna Mas")));
    ASSERT_TRUE(m->setData(m->index(1, Name), QStringLiteral("Berta Roig")));
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 10).toString(), QStringLiteral("Anna Mas"));
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 11).toString(), QStringLiteral("Berta")); // not posted yet
    // A view's submit (an editor ended by Enter) is not a post: the row stays pending.
    EXPECT_TRUE(m->submit());
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 11).toString(), QStringLiteral("Berta"));
    EXPECT_TRUE(m->isRowDirty(1));
    EXPECT_TRUE(m->postAll().ok());
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 11).toString(), QStringLiteral("Berta Roig"));

    // A failure in the database comes back as a result, not as an exception.
    ASSERT_TRUE(m->setData(m->index(2, Number), 10));
    const GridResult dup = m->postRow(2);
    EXPECT_EQ(dup.status, GridResult::Status::Failed);
    EXPECT_EQ(dup.error, DbErrorKind::Constraint);
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 12).toString(), QStringLiteral("Carla"));
}

TEST_F(RowTableTest, CellCheckSeesTheOldValueAndMayChangeOrCancel)
{
    auto m = model(*db);
    QList<CellEdit> seen;
    m->setCellCheck([&seen](CellEdit& e) {
        seen << e;
        if (e.field == QLatin1String("cognoms") && e.value.toString().isEmpty())
            e.cancel = true; // emptying the name is undone
        if (e.value.toString() == QLatin1String("(Cap)"))
            e.value = emptyText();
        e.value = e.value.toString().replace(QLatin1Char('\''), QChar(0x00B4));
    });
    EXPECT_FALSE(m->setData(m->index(0, Name), QString()));
    EXPECT_EQ(m->value(0, Name).toString(), QStringLiteral("Anna"));
    EXPECT_FALSE(m->isRowDirty(0));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].oldValue.toString(), QStringLiteral("Anna"));
    EXPECT_EQ(seen[0].column, Name);

    ASSERT_TRUE(m->setData(m->index(0, Club), QStringLiteral("(Cap)")));
    EXPECT_EQ(m->value(0, Club).toString(), QString());
    EXPECT_FALSE(m->isNull(0, Club));
    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("Anna d'Or")));
    EXPECT_EQ(m->value(0, Name).toString(), QStringLiteral("Anna d\u00B4Or"));

    // Setting the value a cell already holds asks nothing.
    const auto asked = seen.size();
    ASSERT_TRUE(m->setData(m->index(1, Name), QStringLiteral("Berta")));
    EXPECT_EQ(seen.size(), asked);

    // Read-only columns and columns the table lacks take no edit.
    auto columns = gymnastColumns();
    columns[Number].readOnly = true;
    columns << GridColumn{QStringLiteral("NoSuchField"), QStringLiteral("x")};
    RowTableModel locked(*db, Gim, columns);
    ASSERT_TRUE(locked.select().ok());
    EXPECT_FALSE(locked.setData(locked.index(0, Number), 99));
    EXPECT_FALSE(locked.setData(locked.index(0, 5), QStringLiteral("x")));
    EXPECT_TRUE(locked.setData(locked.index(0, Mark), QStringLiteral("code's own")));
    EXPECT_FALSE(locked.isRowDirty(0));
}

TEST_F(RowTableTest, RevertPutsTheRowBackAndDropsANewRow)
{
    auto m = model(*db);
    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("Changed")));
    ASSERT_TRUE(m->setData(m->index(0, Club), true, NullRole));
    m->revertRow(0);
    EXPECT_EQ(m->value(0, Name).toString(), QStringLiteral("Anna"));
    EXPECT_EQ(m->value(0, Club).toString(), QStringLiteral("Egara"));
    EXPECT_FALSE(m->isRowDirty(0));

    const int added = m->appendRow();
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_TRUE(m->isBlankRow(added));
    EXPECT_TRUE(m->postRow(added).ok()); // nothing typed: nothing stored
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 3);
    ASSERT_TRUE(m->setData(m->index(added, Name), QStringLiteral("Dana")));
    m->revert(); // what a view asks for when the edit is abandoned
    EXPECT_EQ(m->rowCount(), 3);

    // Revert of everything after edits in two rows (posting only when the code says so).
    m->setPostPolicy(RowTableModel::PostPolicy::Manual);
    ASSERT_TRUE(m->setData(m->index(1, Name), QStringLiteral("x")));
    ASSERT_TRUE(m->setData(m->index(2, Name), QStringLiteral("y")));
    EXPECT_EQ(m->dirtyRows(), (QList<int>{1, 2}));
    m->revertAll();
    EXPECT_TRUE(m->dirtyRows().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 11).toString(), QStringLiteral("Berta"));
}

TEST_F(RowTableTest, NewRowIsInsertedWithTheTablesDefaults)
{
    auto m = model(*db);
    m->setNewRowSetup([](RowTableModel& model, int row) { model.setValue(row, Number, 13); });
    const int row = m->appendRow();
    EXPECT_EQ(m->value(row, Number).toInt(), 13);
    EXPECT_TRUE(m->isNewRow(row));
    EXPECT_EQ(m->rowKey(row), 0);
    ASSERT_TRUE(m->setData(m->index(row, Name), QStringLiteral("Dana")));
    QSignalSpy posted(m.get(), &RowTableModel::rowPosted);
    ASSERT_EQ(m->postRow(row).status, GridResult::Status::Done);
    EXPECT_EQ(posted.count(), 1);
    EXPECT_FALSE(m->isNewRow(row));
    EXPECT_NE(m->rowKey(row), 0);
    EXPECT_EQ(m->value(row, OutOfTeam).toInt(), 0); // the table's default, read back
    EXPECT_TRUE(m->isNull(row, Club));
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 13).toString(), QStringLiteral("Dana"));
}

// The values the new-row setup puts in a row are no typing: the row is written only once
// something is typed into it, with the setup's values, and only once.
TEST_F(RowTableTest, ANewRowHoldingOnlyItsSetupsValuesIsBlankUntilSomethingIsTyped)
{
    const auto rows = [this] { return db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(); };
    auto m = model(*db);
    m->setPostPolicy(RowTableModel::PostPolicy::OnCellChange);
    m->setNewRowSetup([](RowTableModel& model, int row) {
        model.setValue(row, Number, 13);
        model.setValue(row, Club, QStringLiteral("Egara"));
    });
    RowCursor cursor(*m);
    const int row = cursor.addNew();
    ASSERT_GE(row, 0);
    EXPECT_TRUE(m->isBlankRow(row));
    // Becoming current, another row's post, a post of everything and a refresh write nothing.
    EXPECT_TRUE(m->submit());
    EXPECT_TRUE(m->postAll().ok());
    EXPECT_EQ(m->postRow(row).status, GridResult::Status::Nothing);
    auto other = Database::open(file);
    auto writer = model(*other);
    ASSERT_TRUE(writer->setData(writer->index(0, Name), QStringLiteral("Anna Mas")));
    ASSERT_TRUE(writer->postRow(0).ok());
    ASSERT_EQ(m->rowCount(), 4);
    EXPECT_TRUE(m->isBlankRow(row)) << "a refresh keeps the new row blank";
    EXPECT_EQ(cursor.addNew(), row) << "New on the blank row starts no other one";
    EXPECT_EQ(rows(), 3);

    QSignalSpy posted(m.get(), &RowTableModel::rowPosted);
    ASSERT_TRUE(m->setData(m->index(row, Name), QStringLiteral("Dana")));
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(stored(QStringLiteral("Club"), 13).toString(), QStringLiteral("Egara"));
    EXPECT_TRUE(m->submit());
    EXPECT_EQ(posted.count(), 1);
    EXPECT_EQ(rows(), 4);
}

TEST_F(RowTableTest, DeletionCanBeRefusedAndIsAllOrNothing)
{
    auto m = model(*db);
    QList<int> asked;
    bool refuse = true;
    m->setDeleteCheck([&](const RowTableModel&, const QList<int>& rows) -> std::optional<QString> {
        asked = rows;
        if (refuse)
            return QStringLiteral("Delete 2 gymnasts ?.");
        return std::nullopt;
    });
    GridResult r = m->deleteRows({2, 0, 2});
    EXPECT_EQ(r.status, GridResult::Status::Refused);
    EXPECT_EQ(r.message, QStringLiteral("Delete 2 gymnasts ?."));
    EXPECT_EQ(asked, (QList<int>{0, 2}));
    EXPECT_EQ(m->rowCount(), 3);

    refuse = false;
    QSignalSpy deleted(m.get(), &RowTableModel::rowsDeleted);
    const qint64 kept = m->rowKey(1);
    r = m->deleteRows({0, 2});
    EXPECT_EQ(r.status, GridResult::Status::Done);
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->rowKey(0), kept);
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Dorsal) FROM gim")).toString(), QStringLiteral("11"));

    // A deletion that fails in the database deletes nothing.
    db->execScript(QStringLiteral("INSERT INTO gim (cognoms, Dorsal) VALUES ('Eva', 14);"
                                  "CREATE TRIGGER keep_eva BEFORE DELETE ON gim WHEN old.Dorsal = 14 "
                                  "BEGIN SELECT RAISE(ABORT, 'kept'); END;"));
    ASSERT_TRUE(m->select().ok());
    ASSERT_EQ(m->rowCount(), 2);
    r = m->deleteRows({0, 1});
    EXPECT_EQ(r.status, GridResult::Status::Failed);
    EXPECT_EQ(m->rowCount(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 2);
}

// Writes to other tables that go with a post or a deletion share its transaction: when the
// row's own write fails, they are undone; when it succeeds, a model of the other table hears.
TEST_F(RowTableTest, WritesThatGoWithAPostOrADeletionShareItsTransaction)
{
    db->exec(QStringLiteral("INSERT INTO Rot (Num, Nom) VALUES (10, 'Anna')"));
    auto m = model(*db);
    RowTableModel rot(*db, QStringLiteral("Rot"), {{QStringLiteral("Nom"), QStringLiteral("Nom")}});
    ASSERT_TRUE(rot.select().ok());
    m->setPostWrites([](Database& on, const RowTableModel& model, int row) {
        on.exec(QStringLiteral("UPDATE Rot SET Nom = ? WHERE Num = ?"),
                {model.value(row, Name), model.value(row, Number)});
        return QStringList{QStringLiteral("Rot")};
    });
    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("Anna Puig")));
    EXPECT_TRUE(m->postRow(0).ok());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nom FROM Rot")).toString(), QStringLiteral("Anna Puig"));
    EXPECT_EQ(rot.value(0, 0).toString(), QStringLiteral("Anna Puig")); // the other grid heard

    // The row's own write fails (a number already used): the other table keeps its value.
    ASSERT_TRUE(m->setData(m->index(0, Number), 11));
    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("Anna Mas")));
    EXPECT_EQ(m->postRow(0).status, GridResult::Status::Failed);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Nom FROM Rot")).toString(), QStringLiteral("Anna Puig"));
    m->revertRow(0);

    // A write that fails keeps the row from being posted.
    m->setPostWrites([](Database&, const RowTableModel&, int) -> QStringList {
        throw DbError(DbErrorKind::Other, QStringLiteral("refused"));
    });
    ASSERT_TRUE(m->setData(m->index(1, Name), QStringLiteral("Berta Roig")));
    EXPECT_EQ(m->postRow(1).status, GridResult::Status::Failed);
    EXPECT_EQ(stored(QStringLiteral("cognoms"), 11).toString(), QStringLiteral("Berta"));

    // Deletion: the writes run before the rows go, in the same transaction.
    m->revertRow(1);
    m->setDeleteWrites([](Database& on, const RowTableModel& model, const QList<int>& rows) {
        for (int r : rows)
            on.exec(QStringLiteral("DELETE FROM Rot WHERE Num = ?"), {model.value(r, Number)});
        return QStringList{QStringLiteral("Rot")};
    });
    EXPECT_EQ(m->deleteRows({0}).status, GridResult::Status::Done);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Rot")).toInt(), 0);
    EXPECT_EQ(rot.rowCount(), 0);
}

TEST_F(RowTableTest, ChangeNotifierRefreshesOtherModelsOfTheSameTable)
{
    auto other = Database::open(file);
    auto a = model(*db);
    auto b = model(*other);
    RowTableModel rot(*other, QStringLiteral("Rot"), {{QStringLiteral("Nom"), QStringLiteral("Nom")}});
    ASSERT_TRUE(rot.select().ok());
    QSignalSpy bRefreshed(b.get(), &RowTableModel::refreshed);
    QSignalSpy aRefreshed(a.get(), &RowTableModel::refreshed);
    QSignalSpy rotRefreshed(&rot, &RowTableModel::refreshed);

    // b holds an unposted edit of another row: kept through the refresh.
    b->setPostPolicy(RowTableModel::PostPolicy::Manual);
    ASSERT_TRUE(b->setData(b->index(2, Club), QStringLiteral("Typed")));

    ASSERT_TRUE(a->setData(a->index(0, Name), QStringLiteral("Anna Mas")));
    ASSERT_TRUE(a->postRow(0).ok());
    EXPECT_EQ(bRefreshed.count(), 1);
    EXPECT_EQ(aRefreshed.count(), 0); // the writer shows its own change already
    EXPECT_EQ(rotRefreshed.count(), 0);
    EXPECT_EQ(b->value(0, Name).toString(), QStringLiteral("Anna Mas"));
    EXPECT_EQ(b->value(2, Club).toString(), QStringLiteral("Typed"));
    EXPECT_TRUE(b->isDirty(2, Club));

    // An engine's write, announced by its caller (through another path to the same file).
    other->exec(QStringLiteral("INSERT INTO gim (cognoms, Dorsal) VALUES ('Dana', 9)"));
    TableChanges::notify(path(QStringLiteral("./comp.mdb")), QStringLiteral("GIM"));
    EXPECT_EQ(aRefreshed.count(), 1);
    ASSERT_EQ(a->rowCount(), 4);
    EXPECT_EQ(a->value(0, Name).toString(), QStringLiteral("Dana"));

    // Another file's table of the same name is another table.
    auto elsewhere = Database::open(path(QStringLiteral("other.mdb")), {}, Database::Mode::Create);
    TableChanges::notify(*elsewhere, Gim);
    EXPECT_EQ(aRefreshed.count(), 1);
}

TEST_F(RowTableTest, CursorKeepsARefusedRowAndFollowsItsRowThroughARefresh)
{
    auto m = model(*db);
    RowCursor cursor(*m);
    m->setRowCheck([](const RowTableModel& model, int row) -> std::optional<QString> {
        if (model.value(row, Name).toString().isEmpty())
            return QStringLiteral("no name");
        return std::nullopt;
    });
    ASSERT_TRUE(cursor.first());
    EXPECT_EQ(cursor.row(), 0);
    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("")));
    EXPECT_FALSE(cursor.next()); // refused: the cursor stays
    EXPECT_EQ(cursor.row(), 0);

    // A move made through the selection model (as a view makes it) is taken back too.
    cursor.selectionModel()->setCurrentIndex(m->index(2, 0), QItemSelectionModel::NoUpdate);
    EXPECT_EQ(cursor.row(), 0);

    ASSERT_TRUE(m->setData(m->index(0, Name), QStringLiteral("Anna")));
    ASSERT_TRUE(cursor.last());
    EXPECT_EQ(cursor.row(), 2);

    // The current row and the selection follow their rows by key when rows come before them.
    const qint64 carla = cursor.bookmark();
    cursor.selectRow(0);
    cursor.selectRow(2);
    EXPECT_EQ(cursor.selectedRows(), (QList<int>{0, 2}));
    db->exec(QStringLiteral("INSERT INTO gim (cognoms, Dorsal) VALUES ('Dana', 5)"));
    TableChanges::notify(*db, Gim);
    EXPECT_EQ(cursor.row(), 3);
    EXPECT_EQ(cursor.bookmark(), carla);
    EXPECT_EQ(cursor.selectedRows(), (QList<int>{1, 3}));
    ASSERT_TRUE(cursor.first());
    EXPECT_TRUE(cursor.moveToBookmark(carla));
    EXPECT_EQ(cursor.row(), 3);

    // The new row: one empty line at most, current after the add.
    const int added = cursor.addNew();
    EXPECT_EQ(added, 4);
    EXPECT_EQ(cursor.row(), 4);
    EXPECT_EQ(cursor.addNew(), 4);
    EXPECT_EQ(m->rowCount(), 5);

    // Deleting the selection, made from the lower row up: listed in row order, and in the
    // order the user selected them.
    cursor.clearSelection();
    cursor.selectRow(1);
    cursor.selectRow(0);
    EXPECT_EQ(cursor.selectedRows(), (QList<int>{0, 1}));
    EXPECT_EQ(cursor.selectionOrder(), (QList<int>{1, 0}));
    EXPECT_EQ(cursor.deleteSelected().status, GridResult::Status::Done);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(Dorsal) FROM (SELECT Dorsal FROM gim ORDER BY Dorsal)"))
                  .toString(),
              QStringLiteral("11,12"));
}

TEST_F(RowTableTest, ModelAndCursorOwnedByOneWindowCloseInAnyOrder)
{
    // A window owns both; its children go in the order they were made, the model first.
    auto window = std::make_unique<QObject>();
    auto* m = new RowTableModel(*db, Gim, gymnastColumns(), window.get());
    ASSERT_TRUE(m->select().ok());
    auto* cursor = new RowCursor(*m, window.get());
    ASSERT_TRUE(cursor->first());
    window.reset();
    SUCCEED();
}

TEST_F(RowTableTest, StyleSetsAreDataRoles)
{
    auto m = model(*db);
    GridStyles& s = m->styles();
    s.define(QStringLiteral("Seleccio"), {QColor(0, 0, 255), std::nullopt, false, true});
    s.define(QStringLiteral("ColGrisNegreta"), {std::nullopt, QColor(192, 192, 192), true, std::nullopt});
    s.define(QStringLiteral("ColVermell"), {QColor(255, 0, 0), QColor(192, 192, 192), false, std::nullopt});
    s.setColumn(Name, QStringLiteral("Seleccio"));
    s.setStyler([m = m.get()](int row, int) {
        return m->value(row, Club).toString() == QLatin1String("Egara") ? QStringLiteral("ColGrisNegreta") : QString();
    });
    s.setRow(1, QStringLiteral("ColVermell"));
    s.setCell(1, Club, QStringLiteral("ColGrisNegreta"));

    struct Case {
        int row, column;
        QString style;
    };
    for (const Case& c : std::vector<Case>{{0, Name, QStringLiteral("ColGrisNegreta")}, // computed before column
                                           {2, Name, QStringLiteral("Seleccio")},
                                           {2, Club, QString()},
                                           {1, Name, QStringLiteral("ColVermell")},
                                           {1, Club, QStringLiteral("ColGrisNegreta")}})
        EXPECT_EQ(m->data(m->index(c.row, c.column), StyleRole).toString(), c.style) << c.row << "," << c.column;

    EXPECT_EQ(m->data(m->index(2, Name), Qt::ForegroundRole).value<QBrush>().color(), QColor(0, 0, 255));
    const QFont underlined = m->data(m->index(2, Name), Qt::FontRole).value<QFont>();
    EXPECT_TRUE(underlined.underline());
    EXPECT_FALSE(underlined.bold());
    EXPECT_EQ(m->data(m->index(1, Name), Qt::BackgroundRole).value<QBrush>().color(), QColor(192, 192, 192));
    EXPECT_FALSE(m->data(m->index(2, Club), Qt::ForegroundRole).isValid());

    // Styles given to rows go with the rows read: a new read drops them.
    ASSERT_TRUE(m->select().ok());
    EXPECT_EQ(m->data(m->index(1, Name), StyleRole).toString(), QStringLiteral("Seleccio"));
}

TEST_F(RowTableTest, ListModelShowsRowsReadIntoMemory)
{
    RowListModel list({{QStringLiteral("cognoms"), QStringLiteral("Nom")},
                       {QStringLiteral("Club"), QStringLiteral("Equip"), 0, true, Qt::AlignCenter}});
    ASSERT_TRUE(list.load(*db, QStringLiteral("SELECT cognoms, Club FROM gim WHERE Dorsal > ? ORDER BY Dorsal"), {10})
                    .ok());
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.data(list.index(0, 0)).toString(), QStringLiteral("Berta"));
    EXPECT_TRUE(list.data(list.index(0, 1), NullRole).toBool());
    EXPECT_FALSE(list.data(list.index(1, 1), NullRole).toBool());
    EXPECT_EQ(list.findRow(0, QStringLiteral("Carla")), 1);
    EXPECT_EQ(list.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Equip"));
    EXPECT_FALSE(list.flags(list.index(0, 0)) & Qt::ItemIsEditable);

    const GridResult bad = list.load(*db, QStringLiteral("SELECT nothing FROM nowhere"));
    EXPECT_EQ(bad.status, GridResult::Status::Failed);
    EXPECT_EQ(list.rowCount(), 2); // the rows shown stay
}
