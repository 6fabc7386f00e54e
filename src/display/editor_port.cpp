/*
 * Keeps the program's single layout editor opener, empty until one is assigned.
 */
#include "display/editor_port.h"

namespace kta {

LayoutEditorOpener& layoutEditorOpener()
{
    static LayoutEditorOpener opener;
    return opener;
}

} // namespace kta
