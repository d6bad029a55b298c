// The settings-file engine on a random file: random reads, and writes whose effect is checked.
// A write that reports success must read back; a write that fails must leave the file as it was.

#include "fuzz/FuzzInput.h"
#include "platform/Profile.h"
#include "tests/support/MemoryFileSystem.h"

#include <string>

namespace {

using qvr::ProfileFile;
using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

// The settings file that files holds in memory. ProfileFile writes to this path and Step compares
// it before and after a failed change.
const std::string kPath = "/home/QUILLORY.INI";

// A name or value: mostly plain letters and digits, where what is written must read back;
// sometimes any bytes, where only a calm outcome counts.
struct Word {
    std::string text;
    // False turns off the read-back checks in Step, since arbitrary bytes need not survive a write
    // and a read.
    bool plain = true;
};

// One byte chooses both kind and length, and each plain character takes one more. A kind of 0x06
// gives 1 + 6 % 4 = 3 characters, so plain words are never empty; kinds from 0xE0 up take
// arbitrary text.
Word Pick(FuzzInput& in) {
    const std::uint8_t kind = in.Byte();
    if (kind < 0xE0) {
        static constexpr std::string_view kPlain = "abAB019xyz";
        std::string text;
        const int length = 1 + kind % 4;
        for (int i = 0; i < length; ++i) {
            text.push_back(kPlain[in.Byte() % kPlain.size()]);
        }
        return {text, true};
    }
    return {in.Text(), false};
}

void Step(ProfileFile& profile, qvr::test::MemoryFileSystem& files, FuzzInput& in) {
    const Word section = Pick(in);
    const Word key = Pick(in);
    const bool plain = section.plain && key.plain;
    // Only the byte 0x77 makes replacing fail, so most steps test writes that can succeed and a
    // few test the failure branches.
    files.failReplace = in.Byte() == 0x77;
    // Taken before the operation, so that a failed change can be compared with the whole earlier
    // text.
    const std::string before = files.Text(kPath);
    switch (in.Below(7)) {
    case 0:
        (void)profile.ReadInt(section.text, key.text, in.Int32());
        break;
    case 1: {
        const std::string text = profile.ReadText(section.text, key.text, "default");
        Require(text.size() <= ProfileFile::kMaxTextLength, "a text is cut to 259 characters");
        break;
    }
    case 2:
        (void)profile.ReadFullText(section.text, key.text);
        break;
    case 3: {
        const std::int32_t value = in.Int32();
        if (profile.WriteInt(section.text, key.text, value)) {
            // The default differs from the written number in its lowest bit, so a key that was not
            // stored cannot pass: for 5 the default is 4.
            Require(!plain || profile.ReadInt(section.text, key.text, value ^ 1) == value,
                    "a written number reads back");
        } else {
            Require(files.Text(kPath) == before, "a failed write leaves the file");
        }
        break;
    }
    case 4: {
        const Word value = Pick(in);
        if (profile.WriteText(section.text, key.text, value.text)) {
            Require(!plain || !value.plain ||
                        profile.ReadFullText(section.text, key.text) == value.text,
                    "a written text reads back");
        } else {
            Require(files.Text(kPath) == before, "a failed write leaves the file");
        }
        break;
    }
    case 5:
        if (profile.DeleteKey(section.text, key.text)) {
            Require(!plain || !profile.ReadFullText(section.text, key.text),
                    "a deleted key is gone");
        } else {
            Require(files.Text(kPath) == before, "a failed delete leaves the file");
        }
        break;
    default:
        (void)ProfileFile::ParseLeadingInt(in.Text());
        break;
    }
    // The failure lasts for this step only and is not carried into later work on the files.
    files.failReplace = false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::MemoryFileSystem files;
    // With no Put, the engine starts without a settings file.
    if (!in.Bool()) {
        files.Put(kPath, in.Text());
    }
    ProfileFile profile(files, kPath);
    // Ends at 100 steps or when the input is used up, which bounds the time one input takes.
    for (int step = 0; step < 100 && !in.Empty(); ++step) {
        Step(profile, files, in);
    }
    return 0;
}
