/*
 * Turns the CSV into an indexed tree of records and answers lookups by code and by title. from_csv
 * decodes the text, finds the columns and makes one CsvRow per line; assemble then checks the rows
 * and lays those in force out depth first in records_, with sorted tables beside them for the
 * lookups. Records are named by their index in records_, and -1 means none. The records' texts are
 * views into text_ and unescaped_, so neither may change once rows are read. An error in the data
 * ends the build with null and a message.
 */
#include "icd10/directory.h"

#include "icd10/code_query.h"

#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

namespace kovir::icd10 {

// One line of the CSV, its texts views into the decoded file.
struct CsvRow {
    int line = 0;
    int id = 0;
    int parent_id = -1; // -1: none
    bool in_force = true;
    bool additional = false;
    QStringView code;
    QStringView title;
};

namespace {

// The fields of one line of the CSV. A field in double quotes may hold ";" and doubled quotes;
// one that had doubled quotes is kept unescaped in unescaped, which must outlive the fields.
class CsvLine {
public:
    // Reads the line at pos and moves pos past its end; false when a quote is left open.
    bool read(QStringView csv, qsizetype& pos, std::vector<QString>& unescaped)
    {
        // The same object reads line after line, so the last line's fields must go first.
        fields_.clear();
        const qsizetype size = csv.size();
        const QChar* const text = csv.data();
        // Each pass reads one field and the separator after it.
        while (true) {
            if (pos < size && text[pos] == u'"') {
                const qsizetype start = ++pos;
                bool doubled = false;
                while (true) {
                    // If no quote is left, pos stays at -1, so after a false result the caller
                    // must stop reading.
                    pos = csv.indexOf(u'"', pos);
                    if (pos < 0)
                        return false;
                    // Two quotes in a row are one literal quote and do not end the field: "a""b"
                    // between its outer quotes is read as a"b.
                    if (pos + 1 < size && text[pos + 1] == u'"') {
                        doubled = true;
                        pos += 2;
                        continue;
                    }
                    break;
                }
                QStringView field = csv.sliced(start, pos - start);
                ++pos; // the closing quote
                if (doubled) {
                    unescaped.push_back(field.toString().replace(QStringLiteral("\"\""), QStringLiteral("\"")));
                    field = unescaped.back(); // a moved QString keeps its characters where they are
                }
                fields_.append(field);
                while (pos < size && text[pos] != u';' && text[pos] != u'\n')
                    ++pos; // nothing belongs between a closing quote and the separator
            } else {
                const qsizetype start = pos;
                while (pos < size && text[pos] != u';' && text[pos] != u'\n')
                    ++pos;
                QStringView field = csv.sliced(start, pos - start);
                // With CRLF line ends the CR lands in the last field and is cut here; after a
                // quoted field the loop above steps over it.
                if (field.endsWith(u'\r'))
                    field.chop(1);
                fields_.append(field);
            }
            // The last line may end without a line break. A separator at the very end still leads
            // to one more pass, so "a;b;" gives three fields, the last one empty.
            if (pos >= size)
                return true;
            if (text[pos++] == u'\n')
                return true;
        }
    }

