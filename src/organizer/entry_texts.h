#pragma once
// The resource texts of the organizer's score entry and side panel, by name (English wording
// as comment). The scoring table's own texts are in scoring/scoring_texts.h.

#include "scoring/scoring_texts.h"

namespace kta::text {

constexpr int Ok = 70;        // "O&k"
constexpr int Gymnast = 143;  // "Gymnast"
constexpr int First = 431;    // "First"
constexpr int Penalty = 474;  // "Penalty"
constexpr int Last = 524;     // "Last"
constexpr int Previous = 525; // "Previous"
constexpr int Next = 526;     // "Next"
constexpr int Key = 885;      // "Key"

} // namespace kta::text
