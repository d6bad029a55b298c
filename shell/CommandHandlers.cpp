/*
 * Looks each command up in a map; an entry counts as handled even when its run function is empty,
 * which ends the routing there.
 */
#include "shell/CommandHandlers.h"

namespace qvr {

void CCommandHandlers::Set(CommandId id, Run run, Update update) {
    // Replaces both functions together, so an earlier update does not outlive its run.
    handlers_[id] = Handler{std::move(run), std::move(update)};
}

bool CCommandHandlers::OnCommand(CommandId id) {
    const auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return false;
    }
    // A copy: the handler may replace itself while it runs.
    const Run run = found->second.run;
    if (run) {
        run();
    }
    return true;
}

bool CCommandHandlers::OnUpdateCommand(CommandId id, CommandState& state) {
    const auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return false;
    }
    state = found->second.update ? found->second.update() : CommandState{};
    return true;
}

} // namespace qvr
