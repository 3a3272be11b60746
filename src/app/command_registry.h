#pragma once

#include "app/commands.h"

#include <functional>
#include <map>

namespace kovir {

// Binds each command to exactly one handler. The menu bar and the toolbar run commands only
// through here; a command nobody bound is disabled rather than silently dead.
class CommandRegistry {
public:
    // Binding a command twice is a wiring fault: the second binding is refused.
    bool bind(CommandId id, std::function<void()> handler);
    bool is_bound(CommandId id) const;
    void run(CommandId id) const;

private:
    std::map<CommandId, std::function<void()>> handlers_;
};

} // namespace kovir
