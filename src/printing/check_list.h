#pragma once
// What the print window's check lists share: a button that ticks or clears every entry, and
// Enter in a list that ticks or clears its current entry (instead of pressing the window's
// default button).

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

void enterTogglesCurrentEntry(QListWidget* list);

// After a select-all click: the first entry is current and the list has the focus.
void backToFirstEntry(QListWidget* list);

} // namespace kta::print
