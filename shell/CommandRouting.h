#pragma once
// Command routing: a command goes to the active MDI child's panes, then the child, then the
// main frame, then the application, and the first target that handles it runs it. The update
// pass asks the same chain whether each command is enabled or checked; a command no target
// handles is greyed.

#include "shell/CommandIds.h"

#include <vector>

namespace qvr {

// What the update pass decides for one command.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const CommandState&, const CommandState&) = default;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs id; false when this target does not handle it (the next one is asked).
    virtual bool OnCommand(CommandId id) = 0;
    // Sets the state of id when this target handles it and answers true; false when it does not
    // (state is then left as it was). A target that handles a command is asked here first.
    virtual bool OnUpdateCommand(CommandId id, CommandState& state) = 0;
};

// Where the active child's targets come from (the main frame).
class ActiveChildSource {
public:
    virtual ~ActiveChildSource() = default;
    // Adds the active child's targets, its panes first, the child last; none when no child is
    // active. Asked for every routed command, so it always reflects the current activation.
    virtual void ActiveChildTargets(std::vector<CommandTarget*>& out) const = 0;
};

class CCommandRouter {
public:
    // Every argument outlives this object; any may be null.
    CCommandRouter(const ActiveChildSource* activeChild, CommandTarget* frame,
                   CommandTarget* application);

    // Runs id on the first target that handles it; false when none does.
    bool Route(CommandId id) const;
    // The state the first handling target gives; disabled and unchecked when none handles it.
    CommandState Update(CommandId id) const;

private:
    std::vector<CommandTarget*> Chain() const;

    const ActiveChildSource* activeChild_; // not owned
    CommandTarget* frame_;                 // not owned
    CommandTarget* application_;           // not owned
};

} // namespace qvr
