// USER.DAT from random bytes: the open, then a random run of store operations and of the note
// and highlight readers. Every value this run wrote must read back as written, also after
// compacting and after closing and opening again.

#include "fuzz/FuzzInput.h"
#include "personal/NoteStore.h"
#include "personal/RecordKinds.h"
#include "personal/UserDataAnnotations.h"
#include "personal/UserDataFile.h"
#include "tests/support/FaultyFiles.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using qvr::CUserDataFile;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;
using Bytes = std::vector<std::uint8_t>;

// The topic that Readers asks for. Its number stands in the first five keys below, so the readers
// can meet records that the other operations wrote or damaged.
constexpr std::int32_t kTopic = 321;
const std::string kPath = "/user/USER.DAT";

// Keys the operations pick from, so that they meet: the topic's tables and notes, and keys
// that are not the program's.
const std::array<std::string, 8> kKeys = {"D0032101", "D0032102", "N0032101", "N0032102",
                                          "N0032199", "D0000001", "zzzzzzzz", std::string(8, '\0')};

// Runs random operations on the store beside a simple model of it, known_. A key in the model has
// a value, is known to be absent, or is not listed, and then nothing is claimed about its content.
// Success updates the model where the result is certain; failure drops the key, so that later
// checks do not rest on a guess.
class Run {
public:
    // The model starts empty, so records already in the random image are read but not compared
    // with anything.
    Run(FuzzInput& in, qvr::test::FaultyFiles& files) : in_(in), store_(files) {}

    // Used for the first open and for each reopening, so both ask for the same signature, version
    // and key length.
    bool Open() {
        return store_.Open(kPath, qvr::kUserDataSignature, qvr::kUserDataVersion,
                           qvr::kUserDataKeyLength);
    }

    // A key is drawn first even for operations that ignore it. Cases 0 to 10 are named and the
    // remaining numbers below 14 go to a plain check of the key.
    void Step() {
        const Bytes key = Key();
        switch (in_.Below(14)) {
        case 0:
        case 1:
            Write(key);
            break;
        case 2:
            Reserve(key);
            break;
        case 3:
            if (store_.Delete(key)) {
                known_[key] = std::nullopt;
            } else {
                known_.erase(key);
            }
            break;
        case 4:
            Rename(key, Key());
            break;
        case 5:
            Part(key);
            break;
        case 6:
            Walk();
            break;
        case 7:
            Seek(key);
            break;
        case 8:
            Readers();
            break;
        case 9:
            // Compaction runs on one value in eight of this case, and its result is ignored:
            // whether it succeeds or fails, all known values must still be there.
            if (in_.Below(8) == 0) {
                (void)store_.Compact();
                CheckKnown();
            }
            break;
        case 10:
            // Closing and opening again shows that the known values come from the file and not
            // just from memory.
            store_.Close();
            if (Open()) {
                CheckKnown();
            } else {
                // Nothing can be compared while the store is closed. The run still continues, so
                // later steps call a closed store and may try to open it again.
                known_.clear();
            }
            break;
        default:
            Check(key);
            break;
        }
    }

    void CheckKnown() {
        for (const auto& [key, value] : known_) {
            Check(key);
        }
    }

private:
    // Picks below 0xF0 choose a shared key: 10 % 8 = 2 gives N0032101. From 0xF0 up, an odd pick
    // makes a random key of 8 bytes and an even pick one of 0 to 11 bytes.
    Bytes Key() {
        const std::uint8_t pick = in_.Byte();
        if (pick < 0xF0) {
            const std::string& key = kKeys[pick % kKeys.size()];
            return Bytes(key.begin(), key.end());
        }
        Bytes key(pick & 1 ? 8 : in_.Below(12)); // sometimes the wrong length
        for (auto& byte : key) {
            byte = in_.Byte();
        }
        return key;
    }

    void Write(const Bytes& key) {
        const Bytes value = in_.Chunk();
        if (store_.Write(key, value)) {
            known_[key] = value;
        } else {
            known_.erase(key);
        }
    }

    void Reserve(const Bytes& key) {
        // Lengths run from 0 to 599.
        const std::uint16_t length = in_.Word16() % 600;
        const bool reserved = store_.WriteReserved(key, length);
        known_.erase(key); // a reused record keeps bytes this run never saw
        if (reserved) {
            Require(store_.GetSize(key) == length, "a reserved record has its length");
        }
    }

