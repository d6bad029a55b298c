#include "tools/qvrbook/BookLayout.h"

#include "platform/AnsiText.h"
#include "tools/qvrbook/SourceText.h"

#include <algorithm>
#include <map>

namespace qvr::book {
namespace {

std::string TitleLine(std::string_view title) {
    return std::string(kTitleFont) + std::string(title) + std::string(kPlainFont);
}

// The first paragraph of a section's raw text, cut at a blank when it is long. A cut never
// falls inside an escape: the only escapes that can take a blank as their argument (\B, \C, \S)
// are recognised by the backslash two places before.
std::string Opening(std::string_view text, std::size_t limit) {
    const std::size_t end = text.find("\\R");
    std::string_view first = text.substr(0, end);
    if (first.size() <= limit) {
        return std::string(first);
    }
    std::size_t cut = first.rfind(' ', limit);
    while (cut != std::string_view::npos && cut >= 2 && first[cut - 2] == '\\') {
        cut = cut == 0 ? std::string_view::npos : first.rfind(' ', cut - 1);
    }
    if (cut == std::string_view::npos || cut < 2) {
        return std::string(first);
    }
    return std::string(first.substr(0, cut)) + " ..." + std::string(kPlainFont);
}

void SortTopics(std::vector<SourceTopic>& topics) {
    std::stable_sort(topics.begin(), topics.end(), [](const SourceTopic& a, const SourceTopic& b) {
        return AsciiUpper(a.title) < AsciiUpper(b.title);
    });
    for (std::size_t i = 1; i < topics.size(); ++i) {
        if (AsciiUpper(topics[i - 1].title) == AsciiUpper(topics[i].title)) {
            throw BookError(topics[i].place, "the title \"" + topics[i].title +
                                                 "\" is already used by " +
                                                 topics[i - 1].place.file);
        }
    }
    if (topics.size() > kMaxTopics) {
        throw BookError(topics[kMaxTopics].place,
                        "too many topics: " + std::to_string(topics.size()) +
                            "; a book holds at most 21842 (65535 records, the chapter tree's "
                            "16-bit record numbers)");
    }
}

void CheckSummary(const SourceTopic& topic) {
    // The outline reader splits the short text at these sequences, so the summary behind the
    // last heading must not hold them.
    for (const std::string_view reserved : {"\\r", "\\m"}) {
        if (topic.summary.find(reserved) != std::string::npos) {
            throw BookError(topic.place, "the summary may not hold the sequence " +
                                             std::string(reserved) +
                                             " (write a backslash as \\\\ only outside it)");
        }
    }
}

std::vector<Tip> ResolveTips(const SourceTips& source, const std::vector<SourceTopic>& topics) {
    std::map<std::string, std::uint32_t> keys;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const auto key = static_cast<std::uint32_t>(kFirstTopicKey + 3 * i);
        keys.emplace(AsciiUpper(topics[i].name), key);
        keys.emplace(AsciiUpper(topics[i].name + ".txt"), key);
        keys.emplace(AsciiUpper(topics[i].title), key);
    }
    std::vector<Tip> tips;
    for (const SourceTip& tip : source.tips) {
        const auto found = keys.find(AsciiUpper(tip.topic));
        if (found == keys.end()) {
            throw BookError(tip.place, "the tip names no topic: \"" + tip.topic +
                                           "\" is neither a topic file nor a title");
        }
        if (found->second > kMaxTipKey) {
            throw BookError(tip.place, "the tip's topic \"" + tip.topic + "\" has record key " +
                                           std::to_string(found->second) +
                                           "; a tip can name only keys up to 999 (the first "
                                           "330 topics by title)");
        }
        tips.push_back({found->second, tip.text});
    }
    if (tips.size() != kTipCount) {
        const SourcePlace place =
            source.tips.empty() ? source.sentencePlace : source.tips.back().place;
        throw BookError(place, "the book needs exactly 36 tips; the tips file has " +
                                   std::to_string(tips.size()));
    }
    return tips;
}

void AddFrontMatter(BookImage& image, const SourceTopic& front) {
    image.titles.push_back(front.title);
    image.shortTexts.push_back(OutlineText(front));
    image.topicTexts.push_back(InfoText(front));
    // The two records after each front-matter entry are unused.
    for (int i = 0; i < 2; ++i) {
        image.titles.emplace_back();
        image.shortTexts.emplace_back();
        image.topicTexts.emplace_back();
    }
}

void BuildChapterTree(BookImage& image, const std::vector<SourceTopic>& topics) {
    const std::size_t records = image.titles.size();
    image.chapterTree.assign(records + 1, 0); // entry 0 describes no record
    for (std::uint32_t e = 1; e <= kFrontRecords; ++e) {
        const bool used = e % 3 == 1;
        // Level 1 keeps the letter keys of the list among the topics.
        image.chapterTree[e] = EncodeEntry({e, kFrontMatterKind, used ? 1u : 0u, 1, used, false});
    }
    for (std::size_t i = 0; i < topics.size(); ++i) {
        const auto key = static_cast<std::uint32_t>(kFirstTopicKey + 3 * i);
        const auto icon = static_cast<std::uint32_t>(topics[i].icon);
        for (std::uint32_t section = 0; section < 3; ++section) {
            image.chapterTree[key + section] =
                EncodeEntry({key + section, kTopicKind, icon, section == 0 ? 0u : 1u, true, false});
        }
    }
}

} // namespace

