#pragma once
// The numbered texts of the common helpers (resources/texts.tsv), named by their English
// wording.

namespace kta::ctext {

constexpr int Control = 103;             // "Control"
constexpr int OperationStopped = 92900;  // "The operation stopped because of an error:"
constexpr int UnknownError = 92901;      // "unknown error"

} // namespace kta::ctext
