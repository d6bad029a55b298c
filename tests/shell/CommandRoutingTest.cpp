/*
 * Checks the order in which a command looks for its handler, and that the command and string
 * tables agree with each other. The routing test puts recording targets behind a router and reads
 * from one shared list which of them ran. The table tests walk CommandRows for repeated ids, keys
 * and mnemonics and for missing texts, and the last test fixes how a string splits into prompt and
 * bubble text.
 */
#include "shell/CommandRouting.h"

#include "shell/CommandTable.h"
#include "shell/StringTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>

namespace qvr {
namespace {

// Handles the commands it is given, with their states, and records what it ran.
struct RecordingTarget final : CommandTarget {
    explicit RecordingTarget(std::string label) : name(std::move(label)) {}
    std::string name;
    // A command missing from this map makes both methods return false, which passes the search on
    // to the next target.
    std::map<CommandId, CommandState> handles;
    // Shared by the targets so that the order across them is kept. It must be set before a command
    // is run, because OnCommand writes through it.
    std::vector<std::string>* ran = nullptr;
    bool OnCommand(CommandId id) override {
        if (!handles.count(id)) {
            return false;
        }
        ran->push_back(name + ":" + std::to_string(id));
        return true;
    }
    bool OnUpdateCommand(CommandId id, CommandState& state) override {
        const auto found = handles.find(id);
        if (found == handles.end()) {
            return false;
        }
        state = found->second;
        return true;
    }
};

TEST(CommandRoutingTest, ActivePaneThenChildThenFrameThenApplication) {
    std::vector<std::string> ran;
    RecordingTarget pane("pane"), child("child"), frame("frame"), app("app");
    for (RecordingTarget* t : {&pane, &child, &frame, &app}) {
        t->ran = &ran;
    }
    pane.handles[cmd::kCopy] = {};
    child.handles[cmd::kCopy] = {};
    // Child and frame hold different states for this command, so an answer of {true, true} can
    // only have come from the child.
    child.handles[cmd::kBookmark] = {true, true};
    frame.handles[cmd::kClose] = {};
    frame.handles[cmd::kBookmark] = {false, false};
    app.handles[cmd::kOpenTopicList] = {};
    app.handles[cmd::kClose] = {};

    struct Child final : ActiveChildSource {
        std::vector<CommandTarget*> targets;
        bool active = true;
        void ActiveChildTargets(std::vector<CommandTarget*>& out) const override {
            if (active) {
                out.insert(out.end(), targets.begin(), targets.end());
            }
        }
    } source;
    source.targets = {&pane, &child};
    // The flag is flipped after the router is built; the last expectations hold only if the router
    // asks the source again on later calls.
    bool& childActive = source.active;
    CCommandRouter router(&source, &frame, &app);
    EXPECT_TRUE(router.Route(cmd::kCopy));
    EXPECT_TRUE(router.Route(cmd::kClose));
    EXPECT_TRUE(router.Route(cmd::kOpenTopicList));
    EXPECT_FALSE(router.Route(cmd::kPrint));
    // The pane wins kCopy over the child and the frame wins kClose over the application. The
    // unhandled kPrint leaves no entry.
    EXPECT_EQ(ran, (std::vector<std::string>{"pane:6010", "frame:5007", "app:6001"}));

    EXPECT_EQ(router.Update(cmd::kBookmark), (CommandState{true, true}));
    EXPECT_EQ(router.Update(cmd::kPrint), (CommandState{false, false})) << "no handler: grey";
    childActive = false;
    EXPECT_EQ(router.Update(cmd::kBookmark), (CommandState{false, false}));
    EXPECT_FALSE(router.Route(cmd::kCopy));
}

TEST(CommandTableTest, EveryRowHasItsTextsAndNoKeyIsBoundTwice) {
    std::set<std::string_view> keys;
    std::set<CommandId> ids;
    for (const CommandRow& row : CommandRows()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "one row per command";
        for (std::string_view key : row.keys) {
            // A row may leave key slots empty, and these would otherwise count as the same key
            // bound twice.
            if (!key.empty()) {
                EXPECT_TRUE(keys.insert(key).second) << key;
            }
        }
        if (row.menu != Menu::None) {
            EXPECT_FALSE(PromptPart(LoadString(row.id)).empty()) << "a menu item has a prompt";
            EXPECT_NE(row.text.find('&'), std::string_view::npos) << "and a mnemonic";
        }
        if (row.toolbarPlace != 0) {
            EXPECT_NE(LoadString(row.id).find('\n'), std::string_view::npos)
                << "a button has a bubble text";
        }
    }
    EXPECT_EQ(keys.count("F1"), 1u);
    EXPECT_EQ(FindCommandRow(cmd::kHelp)->keys[0], "F1");
}

TEST(CommandTableTest, NoTwoItemsOfAMenuShareAMnemonic) {
    // The menu is part of the pair, so two different menus may use the same letter.
    std::set<std::pair<Menu, char>> taken;
    for (const CommandRow& row : CommandRows()) {
        const std::size_t amp = row.text.find('&');
        if (row.menu == Menu::None || amp == std::string_view::npos || amp + 1 >= row.text.size()) {
            continue;
        }
        // Case is folded because "&C" and "&c" answer to the same key. The inner cast matters
        // because tolower is undefined for negative char values other than EOF.
        const char mnemonic =
            static_cast<char>(std::tolower(static_cast<unsigned char>(row.text[amp + 1])));
        EXPECT_TRUE(taken.insert({row.menu, mnemonic}).second) << row.text;
    }
}

TEST(StringTableTest, PromptAndBubbleParts) {
    EXPECT_EQ(PromptPart(LoadString(6012)), "Search all topics for a word or phrase");
    EXPECT_EQ(BubblePart(LoadString(6012)), "Search");
    EXPECT_EQ(PromptPart(LoadString(6030)), "How to use Help");
    EXPECT_EQ(BubblePart("no line feed"), "no line feed");
    EXPECT_EQ(PromptPart("first\nsecond\nthird"), "first");
    // Only the first line feed splits the text; a later one stays in the bubble part.
    EXPECT_EQ(BubblePart("first\nsecond\nthird"), "second\nthird");
    EXPECT_EQ(LoadString(kIdlePromptString), "For Help, press F1");
    EXPECT_EQ(LoadString(1), "");
}

} // namespace
} // namespace qvr