    qsizetype size() const { return fields_.size(); }
    // An index out of range gives an empty view, so a short line, or a column that was not found
    // and is still -1, reads as an empty field.
    QStringView field(qsizetype i) const { return i >= 0 && i < fields_.size() ? fields_[i] : QStringView(); }

private:
    QVarLengthArray<QStringView, 10> fields_;
};

bool is_capital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool is_digit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "L40": a capital and two digits.
bool is_category(QStringView code)
{
    return code.size() == 3 && is_capital(code[0]) && is_digit(code[1]) && is_digit(code[2]);
}

// The kind a code's shape says, or nothing when it is no code of the directory.
std::optional<Kind> kind_of(QStringView code)
{
    // The shapes: "XII" is a class, "L40-L45" a block, "L40" a category, "L40.0" and "S02.00"
    // subcategories. Each length test comes before the indexing it protects.
    if (!code.isEmpty()
        && std::all_of(code.begin(), code.end(), [](QChar c) { return c == u'I' || c == u'V' || c == u'X'; }))
        return Kind::Class;
    if (code.size() == 7 && code[3] == u'-' && is_category(code.first(3)) && is_category(code.sliced(4)))
        return Kind::Block;
    if (is_category(code))
        return Kind::Category;
    if ((code.size() == 5 || code.size() == 6) && code[3] == u'.' && is_category(code.first(3))
        && std::all_of(code.begin() + 4, code.end(), is_digit))
        return Kind::Subcategory;
    return std::nullopt;
}

// A code's characters packed into a number that sorts as the code does: codes are ASCII, at
// most seven characters, and a shorter one sorts before the longer ones it begins. Another text
// may share a code's key: a hit is confirmed by comparing the texts.
quint64 code_key(QStringView code)
{
    // The first character goes into the top byte and missing ones count as zero: "L40" gives
    // 0x4C34300000000000 and "L40.0" gives 0x4C34302E30000000. As "-" is below "." in ASCII, the
    // block "L40-L45" sorts between the two.
    quint64 key = 0;
    for (qsizetype i = 0; i < 8; ++i)
        key = (key << 8) | (i < code.size() ? quint64(code[i].unicode() & 0xFF) : 0);
    return key;
}

// A field of decimal digits, as the IDs are written; nothing for anything else.
std::optional<int> number_of(QStringView field)
{
    // Nine digits always fit an int. No sign is accepted, so a number read is never negative and
    // -1 stays free to mean none.
    if (field.isEmpty() || field.size() > 9)
        return std::nullopt;
    int n = 0;
    for (const QChar c : field) {
        if (!is_digit(c))
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

QString line_error(int line, const QString& what)
{
    return QStringLiteral("Справочник МКБ-10 повреждён: строка %1: %2").arg(line).arg(what);
}

} // namespace

// The caller may pass null for error; the messages then go into a local string. A message left
// from an earlier call is cleared first.
std::shared_ptr<const Directory> Directory::from_csv(QByteArrayView bytes, QString* error)
{
    QString ignored;
    QString& message = error ? *error : ignored;
    message.clear();
    std::shared_ptr<Directory> directory(new Directory);
    // The whole file decoded once; the records' texts are views into it.
    directory->text_ = QString::fromUtf8(bytes);
    QStringView csv(directory->text_);
    // A byte order mark left in place would become part of the first column's name, and that
    // column would not be found.
    if (csv.startsWith(QChar(0xFEFF)))
        csv = csv.sliced(1);

    std::vector<QString>& unescaped = directory->unescaped_;
    qsizetype pos = 0;
    CsvLine line;
    if (!line.read(csv, pos, unescaped)) {
        message = line_error(1, QStringLiteral("не закрыты кавычки"));
        return nullptr;
    }
    // Columns are found by name, so their order is free and unknown ones are ignored.
    qsizetype column_id = -1, column_code = -1, column_title = -1, column_parent = -1, column_addl = -1,
              column_actual = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QStringView name = line.field(i);
        qsizetype* column = name == u"ID" ? &column_id
            : name == u"MKB_CODE"         ? &column_code
            : name == u"MKB_NAME"         ? &column_title
            : name == u"ID_PARENT"        ? &column_parent
            : name == u"ADDL_CODE"        ? &column_addl
            : name == u"ACTUAL"           ? &column_actual
                                          : nullptr;
        if (column)
            *column = i;
    }
    // ADDL_CODE is not required: without it the field reads as empty and no row is marked
    // additional.
    if (column_id < 0 || column_code < 0 || column_title < 0 || column_parent < 0 || column_actual < 0) {
        message = QStringLiteral("Справочник МКБ-10 повреждён: в первой строке нет столбцов ID, MKB_CODE, MKB_NAME, "
                                 "ID_PARENT и ACTUAL");
        return nullptr;
    }

    std::vector<CsvRow> rows;
    // A guess at the row size that only saves reallocations; the result does not depend on it.
    rows.reserve(std::size_t(csv.size() / 60));
    int number = 1;
    while (pos < csv.size()) {
        ++number;
        if (!line.read(csv, pos, unescaped)) {
            message = line_error(number, QStringLiteral("не закрыты кавычки"));
            return nullptr;
        }
        // Skipped after number has been raised, so the messages for later lines still count it.
        if (line.size() == 1 && line.field(0).isEmpty())
            continue; // an empty line
        CsvRow& row = rows.emplace_back();
        row.line = number;
        const std::optional<int> id = number_of(line.field(column_id));
        if (!id) {
            message = line_error(number, QStringLiteral("ID не число"));
            return nullptr;
        }
        row.id = *id;
        const QStringView parent = line.field(column_parent);
        // An empty parent leaves parent_id at -1, which assemble accepts only for a class.
        if (!parent.isEmpty()) {
            const std::optional<int> parent_id = number_of(parent);
            if (!parent_id) {
                message = line_error(number, QStringLiteral("ID_PARENT не число"));
                return nullptr;
            }
            row.parent_id = *parent_id;
        }
        const QStringView actual = line.field(column_actual);
        if (actual != u"1" && actual != u"0") {
            message = line_error(number, QStringLiteral("ACTUAL не 0 и не 1"));
            return nullptr;
        }
        row.in_force = actual == u"1";
        const QStringView additional = line.field(column_addl);
        row.additional = !additional.isEmpty() && additional != u"0";
        row.code = line.field(column_code);
        row.title = line.field(column_title);
    }

    if (!directory->assemble(rows, &message))
        return nullptr;
    return directory;
}

// Fills the members by appending, so it must run once, on a fresh Directory. On false the object
// is only partly filled and from_csv drops it. error must not be null here.
bool Directory::assemble(const std::vector<CsvRow>& rows, QString* error)
{
    const std::size_t count = rows.size();
    // Rows by ID, for the parents: a plain table when the IDs are small, as published.
    int largest_id = 0;
    for (const CsvRow& row : rows)
        largest_id = std::max(largest_id, row.id);
    std::vector<int> table;
    std::vector<std::pair<int, int>> by_id;
    // The limit keeps a few huge IDs from asking for a huge table. With 100 rows, IDs up to 1424
    // use the table; a larger one switches to sorted pairs and binary search.
    if (std::size_t(largest_id) > 4 * count + 1024) {
        by_id.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            by_id[i] = {rows[i].id, int(i)};
        std::sort(by_id.begin(), by_id.end());
        // Sorting has put equal IDs side by side; the message names the row that comes later in
        // the file.
        for (std::size_t i = 1; i < count; ++i)
            if (by_id[i].first == by_id[i - 1].first) {
                const CsvRow& later = rows[std::size_t(std::max(by_id[i].second, by_id[i - 1].second))];
                *error = line_error(later.line, QStringLiteral("ID %1 повторяется").arg(later.id));
                return false;
            }
    } else {
        // -1 marks an ID that no row has, and a slot already filled means a repeated ID.
        table.assign(std::size_t(largest_id) + 1, -1);
        for (std::size_t i = 0; i < count; ++i) {
            int& slot = table[std::size_t(rows[i].id)];
            if (slot >= 0) {
                *error = line_error(rows[i].line, QStringLiteral("ID %1 повторяется").arg(rows[i].id));
                return false;
            }
            slot = int(i);
        }
    }
    auto row_of_id = [&](int id) {
        // The table has at least one slot when it is used, so an empty one means the pairs are in
        // use. Row -1 sorts before every real row, so lower_bound stops at the first pair with
        // this ID.
        if (table.empty()) {
            const auto it = std::lower_bound(by_id.begin(), by_id.end(), std::pair<int, int>(id, -1));
            return it != by_id.end() && it->first == id ? it->second : -1;
        }
        return id >= 0 && std::size_t(id) < table.size() ? table[std::size_t(id)] : -1;
    };

    std::vector<int> parent_row(count, -1);
    std::vector<Kind> kinds(count, Kind::Category);
    std::vector<quint64> keys(count, 0); // 0 for no code of the directory's shape
    int in_force = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CsvRow& row = rows[i];
        const std::optional<Kind> kind = kind_of(row.code);
        // The key and the parent row are set before rows out of force are skipped, because the
        // withdrawn codes below need both.
        if (kind)
            keys[i] = code_key(row.code);
        if (row.parent_id >= 0)
            parent_row[i] = row_of_id(row.parent_id);
        // The checks below are for rows in force only; a withdrawn row may have an odd code or a
        // missing parent.
        if (!row.in_force)
            continue;
        if (!kind) {
            *error = line_error(row.line, QStringLiteral("шифр «%1» не похож на шифр МКБ-10").arg(row.code));
            return false;
        }
        kinds[i] = *kind;
        if (row.parent_id >= 0 && parent_row[i] < 0) {
            *error
                = line_error(row.line, QStringLiteral("нет записи с ID %1, указанным в ID_PARENT").arg(row.parent_id));
            return false;
        }
        // Classes, and only classes, are without a parent. The tree walk relies on this, as it
        // starts from the rows that have none.
        if ((*kind == Kind::Class) != (row.parent_id < 0)) {
            *error = line_error(row.line,
                                *kind == Kind::Class ? QStringLiteral("у класса есть родитель")
                                                     : QStringLiteral("у записи нет родителя"));
            return false;
        }
        ++in_force;
    }
    if (in_force == 0) {
        *error = QStringLiteral("Справочник МКБ-10 повреждён: в нём нет ни одной действующей записи");
        return false;
    }

