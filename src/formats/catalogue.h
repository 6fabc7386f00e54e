#pragma once
// The format catalogue without its window: the formats of the part being edited, the line
// selected, the refusals on system formats, the delete with its question, and what the print
// window gets back on closing. FormatLlistat is a thin view over it.

#include "formats/format_store.h"

#include <optional>
#include <vector>

namespace kta::formats {

class Catalogue {
public:
    // db is "format.mdb", open. The list opens on the print window's choice.
    Catalogue(Database& db, const FormatEditing& editing);

    const FormatContext& context() const { return ctx_; }
    FormatStore& store() { return store_; }
    // "Formats de impressió : <printout>".
    QString caption(int language) const;

    const std::vector<CatalogueLine>& lines() const { return lines_; }
    int current() const { return current_; }
    void setCurrent(int index);
    // The selected format; none when the list is empty.
    std::optional<CatalogueLine> selected() const;
    // Reads the list again and selects the format numbered id (or stays on the line's place).
    void reload(std::optional<int> id = std::nullopt);

    // What the window is to open after an action.
    enum class Go { Nothing, NewFormat, ModifyFormat, Sheet };
    Go add() const { return Go::NewFormat; }
    // Modify: formats 1 to 9 are refused with a message.
    Go modify() const;
    // The sheet: formats 1 to 9 are refused, unless maintenance (the hidden key) asks for it.
    Go access(bool maintenance = false) const;
    // Asks, then deletes the selected format (and its body rows) in one transaction; a system
    // format is refused; a failure is reported and leaves the file as it was. The list then
    // stands on the default format.
    void remove();
    bool deletedDefault() const { return deletedDefault_; }

    // Closing: the format that becomes the print window's choice. After the default was
    // deleted, the selected one without a question; otherwise, when ask and the selection
    // differs from the choice the window opened on, the one the user agrees to.
    std::optional<int> close(bool ask) const;

private:
    void refuse(int text) const;
    QString title() const;
    FormatContext ctx_;
    FormatStore store_;
    std::vector<CatalogueLine> lines_;
    int current_ = -1;
    bool deletedDefault_ = false;
};

} // namespace kta::formats
