#pragma once
// What the check lists of the print window and of the format editor share: a button that ticks or
// clears every entry, and entries that a click or Enter ticks or clears.

#include <QPushButton>

class QListWidget;

namespace kta::print {

// Its caption says what the next click does: "None Selected" clears every entry, "Select All"
// ticks every one. Each click turns it to the other.
class SelectAllButton : public QPushButton {
    Q_OBJECT
public:
    explicit SelectAllButton(QWidget* parent = nullptr);

    // True while a click clears the entries.
    bool clears() const { return clears_; }
    void offerClearing(bool clears);
    // The caption again, in the current language.
    void retranslate() { offerClearing(clears_); }

private:
    bool clears_ = true;
};

// A click anywhere on an entry ticks or clears it, as its small box does (Qt only makes it the
// current entry), and Enter ticks or clears the current entry (instead of pressing the window's
// default button).
void entriesToggleByClickAndEnter(QListWidget* list);

// After a select-all click: the first entry is current and the list has the focus.
void backToFirstEntry(QListWidget* list);

} // namespace kta::print
