#pragma once
// A flag that is set for as long as a scope runs (a print job, a dialog) and cleared however the
// scope ends.

namespace qvr {

class ScopedFlag {
public:
    // flag outlives the scope.
    explicit ScopedFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~ScopedFlag() { flag_ = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag_;
};

} // namespace qvr
