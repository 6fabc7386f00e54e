/*
 * Stores the display's resources in the Recursos table and holds the editing state of one of them.
 * ResourceStore runs the SQL, and ResourceRecord keeps the chosen type, name, file, key and link
 * until save checks them and passes them to add or modify. Names carry meaning throughout: a
 * prefix marks category pages and ranking links, and names are compared under the UNOCASE
 * collation. The link list is addressed by position, with "nothing" at 0, the ranking screens next
 * and the pictures last, so linkEntries, linkEntryIndex and save must agree on that order. The
 * reading functions for lists log a database error and return what they have, whereas find, add,
 * modify and remove let it through to the caller.
 */
#include "displayeditor/display_resources.h"

#include "common/database.h"
#include "common/failure_guard.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/texts.h"
#include "displayeditor/displayeditor_texts.h"

#include <QFileInfo>

#include <algorithm>

namespace kta {

namespace {

// No value becomes a null QVariant of string type, so the column receives NULL and not an empty
// text.
QVariant nullable(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

// The ranking screens a video may lead to, by their two digits.
const int RankingTexts[] = {detext::IndividualRanking, detext::TeamRanking, detext::VaultRanking,
                            detext::BarsRanking,       detext::BeamRanking, detext::FloorRanking};
// Eight characters of mark, one blank and two digits make 11; it has to follow any change to the
// mark or to the format in linkEntries.
constexpr int RankingLinkMark = 11; // "{quorix} 03": the mark and the screen's two digits

} // namespace

QString pictureKind() { return QStringLiteral("Imatge"); }
QString videoKind() { return QStringLiteral("Video"); }
QString categoryPageMark() { return QStringLiteral("{quorix}"); }
// Tests the prefix alone, so a ranking link such as "{quorix} 03." passes as well; linkEntryIndex
// makes use of that.
bool isCategoryPage(const QString& name) { return name.startsWith(categoryPageMark()); }
QString categoryPageName(const QString& category) { return categoryPageMark() + QLatin1Char(' ') + category; }

QString resourceListEntry(const QString& key, const QString& name)
{
    return QStringLiteral("  ") + key + QLatin1Char('\t') + name;
}

// The reverse of resourceListEntry: "  B", a tab and "Logo" give back "Logo". It cuts at the first
// tab, so a tab inside the name survives; an entry without a tab gives an empty name.
QString nameOfListEntry(const QString& entry)
{
    const qsizetype tab = entry.indexOf(QLatin1Char('\t'));
    return tab < 0 ? QString() : entry.mid(tab + 1);
}

QString pictureFilter()
{
    // The endings stand in both cases, so that "A.JPG" also matches where file names are compared
    // with case.
    return Texts::get(detext::PicturesWord) + QStringLiteral(" (*.jpg *.jpeg *.gif *.bmp *.ico *.png"
                                                         " *.JPG *.JPEG *.GIF *.BMP *.ICO *.PNG)");
}

QString videoFilter()
{
    return Texts::get(detext::VideoWord) + QStringLiteral(" (*.wmv *.mpa *.mpe *.mpg *.mpeg *.avi *.wmm *.mp3 *.mov *.mp4"
                                                      " *.WMV *.MPA *.MPE *.MPG *.MPEG *.AVI *.WMM *.MP3 *.MOV *.MP4)");
}

// --- The store ---

ResourceStore::ResourceStore(const QString& path)
{
    // Without the file, or when opening it fails, db_ stays null. The methods below test for that
    // and answer with an empty result, false or Unavailable.
    if (!QFileInfo(path).isFile())
        return;
    try {
        db_ = Database::open(path);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ResourceStore"), FailureReport::LogOnly);
    }
}

ResourceStore::ResourceStore() : ResourceStore(Paths::inProgram(QStringLiteral("KScreen.mdb"))) {}

ResourceStore::~ResourceStore() = default;

std::vector<DisplayResource> ResourceStore::list()
{
    std::vector<DisplayResource> out;
    if (!db_)
        return out;
    try {
        for (const Row& r : db_->select(QStringLiteral("SELECT ") + resourceColumns() +
                                        QStringLiteral(" FROM Recursos ORDER BY Tecla, Nom COLLATE UNOCASE")))
            out.push_back(resourceFromRow(r));
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ResourceStore::list"), FailureReport::LogOnly);
    }
    return out;
}

// Unlike list, this lets a DbError through, so a caller can tell a failed read from a name that is
// not there. The ResourceRecord constructor catches it.
std::optional<DisplayResource> ResourceStore::find(const QString& name)
{
    if (!db_)
        return std::nullopt;
    const auto rows = db_->select(QStringLiteral("SELECT ") + resourceColumns() +
                                      QStringLiteral(" FROM Recursos WHERE Nom = ? COLLATE UNOCASE"),
                                  {name});
    if (rows.empty())
        return std::nullopt;
    return resourceFromRow(rows.front());
}

QStringList ResourceStore::pictureNames()
{
    QStringList out;
    if (!db_)
        return out;
    try {
        // Ordered by Id and not by name; linkEntries offers the pictures in this same order.
        for (const Row& r : db_->select(QStringLiteral("SELECT Nom FROM Recursos WHERE Recurs = ? ORDER BY Id"),
                                        {pictureKind()}))
            out << r[0].toString();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ResourceStore::pictureNames"), FailureReport::LogOnly);
    }
    return out;
}

ResourceStore::AddResult ResourceStore::add(const DisplayResource& r)
{
    if (!db_)
        return AddResult::Unavailable;
    // The check for the name and the insert share one transaction, so they act as one step.
    // NameTaken returns without a commit, with nothing written.
    Transaction t(*db_);
    if (db_->scalar(QStringLiteral("SELECT COUNT(*) FROM Recursos WHERE Nom = ? COLLATE UNOCASE"), {r.nom}).toInt() > 0)
        return AddResult::NameTaken;
    db_->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla, Enllas, Completa) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {r.nom, r.recurs, nullable(r.direccio), r.tecla, nullable(r.enllas), r.completa ? 1 : 0});
    t.commit();
    return AddResult::Added;
}

