#pragma once
// The record cards without their windows: one person (gymnast, judge, coach) or club of the
// master-lists file on a card of fields, moved through in the order and under the filter of
// the master list, added, saved with every check, cancelled and deleted. The windows
// (record_card_window.h) are thin over this.

#include "common/database.h"
#include "common/row_table.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kta {

enum class CardKind { Gymnast, Judge, Coach, Club };

// One field of a card, in the order of the card's fields.
struct CardField {
    enum Kind { Text, Code, Date, Choice, Abbreviation };
    QString field;     // the table's field
    Kind kind = Text;
    int index = -1;    // the box's index among the card's text boxes; -1 for the date and the lists
    int maxLength = 0; // 0 for the field's own
    bool apostrophe = false; // a typed apostrophe becomes "´"
};

struct CardDefinition {
    CardKind kind = CardKind::Gymnast;
    QString table;            // also the field of the key name
    int list = 0;             // the master list the card serves
    QList<CardField> fields;
    QStringList inherited;    // what a new row takes from the row on screen
    QStringList sortFields;   // the order of the card, by the master list's sort entry
    QString filterField;      // what the master list's filter narrows
    QString choiceField;      // the list with a second column (club, or federation)
    QString choiceAbbreviation; // where a pick in it puts the abbreviation
    QString secondChoiceField;  // the club card's territorial federation
    QString secondChoiceAbbreviation;
    QString categoryField;    // the list of categories (empty for the club card)
    QString secondCategoryField;
};

const CardDefinition& cardDefinition(CardKind kind);
// The card that serves a master list (0 gymnasts, 1 clubs, 3 judges, 6 coaches).
std::optional<CardKind> cardOfList(int list);

// An entry of a card's drop-down list: a name, and for clubs and federations its abbreviation.
struct CardChoice {
    QString name;
    QString abbreviation;
};

// What the master list tells a card as it opens over it.
struct CardOpening {
    qint64 rowKey = 0;   // the key of the list's current row (its model's row key)
    int sortEntry = 0;
    QString filter;      // the filter value, empty for none
    qint64 currentCode = 0;
    QString currentKey;  // the key name of the list's current row
};

// What a gymnast card opened by the import reports after a save that wrote the row.
struct GymnastReport {
    QString NomGim;
    QString CogGim;
    qint64 InsCodi = 0;
    QString InsInst;
    QString InsFed;
    QString InsCat;
    QString InsDat;
};

class RecordCard {
public:
    // `noneName` is the name of the no-value rows (text 0008 of the current language).
    RecordCard(Database& general, CardKind kind, const QString& noneName);

    const CardDefinition& definition() const { return def_; }
    CardKind kind() const { return def_.kind; }

    // --- Opening ---
    // Over the master list: its order and filter, on its current row. A filter that leaves
    // no row is dropped (filterDropped()) and the card reads the whole list.
    void open(const CardOpening& opening);
    bool filterDropped() const { return filterDropped_; }
    // For the import: every women's gymnast by name; the card then starts a new row.
    void openForImport();

    int rowCount() const { return rows_.size(); }
    int currentRow() const { return current_; }
    bool hasRow() const { return current_ >= 0 && current_ < rows_.size(); }

    // --- The values on the card ---
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    // A value typed or picked: the card passes to editing when it is ready.
    void setValue(const QString& field, const QVariant& value);
    // A pick in a list with a second column: the name and the abbreviation beside it.
    void pick(const QString& field, const CardChoice& choice);
    QByteArray picture() const { return value(QStringLiteral("Fotos")).toByteArray(); }
    void setPicture(const QByteArray& picture);
    // OK in the picture chooser: the chosen picture (empty for none), or nothing when the
    // chooser loaded nothing and the photo stays as it was; the card edits either way.
    void pictureChosen(const std::optional<QByteArray>& picture);
    // The key name of the fields: surnames, ", " and first name; a club's name trimmed.
    QString keyName() const;
    qint64 code() const;

