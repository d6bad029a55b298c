/*
 * Opens or creates the user's data file, builds the personal lists on top of it and words the
 * message for each way the opening can fail. OpenStore comes first: it sets the path that
 * MessageFor prints, and BuildLists fills the note list only from an open store. LoadRecent needs
 * BuildLists before it, since it does nothing while the recent list is absent.
 */
#include "personal/PersonalData.h"

#include "personal/RecordKinds.h"
#include "platform/ObjectFactory.h"

namespace qvr {
namespace {

// A path as a shell takes it back unchanged: bare when it holds only plain characters, else in
// single quotes (a quote inside written as '\'').
std::string ShellQuoted(const std::string& text) {
    // Empty text does not count as plain, so it becomes '' and still stands as an argument instead
    // of vanishing from the command.
    const bool plain = !text.empty() &&
                       text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                              "0123456789_./-+:,@%") == std::string::npos;
    if (plain) {
        return text;
    }
    // Nothing can be escaped inside single quotes, so each quote closes the string, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

// Gives an empty title both when there is no titles file and when the record has no text, so
// callers cannot tell the two apart.
std::string ContentTitles::Title(std::uint16_t recordNumber) const {
    const CRecordFile* titles = content_.TitlesFile();
    if (titles == nullptr) {
        return {};
    }
    const auto text = titles->RecordText(recordNumber);
    return text ? std::string(*text) : std::string();
}

CPersonalData::CPersonalData(RandomAccessFiles& files, ProfileFile& settings,
                             const CContentSet& content, const SystemInfo& system)
    : files_(files), content_(content), system_(system), bookmarkSettings_(settings),
      titles_(content), store_(files) {}

// Members are destroyed in reverse order of declaration, so the lists go before the settings and
// titles they refer to. Keep the lists declared after those.
CPersonalData::~CPersonalData() = default;

PersonalDataOpen CPersonalData::OpenStore() {
    path_ = content_.UserDataPath(kUserDataFileName);
    // Create is reached only when no file exists at the path, so a file that fails to open is
    // never replaced by a new one.
    if (files_.Exists(path_)) {
        if (store_.Open(path_, kUserDataSignature, kUserDataVersion, kUserDataKeyLength)) {
            return PersonalDataOpen::Opened;
        }
        if (store_.LastProblem() == StoreProblem::Locked) {
            return PersonalDataOpen::InUse;
        }
        // The store reports only that it could not open the file. A trial opening for reading
        // alone tells a write-protected file from an unusable one, and its result is dropped at
        // once.
        if (store_.LastProblem() == StoreProblem::CannotOpen &&
            files_.OpenExisting(path_, FileAccess::ReadOnly)) {
            return PersonalDataOpen::ReadOnly;
        }
        return PersonalDataOpen::Unreadable;
    }
    if (store_.Create(path_, kUserDataSignature, kUserDataVersion, kUserDataKeyLength,
                      kUserDataInitialCapacity)) {
        return PersonalDataOpen::Created;
    }
    return PersonalDataOpen::CannotCreate;
}

void CPersonalData::BuildLists() {
    bookmarks_ = MakeProgramObject<CBookmarkList>(system_, bookmarkSettings_, &titles_);
    if (bookmarks_) {
        bookmarks_->Load();
    }
    notes_ = MakeProgramObject<CNoteTopicList>(system_, &titles_);
    // Without an open store the note list still exists but stays empty, so a null list means only
    // that it could not be made.
    if (notes_ && store_.IsOpen()) {
        notes_->Build(store_);
    }
    history_ = MakeProgramObject<CTopicHistory>(system_);
    recent_ = MakeProgramObject<CRecentTopics>(system_, bookmarkSettings_);
}

void CPersonalData::LoadRecent(const RecentTitles& titles) {
    if (recent_) {
        recent_->Load(titles);
    }
}

std::string CPersonalData::ToolPath() const {
    const std::string beside = content_.ProgramFolder() + "qvrdat";
    // The bare name leaves it to the shell to find the tool on its search path.
    return files_.Exists(beside) ? beside : "qvrdat";
}

std::string CPersonalData::MessageFor(PersonalDataOpen outcome) const {
    switch (outcome) {
    case PersonalDataOpen::Unreadable: {
        // Only the commands use the quoted forms, as they are meant to be pasted into a shell; the
        // line naming the file shows the path as it is.
        const std::string tool = ShellQuoted(ToolPath());
        const std::string file = ShellQuoted(path_);
        return "Your notes file could not be read:\r" + path_ +
               "\r\rQuillory will run without your notes and highlights this time. The file "
               "has been left exactly as it was.\r\rTo see what is wrong with it, run\r    " +
               tool + " check " + file + "\rand to mend it, run\r    " + tool + " repair " + file +
               "\rwith Quillory closed. Repair keeps a backup copy first; when records are "
               "damaged it keeps every note it can still read.";
    }
    case PersonalDataOpen::ReadOnly:
        return "Your notes file is read-only:\r" + path_ +
               "\r\rQuillory will run without your notes and highlights this time and leaves "
               "the file as it is. To use them, make the file writable and start Quillory "
               "again.";
    case PersonalDataOpen::CannotCreate: {
        // A link whose target is missing counts as no file in OpenStore and ends up here, so the
        // message names the target rather than blaming the folder.
        const auto target = files_.LinkTarget(path_);
        return "Quillory could not create your notes file:\r" + path_ + "\r\r" +
               (target ? "It is a link to " + *target + ", which does not exist. "
                       : std::string("Its folder may be read-only or full. ")) +
               "Quillory will run without notes and highlights this time.";
    }
    case PersonalDataOpen::InUse:
        return "Your notes file is in use by another copy of Quillory:\r" + path_ +
               "\r\rThis copy will run without your notes and highlights. Close the other copy "
               "and start again to use them here.";
    case PersonalDataOpen::Opened:
    case PersonalDataOpen::Created:
        return {};
    }
    // Reached only by a value outside the enumeration; the switch has no default, which lets a
    // compiler warn when a new outcome is not handled.
    return {};
}

} // namespace qvr
