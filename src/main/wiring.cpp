/*
 * Installs the message boxes as the prompter, then passes the hook objects to the functions that
 * fill them.
 */
#include "main/wiring.h"

#include "app/message_box_prompter.h"
#include "app/shell_hooks.h"
#include "main/creation_wiring.h"
#include "main/displayeditor_wiring.h"
#include "main/formats_wiring.h"
#include "main/inscription_wiring.h"
#include "main/printing_wiring.h"
#include "main/rankviews_wiring.h"
#include "main/translation_wiring.h"

namespace kta {

void wireProgram()
{
    // Static because install() receives its address: the object must outlive this call.
    static MessageBoxPrompter boxes;
    Prompter::install(&boxes);
    wireCompetitionCreation(creationServices());
    wireRankViews(shellHooks());
    wireTranslation(shellHooks());
    wireInscription(masterListsHooks(), inscriptionHooks());
    wireDisplayEditor();
    wirePrinting();
    wireFormats();
}

} // namespace kta
