#pragma once
// Entries each ticked or not, with the select button of their list (the align and the copy
// windows of the format sheet): while "none selected" is offered a press unticks every entry,
// otherwise it ticks them all; the button's caption says which. Without the window.

#include <QString>
#include <vector>

namespace kta::formats {

// The select button's caption: "Cap &Seleccionada" while unticking all is offered, otherwise
// "&Seleccionar Totes".
QString selectAllCaption(bool selectNoneOffered);

template <typename Entry>
class TickedEntries {
public:
    const std::vector<Entry>& entries() const { return entries_; }
    void setTicked(int index, bool ticked)
    {
        if (index >= 0 && index < static_cast<int>(entries_.size()))
            entries_[static_cast<size_t>(index)].ticked = ticked;
    }
    bool selectNoneOffered() const { return selectNone_; }
    // The select button.
    void toggleAll()
    {
        for (Entry& e : entries_)
            e.ticked = !selectNone_;
        selectNone_ = !selectNone_;
    }
    void tickAll()
    {
        for (Entry& e : entries_)
            e.ticked = true;
    }
    QString selectCaption() const { return selectAllCaption(selectNone_); }

protected:
    std::vector<Entry> entries_;
    bool selectNone_ = true;
};

} // namespace kta::formats
