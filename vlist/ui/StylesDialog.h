#pragma once
// The "Virtual List Box Styles" dialog a dialog editor opens for the control: a form over
// StylesDialogLogic.

#include <cstdint>

class QWidget;

namespace qvr::qt {

// Runs the dialog modally over parent for style; on OK writes the new style and returns 1, on
// Cancel leaves it and returns 2.
int RunStylesDialog(QWidget* parent, std::uint32_t& style);

} // namespace qvr::qt
