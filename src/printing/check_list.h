#pragma once
// What the check lists of the print window and of the format editor share: a button that ticks or
// clears every entry (their entries tick by a click or Enter: input/check_entries.h).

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

// After a select-all click: the first entry is current and the list has the focus.
void backToFirstEntry(QListWidget* list);

} // namespace kta::print
