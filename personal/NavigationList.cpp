/*
 * Keeps the opened topics as a path with an index to the current step. Record cuts the steps ahead
 * and appends, while Back and Forward move the index only after the target has shown the step.
 * Both routes first save the reader's place in the step being left.
 */
#include "personal/NavigationList.h"

namespace qvr {

const NavigationStep* CNavigationList::Current() const {
    return steps_.empty() ? nullptr : &steps_[current_];
}

void CNavigationList::RememberPlace(const NavigationTarget& target) {
    if (steps_.empty()) {
        return;
    }
    NavigationStep& step = steps_[current_];
    if (const auto place = target.PlaceIn(step.topicKey, step.section)) {
        step.place = *place;
    }
}

void CNavigationList::Record(NavigationStep step, const NavigationTarget& target) {
    if (showing_) {
        return;
    }
    RememberPlace(target);
    if (const NavigationStep* now = Current();
        now && now->topicKey == step.topicKey && now->section == step.section) {
        return;
    }
    // With steps A, B, C and B current, recording D leaves A, B, D.
    if (!steps_.empty()) {
        steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, steps_.end());
    }
    if (steps_.size() == kMaxSteps) {
        steps_.erase(steps_.begin());
    }
    steps_.push_back(std::move(step));
    current_ = steps_.size() - 1;
}

bool CNavigationList::GoTo(std::size_t index, NavigationTarget& target) {
    RememberPlace(target);
    // A Record call made during Show is ignored; otherwise it could erase or move the very step
    // that Show holds by reference.
    showing_ = true;
    const bool shown = target.Show(steps_[index]);
    showing_ = false;
    if (shown) {
        current_ = index;
    }
    return shown;
}

bool CNavigationList::Back(NavigationTarget& target) {
    return CanGoBack() && GoTo(current_ - 1, target);
}

bool CNavigationList::Forward(NavigationTarget& target) {
    return CanGoForward() && GoTo(current_ + 1, target);
}

} // namespace qvr
