/*
 * Builds the chain of targets anew for each command and walks it from front to back. Route stops
 * at the first target that runs the command, Update at the first that gives a state for it.
 */
#include "shell/CommandRouting.h"

namespace qvr {

CCommandRouter::CCommandRouter(const ActiveChildSource* activeChild, CommandTarget* frame,
                               CommandTarget* application)
    : activeChild_(activeChild), frame_(frame), application_(application) {}

std::vector<CommandTarget*> CCommandRouter::Chain() const {
    std::vector<CommandTarget*> chain;
    if (activeChild_ != nullptr) {
        activeChild_->ActiveChildTargets(chain);
    }
    // Null pointers go into the chain as they are; both walks skip them.
    chain.push_back(frame_);
    chain.push_back(application_);
    return chain;
}

bool CCommandRouter::Route(CommandId id) const {
    for (CommandTarget* target : Chain()) {
        if (target != nullptr && target->OnCommand(id)) {
            return true;
        }
    }
    return false;
}

CommandState CCommandRouter::Update(CommandId id) const {
    for (CommandTarget* target : Chain()) {
        // Declared inside the loop so that each target starts from the defaults, enabled and
        // unchecked.
        CommandState state;
        if (target != nullptr && target->OnUpdateCommand(id, state)) {
            return state;
        }
    }
    return CommandState{false, false};
}

} // namespace qvr
