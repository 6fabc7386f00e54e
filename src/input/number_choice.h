#pragma once
// A drop-down list of numbered entries whose text does not begin with the number (blanks kept
// for the old sorted order, "  2ª Subdivisió"): a number typed finds its entry by the number in
// the entry's data (Qt::UserRole), so that "2" is the second and not the twentieth. The digits
// typed in a row (within the keyboard input interval) make one number: "1", "2" is the twelfth.
// Typing opens the list on the entry found, without choosing it: Enter or a click chooses it,
// Escape closes the list. A number that begins no entry is refused with a beep.

class QComboBox;

namespace kta {

void chooseByNumberTyped(QComboBox* box);

} // namespace kta