    // The model can follow a rename only if the old key had a known value and the two keys differ.
    // In other cases both are dropped, because the new key may now hold content the model never
    // saw.
    void Rename(const Bytes& from, const Bytes& to) {
        const bool renamed = store_.Rename(from, to);
        const auto it = known_.find(from);
        if (renamed && from != to && it != known_.end() && it->second) {
            const auto value = it->second;
            known_[to] = value;
            known_[from] = std::nullopt;
        } else {
            known_.erase(from);
            known_.erase(to);
        }
    }

    // Reads or writes a piece of 0 to 299 bytes at an offset of 0 to 299, often past the end of
    // the value. A read only has to return calmly.
    void Part(const Bytes& key) {
        const std::uint16_t offset = in_.Word16() % 300;
        const std::uint16_t length = in_.Word16() % 300;
        Bytes buffer(length);
        if (in_.Bool()) {
            (void)store_.ReadPart(key, buffer, offset, length);
            return;
        }
        for (auto& byte : buffer) {
            byte = in_.Byte();
        }
        const bool written = store_.WritePart(key, buffer, offset);
        const auto it = known_.find(key);
        if (written && it != known_.end() && it->second) {
            // This must come before the copy, which would otherwise write past the model's own
            // value.
            Require(offset + buffer.size() <= it->second->size(), "a part lies inside its value");
            // Patches the model in place, so the next check compares the whole value. With offset
            // 4 and length 3, bytes 4 to 6 change.
            std::copy(buffer.begin(), buffer.end(), it->second->begin() + offset);
        } else if (!written) {
            known_.erase(key);
        }
    }

    void Walk() {
        std::array<std::uint8_t, qvr::kUserDataKeyLength> key{};
        // Counted before the walk starts. The bound, one above the number of keys, stops a walk
        // that goes round in a circle on a damaged index.
        const std::size_t limit = store_.Index() ? store_.Index()->Count() + 1 : 1;
        std::size_t seen = 0;
        for (bool more = store_.First(key); more; more = store_.Next(key)) {
            Require(++seen <= limit, "a walk visits each key once");
        }
    }

    // The cursor has a fixed size, so a short key is filled up with zeros and a long one is cut.
    // Four steps onward are enough, as Walk covers the full order.
    void Seek(const Bytes& key) {
        std::array<std::uint8_t, qvr::kUserDataKeyLength> cursor{};
        std::copy_n(key.begin(), std::min(key.size(), cursor.size()), cursor.begin());
        std::size_t steps = 0;
        for (bool more = store_.Seek(cursor); more && steps < 4; more = store_.SeekNext(cursor)) {
            ++steps;
        }
    }

    // The results are ignored: records may hold any bytes, and the readers must merely cope with
    // them. Below(5) limits the last read to the topic's own keys.
    void Readers() {
        qvr::CNoteStore notes(&store_);
        (void)notes.LoadAnchorTable(kTopic);
        (void)notes.LoadHighlights(kTopic);
        for (int k = 1; k <= 3; ++k) {
            (void)notes.ReadNote(kTopic, k);
        }
        qvr::UserDataAnnotationStore annotations(store_);
        (void)annotations.Read(kKeys[in_.Below(5)]);
    }

    // The size and the read are tried for unlisted keys too, before the model is consulted. The
    // buffer takes the size the store reports, so a wrong length makes the comparison fail as
    // surely as wrong bytes.
    void Check(const Bytes& key) {
        const auto it = known_.find(key);
        const std::uint16_t size = store_.GetSize(key);
        Bytes buffer(size);
        const bool read = store_.IsOpen() && store_.Read(key, buffer);
        if (it == known_.end() || !store_.IsOpen()) {
            return;
        }
        if (!it->second) {
            Require(!store_.Exists(key), "a deleted key is gone");
            return;
        }
        Require(read && buffer == *it->second, "a written value reads back as written");
    }

    FuzzInput& in_;
    CUserDataFile store_;
    std::map<Bytes, std::optional<Bytes>> known_; // what this run made of a key; nullopt: absent
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::FaultyFiles files;
    files.Put(kPath, in.Chunk());
    Run run(in, files);
    const bool opened = run.Open();
    // Must stay ahead of the first step, since the steps write to the same files.
    Require(files.ChangingCalls() == 0, "opening writes nothing");
    if (!opened) {
        return 0;
    }
    for (int step = 0; step < 100 && !in.Empty(); ++step) {
        run.Step();
    }
    // Checks every key the model still lists, including those no later step happened to touch.
    run.CheckKnown();
    return 0;
}
