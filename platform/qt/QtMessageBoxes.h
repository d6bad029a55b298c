#pragma once
// Message boxes shown with QMessageBox, owned by a parent widget when there is one.

#include "platform/MessageBoxes.h"

class QWidget;

namespace qvr::qt {

class QtMessageBoxes final : public MessageBoxes {
public:
    // owner is the main window once it exists; it is not owned here.
    void SetOwner(QWidget* owner) { owner_ = owner; }
    MessageResult Show(std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons, bool withOwner) override;
    void Beep() override;

private:
    QWidget* owner_ = nullptr;
};

} // namespace qvr::qt
