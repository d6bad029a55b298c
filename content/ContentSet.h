#pragma once
// The book's three paired record files and the two data folders.
//
// The titles, short texts and topic texts are one record per record number each. The set is
// opened once at start and stays open to the end; every window reads the book through it and
// none copies the images.

#include "content/RecordFile.h"
#include "content/RecordKey.h"
#include "platform/FileSystem.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qvr {

inline constexpr std::string_view kPathsSection = "PATHS";
inline constexpr std::string_view kProgramDataKey = "program_data";
inline constexpr std::string_view kUserDataKey = "user_data";

class CContentSet {
public:
    // programFolder is the folder of the program file, ending with its separator. settings may
    // be null (every folder is then the program folder). files, system and settings are not
    // owned and must outlive this object.
    CContentSet(FileSystem& files, const SystemInfo& system, std::string programFolder,
                const ProfileFile* settings = nullptr);
    CContentSet(const CContentSet&) = delete;
    CContentSet& operator=(const CContentSet&) = delete;
    ~CContentSet();

    // The folder setting followed directly by the file name: no separator is put in between, so
    // a setting without its closing '/' joins the two names. An empty setting gives the bare
    // file name, which resolves against the current folder.
    std::string ProgramDataPath(std::string_view fileName) const;
    std::string UserDataPath(std::string_view fileName) const;
    // The folder of the program file, ending with its separator.
    const std::string& ProgramFolder() const { return programFolder_; }

    // The user data folder when the settings name none: the program folder unless an installed
    // copy, whose folder the user cannot write, asks for another. Ends with its separator.
    void SetDefaultUserDataFolder(std::string folder) { userDataDefault_ = std::move(folder); }

    // Opens the titles, short text and topic text files in that order, stopping at the first
    // that cannot be made or opened; its position and those after it stay empty. True only
    // when all three are open. The open files stay open on failure until Close or destruction.
    bool Open();
    // How the next Open holds the files (default: a copy); the program maps them.
    void SetImageMode(ImageMode mode) { imageMode_ = mode; }
    void Close();
    // Whether any open file was written over in place since it was opened.
    bool FilesChanged() const;

    const CRecordFile* TitlesFile() const { return titles_.get(); }
    const CRecordFile* ShortTextFile() const { return shortTexts_.get(); }
    const CRecordFile* TopicTextFile() const { return topicTexts_.get(); }

    static std::uint16_t RecordNumberOf(std::uint32_t key) { return qvr::RecordNumberOf(key); }
    // The title without trailing blanks; empty when the titles file is not open or has no
    // such record.
    std::string Title(std::uint32_t key) const;
    std::optional<std::string_view> ShortText(std::uint32_t key) const;
    std::optional<std::string_view> TopicText(std::uint32_t key) const;

private:
    // Only the titles file, the first object of the start sequence, is held to the memory
    // floor; the others are refused by their own size against the free memory.
    enum class Creation { ThroughMemoryFloor, Plain };

    std::string DataPath(std::string_view key, std::string_view fileName) const;
    std::unique_ptr<CRecordFile> OpenFile(std::string_view baseName, Creation creation) const;

    FileSystem& files_;        // not owned
    const SystemInfo& system_; // not owned
    std::string programFolder_;
    std::string userDataDefault_;
    ImageMode imageMode_ = ImageMode::Copy;
    const ProfileFile* settings_; // not owned; may be null
    std::unique_ptr<CRecordFile> titles_;
    std::unique_ptr<CRecordFile> shortTexts_;
    std::unique_ptr<CRecordFile> topicTexts_;
};

} // namespace qvr
