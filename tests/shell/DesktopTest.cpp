/*
 * Drives a CDesktop with fake child windows over an in-memory settings file, and checks how
 * windows are opened, refused, saved, restored, reused and notified. Windows come either from
 * makers registered for a document type or straight from a test through OpenWindow, and the fakes
 * write what happens to them into a log that the tests compare. The DESKTOP section, with its
 * count and numbered entries, carries the layout from one closing to the next start. Windows have
 * to be destroyed while the desktop and the log they were given still exist.
 */
#include "shell/Desktop.h"

#include "shell/QvrApp.h"
#include "shell/SettingsCatalogue.h"
#include "shell/StringTable.h"
#include "tests/support/DesktopWorld.h"
#include "tests/support/FakeChildWindow.h"
#include "tests/support/FakeSystemColours.h"
#include "tests/support/FakeSystemInfo.h"
#include "tests/support/MemoryFileSystem.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace qvr {
namespace {

using test::FakeChildWindow;

constexpr const char* kIni = "/cfg/QUILLORY.INI";

// Adds makers, a log and helpers to the shared world. The members declared here die before the
// base class and its desktop, so the destructor destroys the windows first; otherwise windows
// still registered would outlive the log they were given.
class DesktopTest : public ::testing::Test, protected test::DesktopWorld {
protected:
    DesktopTest() : DesktopWorld(kIni) {
        desktop.SetFrameFacts(&facts);
        // Every kind the desktop knows makes a fake titled after its entry.
        for (const DocType type : {kDocTopicList, kDocTopic, kDocTopicHello, kDocTopicExtra}) {
            desktop.Makers().Set(type, [this](const WindowMakeArgs& args) {
                ++made;
                // A window made without a request is named after its entry number, so saved entry
                // 3 gives "w3" and a fresh window, which has no entry, gives "w0". The restore
                // tests read the order of opening from these names.
                std::string title = args.request
                                        ? TopicWindowCaption(args.request->title, args.section)
                                        : "w" + std::to_string(args.entry);
                auto window = std::make_unique<FakeChildWindow>(desktop, args.docType, title, log);
                lastMade = window.get();
                return window;
            });
        }
    }
    ~DesktopTest() override { CloseEverything(); }

    void Put(std::string_view text) { files.Put(kIni, text); }
    std::string Text() const { return files.Text(kIni); }
    // The default fallback of -99 stands for a missing key. No test stores that value, so it
    // cannot be mistaken for a saved one.
    int Int(std::string_view key, int fallback = -99) {
        return settings.ReadInt(settings::desktop::kSection, key, fallback);
    }
    FakeChildWindow* Window(std::size_t i) {
        return static_cast<FakeChildWindow*>(desktop.Registry().Snapshot().at(i));
    }
    FakeChildWindow* Open(std::string title, DocType type = kDocTopic) {
        auto window = std::make_unique<FakeChildWindow>(desktop, type, std::move(title), log);
        // The plain pointer is taken before the move, because ownership then passes to OpenWindow.
        // It is handed out only on success, since a refused window may already be gone.
        FakeChildWindow* raw = window.get();
        return desktop.OpenWindow(std::move(window), 0) ? raw : nullptr;
    }
    void CloseEverything() {
        // The loop runs over a snapshot because destroying a window takes it out of the registry.
        for (ChildWindowCore* w : desktop.Registry().Snapshot()) {
            w->Host().DestroyChildWindow();
        }
    }

