#include "shell_hooks.h"

namespace kta {

ShellHooks& shellHooks()
{
    static ShellHooks hooks;
    return hooks;
}

} // namespace kta
