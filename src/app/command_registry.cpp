#include "app/command_registry.h"

#include <QtGlobal>

namespace kovir {

bool CommandRegistry::bind(CommandId id, std::function<void()> handler)
{
    if (!handler || handlers_.count(id)) {
        qWarning("command %d bound twice or to nothing", int(id));
        return false;
    }
    handlers_.emplace(id, std::move(handler));
    return true;
}

bool CommandRegistry::is_bound(CommandId id) const
{
    return handlers_.count(id) != 0;
}

// A command's steps report their own failures and the command goes on with its next step,
// which is the toolbar's rule and the menu's choice.
void CommandRegistry::run(CommandId id) const
{
    const auto it = handlers_.find(id);
    if (it != handlers_.end())
        it->second();
}

} // namespace kovir
