#pragma once
// What the topic list and topic windows use of the running program: the book, the personal
// data, the settings, the text environment, the window system's pieces and the main frame's
// services. The start-up fills it once the frame exists.

#include "content/BookChangeCheck.h"
#include "content/ContentSet.h"
#include "content/RecordFileSet.h"
#include "navigation/LineOpening.h"
#include "personal/PersonalData.h"
#include "platform/ControlRegistry.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"
#include "shell/CommandIds.h"
#include "shell/FrameServices.h"
#include "textengine/ViewEnvironment.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace qvr {

struct NavigationServices {
    // Every argument outlives this object.
    NavigationServices(CContentSet& content_, CPersonalData& personal_, ProfileFile& settings_,
                       FileSystem& files_, const SystemInfo& system_, ControlRegistry& controls_,
                       MessageBoxes& boxes_, ViewEnvironment& texts_, FrameServices& frame_)
        : content(content_), personal(personal_), settings(settings_), files(files_),
          system(system_), controls(controls_), boxes(boxes_), texts(texts_), frame(&frame_) {}

    CContentSet& content;
    CPersonalData& personal;
    ProfileFile& settings;
    FileSystem& files;
    const SystemInfo& system;
    ControlRegistry& controls;
    MessageBoxes& boxes;
    ViewEnvironment& texts;
    FrameServices* frame; // never null; a test may put a recording one in its place
    // Told around every read of the book's texts (not owned; the program's watch, or one that
    // notices nothing).
    BookChangeCheck* bookCheck = &NoBookChecks();
    // The book's chapter tree while any list uses it.
    std::weak_ptr<const CRecordFileSet> bookTree;
};

// The chapter tree a list is built over: the book's, read once and shared by every list, or a
// saved copy a restored list reads. Nothing when the file cannot be read.
std::shared_ptr<const CRecordFileSet> OpenChapterTree(NavigationServices& services,
                                                      const std::string& path);
std::string BookChapterTreePath(const NavigationServices& services);

inline constexpr std::string_view kBookmarkNotStored =
    "The bookmark could not be written to the settings file.\rIt is kept until the program "
    "ends and written again then.";
// Tells the frame its commands changed after every key, click and focus change in the widgets it
// watches, as a frame updates its commands when idle.
class CommandStateWatcher final : public QObject {
public:
    CommandStateWatcher(NavigationServices& services, QObject* parent)
        : QObject(parent), services_(services) {}
    void Watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NavigationServices& services_;
};

// Tells the user a toggled bookmark did not reach the settings file.
void ReportBookmarkNotStored(MessageBoxes& boxes);

} // namespace qvr