    test::FakeFrameFacts facts;
    std::vector<std::string> log;
    // Only the makers raise this, so windows from Open do not count. An unchanged value after
    // OpenTopic means that an open window was reused.
    int made = 0;
    FakeChildWindow* lastMade = nullptr;
};

TEST_F(DesktopTest, ClosingWithTheOptionOnSavesNewestFirstAndRestoresInReverse) {
    Put("[OPTIONS]\nsave=1\n");
    app.ReadOptions();
    FakeChildWindow* a = Open("a", kDocTopicList);
    FakeChildWindow* b = Open("b");
    FakeChildWindow* c = Open("c", kDocTopicHello);
    ASSERT_TRUE(a && b && c);
    c->state = WindowState::Maximised;
    // The saved right and bottom values are a width and a height, not edges: 405 - 5 gives 400 and
    // 306 - 6 gives 300, as expected below.
    b->rectInArea = Rect{5, 6, 405, 306};

    ASSERT_TRUE(app.BeginClosing());
    desktop.CloseAll();
    EXPECT_TRUE(desktop.Registry().Empty());
    EXPECT_EQ(Int("count"), 3);
    EXPECT_EQ(Int("doctype1"), kDocTopicHello); // the newest closes first
    // The maximised window is stored with state 3, and the normal one, entry 2, with state 5.
    EXPECT_EQ(Int("state1"), 3);
    EXPECT_EQ(Int("doctype2"), kDocTopic);
    EXPECT_EQ((std::array{Int("left2"), Int("top2"), Int("right2"), Int("bottom2")}),
              (std::array{5, 6, 400, 300}));
    EXPECT_EQ(Int("state2"), 5);
    EXPECT_EQ(Int("doctype3"), kDocTopicList);

    // The next start.
    CQvrApp next(settings, colours, system);
    next.ReadOptions();
    CDesktop again(next, settings, system, boxes);
    again.SetFrameFacts(&facts);
    std::vector<std::string> order;
    // Lists and topics get separate makers because only the topic windows are kept for the
    // placement checks below.
    again.Makers().Set(kDocTopicList, [&](const WindowMakeArgs& args) {
        order.push_back("list" + std::to_string(args.entry));
        return std::make_unique<FakeChildWindow>(again, args.docType, "l", log);
    });
    std::vector<FakeChildWindow*> topics;
    for (const DocType type : {kDocTopic, kDocTopicHello}) {
        again.Makers().Set(type, [&](const WindowMakeArgs& args) {
            order.push_back("topic" + std::to_string(args.entry));
            auto w = std::make_unique<FakeChildWindow>(again, args.docType, "t", log);
            topics.push_back(w.get());
            return w;
        });
    }
    again.RestoreAtStart();
    // Entries were numbered newest first, so restoring from count down to 1 opens the oldest
    // window first and brings back the original order a, b, c.
    EXPECT_EQ(order, (std::vector<std::string>{"list3", "topic2", "topic1"}));
    ASSERT_EQ(topics.size(), 2u);
    // topics[0] is entry 2, the former window b, and its right and bottom values are again a width
    // and a height.
    EXPECT_EQ(topics[0]->movedTo, (ChildPlacement{5, 6, 400, 300, kShowShow}));
    // A maximised window comes back maximised at the default place.
    EXPECT_EQ(topics[1]->createdAt, (ChildPlacement{0, 0, 0, 0, kShowMaximised}));
    EXPECT_EQ(topics[1]->shownWith, kShowMaximised);
    // Restoring takes the entries' keys and leaves count.
    EXPECT_EQ(Int("doctype2"), -99);
    EXPECT_EQ(Int("top2"), -99);
    EXPECT_EQ(Int("count"), 3);
    // The fixture's destructor closes only the windows of its own desktop. These belong to the
    // local one and must go before it does.
    for (ChildWindowCore* w : again.Registry().Snapshot()) {
        w->Host().DestroyChildWindow();
    }
}

TEST_F(DesktopTest, RestoreDecisions) {
    struct Case {
        const char* label;
        std::string ini;
        std::vector<std::string> opened; // titles of the windows made, in order
        std::size_t messages;
    };
    // Entries open from the highest number down, so with count=3 and an unknown type in entry 2
    // the windows are "w3" and then "w1". 65538 is 65536 + 2: cut to 16 bits it would pass for
    // type 2, so the row expects entry 1 to be skipped. The save option makes a difference only
    // for a count of 0, where it decides between no window and a fresh list.
    const Case cases[] = {
        {"no count: a fresh list whatever the option", "[OPTIONS]\nsave=0\n", {"w0"}, 0},
        {"count 0 with the option on opens nothing",
         "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=0\n",
         {},
         0},
        {"count 0 with the option off opens a fresh list", "[DESKTOP]\ncount=0\n", {"w0"}, 0},
        {"negative count opens a fresh list",
         "[OPTIONS]\nsave=1\n[DESKTOP]\ncount=-4\n",
         {"w0"},
         0},
        {"doctype 9 is skipped",
         "[DESKTOP]\ncount=3\ndoctype1=2\ndoctype2=9\ndoctype3=1\n",
         {"w3", "w1"},
         0},
        {"a count whose entries are gone opens a fresh list", "[DESKTOP]\ncount=3\n", {"w0"}, 0},
        {"a doctype beyond 16 bits does not wrap onto a kind",
         "[DESKTOP]\ncount=2\ndoctype1=65538\ndoctype2=2\n",
         {"w2"},
         0},
        {"a huge count is cut to what anyone keeps open",
         "[DESKTOP]\ncount=2147483647\n",
         {"w0"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows share one fixture. Windows of the row before go first, then the settings text
        // is replaced and the options are read again. The log is emptied last, just before
        // restoring, so that it holds only this row's creations.
        CloseEverything();
        Put(c.ini);
        app.ReadOptions();
        log.clear();
        desktop.RestoreAtStart();
        std::vector<std::string> opened;
        for (const std::string& line : log) {
            if (line.ends_with(":create")) {
                // The title is the part before the first colon, so "w3:create" yields "w3".
                opened.push_back(line.substr(0, line.find(':')));
            }
        }
        EXPECT_EQ(opened, c.opened);
        // The boxes are not emptied between rows, so this compares a running total, which stays 0
        // throughout.
        EXPECT_EQ(boxes.shown.size(), c.messages);
    }
}

TEST_F(DesktopTest, DamagedPlacementOpensAtTheDefaultPlace) {
    // Entry 1 has a usable state but a negative width and a huge height; entry 2 has a usable
    // rectangle but state 0. Either kind of damage is enough to drop the whole placement, position
    // included, while the window itself still opens.
    Put("[DESKTOP]\ncount=2\ndoctype1=2\ntop1=10\nleft1=10\nright1=-5\nbottom1=99999999\n"
        "state1=5\ndoctype2=2\nstate2=0\ntop2=1\nleft2=1\nright2=100\nbottom2=100\n");
    app.ReadOptions();
    desktop.RestoreAtStart();
    ASSERT_EQ(desktop.Registry().Size(), 2u);
    for (ChildWindowCore* w : desktop.Registry().Snapshot()) {
        const auto* fake = static_cast<FakeChildWindow*>(w);
        EXPECT_EQ(fake->createdAt, (ChildPlacement{0, 0, 0, 0, kShowShow})) << fake->ChildTitle();
        EXPECT_EQ(fake->shownWith, kShowShow); // never a hidden window
    }
}

TEST_F(DesktopTest, CreationRules) {
    // The thresholds of a topic list window: refused at 749,999 bytes, made at 750,000.
    system.freeMemory = 749999;
    // The thresholds travel with the window, so the desktop learns from the window it is given how
    // much free memory that kind needs.
    auto refused =
        std::make_unique<FakeChildWindow>(desktop, kDocTopicList, "l", log, kTopicListThresholds);
    EXPECT_FALSE(desktop.OpenWindow(std::move(refused), 0));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, strings::kLowMemoryWindow);
    EXPECT_EQ(boxes.shown[0].caption, "Low Memory");
    system.freeMemory = 750000;
    EXPECT_TRUE(desktop.OpenWindow(
        std::make_unique<FakeChildWindow>(desktop, kDocTopicList, "l", log, kTopicListThresholds),
        0));

    // A new window made while the active one is maximised is maximised too.
    facts.activeMaximised = true;
    FakeChildWindow* maximised = Open("m");
    ASSERT_NE(maximised, nullptr);
    EXPECT_EQ(maximised->shownWith, kShowMaximised);

    // A window that is not created correctly is destroyed again, with the message.
    facts.activeMaximised = false;
    auto broken = std::make_unique<FakeChildWindow>(desktop, kDocTopic, "broken", log);
    // This failure comes after creation itself has succeeded, unlike createSucceeds = false
    // further down, so there is already a window to take away again.
    broken->createdCorrectly = false;
    EXPECT_FALSE(desktop.OpenWindow(std::move(broken), 0));
    // The totals run through the whole test: one message for the refused list and one for this
    // window. The two windows left are the list made at 750,000 bytes and "m".
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(desktop.Registry().Size(), 2u);

    // Without a main window the failure messages show nothing.
    facts.mainWindow = false;
    auto failing = std::make_unique<FakeChildWindow>(desktop, kDocTopic, "f", log);
    failing->createSucceeds = false;
    EXPECT_FALSE(desktop.OpenWindow(std::move(failing), 0));
    // The count is still 2, so this failure added no message.
    EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(DesktopTest, AFailedNewTopicListSaysOnceThatFilesMayBeMissing) {
    const auto failingMaker = [this](const WindowMakeArgs& args) {
        auto window = std::make_unique<FakeChildWindow>(desktop, args.docType, "f", log);
        window->createSucceeds = false;
        return window;
    };
    struct Case {
        DocType type;
        std::string_view text;
    };
    // The same maker fails for both kinds, so the different texts depend on the document type
    // alone.
    for (const Case c : {Case{kDocTopicList, strings::kLowMemoryOrFileWindow},
                         Case{kDocTopic, strings::kLowMemoryWindow}}) {
        SCOPED_TRACE(c.type);
        boxes.shown.clear();
        desktop.Makers().Set(c.type, failingMaker);
        EXPECT_FALSE(desktop.OpenNew(c.type));
        ASSERT_EQ(boxes.shown.size(), 1u) << "one message for one failure";
        EXPECT_EQ(boxes.shown[0].text, c.text);
    }
}

TEST_F(DesktopTest, CloseAllWalksOnceAndSkipsWindowsThatStay) {
    FakeChildWindow* stays = Open("stays");
    Open("b");
    Open("c");
    stays->closeKind = kCloseKindStays;
    desktop.CloseAll();
    // Closing goes from the newest window to the oldest. The one that stays has no destroy line
    // and does not stop the walk from reaching the others.
    EXPECT_EQ(log, (std::vector<std::string>{"stays:create", "b:create", "c:create", "c:destroy",
                                             "b:destroy"}));
    ASSERT_EQ(desktop.Registry().Size(), 1u);
    EXPECT_EQ(desktop.Registry().Snapshot()[0], stays);
    // Option off: closing discards instead of saving; count stays as BeginClosing wrote it.
    app.BeginClosing();
    stays->closeKind = kCloseKindNormal;
    desktop.CloseAll();
    EXPECT_EQ(Int("count"), 0);
    EXPECT_EQ(Int("doctype1"), -99);
}

TEST_F(DesktopTest, OpenTopicReusesTheWindowWithTheCaptionItWillHave) {
    struct Heard final : ReadingObserver {
        void TopicShown(const CTopicRequest& r, int section) override {
            shown.push_back(r.title + "/" + std::to_string(section));
        }
        void SettingsChanged() override { ++settings; }
        std::vector<std::string> shown;
        int settings = 0;
    } heard;
    // The desktop keeps using this local observer until it is told otherwise, and it outlives the
    // test body. The observer must therefore be taken out again at the end, before the fixture
    // closes its windows.
    desktop.SetReadingObserver(&heard);
    auto request = [](std::string title) {
        auto r = std::make_unique<CTopicRequest>();
        r->topicKey = 10;
        r->title = std::move(title);
        return r;
    };
    desktop.OpenTopic(request("Burns"), kSectionHello);
    ASSERT_EQ(made, 1);
    EXPECT_EQ(lastMade->ChildTitle(), "Burns - Hello, Doctor?");
    EXPECT_EQ(lastMade->GetDocType(), kDocTopicHello);
    desktop.OpenTopic(request("Burns"), kSectionHello);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.back(), "Burns - Hello, Doctor?:activate");
    // A request from a result list hands its terms to the open window before activating it.
    auto result = request("Burns");
    result->searchText = "blister|burn";
    result->wholeWord = true;
    log.clear();
    desktop.OpenTopic(std::move(result), kSectionHello);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Burns - Hello, Doctor?:search blister|burn whole",
                                             "Burns - Hello, Doctor?:activate"}));
    lastMade->state = WindowState::Minimised;
    // This title already ends in the section's name. It still leads to the same window, so the
    // suffix is not added a second time when the caption is worked out. Because the window is
    // minimised, it is restored and not merely activated.
    desktop.OpenTopic(request("Burns - Hello, Doctor?"), kSectionHello);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(log.back(), "Burns - Hello, Doctor?:restore");
    // The Info window is another window.
    desktop.OpenTopic(request("Burns"), kSectionInfo);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(lastMade->GetDocType(), kDocTopic);
    // No maker for the kind: the low-memory message, and the request is still freed.
    desktop.Makers().Remove(kDocTopicExtra);
    desktop.OpenTopic(request("Cuts"), kSectionExtra);
    EXPECT_EQ(boxes.shown.size(), 1u);
    // The reader's path hears of every topic shown, a window reused too, never of a failure.
    EXPECT_EQ(heard.shown, (std::vector<std::string>{"Burns/1", "Burns/1", "Burns/1",
                                                     "Burns - Hello, Doctor?/1", "Burns/0"}));
    desktop.BroadcastSettingsChanged();
    EXPECT_EQ(heard.settings, 1);
    desktop.SetReadingObserver(nullptr);
}

