/*
 * Looks a picked item up among the handlers registered by name and falls back to one shared
 * handler.
 */
#include "app/examination_routes.h"

namespace kovir {

void ExaminationRoutes::route(const QString& item, Open open)
{
    named_[item] = std::move(open);
}

void ExaminationRoutes::route_others(Open open)
{
    others_ = std::move(open);
}

void ExaminationRoutes::open(const QString& item) const
{
    if (item.isEmpty())
        return;
    const auto it = named_.find(item);
    if (it != named_.end()) {
        if (it->second)
            it->second(item);
        // A name registered with an empty handler opens nothing, not even the fallback.
        return;
    }
    if (others_)
        others_(item);
}

} // namespace kovir
