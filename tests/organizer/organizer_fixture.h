#pragma once
// A small competition built in the test's folder for the organizer's tests, opened as the
// program opens it, with helpers that insert gymnasts and performances and read values back.

#include "app/open_file.h"
#include "app/shell_hooks.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "organizer/organizer_panels.h"
#include "organizer/organizer_window.h"
#include "organizer/organizer_windows.h"
#include "rankviews/result_check_window.h"
#include "shell/main_window.h"
#include "shell/shell_windows.h"
#include "test_support.h"

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace kta::test {

using Fields = std::initializer_list<std::pair<const char*, QVariant>>;

// Selects the whole text of a box by its keys (Home, then Shift+End), as a typist does in the
// organizer, where Ctrl+A is the menu's New gymnast.
inline void selectByKeys(QWidget* box)
{
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_End, Qt::ShiftModifier);
}

// The main window's entries that open, follow and close the
// organizer, as the program has them.
inline void wireOrganizer()
{
    const ShellWindows direct = ShellWindows::direct();
    shellWindows().organizer = direct.organizer;
    shellWindows().organizerIsActive = direct.organizerIsActive;
    shellWindows().closeTransientWindows = direct.closeTransientWindows;
}

// Once the result check is shown, double-clicks the line of the gymnast with that number in
// the list of the apparatus (1 to 4); the check closes if no such line is found.
inline void doubleClickResultCheckLine(int apparatus, int number, int triesLeft = 200)
{
    QTimer::singleShot(10, [apparatus, number, triesLeft] {
        auto* check = qobject_cast<VeriRest*>(QApplication::activeModalWidget());
        if (!check || !check->isVisible()) {
            if (triesLeft > 0)
                doubleClickResultCheckLine(apparatus, number, triesLeft - 1);
            return;
        }
        QListWidget* list = check->lists.at(static_cast<size_t>(apparatus - 1));
        const QString mark = QStringLiteral(": %1 ").arg(number);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().contains(mark)) {
                // A double click is a click, then a second press that the view reads as one.
                const QPoint at = list->visualItemRect(list->item(i)).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        check->reject();
    });
}

class OrganizerFixture : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        organizerWindows() = OrganizerWindows{};
        Texts::setLanguage(1);
        state().setLanguage(1);
        file = path(QStringLiteral("Copa.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        db->exec(QStringLiteral("UPDATE Dades SET Titol = 'Copa Catalana'"));
        ProgramState& s = state();
        s.FitxerCompeticio = file;
        s.TitolCompeticio = QStringLiteral("Copa Catalana");
        s.TextCap = Texts::get(8);
    }
    void TearDown() override
    {
        db.reset();
        organizerWindows() = OrganizerWindows{};
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        resetState();
        Texts::setLanguage(1);
        IsolatedTest::TearDown();
    }

    void insert(const QString& table, Fields fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
        }
        db->exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                     names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                     QStringLiteral(")"),
                 values);
    }
    void gymnast(int dorsal, const QString& name, Fields more = {})
    {
        QStringList names{QStringLiteral("\"Dorsal\""), QStringLiteral("\"cognoms\"")};
        QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
        QVariantList values{dorsal == 0 ? QVariant() : QVariant(dorsal), name};
        for (const auto& [field, value] : more) {
            names << Database::quoted(QString::fromLatin1(field));
            marks << QStringLiteral("?");
            values << value;
        }
        db->exec(QStringLiteral("INSERT INTO gim (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 values);
    }
    void rot(int num, const QString& name, int apparatus, int order, Fields more = {})
    {
        QList<std::pair<QString, QVariant>> fields{{QStringLiteral("Num"), num},        {QStringLiteral("Nom"), name},
                                                   {QStringLiteral("Aparell"), apparatus}, {QStringLiteral("OrdrePas"), order},
                                                   {QStringLiteral("Subdivisio"), 0},     {QStringLiteral("Rotacio"), QStringLiteral("1")}};
        for (const auto& [field, v] : more) {
            const QString f = QString::fromLatin1(field);
            auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& p) { return p.first == f; });
            if (it != fields.end())
                it->second = v;
            else
                fields.append({f, v});
        }
        QStringList names, marks;
        QVariantList values;
        for (const auto& [f, v] : fields) {
            names << Database::quoted(f);
            marks << QStringLiteral("?");
            values << v;
        }
        db->exec(QStringLiteral("INSERT INTO Rot (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                 values);
    }
    // The organizer opened without its panels, shown and active as an operator meets it; null
    // when it did not open or did not become active.
    static Form2* shownOrganizer()
    {
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        if (!w)
            return nullptr;
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values); }
    QString text(const QString& sql, const QVariantList& values = {}) { return value(sql, values).toString(); }

    static void setting(const char* key, const QString& value)
    {
        Settings::set(QStringLiteral("LlistatCompe"), QString::fromLatin1(key), value);
    }
    static QString setting(const char* key) { return Settings::get(QStringLiteral("LlistatCompe"), QString::fromLatin1(key)); }

    QString file;
    std::unique_ptr<Database> db;
};

} // namespace kta::test
