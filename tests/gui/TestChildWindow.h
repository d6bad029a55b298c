#pragma once
// A test-only window kind on the real Qt base: a focusable empty content, a recorder at the
// head of the command chain when asked for, and makers for the doctypes the topic windows will
// fill (until they do, the GUI tests open these).

#include "shell/Desktop.h"
#include "shell/ui/MDIChildWndEx.h"

#include <QWidget>
#include <string>
#include <vector>

namespace qvr::test {

// Handles every command and records it.
struct RecordingCommands final : CommandTarget {
    std::vector<CommandId> ran;
    bool OnCommand(CommandId id) override {
        ran.push_back(id);
        return true;
    }
    bool OnUpdateCommand(CommandId, CommandState&) override { return true; }
};

class TestChildWindow final : public CMDIChildWndEx {
public:
    TestChildWindow(CDesktop& desktop, QMdiArea& area, DocType type, std::string title,
                    bool recordCommands = false)
        : CMDIChildWndEx(desktop, area, type, ChildThresholds{}), recording_(recordCommands) {
        content = new QWidget;
        content->setFocusPolicy(Qt::StrongFocus);
        setWidget(content);
        SetInitialTitle(std::move(title));
    }
    bool CreatedCorrectly() const override { return true; }
    void CommandTargets(std::vector<CommandTarget*>& out) override {
        out.push_back(recording_ ? static_cast<CommandTarget*>(&recorder) : this);
    }
    RecordingCommands recorder;
    QWidget* content = nullptr;

private:
    bool recording_;
};

// Makers for doctypes 1, 2, 5 and 6; each window is titled "<doctype>:<entry>" (or after its
// request), and made lists the titles in the order they were made.
inline void SetTestMakers(CDesktop& desktop, QMdiArea& area, std::vector<std::string>& made) {
    for (const DocType type : {kDocTopicList, kDocTopic, kDocTopicHello, kDocTopicExtra}) {
        desktop.Makers().Set(type, [&desktop, &area, &made](const WindowMakeArgs& args) {
            const std::string title =
                args.request ? TopicWindowCaption(args.request->title, args.section)
                             : std::to_string(args.docType) + ":" + std::to_string(args.entry);
            made.push_back(title);
            return std::make_unique<TestChildWindow>(desktop, area, args.docType, title);
        });
    }
}

} // namespace qvr::test
