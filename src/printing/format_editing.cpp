/*
 * Keeps the one editor hook that its installer and its callers share.
 */
#include "printing/format_editing.h"

namespace kta::print {

FormatEditor& formatEditor()
{
    // Built on the first call, so it is ready even for another file's static initialiser.
    static FormatEditor editor;
    return editor;
}

} // namespace kta::print
