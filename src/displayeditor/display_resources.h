#pragma once
// The display's resources: the pictures, videos and category pages that the public display
// shows on a key A to Z, kept in table Recursos of the display database. ResourceStore reads and
// writes them with bound values; ResourceRecord is what the record window edits (its lists,
// the enabled state of its controls and the rules of saving), without any widget.

#include "display/resources.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kta {

class Database;

// The kinds stored in Recurs.
QString pictureKind();  // "Imatge"
QString videoKind();    // "Video"
// "{quorix}": the start of every category page's name.
QString categoryPageMark();
bool isCategoryPage(const QString& name);
// "{quorix} " followed by the category.
QString categoryPageName(const QString& category);
// The entry of the resources list: two blanks, the key, a tab and the name, so that the list
// sorts by key and then by name; and the name back from an entry (the text after its first tab).
QString resourceListEntry(const QString& key, const QString& name);
QString nameOfListEntry(const QString& entry);
// The file filters of the open dialog for a picture and for a video.
QString pictureFilter();
QString videoFilter();

class ResourceStore {
public:
    // The display database at path; without the file the store is empty and stores nothing.
    explicit ResourceStore(const QString& path);
    // The display database of the program folder.
    ResourceStore();
    ~ResourceStore();
    ResourceStore(const ResourceStore&) = delete;
    ResourceStore& operator=(const ResourceStore&) = delete;

    bool available() const { return db_ != nullptr; }
    // Every resource by key, then by name.
    std::vector<DisplayResource> list();
    // The resource of that name (letter case aside); none when there is none.
    std::optional<DisplayResource> find(const QString& name);
    // The names of the picture resources, in stored order.
    QStringList pictureNames();

    enum class AddResult { Added, NameTaken, Unavailable };
    // Adds a resource whose name no other has, letter case aside. Throws DbError when the write
    // fails.
    AddResult add(const DisplayResource& resource);
    // Rewrites the file, key, link and full-screen setting of the resource of that name; the
    // name and kind stay; a file or full-screen value not given stays as stored. False when
    // there is no such resource. Throws DbError when the write fails.
    bool modify(const QString& name, const std::optional<QString>& direccio, const QString& tecla,
                const std::optional<QString>& enllas, const std::optional<bool>& completa);
    // Deletes the resource of that name. Throws DbError when the write fails.
    bool remove(const QString& name);

private:
    std::unique_ptr<Database> db_;
};

// The category pages a new resource may be: one per category the gymnasts of the competition
// have, in category order, except those a resource already is (letter case aside). None when
// the competition cannot be read.
QStringList offeredCategoryPages(const QString& competitionFile, const QString& password,
                                 const QStringList& resourceNames);

// The link list: none, the six ranking screens in the current language ("{quorix} 01." and the
// ranking's name without its access key), then the picture resources.
QStringList linkEntries(const QStringList& pictureNames);
// The entry a stored link selects: 0 for none; the entry of the same text, from entry 1 on; a
// ranking screen stored in another language by its first eleven characters ("{quorix} 03");
// -1 when none matches.
int linkEntryIndex(const QStringList& entries, const QString& stored);

// What the record window edits.
class ResourceRecord {
public:
    enum class Mode { New, Modify };

    // A new resource: pictures, videos and the category pages offered.
    ResourceRecord(ResourceStore& store, const QStringList& categoryPages);
    // The resource of that name; found() is false when it is not stored.
    ResourceRecord(ResourceStore& store, const QString& name);

    Mode mode() const { return mode_; }
    bool found() const { return found_; }

    // Type list: picture, video, category pages (new); the one type of the resource (modify).
    const QStringList& types() const { return types_; }
    int type() const { return type_; }
    bool typeEnabled() const { return mode_ == Mode::New; }
    void chooseType(int index);
    bool isPicture() const;
    bool isVideo() const;
    bool isCategory() const;

    QString name() const { return name_; }
    // The name of a new resource (a modified one keeps its name).
    void setName(const QString& name);
    bool nameEnabled() const;

    QString file() const { return file_; }
    void setFile(const QString& file) { file_ = file; }
    bool fileEnabled() const { return !isCategory(); }

    static QStringList keys(); // "A" to "Z"
    int key() const { return key_; }
    void setKey(int index) { key_ = index; }

    const QStringList& links() const { return links_; }
    int link() const { return link_; }
    void setLink(int index) { link_ = index; }
    bool linkEnabled() const { return isVideo(); }

    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool on) { fullScreen_ = on; }
    bool fullScreenEnabled() const { return isPicture(); }

    // The open dialog's filter for the type chosen.
    QString fileFilter() const;

    enum class SaveResult {
        Saved,
        NameEmpty,   // the name box takes the focus
        FileMissing, // the open dialog is shown
        NameTaken,   // the name with text 0035
        NotFound,    // the resource modified is gone
        Unavailable  // no display database: nothing is stored
    };
    // Stores the resource. Throws DbError when the write fails; nothing is then stored.
    SaveResult save();

private:
    void fillLinks();

    ResourceStore& store_;
    Mode mode_;
    bool found_ = true;
    QStringList types_;
    int type_ = 0;
    QString storedKind_;
    QString name_;
    QString file_;
    int key_ = 0;
    QStringList links_;
    int link_ = 0;
    QString storedLink_;
    bool fullScreen_ = true;
};

} // namespace kta