std::uint32_t EncodeEntry(const ChapterEntry& entry) {
    return (entry.number & 0xFFFFu) | ((entry.kind & 0xFu) << 16) | ((entry.icon & 0x1Fu) << 20) |
           ((entry.level & 0x7u) << 25) | (entry.listable ? 1u << 28 : 0u) |
           (entry.iconVariant ? 1u << 31 : 0u);
}

ChapterEntry DecodeEntry(std::uint32_t value) {
    return {value & 0xFFFFu,      (value >> 16) & 0xFu,      (value >> 20) & 0x1Fu,
            (value >> 25) & 0x7u, ((value >> 28) & 1u) != 0, ((value >> 31) & 1u) != 0};
}

std::string InfoText(const SourceTopic& topic) {
    std::string text = TitleLine(topic.title) + "\\R";
    for (std::size_t i = 0; i < topic.parts.size(); ++i) {
        const SourcePart& part = topic.parts[i];
        // The mark sits on the heading's line, below the title line, so that it is never 0
        // (which the engine reads as "no such section").
        text += i == 0 ? "\\R" : "\\R\\R";
        text += "\\S" + std::to_string(i);
        text += kPartHeadingFont;
        text += part.heading;
        text += kPlainFont;
        text += "\\R";
        text += part.body;
    }
    return text;
}

std::string OutlineText(const SourceTopic& topic) {
    // The outline reader skips the title up to the first "\r", takes every heading that ends in
    // "\r" (the first is listed as "Introduction") and the last one that ends in "\m0"; the
    // summary after it uses only upper-case escapes, so it adds no entry.
    std::string text = TitleLine(topic.title);
    for (std::size_t i = 0; i < topic.parts.size(); ++i) {
        text += "\\r";
        text += topic.parts[i].heading;
    }
    text += "\\m0\\R\\R";
    text += topic.summary;
    return text;
}

std::string PreviewText(const SourceTopic& topic) {
    return TitleLine(topic.title) + "\\R\\R" + topic.summary;
}

std::string ExtraPreviewText(const SourceTopic& topic) {
    return TitleLine(topic.title + std::string(kExtraSuffix)) + "\\R\\R" +
           Opening(topic.extra, 400);
}

BookImage LayOutBook(BookSource source) {
    SortTopics(source.topics);
    for (const SourceTopic& front : source.front) {
        CheckSummary(front);
    }
    for (const SourceTopic& topic : source.topics) {
        CheckSummary(topic);
    }
    BookImage image;
    const std::size_t records = kFrontRecords + 3 * source.topics.size();
    image.titles.reserve(records);
    image.shortTexts.reserve(records);
    image.topicTexts.reserve(records);
    for (const SourceTopic& front : source.front) {
        AddFrontMatter(image, front);
    }
    // Short record 3k previews topic k's own row, so the record before each topic (9 for the
    // first) holds that topic's preview.
    for (const SourceTopic& topic : source.topics) {
        image.shortTexts.back() = PreviewText(topic);
        image.titles.push_back(topic.title);
        image.titles.push_back(topic.title + std::string(kHelloSuffix));
        image.titles.push_back(topic.title + std::string(kExtraSuffix));
        image.shortTexts.push_back(OutlineText(topic));
        image.shortTexts.push_back(ExtraPreviewText(topic));
        image.shortTexts.emplace_back();
        image.topicTexts.push_back(InfoText(topic));
        image.topicTexts.push_back(TitleLine("Hello, Doctor?") + "\\R\\R" + topic.hello);
        image.topicTexts.push_back(TitleLine("Extra! Extra!") + "\\R\\R" + topic.extra);
    }
    BuildChapterTree(image, source.topics);
    image.tipSentence = source.tips.sentence;
    image.tips = ResolveTips(source.tips, source.topics);
    return image;
}

} // namespace qvr::book
