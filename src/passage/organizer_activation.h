#pragma once
// What the organizer does at its next activation (ActivacioOrganitzador), as the windows it
// opens modally return it: nothing, re-synchronise the entry and the list with the next
// performance, or put the focus back on the score entry.

namespace kta {

enum class OrganizerActivation { None = 0, Resynchronise = 1, EntryFocus = 2 };

} // namespace kta