// The two kinds of empty argument differ: no direccio or completa leaves that column as it is,
// while no enllas writes NULL and so removes the link. The name serves to find the row and is not
// changed.
bool ResourceStore::modify(const QString& name, const std::optional<QString>& direccio, const QString& tecla,
                           const std::optional<QString>& enllas, const std::optional<bool>& completa)
{
    if (!db_)
        return false;
    QString sql = QStringLiteral("UPDATE Recursos SET Tecla = ?, Enllas = ?");
    // The values are bound by position, so each piece added to the SQL must add its value in the
    // same order, with the name last.
    QVariantList values{tecla, nullable(enllas)};
    if (direccio) {
        sql += QStringLiteral(", Direccio = ?");
        values << *direccio;
    }
    if (completa) {
        sql += QStringLiteral(", Completa = ?");
        values << (*completa ? 1 : 0);
    }
    sql += QStringLiteral(" WHERE Nom = ? COLLATE UNOCASE");
    values << name;
    // exec gives the number of rows changed; zero means that no resource has this name.
    return db_->exec(sql, values) > 0;
}

bool ResourceStore::remove(const QString& name)
{
    if (!db_)
        return false;
    return db_->exec(QStringLiteral("DELETE FROM Recursos WHERE Nom = ? COLLATE UNOCASE"), {name}) > 0;
}

// --- Lists ---