    // --- States ---
    bool isEditing() const { return editing_; }
    bool isNewRow() const { return newRow_; }
    // While not ready (loading or moving), changes neither start editing nor count as edits.
    bool isReady() const { return ready_; }
    // The row a cancel returns to: the row on screen when the card is activated.
    void takeBookmark()
    {
        if (hasRow() && !newRow_)
            bookmark_ = rows_.key(current_);
    }
    // The key of the row on screen (0 for a row not stored yet).
    qint64 rowKey() const { return hasRow() ? rows_.key(current_) : 0; }
    void setReady(bool ready) { ready_ = ready; }

    // --- Navigation (not while editing); false at either end ---
    bool first();
    bool previous();
    bool next();
    bool last();

    // --- New, save, cancel, delete ---
    // A new row that takes over the inherited values of the row on screen and the next code
    // (on the import's card, only the code).
    void startNew();
    // A save with every check. written: the row (or a taken-over row) was written; focus:
    // the field to give the focus to after a refusal.
    struct SaveResult {
        bool written = false;
        QString focus;
    };
    SaveResult save();
    // Cancels the edit or the new row; true when the card closes (a card opened to add whose
    // new row is cancelled).
    bool cancel();
    // Deletes the row on screen after the question; true when no row is left (the card closes).
    bool remove();

    // --- Lists of the card ---
    QList<CardChoice> choices(const QString& field) const;
    // Whether `name` is a row of the field's master list that the list does not offer only
    // because its tick box is empty.
    bool isUntickedEntry(const QString& field, const QString& name) const;

    // --- After closing ---
    bool listChanged() const { return listChanged_; }
    // What the import learns from a gymnast card: set only by a save that wrote the row.
    const std::optional<GymnastReport>& report() const { return report_; }
    bool openedForImport() const { return forImport_; }

private:
    // The statement of the rows a list field offers (ticked) or leaves out for their empty
    // tick box (empty where the list has no tick).
    QString choicesSql(const QString& field, bool ticked) const;
    void readRows(const SqlCondition& condition, const QString& orderBy);
    void loadCurrent();
    void remember();
    bool moveTo(int row);
    int rowWithKey(qint64 key) const;
    QString sortOrder(int sortEntry) const;
    bool writeRow(const QString& keyName);
    void finishSave();
    SaveResult savePerson();
    SaveResult saveClub();
    bool removePerson();
    bool removeClub();
    void reportToImport();
    bool belongsElsewhere(const Row& row) const;
    QString disciplinesOf(const Row& row) const;
    void licenceNotice();
    void afterRemoval(int removedRow);

    Database& db_;
    const CardDefinition& def_;
    QString noneName_;
    QStringList columns_;
    RowTable rows_;
    SqlCondition condition_;
    QString orderBy_;
    int current_ = -1;
    QHash<QString, QVariant> values_;
    bool editing_ = false;
    bool newRow_ = false;
    bool ready_ = false;
    bool listChanged_ = false;
    bool filterDropped_ = false;
    bool forImport_ = false;
    bool searchSurnameCleared_ = false;
    qint64 bookmark_ = 0;        // MarcaAnterior: the row a cancel returns to
    QString previousKey_;        // NomAnterior
    qint64 previousCode_ = 0;    // CodiAnterior
    QString previousLicence_;    // LlicenciaFedAnterior
    QString previousAbbreviation_; // FedAnterior (club card)
    std::optional<GymnastReport> report_;
};

// The gymnast card opened by the import over one imported gymnast (without the master list):
// it starts a new row with these values, and reports the row only after a save that wrote it.
struct ImportedGymnast {
    qint64 code = 0;
    QString firstName;
    QString surnames;
    QString category;
    QString club;
    QString federation;
    QString birthDate; // "yyyy-MM-dd", empty when unknown
};

} // namespace kta
