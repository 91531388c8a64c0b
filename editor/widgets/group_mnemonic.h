// Group boxes whose mnemonic leads to one chosen control.
#pragma once

class QGroupBox;
class QWidget;

namespace qs {

// The mnemonic of `group` (its underlined title letter) puts the focus in `target`, as a
// dialog template leads a group box's mnemonic to the field that follows it. Qt's own choice
// would be the child that last had the focus, else a checked radio button, else the first
// focusable child after the group in the tab chain. The filter is owned by `group`.
void LeadGroupMnemonicTo(QGroupBox* group, QWidget* target);

// In a group of radio buttons the mnemonic and Tab both put the focus on the checked button
// (the first one when none is checked), so that neither changes the choice and Space keeps it.
void KeepFocusOnCheckedRadio(QGroupBox* group);

} // namespace qs
