#pragma once
// Message boxes that record what they were asked to show and answer from a script.

#include "platform/MessageBoxes.h"

#include <deque>
#include <string>
#include <vector>

namespace qvr::test {

class RecordingMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageIcon icon;
        MessageButtons buttons;
        bool withOwner;
    };
    std::vector<Shown> shown;
    std::deque<MessageResult> answers; // taken in order; Ok once they run out
    int beeps = 0;

    MessageResult Show(std::string_view text, std::string_view caption, MessageIcon icon,
                       MessageButtons buttons, bool withOwner) override {
        shown.push_back({std::string(text), std::string(caption), icon, buttons, withOwner});
        if (answers.empty()) {
            return MessageResult::Ok;
        }
        const MessageResult answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Beep() override { ++beeps; }
};

} // namespace qvr::test
