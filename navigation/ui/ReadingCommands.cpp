/*
 * Provides Back and Forward, zooming and the recent topics, as commands, File menu entries and
 * mouse gestures. The desktop reports each shown topic to TopicShown, which records it in the
 * navigation trail and, if the option is on, in the recent list. Back and Forward hand this object
 * to the trail, and Show opens a step's topic and restores its reading place. Zooming notes the
 * place in every text pane before the font changes and puts it back after the new layout. An event
 * filter on the whole application picks up the wheel, the side buttons and palette changes.
 */
#include "navigation/ui/ReadingCommands.h"

#include "navigation/LineOpening.h"
#include "navigation/RecentTopicTitles.h"
#include "navigation/ui/NavigationFrames.h"
#include "navigation/ui/TopicViewWnd.h"
#include "personal/PersonalData.h"
#include "platform/qt/QtConversions.h"
#include "shell/CommandHandlers.h"
#include "shell/QvrApp.h"
#include "shell/ZoomLevel.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"
#include "textengine/DisplayFont.h"
#include "textengine/ReadingPlace.h"
#include "textengine/ui/TextPane.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace qvr {
namespace {

// The property the frame reads a menu item's command from, for the status bar's prompt.
constexpr const char* kCommandProperty = "qvrCommand";
// One notch of a mouse wheel; finer wheels and touch pads add up to it.
constexpr int kWheelNotch = 120;

CommandState EnabledWhen(bool enabled) {
    CommandState state;
    state.enabled = enabled;
    return state;
}

} // namespace

CReadingCommands::CReadingCommands(const Parts& parts, QObject* parent)
    : QObject(parent), parts_(parts) {
    setObjectName(QStringLiteral("readingCommands"));
    parts_.font.SetZoom(parts_.app.ZoomPercent());
    // Remembered so that SettingsChanged can tell a switch of the option from a change to some
    // other setting.
    recentWasOn_ = parts_.app.RecentFlag();
    if (recentWasOn_) {
        parts_.personal.LoadRecent(BookRecentTitles(parts_.personal.Titles()));
    }
    parts_.desktop.SetReadingObserver(this);
    AddCommands();
    QAction* clear = parts_.frame.Action(cmd::kClearRecentTopics);
    // The File menu is recognised by holding the Clear Recent Topics action, not by its title. If
    // no menu holds it, the recent entries are never filled in.
    for (QAction* top : parts_.frame.menuBar()->actions()) {
        if (top->menu() && clear && top->menu()->actions().contains(clear)) {
            fileMenu_ = top->menu();
        }
    }
    if (fileMenu_) {
        connect(fileMenu_, &QMenu::aboutToShow, this, &CReadingCommands::FillFileMenu);
    }
    if (clear) {
        clear->setVisible(recentWasOn_);
    }
    // Installed on the application because wheel and button events go to the innermost widget
    // under the mouse, not to the frame.
    qApp->installEventFilter(this);
}

// Undoes what the constructor registered, as the observer pointer and the command functions refer
// to this object.
CReadingCommands::~CReadingCommands() {
    qApp->removeEventFilter(this);
    parts_.desktop.SetReadingObserver(nullptr);
    for (const CommandId id : {cmd::kBack, cmd::kForward, cmd::kZoomIn, cmd::kZoomOut,
                               cmd::kActualSize, cmd::kClearRecentTopics}) {
        parts_.commands.Remove(id);
    }
}