TEST_F(DesktopTest, BroadcastsAndActivation) {
    Open("old");
    FakeChildWindow* newer = Open("new");
    desktop.BroadcastBookmarksChanged();
    EXPECT_EQ(log.back(), "old:bookmarks");
    EXPECT_EQ(log[log.size() - 2], "new:bookmarks"); // registry order: newest first

    // Becoming active only posts a message. The test then delivers that message by hand, which
    // lets it change the circumstances between posting and arrival.
    newer->BecameActive();
    ASSERT_EQ(newer->posted, std::vector<MessageId>{WM_QVR_CHILDACTIVATED});
    facts.programActive = false;
    SendMessage(*newer, WM_QVR_CHILDACTIVATED, 0, 0);
    EXPECT_EQ(newer->afterModal, 0);
    facts.programActive = true;
    SendMessage(*newer, WM_QVR_CHILDACTIVATED, 0, 0);
    EXPECT_EQ(newer->afterModal, 0) << "another window became active before the message came";
    // Both conditions now hold: the program is active and this window is still the active child.
    // Only then does the handler run, and afterModal goes from 0 to 1.
    newer->active = true;
    SendMessage(*newer, WM_QVR_CHILDACTIVATED, 0, 0);
    EXPECT_EQ(newer->afterModal, 1);
    newer->active = false;

    // A window that is not the active child answers 0, which is why the flag was cleared just
    // above.
    EXPECT_EQ(SendMessage(*newer, WM_QVR_ISACTIVECHILD, 0, 0), 0);
    newer->active = true;
    EXPECT_EQ(SendMessage(*newer, WM_QVR_ISACTIVECHILD, 0, 0), kMessageAnswerYes);
    desktop.BeforeModal();
    EXPECT_EQ(newer->beforeModal, 1);
    // The window is still flagged active here, so its minimised state alone keeps the count at 1.
    newer->state = WindowState::Minimised; // a minimised child is not told
    desktop.BeforeModal();
    EXPECT_EQ(newer->beforeModal, 1);
}

} // namespace
} // namespace qvr
