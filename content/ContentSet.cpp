/*
 * Locates the book's record files in the configured folders, opens them and answers text lookups
 * by record key. Open builds each file through OpenFile, which takes both paths of a pair from the
 * program data folder, and the lookups then read whatever is open. A position that is not open is
 * a null pointer, which the text lookups and the change check test for. Text results are views
 * that own nothing, whereas a title comes back as its own string.
 */
#include "content/ContentSet.h"

#include "platform/ObjectFactory.h"

#include <new>
#include <utility>

namespace qvr {
namespace {

constexpr std::string_view kTitlesBaseName = "CHTITLE";
constexpr std::string_view kShortTextBaseName = "KBXSmall";
constexpr std::string_view kTopicTextBaseName = "KBXLarge";

std::optional<std::string_view> TextOf(const std::unique_ptr<CRecordFile>& file,
                                       std::uint32_t key) {
    if (!file) {
        return std::nullopt;
    }
    return file->RecordText(RecordNumberOf(key));
}

} // namespace

// The default user data folder is copied from the member, not from the parameter, which has been
// moved from by then. This relies on programFolder_ being declared before userDataDefault_.
CContentSet::CContentSet(FileSystem& files, const SystemInfo& system, std::string programFolder,
                         const ProfileFile* settings)
    : files_(files), system_(system), programFolder_(std::move(programFolder)),
      userDataDefault_(programFolder_), settings_(settings) {}

CContentSet::~CContentSet() = default;

std::string CContentSet::ProgramDataPath(std::string_view fileName) const {
    return DataPath(kProgramDataKey, fileName);
}

std::string CContentSet::UserDataPath(std::string_view fileName) const {
    return DataPath(kUserDataKey, fileName);
}

std::string CContentSet::DataPath(std::string_view key, std::string_view fileName) const {
    // A folder is read whole: a deep folder cut at the settings reader's text limit would
    // point at the wrong place.
    const std::string& defaultFolder = key == kUserDataKey ? userDataDefault_ : programFolder_;
    // The optional is tested, not the string, so a setting that is present but empty still
    // replaces the default folder.
    const auto setting = settings_ ? settings_->ReadFullText(kPathsSection, key) : std::nullopt;
    return (setting ? *setting : defaultFolder) + std::string(fileName);
}

bool CContentSet::Open() {
    // Dropping the old files first means a failed reopen cannot leave files of an earlier opening
    // beside new ones.
    Close();
    titles_ = OpenFile(kTitlesBaseName, Creation::ThroughMemoryFloor);
    if (!titles_) {
        return false;
    }
    shortTexts_ = OpenFile(kShortTextBaseName, Creation::Plain);
    if (!shortTexts_) {
        return false;
    }
    topicTexts_ = OpenFile(kTopicTextBaseName, Creation::Plain);
    return topicTexts_ != nullptr;
}

void CContentSet::Close() {
    topicTexts_.reset();
    shortTexts_.reset();
    titles_.reset();
}

std::unique_ptr<CRecordFile> CContentSet::OpenFile(std::string_view baseName,
                                                   Creation creation) const {
    std::unique_ptr<CRecordFile> file;
    if (creation == Creation::ThroughMemoryFloor) {
        file = MakeProgramObject<CRecordFile>(system_, files_, system_);
    } else {
        // Running out of memory becomes a null result here, so Open reports it as false like any
        // other failure.
        try {
            file = std::make_unique<CRecordFile>(files_, system_);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    if (!file) {
        return nullptr;
    }
    const std::string base(baseName);
    // The mode must be set before OpenPaired, which brings the files in.
    file->SetImageMode(imageMode_);
    try {
        if (!file->OpenPaired(ProgramDataPath(base + ".MED"), ProgramDataPath(base + ".MDX"))) {
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return file;
}

std::string CContentSet::Title(std::uint32_t key) const {
    return TitleOf(titles_.get(), key);
}

std::optional<std::string_view> CContentSet::ShortText(std::uint32_t key) const {
    return TextOf(shortTexts_, key);
}

std::optional<std::string_view> CContentSet::TopicText(std::uint32_t key) const {
    return TextOf(topicTexts_, key);
}

bool CContentSet::FilesChanged() const {
    // Null positions are skipped, so a partly opened set is checked as far as it goes, and a
    // closed one answers false.
    for (const auto* file : {titles_.get(), shortTexts_.get(), topicTexts_.get()}) {
        if (file != nullptr && file->ImageChanged()) {
            return true;
        }
    }
    return false;
}

} // namespace qvr