// Each command gets a function that runs it and one that gives its state. The trail is captured by
// reference, so it must outlive the commands, while the recent list is asked for on each call
// because it may be null.
void CReadingCommands::AddCommands() {
    CNavigationList& trail = parts_.personal.Navigation();
    CCommandHandlers& commands = parts_.commands;
    commands.Set(
        cmd::kBack, [this] { (void)Back(); }, [&trail] { return EnabledWhen(trail.CanGoBack()); });
    commands.Set(
        cmd::kForward, [this] { (void)Forward(); },
        [&trail] { return EnabledWhen(trail.CanGoForward()); });
    commands.Set(
        cmd::kZoomIn, [this] { SetZoom(ZoomIn(Zoom())); },
        [this] { return EnabledWhen(Zoom() < kZoomMax); });
    commands.Set(
        cmd::kZoomOut, [this] { SetZoom(ZoomOut(Zoom())); },
        [this] { return EnabledWhen(Zoom() > kZoomMin); });
    commands.Set(
        cmd::kActualSize, [this] { SetZoom(kZoomActualSize); },
        [this] { return EnabledWhen(Zoom() != kZoomActualSize); });
    commands.Set(
        cmd::kClearRecentTopics,
        [this] {
            if (CRecentTopics* recent = parts_.personal.Recent()) {
                (void)recent->Clear();
            }
        },
        [this] {
            const CRecentTopics* recent = parts_.personal.Recent();
            return EnabledWhen(parts_.app.RecentFlag() && recent && recent->Count() > 0);
        });
}

// Returns whether a step was shown. The command states are refreshed either way, since moving
// along the trail can change whether Back and Forward are enabled.
bool CReadingCommands::Back() {
    const bool shown = parts_.personal.Navigation().Back(*this);
    parts_.frame.UpdateCommandStates();
    return shown;
}

bool CReadingCommands::Forward() {
    const bool shown = parts_.personal.Navigation().Forward(*this);
    parts_.frame.UpdateCommandStates();
    return shown;
}

// Both the topic and the section must match, because one topic may be open in several windows at
// different sections. Windows of other kinds and topic windows without a view are passed over;
// null means there is no match.
CFullTopicFrame* CReadingCommands::TopicWindow(std::int32_t topicKey, int section) const {
    for (QMdiSubWindow* window : parts_.frame.MdiArea()->subWindowList()) {
        auto* topic = qobject_cast<CFullTopicFrame*>(window);
        if (topic && topic->View() &&
            static_cast<std::int32_t>(topic->View()->TopicKey()) == topicKey &&
            static_cast<int>(topic->Section()) == section) {
            return topic;
        }
    }
    return nullptr;
}

std::optional<ReadingPlace> CReadingCommands::PlaceIn(std::int32_t topicKey, int section) const {
    const CFullTopicFrame* window = TopicWindow(topicKey, section);
    if (!window) {
        return std::nullopt;
    }
    // The qualification is needed: inside the class, the member PlaceIn hides the free function of
    // that name.
    return qvr::PlaceIn(window->View()->TextPane()->TopicView());
}

bool CReadingCommands::Show(const NavigationStep& step) {
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = step.topicKey;
    request->title = step.title;
    request->searchText = step.searchText;
    request->sectionList = step.sectionList;
    request->wholeWord = step.wholeWord;
    // At once rather than queued: the reader's place is put back in the window it shows.
    parts_.desktop.OpenTopic(std::move(request), step.section);
    // Looked up afterwards because opening may have failed; false then tells the caller that the
    // step is not on screen.
    CFullTopicFrame* window = TopicWindow(step.topicKey, step.section);
    if (!window) {
        return false;
    }
    CFullTopicPane* pane = window->View()->TextPane();
    ShowPlace(pane->TopicView(), step.place);
    // The place was set from code, so the scroll bar has to be brought into line with it.
    pane->UpdateScrollBar();
    return true;
}

void CReadingCommands::TopicShown(const CTopicRequest& request, int section) {
    NavigationStep step;
    step.topicKey = request.topicKey;
    step.section = section;
    step.title = TopicTitleOf(request.title);
    step.searchText = request.searchText;
    step.sectionList = request.sectionList;
    step.wholeWord = request.wholeWord;
    // If no window matches, the step is recorded with a default place.
    step.place = PlaceIn(request.topicKey, section).value_or(ReadingPlace{});
    parts_.personal.Navigation().Record(std::move(step), *this);
    CRecentTopics* recent = parts_.personal.Recent();
    // Topic and section are stored as one number: topic key 1200 with section 3 becomes 1203.
    // OpenRecent takes it apart again with TopicKeyOfRecord and SectionOfRecord.
    if (parts_.app.RecentFlag() && recent) {
        (void)recent->Add(static_cast<std::uint32_t>(request.topicKey + section),
                          TopicWindowCaption(TopicTitleOf(request.title), section));
    }
    // The update waits in the event queue until the work in progress has returned. The call is
    // dropped if this object is destroyed first, and the QPointer covers a frame that has gone by
    // then.
    QPointer<CMainFrame> frame(&parts_.frame);
    QMetaObject::invokeMethod(
        this,
        [frame] {
            if (frame) {
                frame->UpdateCommandStates();
            }
        },
        Qt::QueuedConnection);
}

