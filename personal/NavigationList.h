#pragma once
// The reader's path through the book in this run, for Back and Forward: one step for every
// request to open a topic, each remembering where in the text the reader was. Never stored.

#include "textengine/ReadingPlace.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvr {

struct NavigationStep {
    std::int32_t topicKey = 0; // the Info record of the topic
    int section = 0;           // 0 the topic text, 1 "Hello, Doctor?", 2 "Extra! Extra!"
    // What reopens the window as it was when it has been closed: the topic's title and the
    // search terms it marked.
    std::string title;
    std::string searchText;
    std::string sectionList;
    bool wholeWord = false;
    ReadingPlace place;
};

// What Back and Forward act through: the program's windows, or a table in tests.
class NavigationTarget {
public:
    virtual ~NavigationTarget() = default;
    // The reader's place in the open window of that topic and section; nothing when none is open.
    virtual std::optional<ReadingPlace> PlaceIn(std::int32_t topicKey, int section) const = 0;
    // Brings the step's window to the front, reopening it when it was closed, and puts the
    // reader at the step's place. False when the topic cannot be shown.
    virtual bool Show(const NavigationStep& step) = 0;
};

class CNavigationList {
public:
    static constexpr std::size_t kMaxSteps = 500;

    // A topic a request showed: a new step after the current one, dropping the steps Forward
    // would have gone to. The place left behind is taken from target first, so Back returns to
    // it. A request for the step already current (the same window again) adds nothing. Ignored
    // while Back or Forward is showing a step: going back is not a new step.
    void Record(NavigationStep step, const NavigationTarget& target);

    bool CanGoBack() const { return !steps_.empty() && current_ > 0; }
    bool CanGoForward() const { return !steps_.empty() && current_ + 1 < steps_.size(); }

    // Each shows the step before (after) the current one through target and makes it current;
    // false, leaving the list as it was, when there is none or it cannot be shown.
    bool Back(NavigationTarget& target);
    bool Forward(NavigationTarget& target);

    std::size_t Count() const { return steps_.size(); }
    // The current step, or null before the first request.
    const NavigationStep* Current() const;
    const NavigationStep& Step(std::size_t index) const { return steps_[index]; }

private:
    bool GoTo(std::size_t index, NavigationTarget& target);
    // Keeps the reader's place in the current step's window, when it is still open.
    void RememberPlace(const NavigationTarget& target);

    std::vector<NavigationStep> steps_;
    std::size_t current_ = 0; // meaningful only while steps_ is not empty
    bool showing_ = false;
};

} // namespace qvr
