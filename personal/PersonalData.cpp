#include "personal/PersonalData.h"

#include "personal/RecordKinds.h"
#include "platform/ObjectFactory.h"

namespace qvr {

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

CPersonalData::~CPersonalData() = default;

PersonalDataOpen CPersonalData::OpenStore() {
    path_ = content_.UserDataPath(kUserDataFileName);
    if (files_.Exists(path_)) {
        if (store_.Open(path_, kUserDataSignature, kUserDataVersion, kUserDataKeyLength)) {
            return PersonalDataOpen::Opened;
        }
        return store_.LastProblem() == StoreProblem::Locked ? PersonalDataOpen::InUse
                                                            : PersonalDataOpen::Unreadable;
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
    if (notes_ && store_.IsOpen()) {
        notes_->Build(store_);
    }
    history_ = MakeProgramObject<CTopicHistory>(system_);
}

std::string CPersonalData::MessageFor(PersonalDataOpen outcome) const {
    switch (outcome) {
    case PersonalDataOpen::Unreadable:
        return "Your notes file could not be read:\r" + path_ +
               "\r\rQuillory will run without your notes and highlights this time. The file "
               "has been left exactly as it was.\r\rTo see what is wrong with it, run\r"
               "    qvrdat check \"" +
               path_ +
               "\"\rand to mend a file whose last change was cut short, run\r"
               "    qvrdat repair \"" +
               path_ + "\"\r(repair keeps a backup copy first).";
    case PersonalDataOpen::InUse:
        return "Your notes file is in use by another copy of Quillory:\r" + path_ +
               "\r\rThis copy will run without your notes and highlights. Close the other copy "
               "and start again to use them here.";
    case PersonalDataOpen::Opened:
    case PersonalDataOpen::Created:
    case PersonalDataOpen::CannotCreate:
        return {};
    }
    return {};
}

} // namespace qvr
