#pragma once
// The format sheet without its window: the page and body elements of one format, the body
// settings of its settings row with the rules of their boxes, the delete of an element, and
// the protected column of the timetable body. FormatAcces is a thin view over it.

#include "formats/format_store.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace kta::formats {

// The millimetre boxes: the keys they take ("." enters as ","), and their value on leaving:
// an empty box is "0", the value is shown with one decimal and a comma ("12.5" gives "12,5").
bool millimetreKey(QChar c);
QString millimetreTyped(const QString& text);
QString millimetreLeft(const QString& text);
double millimetreValue(const QString& text);
// A millimetre value as its box shows it.
QString millimetreText(double value);
// The rows-per-page box on leaving: empty or below 1 is "1", above 100 is "100".
QString rowsLeft(const QString& text);
// The font-size box: a typed size is taken when the whole text is a number other than 0;
// otherwise ("0", "", "1a") the last size accepted comes back.
QString sizeLeft(const QString& text, const QString& lastAccepted);
// Whether a size box text that is put back is told: only a text that begins with a number
// other than 0 and goes on with something else ("1a"); 0, a text with no number in front or an
// empty box go back silently.
bool sizeRefusalTold(const QString& text);
double sizeValue(const QString& text);

// The sheet's tabs.
enum class SheetTab { Document = 0, Body = 2 };

class FormatSheet {
public:
    FormatSheet(FormatStore& store, const FormatContext& context, int number, QString name);

    const FormatContext& context() const { return ctx_; }
    FormatStore& store() { return store_; }
    int number() const { return number_; }
    const QString& caption() const { return name_; }
    // Headers and footers have no body tab.
    bool hasBodyTab() const { return ctx_.isBody(); }
    // The table the element editor and the delete work on for a tab.
    QString tableOf(SheetTab tab) const;

    void reload();
    const std::vector<ElementLine>& elements(SheetTab tab) const { return tab == SheetTab::Body ? body_ : page_; }

    // The body settings (body formats with a settings row).
    struct Settings {
        qint64 IdAuto = 0;
        QString LiniaInicial, ColumnaInicial, TotalLinies;
        QString TipusLletre, Temany;
        bool Multilinia = false;
        // CFont1, CFons1, CFont2, CFons2: an empty text colour shows the window-text colour,
        // an empty fill white.
        QColor colours[4];
    };
    const std::optional<Settings>& settings() const { return settings_; }
    // Writes one setting to the settings row; a failure is reported and false.
    bool write(SettingField field, const QVariant& value);
    // A colour swatch: the colour chosen is written at once.
    bool writeColour(int swatch, const QColor& colour);

    // The timetable's full-schedule column: the toolbar's new, modify, align and copy buttons
    // do nothing while it is selected on the body tab.
    bool isProtected(SheetTab tab, int index) const;
    // Asks, then deletes the element at index of the tab's list; returns the index to select
    // (the line above, or the first), -1 when nothing is left or nothing was deleted.
    int deleteElement(SheetTab tab, int index);

private:
    FormatStore& store_;
    FormatContext ctx_;
    int number_;
    QString name_;
    std::vector<ElementLine> page_, body_;
    std::optional<Settings> settings_;
};

} // namespace kta::formats
