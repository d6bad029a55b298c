#pragma once
// A command target made of a table: each command with the function that runs it and, where it
// is not always enabled, the function that gives its state. The application's commands are
// such a table, so each feature plugs its own command in where it is built (Search, Font,
// Preferences, Welcome, Print Setup) without the frame knowing it.

#include "shell/CommandRouting.h"

#include <functional>
#include <map>

namespace qvr {

class CCommandHandlers final : public CommandTarget {
public:
    using Run = std::function<void()>;
    using Update = std::function<CommandState()>;

    // Sets (or replaces) the handler of id; without update the command is always enabled.
    void Set(CommandId id, Run run, Update update = {});
    void Remove(CommandId id) { handlers_.erase(id); }
    bool Has(CommandId id) const { return handlers_.count(id) != 0; }

    bool OnCommand(CommandId id) override;
    bool OnUpdateCommand(CommandId id, CommandState& state) override;

private:
    struct Handler {
        Run run;
        Update update;
    };
    std::map<CommandId, Handler> handlers_;
};

} // namespace qvr
