#pragma once
// The note editor's rules, apart from its dialog: when OK may be pressed, the length limit, and
// what each button ends with.

#include "platform/MessageBoxes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qvr {

// The note dialog's help context: dialogs open the page of 0x20000 plus their resource number
// (132 for this one).
inline constexpr std::uint32_t kNoteDialogHelpContext = 0x20000 + 132;

class CNoteEditor {
public:
    static constexpr std::size_t kMaxLength = 4096;
    // Returned while the dialog stays open.
    static constexpr int kStay = 0;

    // messages must outlive this object.
    CNoteEditor(MessageBoxes& messages, std::string text);

    const std::string& Text() const { return text_; }
    static bool OkEnabled(std::string_view current) { return !current.empty(); }

    // Each returns the dialog's result (1 OK, 2 Cancel, 127 Delete) or kStay.
    int PressOk(std::string_view current);
    int PressDelete();
    int PressCancel() const { return 2; }

private:
    MessageBoxes& messages_; // not owned
    std::string text_;
};

} // namespace qvr
