#pragma once
// A small book on disk for the navigation window tests, laid out as the book compiler lays a
// book out: front matter at records 1, 4 and 7, then one topic per three records from 10
// (Info, "Hello, Doctor?", "Extra! Extra!"), the chapter tree with one entry per record, the
// control library beside it; and the program started over it.

#include "content/ChapterTree.h"
#include "navigation/EntrySources.h"
#include "navigation/ui/NavigationStartup.h"
#include "navigation/ui/NavigationWindows.h"
#include "shell/ui/MainFrame.h"
#include "shell/ui/ProgramRun.h"

#include "tests/gui/ProgramFolder.h"
#include "tests/support/BookFileBuilder.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempFolder.h"
#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace qvr::test {

struct BookTopic {
    std::string title;
    std::string hello; // the "Hello, Doctor?" text after its title line
    std::string extra;
    std::string lastPart = "Treatment"; // the last "Quick Find:" entry
};

inline std::string LongText(std::string_view start) {
    return std::string(start) + " " + std::string(70, 'x');
}

inline std::vector<BookTopic> StandardTopics() {
    return {
        {"Abscess", LongText("See a doctor when"), LongText("More about abscesses")},
        {"Acne", LongText("See a doctor when spots"), LongText("More about acne")},
        {"Burns", "Short.", LongText("More about burns")},
        {"Cabin fever", LongText("See a doctor"), "Short too."},
        {"Colds", LongText("See a doctor if"), LongText("More on colds")},
    };
}

class NavigationBook {
public:
    explicit NavigationBook(std::vector<BookTopic> topics = StandardTopics(),
                            std::vector<std::pair<std::uint32_t, std::uint32_t>> treeEdits = {})
        : topics_(std::move(topics)) {
        const std::uint32_t records = 9 + 3 * static_cast<std::uint32_t>(topics_.size());
        std::vector<std::string> titles(records + 1), shorts(records + 1), texts(records + 1);
        const char* front[] = {"Credits", "Advisors", "Foreword"};
        for (int i = 0; i < 3; ++i) {
            const std::uint32_t r = 1 + 3 * static_cast<std::uint32_t>(i);
            titles[r] = front[i];
            texts[r] = std::string(front[i]) + "\\R\\RFront matter text of " + front[i] + ".";
            shorts[r] = std::string(front[i]) + " preview";
        }
        for (std::size_t i = 0; i < topics_.size(); ++i) {
            const auto key = static_cast<std::uint32_t>(10 + 3 * i);
            const BookTopic& t = topics_[i];
            titles[key] = t.title + "  ";
            titles[key + 1] = t.title + " - Hello, Doctor?";
            titles[key + 2] = t.title + " - Extra! Extra!";
            texts[key] = t.title + "\\R\\R\\S0Overview\\RAbout " + t.title +
                         " in general.\\R\\R\\S1Causes\\RWhat causes " + t.title + ".\\R\\R\\S2" +
                         t.lastPart + "\\RHow to treat " + t.title + ".";
            texts[key + 1] = "Hello, Doctor?\\R\\R" + t.hello;
            texts[key + 2] = "Extra! Extra!\\R\\R" + t.extra;
            shorts[key - 1] = t.title + "\\R\\RPreview of " + t.title + ".";
            shorts[key] = t.title + "\\rOverview\\rCauses\\r" + t.lastPart + "\\m0\\R\\RSummary.";
        }
        ContentSetFiles book;
        for (std::uint32_t r = 1; r <= records; ++r) {
            book.titles.AddText(titles[r]);
            book.shortTexts.AddText(shorts[r]);
            book.topicTexts.AddText(texts[r]);
        }
        book.WriteTo(folder);
        std::vector<std::uint32_t> tree(records + 1, 0);
        for (std::uint32_t e = 1; e <= 9; ++e) {
            tree[e] = chapter::Make(e, e % 3 == 1 ? 1 : 0, 1, e % 3 == 1);
        }
        for (std::uint32_t e = 10; e <= records; ++e) {
            tree[e] = chapter::Make(0x30000 | e, 4, e % 3 == 1 ? 0 : 1, true);
        }
        for (const auto& [e, value] : treeEdits) {
            tree[e] = value;
        }
        folder.Write("ChptTree.MED", Words32(tree));
        InstallControlLibrary(folder);
    }

    ProgramPaths Paths() const {
        return {folder.Path(), folder.File("QUILLORY.INI"), folder.Path()};
    }
    // Starts the program over the book.
    // Starts the program over the book with its navigation windows, without the splash's
    // wait; a fresh desktop opens one topic list, which the tests close again.
    // keepDesktop leaves the windows the start restored or opened.
    std::unique_ptr<ProgramRun> Start(MessageBoxes& boxes, bool keepDesktop = false) const {
        auto run = std::make_unique<ProgramRun>(Paths(), boxes);
        std::uint64_t now = 0;
        run->SetStartupClock([&now] { return now += ProgramRun::kSplashMinimumMs; });
        run->SetWindowModule(InstallNavigationWindows);
        if (!run->Start()) {
            return nullptr;
        }
        run->DeferredStartup();
        if (!keepDesktop) {
            run->Frame()->MdiArea()->closeAllSubWindows();
        }
        // The splash had the activation last; a user's keys go to the main window.
        run->Frame()->activateWindow();
        (void)QTest::qWaitForWindowActive(run->Frame());
        QApplication::processEvents();
        return run;
    }
    static std::uint32_t KeyOf(std::size_t topic) {
        return static_cast<std::uint32_t>(10 + 3 * topic);
    }
    const std::vector<BookTopic>& Topics() const { return topics_; }

    TempFolder folder;

private:
    std::vector<BookTopic> topics_;
};

} // namespace qvr::test
