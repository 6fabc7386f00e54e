#include "organizer/organizer_hooks.h"

namespace kta {

OrganizerHooks& organizerHooks()
{
    static OrganizerHooks hooks;
    return hooks;
}

} // namespace kta
