#pragma once

// The main window's tests start from the shipped program files, a fresh program state, no
// hooks or windows filled in, and Catalan; each puts back the same when it ends.
#include "app/shell_hooks.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "shell/shell_windows.h"
#include "test_support.h"

namespace kta::test {

class ShellTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        resetState();
        Texts::setLanguage(1);
        IsolatedTest::TearDown();
    }
};

} // namespace kta::test
