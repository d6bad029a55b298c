#pragma once
// The welcome window's logic: which tip it shows, the counter that walks through the tips, the
// show-at-start box, and what Close and Goto Topic write. The window itself only shows the
// text and forwards the buttons.

#include "content/TipsFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qvr {

class CQvrApp;

// The sentence of entry 50, with the title put in, is cut to this many characters.
inline constexpr std::size_t kTipSentenceLimit = 149;

// Shown under every tip.
inline constexpr std::string_view kWelcomeCaution =
    "This book does not replace a doctor. In an emergency, call your local emergency number.";

// The topic a tip points at: its record key and its title as the titles file has it.
struct TipTopic {
    std::uint32_t key = 0;
    std::string title;
};

class CWelcomeLogic {
public:
    // The title of a record without trailing blanks; empty when it has none.
    using TitleLookup = std::function<std::string(std::uint32_t key)>;

    // Copies the show-at-start flag and the counter from app and shows the first tip. tips is
    // null when the tips file is missing or damaged: the window then shows no tip and leaves
    // the counter alone. app, tips and titles outlive this object.
    CWelcomeLogic(CQvrApp& app, const TipsTable* tips, TitleLookup titles);

    bool HasTips() const { return tips_ != nullptr; }
    // The text under the picture: the tip, two blanks and the sentence naming its topic.
    const std::string& TipText() const { return tipText_; }
    std::uint32_t TipTopicKey() const { return topicKey_; }
    std::int16_t Counter() const { return counter_; }
    bool ShowAtStart() const { return showAtStart_; }

    void Next();
    void SetShowAtStart(bool on) { showAtStart_ = on; }

    // The topic to open for Goto Topic, or nothing without tips.
    std::optional<TipTopic> GotoTopic() const;

    // Close and Goto Topic: writes the show-at-start flag and, when tips were shown, the
    // counter. False when a write failed (what could be written is written).
    bool Close();

private:
    CQvrApp& app_;
    const TipsTable* tips_;
    TitleLookup titles_;
    bool showAtStart_;
    std::int16_t counter_;
    std::uint32_t topicKey_ = 0;
    std::string tipText_;
};

// The sentence with the upper-cased title in place of its %s, cut to kTipSentenceLimit.
std::string TipSentence(std::string_view sentence, std::string_view title);

} // namespace qvr
