/*
 * Holds the fixed descriptions of the menus and commands, each table built on its first call and
 * then handed out by const reference. The two are joined by text: a command row's menu field
 * repeats the name of a menu row, so renaming one means renaming the other. A command's place in
 * its table must equal its enum value, so a new command needs its row where its enumerator stands.
 * The array's size rejects a surplus row at compile time, while commands_in_order() finds swapped
 * or left-out ones at run time.
 */
#include "app/commands.h"

namespace kovir {

const std::vector<MenuRow>& menu_table()
{
    static const std::vector<MenuRow> menus = {
        {"prot", "Протокол"}, {"s", "Поиск"}, {"bd", "Ваши записи"}, {"mnuBlank", "Бланк"}, {"about", "О программе"},
    };
    return menus;
}

const std::array<CommandRow, kCommandCount>& command_table()
{
    using C = CommandId;
    // The colours group the buttons: blue for doctor and patient, green for complaints to local
    // status, teal for examinations to conclusion, brown for finishing and output, red for
    // registration and search.
    const QColor blue(0x1f, 0x5f, 0xa8), green(0x2e, 0x7d, 0x32), teal(0x00, 0x80, 0x80), brown(0x8d, 0x4e, 0x1a),
        red(0xb0, 0x2a, 0x2a);
    // Fields are filled by position, so a row with a shortcut but no button still needs {} in the
    // toolbar fields before it. The numbers in the item names do not follow the row order: "prot1"
    // stands at place 19, after "prot21".
    static const std::array<CommandRow, kCommandCount> rows = {{
        {C::Doctor, "prot", "prot3", "Врач", "vrach", "Врач", "Вр", blue},
        {C::Patient, "prot", "prot4", "Больной", "bolnoy", "Больной", "Б", blue},
        {C::Complaints, "prot", "prot5", "Жалобы", "galob", "Жалобы", "Ж", green},
        {C::Anamnesis, "prot", "prot6", "Анамнез", "anam", "Анамнез", "А", green},
        {C::Objective, "prot", "prot7", "Объективно", "obektiv", "Объективно", "О", green},
        {C::StatusLocalis, "prot", "prot8", "Status Localis", "st_loc", "Status Localis", "SL", green},
        {C::Examinations, "prot", "prot9", "Обследование", "obsled", "Обследование", "Об", teal},
        {C::Prescriptions, "prot", "prot10", "Назначения", "nasnach", "Назначения", "Н", teal},
        {C::Discharged, "prot", "prot11", "Выписан", "vipis", "Выписан", "В", teal},
        {C::AtDischarge, "prot", "prot12", "При выписке", "Pr_vipis", "При выписке", "П", teal},
        {C::Recommendations, "prot", "prot13", "Рекомендации", "rek", "Рекомендации", "Р", teal},
        {C::Conclusion, "prot", "prot14", "Заключение", "sakluch", "Заключение", "З", teal},
        {C::Finish, "prot", "prot15", "Закончить", "sakon", "Закончить", "К", brown},
        {C::PrintWord, "prot", "prot16", "Печать в word", "word", "В word", "W", brown},
        {C::Preview, "prot", "prot17", "Предварительный просмотр", "prosmotr", "Предварительный просмотр", "Пр", brown},
        {C::PrintPaper, "prot", "prot18", "Печать…", {}, "Печать на принтере", {}, {}, "Ctrl+P"},
        {C::SavePdf, "prot", "prot19", "Сохранить PDF…", {}, "Сохранить в PDF", {}, {}},
        {C::CheckText, "prot", "prot20", "Проверить текст", {}, {}, {}, {}, "F7"},
        {C::TidyAppends, "prot", "prot21", "Оформлять вставляемый текст", {}, {}, {}, {}, {}, true},
        {C::Clear, "prot", "prot1", "Очистить", {}, {}, {}, {}},
        {C::Exit, "prot", "prot2", "Выход", {}, {}, {}, {}},
        {C::Register, "s", "s1", "Регистрация", "registr", "Регистрация", "Рг", red},
        {C::Search, "s", "s2", "Поиск", "sorch", "Поиск", "?", red},
        {C::DepartmentReport, "s", "s3", "Отчёт отделения…", {}, {}, {}, {}},
        {C::EditRecommendations, "bd", "bd1", "Рекомендации", {}, {}, {}, {}},
        {C::EditConclusions, "bd", "bd2", "Заключения", {}, {}, {}, {}},
        {C::EditPrescriptions, "bd", "bd3", "Назначения", {}, {}, {}, {}},
        {C::EditExaminations, "bd", "bd4", "Обследования", {}, {}, {}, {}},
        {C::EditComplaints, "bd", "bd5", "Жалобы", {}, {}, {}, {}},
        {C::LetterheadMaster, "mnuBlank", "mnuBlank1", "Мастер бланка", {}, {}, {}, {}},
        {C::About, "about", "about1", "О программе", {}, {}, {}, {}},
    }};
    return rows;
}

bool commands_in_order()
{
    const auto& rows = command_table();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Without the Clear row, place 19 would hold Exit, whose value is 20, and the check would
        // fail there. Rows left out at the end are value-initialised, with id 0 and an empty
        // menu_item, and fail too.
        if (rows[i].id != CommandId(i) || rows[i].menu_item.isEmpty())
            return false;
    }
    return true;
}

} // namespace kovir