    // Each row's children in force, slot 0 for the classes: the classes in the file's order,
    // the others' children in code order. A record under a withdrawn one is withdrawn with it.
    std::vector<int> kid_start(count + 2, 0);
    // Each count is stored one place after its slot, so that after the running sum slot s covers
    // kid_start[s] up to kid_start[s + 1]. With two classes and three children of row 0 the array
    // begins 0, 2, 5.
    for (std::size_t i = 0; i < count; ++i)
        if (rows[i].in_force)
            ++kid_start[std::size_t(parent_row[i] + 1) + 1];
    std::partial_sum(kid_start.begin(), kid_start.end(), kid_start.begin());
    std::vector<int> kids(std::size_t(kid_start.back()));
    {
        // A copy of the starts serves as write positions, leaving kid_start intact. Rows are taken
        // in file order, which is the order the classes keep.
        std::vector<int> fill(kid_start.begin(), kid_start.end() - 1);
        for (std::size_t i = 0; i < count; ++i)
            if (rows[i].in_force)
                kids[std::size_t(fill[std::size_t(parent_row[i] + 1)]++)] = int(i);
    }
    // Starts at slot 1 to leave the classes alone: sorted as text, "IX" would come before "V".
    for (std::size_t slot = 1; slot + 1 < kid_start.size(); ++slot)
        std::sort(kids.begin() + kid_start[slot], kids.begin() + kid_start[slot + 1],
                  [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });

