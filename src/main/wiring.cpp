#include "main/wiring.h"

#include "app/message_box_prompter.h"
#include "app/new_competition_wizard.h"
#include "app/shell_hooks.h"
#include "main/creation_wiring.h"
#include "main/displayeditor_wiring.h"
#include "main/export_wiring.h"
#include "main/formats_wiring.h"
#include "main/inscription_wiring.h"
#include "main/masterlists_wiring.h"
#include "main/opening_hooks.h"
#include "main/printing_wiring.h"
#include "main/queries_wiring.h"
#include "main/rankviews_wiring.h"
#include "main/organizer_wiring.h"
#include "main/shell_wiring.h"
#include "main/translation_wiring.h"

namespace kta {

void wireProgram()
{
    static MessageBoxPrompter boxes;
    Prompter::install(&boxes);
    wireCompetitionCreation(creationServices());
    wireShell(shellHooks());
    shellHooks().newCompetition = showNewCompetitionWizard;
    installOpeningHooks();
    wireRankViews(shellHooks());
    wireInscription(masterListsHooks(), inscriptionHooks());
    wireDisplayEditor();
    wireOrganizer(shellHooks());
    wireMasterLists(shellHooks());
    wirePrinting(shellHooks());
    wireFormats();
    wireExport(shellHooks());
    wireQueries(shellHooks());
    wireTranslation(shellHooks());
}

} // namespace kta
