#pragma once
// A competition fixture whose program folder holds the display database built with the factory
// rows, with a row's field read and written by its table and its place in the table (the
// display's layout tests and the layout editor's).

#include "common/database.h"
#include "common/paths.h"
#include "display/display_database.h"
#include "organizer_fixture.h"

namespace kta::test {

class DisplayDatabaseFixture : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        kscreen = Paths::inProgram(displayDatabaseName());
        createDisplayDatabase(kscreen);
    }
    // A field of the row at `position` (in Id order) of the table.
    QVariant stored(const char* table, int position, const char* field)
    {
        auto k = Database::open(kscreen, {}, Database::Mode::ReadOnly);
        return k->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(field)) + QStringLiteral(" FROM ") +
                             Database::quoted(QString::fromLatin1(table)) + QStringLiteral(" ORDER BY Id LIMIT 1 OFFSET ?"),
                         {position});
    }
    void store(const char* table, int position, const char* field, const QVariant& v)
    {
        auto k = Database::open(kscreen);
        const QVariant id = k->scalar(QStringLiteral("SELECT Id FROM ") + Database::quoted(QString::fromLatin1(table)) +
                                          QStringLiteral(" ORDER BY Id LIMIT 1 OFFSET ?"),
                                      {position});
        k->exec(QStringLiteral("UPDATE ") + Database::quoted(QString::fromLatin1(table)) + QStringLiteral(" SET ") +
                    Database::quoted(QString::fromLatin1(field)) + QStringLiteral(" = ? WHERE Id = ?"),
                {v, id});
    }
    // The place of a row among the factory list rows, by its object name; -1 when none.
    static int listRowOf(const char* name)
    {
        const auto rows = factoryListRows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].nomObjecte == QLatin1String(name))
                return static_cast<int>(i);
        return -1;
    }

    QString kscreen;
};

} // namespace kta::test
