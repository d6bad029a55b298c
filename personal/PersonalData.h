#pragma once
// What the program keeps of the user's own: the USER.DAT store and the bookmark, note and
// history lists, opened and built once at start.

#include "content/ContentSet.h"
#include "personal/BookmarkList.h"
#include "personal/NavigationList.h"
#include "personal/NoteTopicList.h"
#include "personal/ProfileSettings.h"
#include "personal/RecentTopics.h"
#include "personal/TitleLookup.h"
#include "personal/TopicHistory.h"
#include "personal/UserDataAnnotations.h"
#include "personal/UserDataFile.h"
#include "platform/Profile.h"
#include "platform/RandomAccessFile.h"
#include "platform/SystemInfo.h"

#include <memory>
#include <string>

namespace qvr {

// Titles for the personal lists, from the book's titles file.
class ContentTitles final : public TitleLookup {
public:
    // content outlives this object.
    explicit ContentTitles(const CContentSet& content) : content_(content) {}
    std::string Title(std::uint16_t recordNumber) const override;

private:
    const CContentSet& content_; // not owned
};

// How opening the store went.
enum class PersonalDataOpen {
    Opened,       // an existing file
    Created,      // no file was there; a new one was made
    Unreadable,   // a file is there but cannot be used; it was left exactly as it was
    InUse,        // another running copy of the program holds it
    ReadOnly,     // a file is there that may be read but not written; it is left as it is
    CannotCreate, // no file, and none could be made (a read-only folder, a full disk, a link
                  // to a place that does not exist)
};

class CPersonalData {
public:
    // Every argument outlives this object.
    CPersonalData(RandomAccessFiles& files, ProfileFile& settings, const CContentSet& content,
                  const SystemInfo& system);
    ~CPersonalData();
    CPersonalData(const CPersonalData&) = delete;
    CPersonalData& operator=(const CPersonalData&) = delete;

    // Opens USER.DAT in the user data folder, or creates it when there is none. Whatever the
    // outcome the program runs on; without a store it simply has no personal records.
    PersonalDataOpen OpenStore();

    // Builds the bookmark list from the settings file, the note list from the store and an
    // empty history. A list that cannot be made (memory below the floor) stays absent.
    void BuildLists();

    // The one calm message for an outcome that the user should hear of, or empty. The tool it
    // names is the qvrdat beside the program when there is one.
    std::string MessageFor(PersonalDataOpen outcome) const;

    CUserDataFile& Store() { return store_; }
    // What the topic views keep their notes and highlights in; unreadable while the store is
    // not open.
    AnnotationStore& Annotations() { return annotations_; }
    const std::string& StorePath() const { return path_; }
    CBookmarkList* Bookmarks() { return bookmarks_.get(); }
    CNoteTopicList* Notes() { return notes_.get(); }
    CTopicHistory* History() { return history_.get(); }
    // The recent topics kept across runs; read from the settings only when the reader keeps
    // them (LoadRecent), but always there to be cleared.
    CRecentTopics* Recent() { return recent_.get(); }
    void LoadRecent(const RecentTitles& titles);
    // Back and Forward through this run's topics.
    CNavigationList& Navigation() { return navigation_; }
    const TitleLookup& Titles() const { return titles_; }

private:
    std::string ToolPath() const;

    RandomAccessFiles& files_;   // not owned
    const CContentSet& content_; // not owned
    const SystemInfo& system_;   // not owned
    ProfileSettings bookmarkSettings_;
    ContentTitles titles_;
    CUserDataFile store_;
    UserDataAnnotationStore annotations_{store_};
    std::string path_;
    std::unique_ptr<CBookmarkList> bookmarks_;
    std::unique_ptr<CNoteTopicList> notes_;
    std::unique_ptr<CTopicHistory> history_;
    std::unique_ptr<CRecentTopics> recent_;
    CNavigationList navigation_;
};

} // namespace qvr
