#pragma once
// A book held in a MemoryFileSystem for search tests: the topic texts of records 1, 2, 3, …
// given in order, titles "Title 1", "Title 2", … and a search callback that records what it
// was asked.

#include "content/ContentSet.h"
#include "search/SearchEngine.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

inline constexpr const char* kSearchBookFolder = "/book/";

class SearchTestBook {
public:
    // titleCount < 0: one title per text. A text may hold zero bytes; its record ends at the
    // first. withTopicTexts false leaves the topic text file out, so only the titles open.
    explicit SearchTestBook(const std::vector<std::string>& texts, std::int32_t titleCount = -1,
                            bool withTopicTexts = true)
        : SearchTestBook(TopicTexts(texts),
                         titleCount < 0 ? static_cast<std::int32_t>(texts.size()) : titleCount,
                         withTopicTexts) {}

    // The topic text file as built, laid out in any way the builder allows.
    SearchTestBook(const PairedFileBuilder& topicTexts, std::int32_t titleCount,
                   bool withTopicTexts = true) {
        system_.freeMemory = 1ull << 32;
        ContentSetFiles book;
        for (std::int32_t r = 1; r <= titleCount; ++r) {
            book.titles.AddText("Title " + std::to_string(r));
            book.shortTexts.AddText("Short");
        }
        book.topicTexts = topicTexts;
        book.PutInto(files_, kSearchBookFolder);
        if (!withTopicTexts) {
            files_.files.erase(std::string(kSearchBookFolder) + "KBXLarge.MED");
        }
        set_ = std::make_unique<CContentSet>(files_, system_, kSearchBookFolder);
        opened_ = set_->Open();
    }

    const CContentSet& Set() const { return *set_; }
    bool Opened() const { return opened_; }

private:
    static PairedFileBuilder TopicTexts(const std::vector<std::string>& texts) {
        PairedFileBuilder builder;
        for (const auto& text : texts) {
            builder.AddText(text);
        }
        return builder;
    }

    MemoryFileSystem files_;
    FakeSystemInfo system_;
    std::unique_ptr<CContentSet> set_;
    bool opened_ = false;
};

// Records every record it is asked about and every icon change; cancels before the record
// whose call number (counting from 1) is cancelAt.
class RecordingSearchCallback final : public SearchCallback {
public:
    std::vector<std::int32_t> records;
    std::vector<int> icons;
    std::size_t cancelAt = 0; // 0: never

    bool BeforeRecord(std::int32_t record) override {
        records.push_back(record);
        return cancelAt == 0 || records.size() < cancelAt;
    }
    void IconChanged(int iconIndex) override { icons.push_back(iconIndex); }
};

// Texts for records 1 .. count, each filler unless given.
inline std::vector<std::string> FillerTexts(std::int32_t count, const std::string& filler) {
    return std::vector<std::string>(static_cast<std::size_t>(count), filler);
}

} // namespace qvr::test
