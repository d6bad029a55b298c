/*
 * Opens, restores, closes and notifies the child windows of the main frame. A new window takes one
 * path: a maker registered for its kind builds the object, then OpenWindow creates it and gives it
 * over to the window system. OpenTopic first looks in the registry for a window with the same
 * caption and brings that forward instead. RestoreAtStart sends the saved desktop entries down the
 * same path. CloseAll and the broadcasts walk a snapshot of the registry, because windows can
 * leave it during the walk.
 */
#include "shell/Desktop.h"

#include "shell/QvrApp.h"
#include "shell/SettingsCatalogue.h"
#include "shell/StringTable.h"

#include <limits>

namespace qvr {
namespace {

using settings::DesktopField;
using settings::DesktopKey;
namespace desktop = settings::desktop;

} // namespace

std::unique_ptr<ChildWindowCore> CWindowMakers::Make(const WindowMakeArgs& args) const {
    const auto found = makers_.find(args.docType);
    // A kind registered with an empty maker counts as unknown too, so the call below always has
    // something to run.
    if (found == makers_.end() || !found->second) {
        return nullptr;
    }
    return found->second(args);
}

CDesktop::CDesktop(CQvrApp& app, ProfileFile& settings, const SystemInfo& system,
                   MessageBoxes& boxes)
    : app_(app), settings_(settings), system_(system), boxes_(boxes) {}

bool CDesktop::EntrySaved() {
    // Stores the number before moving on: with nextEntry_ at 3, the count becomes 3 and the next
    // entry is 4. After a failed write the number stays as it was.
    if (!settings_.WriteInt(desktop::kSection, desktop::kCount, nextEntry_)) {
        return false;
    }
    ++nextEntry_;
    return true;
}

bool CDesktop::OpenWindow(std::unique_ptr<ChildWindowCore> window, int n, OpenFailure failure) {
    const auto fail = [this, failure] {
        if (failure == OpenFailure::LowMemoryOrFile) {
            ShowLowMemoryOrFileWindow();
        } else {
            ShowLowMemoryWindow();
        }
        return false;
    };
    // Until Create returns true the unique_ptr still owns the object and frees it when this
    // function returns.
    if (!window || !window->Create(n)) {
        return fail();
    }
    ChildWindowCore* open = window.release(); // the window system owns it from here
    if (!open->CreatedCorrectly()) {
        // Ownership has already passed on, so the window must go through its host; deleting it
        // here would free it twice.
        open->Host().DestroyChildWindow();
        return fail();
    }
    return true;
}

bool CDesktop::OpenNew(DocType docType) {
    // Without this test a kind with no maker would reach OpenWindow as a null window and be
    // reported as low memory.
    if (!makers_.Has(docType)) {
        return false; // this build has no such window yet
    }
    return OpenWindow(makers_.Make(WindowMakeArgs{docType, 0, nullptr, kSectionInfo}), 0,
                      docType == kDocTopicList ? OpenFailure::LowMemoryOrFile
                                               : OpenFailure::LowMemory);
}

void CDesktop::RestoreAtStart() {
    const DesktopRestore decision = app_.DecideDesktopRestore();
    if (decision.action == DesktopRestore::Action::OpenTopicList) {
        (void)OpenNew(kDocTopicList);
        return;
    }
    int opened = 0;
    // Entries count from 1 and are reopened from the highest down, so a count of 3 gives 3, 2, 1.
    // With a count of 0 nothing is opened, not even the topic list below.
    for (int n = decision.count; n >= 1; --n) {
        const std::string key = DesktopKey(DesktopField::DocType, n);
        const std::int32_t raw = settings_.ReadInt(desktop::kSection, key, 0);
        (void)settings_.DeleteKey(desktop::kSection, key);
        // A damaged number beyond 16 bits must not wrap round onto a real kind.
        if (raw < std::numeric_limits<DocType>::min() ||
            raw > std::numeric_limits<DocType>::max()) {
            // The entry's key is already deleted by now, so a damaged number is dropped for good.
            continue;
        }
        // The range test makes this cast exact. Without it 65538 would turn into 2, the kind of a
        // topic window.
        const auto docType = static_cast<DocType>(raw);
        std::unique_ptr<ChildWindowCore> window =
            makers_.Make(WindowMakeArgs{docType, n, nullptr, kSectionInfo});
        // Tested before OpenWindow, which would show a failure message for a null window.
        if (!window) {
            continue; // an unknown kind, or one that cannot be made, is skipped
        }
        if (OpenWindow(std::move(window), n)) {
            ++opened;
        }
    }
    // A desktop whose entries are all gone (a run killed after its restore left only the count)
    // would otherwise start on an empty frame.
    if (decision.count > 0 && opened == 0) {
        (void)OpenNew(kDocTopicList);
    }
}

void CDesktop::OpenTopic(std::unique_ptr<CTopicRequest> request, int section) {
    if (!request) {
        return;
    }
    // Corrected before the caption is built, so the search for an open window and the making of a
    // new one use the same section.
    if (section < kSectionInfo || section > kSectionExtra) {
        section = kSectionInfo;
    }
    if (ChildWindowCore* open =
            registry_.FindByTitle(TopicWindowCaption(request->title, section))) {
        // A result list's request brings its hits along; a bookmark's or the history's leaves
        // the window's own marks alone.
        if (!request->searchText.empty()) {
            open->TakeSearch(*request);
        }
        if (open->Host().ChildState() == WindowState::Minimised) {
            open->Host().RestoreChild();
        } else {
            open->Host().ActivateChild();
        }
        if (reading_) {
            reading_->TopicShown(*request, section);
        }
        return;
    }
    // The maker gets a plain pointer while request keeps the ownership, since TopicShown still
    // needs the topic afterwards. If opening fails, reading_ is not told.
    if (OpenWindow(makers_.Make(WindowMakeArgs{TopicDocType(section), 0, request.get(), section}),
                   0) &&
        reading_) {
        reading_->TopicShown(*request, section);
    }
}

void CDesktop::CloseAll() {
    for (ChildWindowCore* window : registry_.Snapshot()) {
        // A window closed by an earlier one in this walk is no longer registered.
        if (!registry_.Contains(window) || window->CloseKind() == kCloseKindStays) {
            continue;
        }
        window->Host().DestroyChildWindow();
    }
}

void CDesktop::BroadcastBookmarksChanged() {
    for (ChildWindowCore* window : registry_.Snapshot()) {
        // A handler may close other windows, so each pointer is checked just before use.
        if (registry_.Contains(window)) {
            window->BookmarksChanged();
        }
    }
}

void CDesktop::BroadcastNotesChanged() {
    for (ChildWindowCore* window : registry_.Snapshot()) {
        if (registry_.Contains(window)) {
            window->NotesChanged();
        }
    }
}

void CDesktop::BroadcastSettingsChanged() {
    for (ChildWindowCore* window : registry_.Snapshot()) {
        if (registry_.Contains(window)) {
            (void)SendMessage(*window, WM_QVR_SETTINGSCHANGED, 0, 0);
        }
    }
    // Told after the windows, so they have already handled the new settings.
    if (reading_) {
        reading_->SettingsChanged();
    }
}

ChildWindowCore* CDesktop::ActiveChild() const {
    // No registry check is needed here, as the walk only asks questions and closes nothing.
    for (ChildWindowCore* window : registry_.Snapshot()) {
        if (window->Host().IsActiveChild()) {
            return window;
        }
    }
    return nullptr;
}

void CDesktop::BeforeModal() {
    ChildWindowCore* active = ActiveChild();
    if (active != nullptr && active->Host().ChildState() != WindowState::Minimised) {
        active->BeforeModal();
    }
}

void CDesktop::AfterModal() {
    // Looks up the active child again, so the call goes to the window that is active now,
    // whichever one BeforeModal reached.
    ChildWindowCore* active = ActiveChild();
    if (active != nullptr && active->Host().ChildState() != WindowState::Minimised) {
        active->AfterModal();
    }
}

void CDesktop::ShowLowMemoryWindow() {
    // Before there is a main window the failure stays silent; callers still learn of it from the
    // result of OpenWindow.
    if (facts_ != nullptr && facts_->HasMainWindow()) {
        boxes_.Show(strings::kLowMemoryWindow, strings::kLowMemoryCaption, MessageIcon::Error,
                    MessageButtons::Ok, true);
    }
}

void CDesktop::ShowLowMemoryOrFileWindow() {
    if (facts_ != nullptr && facts_->HasMainWindow()) {
        boxes_.Show(strings::kLowMemoryOrFileWindow, strings::kLowMemoryOrFileCaption,
                    MessageIcon::Error, MessageButtons::Ok, true);
    }
}

} // namespace qvr
