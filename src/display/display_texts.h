#pragma once
// The numbered texts the public display shows (resources/texts.tsv), named by their English
// wording.

namespace kta::dtext {

constexpr int AllCategories = 9;     // "(All)"
constexpr int Vault = 68;            // "Vault"
constexpr int Classification = 69;   // "Classification"
constexpr int SubdivisionSuffix = 260; // "ª SUBDIVISION"
constexpr int RotationSuffix = 265;  // "ª ROTATION"
constexpr int First = 332;           // "First" (the ordinals run on to 340, "Ninth")
constexpr int Ninth = 340;           // "Ninth"
constexpr int Final = 596;           // "Final"

} // namespace kta::dtext
