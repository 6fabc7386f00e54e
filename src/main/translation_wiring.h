#pragma once
// Wires the translation of the print formats' texts into the shell's change of language
// (wiring.h says who installs what).

#include "app/shell_hooks.h"
#include "translation/format_translation.h"

namespace kta {

inline void wireTranslation(ShellHooks& shell)
{
    shell.ModificarIdiomaFormats = [](Database& formats, int oldLanguage, int newLanguage) {
        ModificarIdiomaFormats(formats, oldLanguage, newLanguage);
    };
}

} // namespace kta