void CReadingCommands::SettingsChanged() {
    // Only a switch of the option acts on the list: turning it on loads the titles, turning it off
    // clears them. Other settings changes leave the list alone.
    const bool on = parts_.app.RecentFlag();
    if (recentWasOn_ && !on) {
        // A shared computer: turning the option off leaves no trace of what was read.
        if (CRecentTopics* recent = parts_.personal.Recent()) {
            (void)recent->Clear();
        }
    } else if (!recentWasOn_ && on) {
        parts_.personal.LoadRecent(BookRecentTitles(parts_.personal.Titles()));
    }
    recentWasOn_ = on;
    if (QAction* clear = parts_.frame.Action(cmd::kClearRecentTopics)) {
        clear->setVisible(on);
    }
}

int CReadingCommands::Zoom() const {
    return parts_.font.Zoom();
}

void CReadingCommands::SetZoom(int percent) {
    percent = std::clamp(percent, kZoomMin, kZoomMax);
    // Without this, zooming in at the largest size would lay out every pane again for nothing.
    if (percent == Zoom()) {
        return;
    }
    // Lines change with the size; each reader keeps the text they were reading.
    std::vector<std::pair<QPointer<CTextPane>, ReadingPlace>> places;
    // Places must be read before the font changes, while the old lines still stand. Each pane is
    // held by a QPointer and tested again before use, in case it goes away in between.
    for (CTextPane* pane : parts_.frame.findChildren<CTextPane*>()) {
        places.emplace_back(pane, qvr::PlaceIn(pane->View()));
    }
    // Kept for the next run when the settings can be written; this run zooms all the same.
    (void)parts_.app.SetZoomPercent(percent);
    parts_.font.SetZoom(percent);
    // The order matters: lay out with the new font, then find the place in the new lines, then set
    // the scroll bar from the result.
    for (const auto& [pane, place] : places) {
        if (pane) {
            pane->Relayout();
            ShowPlace(pane->View(), place);
            pane->UpdateScrollBar();
        }
    }
    parts_.frame.UpdateCommandStates();
}