    // Depth first from the classes; a record's subtree ends where the walk leaves it.
    records_.reserve(std::size_t(in_force));
    // -1 stays on the rows the walk does not reach; the check after the walk looks for them.
    std::vector<int> record_of_row(count, -1);
    std::vector<int> row_of_record;
    row_of_record.reserve(std::size_t(in_force));
    struct Step {
        int row;
        int parent;
        int depth;
    };
    std::vector<Step> stack;
    auto push_children = [&](int row, int parent, int depth) {
        const std::size_t slot = std::size_t(row + 1);
        // Pushed last to first, so that the first child is popped first and records_ follows the
        // order of kids.
        for (int k = kid_start[slot + 1] - 1; k >= kid_start[slot]; --k)
            stack.push_back({kids[std::size_t(k)], parent, depth});
    };
    std::vector<int> open; // the path from a class down to the record last placed
    auto close_down_to = [&](int depth) {
        // subtree_end is one past the last descendant. If a class, a block and a category took
        // indices 0, 1 and 2 and the next step has depth 1, the category and the block both get 3.
        while (int(open.size()) > depth) {
            records_[std::size_t(open.back())].subtree_end = int(records_.size());
            open.pop_back();
        }
    };
    push_children(-1, -1, 0);
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        // Must run before the new record is added, or the record would be counted into the
        // subtrees that end here.
        close_down_to(step.depth);
        const int index = int(records_.size());
        record_of_row[std::size_t(step.row)] = index;
        row_of_record.push_back(step.row);
        Record& record = records_.emplace_back();
        const CsvRow& row = rows[std::size_t(step.row)];
        record.code = row.code;
        record.title = row.title;
        record.kind = kinds[std::size_t(step.row)];
        record.additional = row.additional;
        record.parent = step.parent;
        record.depth = step.depth;
        open.push_back(index);
        push_children(step.row, index, step.depth + 1);
    }
    // Closes the path still open when the walk ends; otherwise its records would have no
    // subtree_end.
    close_down_to(0);