QStringList offeredCategoryPages(const QString& competitionFile, const QString& password,
                                 const QStringList& resourceNames)
{
    QStringList out;
    if (competitionFile.isEmpty())
        return out;
    try {
        // Opened read-only, as the competition's data is only looked at here.
        auto db = openCompetitionAt(competitionFile, password, FileAccess::ReadOnly);
        const auto rows = db->select(QStringLiteral("SELECT Categoria FROM gim WHERE Categoria <> '' "
                                                    "GROUP BY Categoria ORDER BY Categoria"));
        for (const Row& r : rows) {
            const QString page = categoryPageName(r[0].toString());
            // A category that already has its page among the resources is not offered again; the
            // comparison ignores case, in line with the check in add.
            const bool taken = std::any_of(resourceNames.begin(), resourceNames.end(),
                                           [&](const QString& n) { return compareWithoutCase(n, page) == 0; });
            if (!taken)
                out << page;
        }
    } catch (const DbError&) {
        reportFailure(QStringLiteral("offeredCategoryPages"), FailureReport::LogOnly);
    }
    return out;
}

QStringList linkEntries(const QStringList& pictureNames)
{
    QStringList out{Texts::get(detext::Nothing)};
    int screen = 1;
    for (int text : RankingTexts)
        out << QStringLiteral("%1 %2.%3")
                   .arg(categoryPageMark())
                   .arg(screen++, 2, 10, QLatin1Char('0'))
                   .arg(Texts::withoutAccessKey(Texts::get(text)));
    out << pictureNames;
    return out;
}

// Position 0 stands for no link. The exact text is tried first, then the mark and digits of a
// ranking screen; -1 tells fillLinks that the list does not offer the stored link.
int linkEntryIndex(const QStringList& entries, const QString& stored)
{
    if (stored.isEmpty())
        return 0;
    // Starts at 1, so a stored text equal to the caption for "nothing" is not taken for no link.
    for (int i = 1; i < entries.size(); ++i)
        if (entries[i] == stored)
            return i;
    // A ranking screen saved while another language was chosen.
    const QString mark = stored.left(RankingLinkMark);
    const int screens = static_cast<int>(std::size(RankingTexts));
    if (isCategoryPage(stored) && mark.size() == RankingLinkMark)
        for (int i = 1; i <= screens && i < entries.size(); ++i)
            if (entries[i].left(RankingLinkMark) == mark)
                return i;
    return -1;
}

// --- The record ---

ResourceRecord::ResourceRecord(ResourceStore& store, const QStringList& categoryPages)
    : store_(store), mode_(Mode::New)
{
    // The order matters: isPicture expects index 0, isVideo index 1, and isCategory takes
    // everything from 2 on.
    types_ << Texts::get(detext::PicturesWord) << Texts::get(detext::VideoWord) << categoryPages;
    fillLinks();
    chooseType(0);
}

ResourceRecord::ResourceRecord(ResourceStore& store, const QString& name)
    : store_(store), mode_(Mode::Modify)
{
    std::optional<DisplayResource> r;
    try {
        r = store_.find(name);
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ResourceRecord"), FailureReport::LogOnly);
    }
    found_ = r.has_value();
    // Without a row the record keeps the requested name and found_ is false; types and links stay
    // unfilled.
    if (!r) {
        name_ = name;
        return;
    }
    // The stored spelling replaces the one asked for, as the search may match a name written in
    // another case.
    name_ = r->nom;
    storedKind_ = r->recurs;
    storedLink_ = r->enllas.value_or(QString());
    // An existing resource cannot change its type, so the list gets a single entry. For a category
    // page that entry is the name itself, which isCategory compares.
    if (isCategoryPage(r->nom))
        types_ << r->nom;
    else if (r->recurs == pictureKind())
        types_ << Texts::get(detext::PicturesWord);
    else
        types_ << Texts::get(detext::VideoWord);
    if (r->direccio) {
        file_ = *r->direccio;
        fullScreen_ = r->completa;
    }
    // A stored key that is not a letter from A to Z falls back to position 0, "A", and a save
    // would write that.
    const int k = static_cast<int>(keys().indexOf(r->tecla));
    key_ = k < 0 ? 0 : k;
    fillLinks();
}

void ResourceRecord::fillLinks()
{
    QStringList pictures;
    try {
        pictures = store_.pictureNames();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("ResourceRecord::fillLinks"), FailureReport::LogOnly);
    }
    links_ = linkEntries(pictures);
    link_ = linkEntryIndex(links_, storedLink_);
    if (link_ < 0) {
        // A link to nothing the list offers stays as it is stored.
        links_ << storedLink_;
        link_ = static_cast<int>(links_.size()) - 1;
    }
}

