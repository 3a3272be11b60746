#pragma once

#include <QString>

#include <functional>
#include <map>

namespace kovir {

// Where a pick in the examinations list leads: the laboratory dialogs register here, so the
// panels never know them.
class ExaminationRoutes {
public:
    using Open = std::function<void(const QString& item)>;

    // The dialog of one named item.
    void route(const QString& item, Open open);
    // The dialog of every other non-empty item.
    void route_others(Open open);
    void open(const QString& item) const;

private:
    std::map<QString, Open> named_;
    Open others_;
};

} // namespace kovir
