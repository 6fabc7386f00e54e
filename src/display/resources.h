#pragma once
// The pictures and videos bound to keys: the rows of Recursos in the display database, how a
// key or a link finds one, and what a name or a link stands for (a category page, a ranking
// screen).

#include <QString>
#include <optional>

namespace kta {

class Database;
class Row;

// A row of Recursos as stored; a file or a link that is not stored (null) is none.
struct DisplayResource {
    QString nom;
    QString recurs;                  // "Imatge" or "Video"; a category page holds its own name
    std::optional<QString> direccio; // the file; none for a category page
    QString tecla;
    std::optional<QString> enllas;   // what follows the end of a video
    bool completa = false;           // a picture stretched over the whole window

    bool isVideo() const { return recurs.compare(QLatin1String("Video"), Qt::CaseInsensitive) == 0; }
    QString link() const { return enllas.value_or(QString()); }
    // The file as a path of this computer (a relative one inside the program folder); empty
    // when it does not exist.
    QString existingFile() const;
};

// The columns of Recursos a resource is read from, for a SELECT, and the resource of a row
// selected with them.
QString resourceColumns();
DisplayResource resourceFromRow(const Row& row);

// The resource of a key, the first by name when several share it.
std::optional<DisplayResource> resourceForKey(Database& kscreen, const QString& key);
// The resource of that name.
std::optional<DisplayResource> resourceNamed(Database& kscreen, const QString& name);
// The same, from the display database of the program folder; nothing without it.
std::optional<DisplayResource> programResourceForKey(const QString& key);
std::optional<DisplayResource> programResourceNamed(const QString& name);

// The category of a category page ("{quorix} Aleví"); nothing for any other name.
std::optional<QString> categoryPage(const QString& nom);
// The ranking screen 1 to 6 of a link "{quorix} 01" to "{quorix} 06", 0 for another code
// behind the mark; nothing for a link to a resource.
std::optional<int> linkedScreen(const QString& link);

} // namespace kta