    // A row in force left out hangs under a withdrawn one, or is in a loop of parents. A withdrawn
    // code keeps the place its record had: under its nearest ancestor in force.
    for (std::size_t i = 0; i < count; ++i) {
        if (record_of_row[i] >= 0)
            continue;
        int up = parent_row[i];
        bool under_withdrawn = !rows[i].in_force;
        // Climbs to the nearest ancestor that has a record. The step count ends the climb when the
        // parents form a loop.
        for (std::size_t steps = 0; up >= 0 && record_of_row[std::size_t(up)] < 0 && steps <= count; ++steps) {
            under_withdrawn = under_withdrawn || !rows[std::size_t(up)].in_force;
            up = parent_row[std::size_t(up)];
        }
        // A row in force whose ancestors are all in force is reached from its class, so one that
        // was not reached belongs to a loop or hangs below one.
        if (!under_withdrawn) {
            *error = line_error(rows[i].line, QStringLiteral("запись не связана с деревом классов"));
            return false;
        }
        // Nothing is stored for a withdrawn code without an ancestor in force, or for a text that
        // is no code, whose key is 0.
        if (up >= 0 && record_of_row[std::size_t(up)] >= 0 && keys[i] != 0)
            withdrawn_.emplace_back(keys[i], record_of_row[std::size_t(up)]);
    }
    std::sort(withdrawn_.begin(), withdrawn_.end());

    // In tree order the categories and subcategories nearly keep code order already (the
    // classes' order aside): sorted apart from the few classes and blocks, then merged.
    std::vector<std::pair<quint64, int>> codable, others;
    codable.reserve(records_.size());
    // Keys belong to rows, not records, so row_of_record leads back from the record to its key.
    for (std::size_t r = 0; r < records_.size(); ++r)
        (records_[r].is_codable() ? codable : others).emplace_back(keys[std::size_t(row_of_record[r])], int(r));
    if (!std::is_sorted(codable.begin(), codable.end()))
        std::stable_sort(codable.begin(), codable.end());
    std::sort(others.begin(), others.end());
    by_code_.resize(records_.size());
    std::merge(codable.begin(), codable.end(), others.begin(), others.end(), by_code_.begin());
    // After the merge a repeated code stands next to its twin. Withdrawn rows are not in this
    // list, so a code may be both withdrawn and in force.
    for (std::size_t i = 1; i < by_code_.size(); ++i)
        if (by_code_[i].first == by_code_[i - 1].first) {
            *error = QStringLiteral("Справочник МКБ-10 повреждён: шифр %1 повторяется")
                         .arg(record(by_code_[i].second).code);
            return false;
        }

    // Children lists: slot 0 for the classes, slot i + 1 for record i.
    child_start_.assign(records_.size() + 2, 0);
    // The same counting scheme as kid_start, now over record indices. Records are taken in tree
    // order, so each child list keeps that order.
    for (const Record& r : records_)
        ++child_start_[std::size_t(r.parent + 1) + 1];
    std::partial_sum(child_start_.begin(), child_start_.end(), child_start_.begin());
    child_list_.resize(records_.size());
    {
        std::vector<int> fill(child_start_.begin(), child_start_.end() - 1);
        for (std::size_t i = 0; i < records_.size(); ++i)
            child_list_[std::size_t(fill[std::size_t(records_[i].parent + 1)]++)] = int(i);
    }
    // Collected for placed_block, which goes through the ranges of all blocks for a code it cannot
    // find.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (records_[i].kind == Kind::Block)
            blocks_.push_back(int(i));

    // Comes last, when records_ has its final content.
    titles_.build(records_);
    return true;
}

// Index -1 gives the classes, and a record without children gives an empty span. The span points
// into child_list_, so it must not outlive the Directory.
std::span<const int> Directory::children(int index) const
{
    const std::size_t slot = std::size_t(index + 1);
    return std::span<const int>(child_list_)
        .subspan(std::size_t(child_start_[slot]), std::size_t(child_start_[slot + 1] - child_start_[slot]));
}

