#pragma once
// Line records with their buffers, kept between views so that the first layout of a new view
// reuses the buffers of one closed before it instead of allocating two per line.
//
// Topic windows and previews open and close all the time; a new view's first layout used to
// allocate and touch fresh buffers for every line, which made it about a third dearer than a
// relayout that reuses its own. The pool keeps at most kMaxRecords records, so what it holds
// grows neither with the book nor with the number of windows opened.

#include "textengine/LineRecord.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace qvr {

class CLineRecordPool {
public:
    // About 1.5 MB of records and buffers at most: a 64 KB topic at a narrow width.
    static constexpr std::size_t kMaxRecords = 4096;

    // The one pool of the process.
    static CLineRecordPool& Shared();

    // Moves records into the pool while it has room and frees the rest; records is left empty.
    void Give(std::vector<LineRecord>& records);
    // Moves up to count records from the pool to the end of into, the earliest line given
    // last, as the layout pass takes its spare records from the back.
    void Take(std::size_t count, std::vector<LineRecord>& into);
    std::size_t Size() const;
    // Frees every record held.
    void Clear();

private:
    mutable std::mutex mutex_; // a print job's view may be released on another thread
    std::vector<LineRecord> records_;
};

} // namespace qvr
