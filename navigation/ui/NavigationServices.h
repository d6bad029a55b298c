#pragma once
// What the topic list and topic windows use of the running program: the book, the personal
// data, the settings, the text environment and the window system's pieces. The program fills
// it once after start; tests fill it over a small book.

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
#include "textengine/ViewEnvironment.h"

#include <QObject>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace qvr {

class CTopicTextView;

struct NavigationServices {
    // Every argument outlives this object.
    NavigationServices(CContentSet& content_, CPersonalData& personal_, ProfileFile& settings_,
                       FileSystem& files_, const SystemInfo& system_, ControlRegistry& controls_,
                       MessageBoxes& boxes_, ViewEnvironment& texts_)
        : content(content_), personal(personal_), settings(settings_), files(files_),
          system(system_), controls(controls_), boxes(boxes_), texts(texts_) {}

    CContentSet& content;
    CPersonalData& personal;
    ProfileFile& settings;
    FileSystem& files;
    const SystemInfo& system;
    ControlRegistry& controls;
    MessageBoxes& boxes;
    ViewEnvironment& texts;
    // Whether sub-section windows paint their background pictures.
    std::function<bool()> picturesOn = [] { return false; };
    // The main window's client size, for the size of a new list; nothing without one.
    std::function<std::optional<Size>()> mainClientSize = [] { return std::optional<Size>(); };
    // Hands a request to the main frame's open-topic step (queued; the frame owns it).
    std::function<void(std::unique_ptr<CTopicRequest>, int section)> postOpenTopic;
    // Posts a command to the main frame, which routes it to the active window as a menu
    // choice goes (the list's row activation and the preview's picture button).
    std::function<void(CommandId)> postCommand;
    // The window's state changed (a selection, the current row, the focus): the menus and keys
    // take their enabled state again.
    std::function<void()> commandsChanged;
    // Puts text in the status bar's message pane; empty gives the idle prompt back.
    std::function<void(std::string_view)> showStatus;
    // Sends the main window one of its private messages (bookmarks or notes changed).
    std::function<void(MessageId)> tellMainWindow;
    // The Print command of a topic window: prints the view under the window's title. A window
    // has no Print command of its own without it.
    std::function<void(CTopicTextView& view, const std::string& title)> printTopic;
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
// Calls services.commandsChanged after every key, click and focus change in the widgets it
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
