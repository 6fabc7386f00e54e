#pragma once
// The new-format window without its window: the proposed number, the number box's rules,
// the formats a new one may copy, and the accept that creates, copies or renames and
// re-orients. FormatAlta is a thin view over it.

#include "formats/format_store.h"

#include <optional>
#include <vector>

namespace kta::formats {

class NewFormat {
public:
    // Adding when modified is empty; otherwise the format modified (number above 9).
    NewFormat(FormatStore& store, const FormatContext& context, std::optional<CatalogueLine> modified);

    bool adding() const { return !modified_; }
    // "Nou format : Classificació per aparells".
    QString caption(int language) const;
    // The number box: the proposal when adding, the format's number when modifying.
    QString number() const { return number_; }
    QString name() const { return modified_ ? modified_->Nom : QString(); }
    // The orientation option set on opening: portrait unless modifying a format whose
    // orientation is not the portrait caption.
    bool portrait() const { return portrait_; }
    // The formats of the table that a new one may copy.
    const std::vector<CatalogueLine>& sources() const { return sources_; }

    // The number box: digits only, at most four.
    static QString numberTyped(const QString& text);
    // Leaving the number box while adding: a number below 10 gives the proposal back.
    QString numberLeft(const QString& text) const;

    // The box to put the focus on after a refusal.
    enum class Field { None, Number, Name, Source };
    struct Outcome {
        bool written = false;
        int refusal = 0;        // the text of the message shown, 0 for none
        Field focus = Field::None;
        int number = 0;         // the format written
    };
    // Accept: checks, then writes (one transaction). Refusals and failures are shown through
    // the prompter. The name is taken without its outer blanks; blanks alone are no name.
    Outcome accept(const QString& number, const QString& name, bool portrait, std::optional<int> source);

private:
    Outcome refuse(int text, Field focus) const;
    FormatStore& store_;
    FormatContext ctx_;
    std::optional<CatalogueLine> modified_;
    QString number_;
    bool portrait_ = true;
    std::vector<CatalogueLine> sources_;
};

} // namespace kta::formats
