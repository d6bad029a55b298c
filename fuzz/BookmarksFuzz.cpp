// The bookmark list loaded from a random settings file, then added to, toggled, removed from and
// saved, the list read back after each save.

#include "fuzz/FuzzInput.h"
#include "personal/BookmarkList.h"
#include "personal/ProfileSettings.h"
#include "platform/Profile.h"
#include "tests/support/MemoryFileSystem.h"

#include <string>

namespace {

using qvr::fuzz::FuzzInput;
using qvr::fuzz::Require;

const std::string kPath = "/home/QUILLORY.INI";

// Numbers divisible by 3 have no title and the others end in two spaces: 6 gives an empty string,
// 7 gives "Title 7" plus the spaces.
class Titles final : public qvr::TitleLookup {
public:
    std::string Title(std::uint16_t recordNumber) const override {
        return recordNumber % 3 == 0 ? std::string()
                                     : "Title " + std::to_string(recordNumber) + "  ";
    }
};

void ReadAll(const qvr::CBookmarkList& list) {
    // Entries are numbered from 1, so this also reads one before the first and one past the last;
    // an empty list is asked for 0 and 1.
    for (std::uint32_t i = 0; i <= list.Count() + 1; ++i) {
        (void)list.GetKey(i);
        (void)list.GetTitle(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    qvr::test::MemoryFileSystem files;
    files.Put(kPath, in.Text());
    qvr::ProfileFile profile(files, kPath);
    qvr::ProfileSettings settings(profile);
    const Titles titles;
    // The list holds a pointer to the titles in half the runs, so they are declared first and
    // outlive it.
    qvr::CBookmarkList list(settings, in.Bool() ? &titles : nullptr);
    list.Load();
    ReadAll(list);
    for (int step = 0; step < 20 && !in.Empty(); ++step) {
        // Half the keys have a zero high word, which makes it likelier that two keys share their
        // low word.
        const std::uint32_t key = in.Bool() ? in.Word16() : in.Word32();
        switch (in.Below(5)) {
        case 0:
            list.Add(key, in.Text());
            break;
        case 1: {
            // Counted before the toggle, by low word alone: keys 13 and 0x3000D match each other.
            // No match must end with the key present, one match with it absent.
            std::uint32_t matches = 0;
            for (std::uint32_t i = 1; i <= list.Count(); ++i) {
                matches += (list.GetKey(i) & 0xFFFF) == (key & 0xFFFF) ? 1 : 0;
            }
            list.Toggle(key, in.Text());
            // Only a list holding the key at most once, saved without fault, is sure to flip.
            Require(matches > 1 || files.failReplace || list.Contains(key) == (matches == 0),
                    "a toggle flips the mark");
            break;
        }
        case 2:
            (void)list.Remove(in.Interesting(list.Count()));
            break;
        case 3: {
            const std::uint32_t count = list.Count();
            if (list.Save()) {
                // The list is reloaded after a failed save too, but then the file may hold
                // something else, so the count is not checked.
                list.Load();
                Require(list.Count() == count, "a saved list loads back whole");
            } else {
                list.Load();
            }
            break;
        }
        default:
            // The failure stays on over later steps until this case is drawn again.
            files.failReplace = !files.failReplace;
            break;
        }
        ReadAll(list);
    }
    return 0;
}
