/*
 * Turns a laid-out book into file bytes and gives the read access to take them apart again.
 * WriteBook encodes every record list, the chapter tree and the tips first, then creates the
 * folder and replaces the files one after another. PairedRecords answers questions about bytes
 * already loaded, looking up a record's offset in the index before it touches the data. Both
 * directions rest on the same record form: a 16-bit length that counts the closing zero, the text,
 * then the zero.
 */
#include "tools/qvrbook/BookFiles.h"

#include "content/TipsFile.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <limits>

namespace qvr::book {
namespace {

// Low byte first: 0x0102 written in 2 bytes gives 02 01. Bits above the given width are dropped,
// so the caller must pass a value that fits.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Does no range check of its own: the caller must know that at + width lies within bytes.
std::uint32_t GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return value;
}

// Turns a failed replacement into a BookError, which ends WriteBook at that file; files replaced
// before it keep their new content.
void Write(FileSystem& files, const std::string& path, std::span<const std::uint8_t> bytes) {
    if (!files.ReplaceAtomically(path, bytes)) {
        throw BookError("cannot write " + path);
    }
}

} // namespace

PairedBytes EncodeRecords(std::span<const std::string> records, std::string_view fileName) {
    PairedBytes bytes;
    std::size_t total = 0;
    for (const std::string& record : records) {
        // Length word, text and closing zero: "abc" takes 6 bytes, so a record after it starts 6
        // further on.
        total += 2 + record.size() + 1;
    }
    // Checked before anything is reserved or encoded. Every offset is smaller than the total, so a
    // total within 31 bits keeps all offsets non-negative when read as signed numbers.
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw BookError(std::string(fileName) + ".MED would hold " + std::to_string(total) +
                        " bytes; its offsets reach 2 GB at most");
    }
    bytes.data.reserve(total);
    bytes.index.reserve(records.size() * 4);
    for (const std::string& record : records) {
        // The offset is taken before the record is appended, so it points at the length word and
        // not at the text.
        PutLittleEndian(bytes.index, static_cast<std::uint32_t>(bytes.data.size()), 4);
        const std::size_t length = record.size() + 1;
        // The length includes the zero byte. A text of 65534 characters still gets its true
        // length, 65535; from there on the word stays at 0xFFFF while the text is stored in full.
        PutLittleEndian(
            bytes.data,
            length > kLongRecordLength ? kLongRecordLength : static_cast<std::uint32_t>(length), 2);
        bytes.data.insert(bytes.data.end(), record.begin(), record.end());
        bytes.data.push_back(0);
    }
    return bytes;
}

std::vector<std::uint8_t> EncodeChapterTree(std::span<const std::uint32_t> entries) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(entries.size() * 4);
    for (const std::uint32_t entry : entries) {
        PutLittleEndian(bytes, entry, 4);
    }
    return bytes;
}

void WriteBook(const BookImage& image, const std::string& folder, FileSystem& files,
               Folders& folders) {
    const std::string root = WithSlash(folder);
    // Everything is encoded before the first file is touched, so a book that cannot be encoded
    // leaves the folder as it was.
    const PairedBytes titles = EncodeRecords(image.titles, kTitlesFile);
    const PairedBytes shortTexts = EncodeRecords(image.shortTexts, kShortTextFile);
    const PairedBytes topicTexts = EncodeRecords(image.topicTexts, kTopicTextFile);
    const std::vector<std::uint8_t> tree = EncodeChapterTree(image.chapterTree);
    std::vector<TipSource> tipSources;
    for (const Tip& tip : image.tips) {
        tipSources.push_back({tip.key, tip.text});
    }
    const std::string tips = FormatTipsFile(image.tipSentence, tipSources);

    if (!folders.Create(root)) {
        throw BookError("cannot create the folder " + root);
    }
    // Holds pointers, so the encoded bytes are not copied for the loop.
    const std::pair<std::string_view, const PairedBytes*> pairs[] = {
        {kTitlesFile, &titles}, {kShortTextFile, &shortTexts}, {kTopicTextFile, &topicTexts}};
    for (const auto& [name, pair] : pairs) {
        Write(files, root + std::string(name) + ".MED", pair->data);
        Write(files, root + std::string(name) + ".MDX", pair->index);
    }
    Write(files, root + std::string(kChapterTreeFile), tree);
    Write(files, root + std::string(kTipsFileName),
          std::span(reinterpret_cast<const std::uint8_t*>(tips.data()), tips.size()));
}

PairedRecords::PairedRecords(std::vector<std::uint8_t> data, std::vector<std::uint8_t> index)
    : data_(std::move(data)), index_(std::move(index)) {}

// Record 3 is read from index bytes 8 to 11. A number out of range gives -1, and a stored offset
// with its top bit set also comes out negative, so callers need only one test for both.
std::int32_t PairedRecords::Offset(std::size_t n) const {
    if (n < 1 || n > Count()) {
        return -1;
    }
    return static_cast<std::int32_t>(GetLittleEndian(index_, 4 * (n - 1), 4));
}

std::optional<std::uint16_t> PairedRecords::LengthWord(std::size_t n) const {
    const std::int32_t offset = Offset(n);
    // Both bytes of the length word must lie inside: with 6 bytes of data, offset 4 passes and
    // offset 5 does not.
    if (offset < 0 || static_cast<std::size_t>(offset) + 2 > data_.size()) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(GetLittleEndian(data_, static_cast<std::size_t>(offset), 2));
}

std::optional<std::string_view> PairedRecords::Text(std::size_t n) const {
    // Used only as the range check. The length's value is ignored, because a capped one would cut
    // a long text short.
    if (!LengthWord(n)) {
        return std::nullopt;
    }
    const auto start = static_cast<std::size_t>(Offset(n)) + 2;
    for (std::size_t end = start; end < data_.size(); ++end) {
        if (data_[end] == 0) {
            // The view points into data_, so it must not be used after this object is gone.
            return std::string_view(reinterpret_cast<const char*>(data_.data()) + start,
                                    end - start);
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> ReadBytes(const FileSystem& files,
                                                   const std::string& path) {
    const auto size = files.FileSize(path);
    std::vector<std::uint8_t> bytes;
    // The size is asked for first; without one, ReadWhole is not called.
    if (!size || !files.ReadWhole(path, *size, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

std::string WithSlash(const std::string& folder) {
    if (folder.empty()) {
        // An empty path means the current folder; adding a bare slash would turn it into the root
        // folder.
        return "./";
    }
    return folder.ends_with('/') ? folder : folder + "/";
}

} // namespace qvr::book
