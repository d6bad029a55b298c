/*
 * Chooses the tip for the welcome window and keeps the counter that says which comes next. The
 * constructor takes the flag and the counter from the application and calls Next, which finds the
 * tip's topic and builds its text. Later changes stay in this object until Close writes them back.
 */
#include "shell/WelcomeTips.h"

#include "platform/AnsiText.h"
#include "shell/QvrApp.h"

#include <utility>

namespace qvr {
namespace {

constexpr std::string_view kPlaceholder = "%s";
constexpr std::size_t kKeyDigits = 3;

// Reads at most three digits: "045" gives 45. Any other character among them gives 0, which the
// callers take as no topic.
std::uint32_t LeadingKey(std::string_view entry) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < kKeyDigits && i < entry.size(); ++i) {
        const char c = entry[i];
        if (c < '0' || c > '9') {
            return 0;
        }
        key = key * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return key;
}

} // namespace

std::string TipSentence(std::string_view sentence, std::string_view title) {
    std::string upper(title);
    for (char& c : upper) {
        c = AnsiUpper(c);
    }
    std::string result(sentence);
    if (const std::size_t at = result.find(kPlaceholder); at != std::string::npos) {
        result.replace(at, kPlaceholder.size(), upper);
    }
    // Cut after the title is in, so a long title can cost the sentence its end.
    if (result.size() > kTipSentenceLimit) {
        result.resize(kTipSentenceLimit);
    }
    return result;
}

CWelcomeLogic::CWelcomeLogic(CQvrApp& app, const TipsTable* tips, TitleLookup titles)
    : app_(app), tips_(tips), titles_(std::move(titles)), showAtStart_(app.WelcomeFlag()),
      counter_(app.TipCounter()) {
    Next();
}

void CWelcomeLogic::Next() {
    if (!tips_) {
        return;
    }
    // A damaged counter (a stored 65535 reads as -1) starts the round again rather than
    // reading the sentence entry as a tip.
    if (counter_ < 0 || counter_ >= static_cast<std::int16_t>(kTipEntryCount)) {
        counter_ = 0;
    }
    const std::size_t tip = static_cast<std::size_t>(counter_);
    // Moved on before the text is built, so Close stores the number of the next tip, not of this
    // one. After the last tip it equals the entry count, and the next call wraps it to 0.
    ++counter_;
    const std::string_view entry = tips_->tips[tip];
    topicKey_ = LeadingKey(entry);
    const std::string title = topicKey_ != 0 && titles_ ? titles_(topicKey_) : std::string();
    const std::string_view text = entry.size() > kKeyDigits ? entry.substr(kKeyDigits) : "";
    tipText_ = std::string(text) + "  " + TipSentence(tips_->sentence, title);
}

std::optional<TipTopic> CWelcomeLogic::GotoTopic() const {
    if (!tips_ || topicKey_ == 0) {
        return std::nullopt;
    }
    return TipTopic{topicKey_, titles_ ? titles_(topicKey_) : std::string()};
}

bool CWelcomeLogic::Close() {
    bool written = app_.SetWelcomeFlag(showAtStart_);
    if (tips_) {
        // The call stands left of && so that the counter is written even when the flag's write
        // failed.
        written = app_.SetTipCounter(counter_) && written;
    }
    return written;
}

} // namespace qvr
