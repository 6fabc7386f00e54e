#include "masterlists/masterlists_hooks.h"

namespace kta {

MasterListsHooks& masterListsHooks()
{
    static MasterListsHooks hooks;
    return hooks;
}

} // namespace kta
