#pragma once
// Message boxes and the warning beep, behind an interface so tests can answer them.

#include <string_view>

namespace qvr {

enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageResult { Ok, Cancel, Yes, No, Retry };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows text (a '\r' in it starts a new line) under caption and waits for the answer.
    // withOwner false shows the box on its own, for failures before the main window exists.
    virtual MessageResult Show(std::string_view text, std::string_view caption, MessageIcon icon,
                               MessageButtons buttons, bool withOwner) = 0;
    virtual void Beep() = 0;
};

} // namespace qvr