QStringList ResourceRecord::keys()
{
    QStringList out;
    for (char c = 'A'; c <= 'Z'; ++c)
        out << QString(QLatin1Char(c));
    return out;
}

// In Modify mode type_ plays no part: the name and the single type entry decide. A new record goes
// by the chosen position.
bool ResourceRecord::isCategory() const
{
    if (mode_ == Mode::Modify)
        return isCategoryPage(name_) && types_.value(0) == name_;
    return type_ >= 2;
}

bool ResourceRecord::isPicture() const
{
    if (mode_ == Mode::Modify)
        return !isCategory() && storedKind_ == pictureKind();
    return type_ == 0;
}

bool ResourceRecord::isVideo() const
{
    if (mode_ == Mode::Modify)
        return !isCategory() && storedKind_ != pictureKind();
    return type_ == 1;
}

// An existing resource keeps its name, because save uses it to find the row.
void ResourceRecord::setName(const QString& name)
{
    if (mode_ == Mode::New)
        name_ = name;
}

bool ResourceRecord::nameEnabled() const { return mode_ == Mode::New && !isCategory(); }

void ResourceRecord::chooseType(int index)
{
    if (mode_ == Mode::Modify || index < 0 || index >= types_.size())
        return;
    type_ = index;
    // A category page has a fixed name and no file. Going back to a picture or video clears that
    // name, so the mark does not stay behind in an ordinary resource; a typed name survives a
    // change between those two.
    if (isCategory()) {
        name_ = types_[index];
        file_.clear();
    } else if (isCategoryPage(name_)) {
        name_.clear();
    }
}

QString ResourceRecord::fileFilter() const { return isVideo() ? videoFilter() : pictureFilter(); }

// Checks in order: the store, the name, then the file where the type needs one. Database errors
// are not caught here, so the caller has to expect a DbError.
ResourceRecord::SaveResult ResourceRecord::save()
{
    if (!store_.available())
        return SaveResult::Unavailable;
    if (name_.trimmed().isEmpty())
        return SaveResult::NameEmpty;
    if (fileEnabled() && file_.isEmpty())
        return SaveResult::FileMissing;
    const QString tecla = keys().value(key_, QStringLiteral("A"));
    // Position 0 or a type without links stores no link. Otherwise the entry's present text is
    // written, so a ranking link saved in another language takes the current caption.
    const std::optional<QString> enllas =
        link_ <= 0 || !linkEnabled() ? std::nullopt : std::optional<QString>(links_.value(link_));
    // No value means that the type has no such field: modify then leaves the column alone, and add
    // writes NULL for the file and 0 for full screen.
    const std::optional<QString> direccio = fileEnabled() ? std::optional<QString>(file_) : std::nullopt;
    const std::optional<bool> completa = fullScreenEnabled() ? std::optional<bool>(fullScreen_) : std::nullopt;
    if (mode_ == Mode::New) {
        DisplayResource r;
        r.nom = name_;
        // A category page stores its own marked name as its kind, so it matches neither the
        // picture nor the video kind and pictureNames does not return it.
        r.recurs = isPicture() ? pictureKind() : isVideo() ? videoKind() : name_;
        r.direccio = direccio;
        r.tecla = tecla;
        r.enllas = enllas;
        r.completa = completa.value_or(false);
        switch (store_.add(r)) {
        case ResourceStore::AddResult::Added:
            return SaveResult::Saved;
        case ResourceStore::AddResult::NameTaken:
            return SaveResult::NameTaken;
        case ResourceStore::AddResult::Unavailable:
            return SaveResult::Unavailable;
        }
        return SaveResult::Unavailable;
    }
    // Nothing was updated when the row is gone or the store has no database; both come out as
    // NotFound.
    return store_.modify(name_, direccio, tecla, enllas, completa) ? SaveResult::Saved : SaveResult::NotFound;
}

} // namespace kta
