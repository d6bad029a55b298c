#pragma once
// What a reader of the book tells the program around its reads, so that a book file changed or
// cut short while the program runs is noticed before its text is trusted.

namespace qvr {

class BookChangeCheck {
public:
    virtual ~BookChangeCheck() = default;
    // After a read of the book: a file cut short under its mapping gave zero bytes.
    virtual void AfterBookRead() = 0;
    // Before a topic's texts are read and after a search: also whether a file was written over
    // in place or cut short inside a page it had already read (which reads as zeros without a
    // fault).
    virtual void CheckFilesUnchanged() = 0;
    // Whether a change has been noticed: what was read since may be wrong and should not be
    // shown as the book's answer (the program is closing).
    virtual bool ChangeNoticed() const = 0;
};

// For readers outside the program (tests, tools): notices nothing.
class NoBookChangeCheck final : public BookChangeCheck {
public:
    void AfterBookRead() override {}
    void CheckFilesUnchanged() override {}
    bool ChangeNoticed() const override { return false; }
};

// The one such check, for whoever has no program to tell.
inline BookChangeCheck& NoBookChecks() {
    static NoBookChangeCheck none;
    return none;
}

} // namespace qvr