int Directory::find(QStringView code) const
{
    // The longest code looked up is a block's, with seven characters; a key holds eight, so a
    // longer text could be cut short.
    if (code.isEmpty() || code.size() > 7)
        return -1;
    const auto it = std::lower_bound(by_code_.begin(), by_code_.end(), std::pair<quint64, int>(code_key(code), -1));
    // The texts are compared because the key keeps just the low byte of each character, so a text
    // that is not ASCII can share a code's key.
    return it != by_code_.end() && record(it->second).code == code ? it->second : -1;
}

std::vector<int> Directory::find_title(QStringView title) const
{
    return titles_.find_whole(records_, title);
}

// Only keys are stored for withdrawn codes, so a hit is not checked against the text; placed_block
// passes canonical codes, which are short and ASCII. If a code was withdrawn twice, the lower
// record index is returned.
int Directory::withdrawn_parent(QStringView code) const
{
    const quint64 key = code_key(code);
    const auto it = std::lower_bound(withdrawn_.begin(), withdrawn_.end(), std::pair<quint64, int>(key, -1));
    return it != withdrawn_.end() && it->first == key ? it->second : -1;
}

int Directory::placed_block(QStringView code) const
{
    // Accepts loose typing, such as "L400" for L40.0. A block's or class's own code is no
    // canonical code and gives -1.
    const std::optional<QString> canonical = canonical_code(code);
    if (!canonical)
        return -1;
    const QStringView whole(*canonical);
    const QStringView category = whole.first(3);
    // The tries go from exact to general: the code in force, the withdrawn code's old place, then
    // the same two for its category. A code such as "L40.7" that is in neither list is thus placed
    // by L40.
    int at = find(whole);
    if (at < 0)
        at = withdrawn_parent(whole);
    if (at < 0)
        at = find(category);
    if (at < 0)
        at = withdrawn_parent(category);
    if (at >= 0) {
        // Climbs to the nearest block, the innermost one when blocks are nested; -1 if there is
        // none on the way up.
        while (at >= 0 && record(at).kind != Kind::Block)
            at = record(at).parent;
        return at;
    }
    // Never in the directory: the innermost block whose range holds the category.
    int best = -1;
    for (const int b : blocks_) {
        const QStringView range = record(b).code;
        // For "L40-L45" the two ends are "L40" and "L45", both included, so "L43" fits. Categories
        // have equal length, so comparing them as text keeps their order. Of several blocks that
        // fit the deepest wins, and at equal depth the first in tree order.
        if (range.first(3).compare(category) <= 0 && category.compare(range.sliced(4)) <= 0
            && (best < 0 || record(b).depth > record(best).depth))
            best = b;
    }
    return best;
}

int Directory::block_of(QStringView code) const
{
    return placed_block(code);
}

int Directory::class_of(QStringView code) const
{
    // Climbs from the block to the record without a parent, which assemble allows only for a
    // class; -1 from placed_block is passed on.
    int at = placed_block(code);
    while (at >= 0 && record(at).parent >= 0)
        at = record(at).parent;
    return at;
}

std::vector<int> Directory::search(QStringView typed, int limit) const
{
    std::vector<int> found;
    if (limit <= 0)
        return found;
    if (const std::optional<QString> prefix = code_prefix(typed)) {
        // The zero bytes that fill up a prefix's key put it at or before every code it begins, so
        // the matches follow from here in one run. For "L4" that run holds L40, L40-L45 and L40.0.
        auto it = std::lower_bound(by_code_.begin(), by_code_.end(),
                                   std::pair<quint64, int>(code_key(QStringView(*prefix)), -1));
        for (; it != by_code_.end() && int(found.size()) < limit; ++it) {
            const Record& r = record(it->second);
            // The first code without the prefix ends the run. A record that is not codable is
            // stepped over and does not use up the limit.
            if (!r.code.startsWith(*prefix))
                break;
            if (r.is_codable())
                found.push_back(it->second);
        }
    }
    // The code matches are already in found at this point, in code order, and titles_ gets the
    // same limit.
    titles_.find(typed, limit, found);
    return found;
}

} // namespace kovir::icd10