// Runs each time the menu is about to open: the entries of the last opening are removed and new
// ones built, so the list needs no updating in between.
void CReadingCommands::FillFileMenu() {
    for (const QPointer<QAction>& action : recentActions_) {
        if (action) {
            fileMenu_->removeAction(action);
            action->deleteLater();
        }
    }
    recentActions_.clear();
    QAction* clear = parts_.frame.Action(cmd::kClearRecentTopics);
    const CRecentTopics* recent = parts_.personal.Recent();
    const bool on = parts_.app.RecentFlag() && recent;
    clear->setVisible(on);
    if (!on || recent->Count() == 0) {
        return;
    }
    // The entries go between Print Setup and the separator above Clear Recent Topics.
    const QList<QAction*> items = fileMenu_->actions();
    const auto at = std::find(items.begin(), items.end(), clear);
    // The first test keeps at - 1 from stepping in front of the list. If no separator stands above
    // Clear Recent Topics, the entries go directly before that item.
    QAction* before = at != items.begin() && (*(at - 1))->isSeparator() ? *(at - 1) : clear;
    QAction* separator = new QAction(fileMenu_);
    separator->setSeparator(true);
    // Everything is inserted before the same action, so the items keep their order: a separator of
    // their own, entry 1, entry 2 and so on, then whatever before points to.
    fileMenu_->insertAction(before, separator);
    recentActions_.emplace_back(separator);
    for (std::uint32_t i = 1; i <= recent->Count(); ++i) {
        auto* entry =
            new QAction(qt::ToQString(RecentTopicMenuText(i, recent->GetTitle(i))), fileMenu_);
        // Every entry carries the same command number, which serves only for the prompt; the topic
        // to open comes from the index captured below.
        entry->setProperty(kCommandProperty, static_cast<int>(cmd::kRecentTopicFirst));
        connect(entry, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        fileMenu_->insertAction(before, entry);
        recentActions_.emplace_back(entry);
    }
}

void CReadingCommands::OpenRecent(std::uint32_t index) {
    const CRecentTopics* recent = parts_.personal.Recent();
    // Indexes count from 1. One past the end is ignored, as the list may have become shorter since
    // the menu was filled.
    if (!recent || index > recent->Count()) {
        return;
    }
    const auto key = static_cast<std::int32_t>(recent->GetKey(index));
    auto request = std::make_unique<CTopicRequest>();
    request->topicKey = TopicKeyOfRecord(key);
    request->title = TopicTitleOf(recent->GetTitle(index));
    parts_.frame.PostOpenTopic(std::move(request), SectionOfRecord(key));
}

void CReadingCommands::RepaintTexts() {
    for (QWidget* widget : parts_.frame.findChildren<QWidget*>()) {
        widget->update();
    }
}

bool CReadingCommands::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the program passes here; only three kinds are looked at further.
    const QEvent::Type type = event->type();
    if (type != QEvent::Wheel && type != QEvent::MouseButtonPress &&
        type != QEvent::ApplicationPaletteChange) {
        return QObject::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // window() climbs to the top-level window, so widgets at any depth in the frame count, but
    // those in a separate dialog do not.
    const bool inFrame = widget && widget->window() == &parts_.frame;
    switch (type) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // Without Ctrl, or over anything but a text view, the wheel event goes on to its widget as
        // usual.
        if (!inFrame || !(wheel->modifiers() & Qt::ControlModifier) ||
            !qobject_cast<CTextViewWidget*>(widget)) {
            break;
        }
        // Small movements add up: four events of 30 make one zoom step, while a single one of 300
        // makes two steps and leaves 60 for the next event. Turning the other way works the same
        // with negative values.
        wheelDelta_ += wheel->angleDelta().y();
        while (wheelDelta_ >= kWheelNotch) {
            wheelDelta_ -= kWheelNotch;
            SetZoom(ZoomIn(Zoom()));
        }
        while (wheelDelta_ <= -kWheelNotch) {
            wheelDelta_ += kWheelNotch;
            SetZoom(ZoomOut(Zoom()));
        }
        // Consumed even when no full notch was reached, so the text does not scroll while zooming.
        return true;
    }
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        if (inFrame && (button == Qt::BackButton || button == Qt::ForwardButton)) {
            (void)(button == Qt::BackButton ? Back() : Forward());
            // The press is consumed even if there was no step to show.
            return true;
        }
        break;
    }
    case QEvent::ApplicationPaletteChange:
        // Only the frame's own event counts, so other receivers do not repeat the repaint, and
        // only when the texts use the system colours.
        if (watched == &parts_.frame && parts_.app.SysColoursFlag()) {
            RepaintTexts();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void InstallReadingCommands(ProgramRun& run) {
    CMainFrame* frame = run.Frame();
    // The name must match the one set in the constructor; finding it makes a second call do
    // nothing. The MDI area, as parent, owns the new object.
    if (!frame || frame->MdiArea()->findChild<CReadingCommands*>(QStringLiteral("readingCommands"),
                                                                 Qt::FindDirectChildrenOnly)) {
        return;
    }
    new CReadingCommands(
        {run.App(), run.Desktop(), run.Personal(), run.UserFont(), run.AppCommands(), *frame},
        frame->MdiArea());
}

} // namespace qvr
