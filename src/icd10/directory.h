#pragma once

#include "icd10/record.h"
#include "icd10/title_index.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <span>
#include <vector>

namespace kovir::icd10 {

// The Russian edition of ICD-10 (МКБ-10) as the Ministry of Health publishes it: a tree of classes
// ("XII"), blocks ("L40-L45", which may hold blocks of their own), categories ("L40") and
// subcategories ("L40.0", and a few of two digits under them, "S02.00"). Only the records in force
// are kept: a withdrawn record is nowhere, not in the tree, the look-ups or the search.
//
// Records are numbered by their place in the tree, depth first (the classes in their order,
// everything else in code order), so a record's descendants follow it: record i's subtree is
// [i, subtree_end). Built once, then only read: one directory may be shared between threads.
// The program's own is loaded once a run, on a worker thread, by Catalog (catalog.h).

struct CsvRow;

// At most this many records come back from one search: what a popup shows.
inline constexpr int kShownMatches = 50;

class Directory {
public:
    // Reads the directory's CSV (UTF-8, ";" between fields, text fields in double quotes, one
    // header line naming the columns ID, MKB_CODE, MKB_NAME, ID_PARENT, ADDL_CODE, ACTUAL).
    // Null with a message in Russian in *error when the text is not such a directory.
    static std::shared_ptr<const Directory> from_csv(QByteArrayView bytes, QString* error);

    int size() const { return int(records_.size()); }
    const Record& record(int index) const { return records_[std::size_t(index)]; }
    std::span<const Record> records() const { return records_; }

    // The classes, in their order, and a record's children in code order.
    std::span<const int> classes() const { return children(-1); }
    std::span<const int> children(int index) const;

    // The record of exactly this code ("L40.0", "L40-L45", "XII"), or -1.
    int find(QStringView code) const;
    // The records of any kind whose title has the words of this one in the same order, case, ё
    // against е, spaces and punctuation not counting; in tree order (titles repeat: "Оборудование
    // для диагностики и мониторинга" stands under thirteen categories).
    std::vector<int> find_title(QStringView title) const;

    // The class and the innermost block that hold a category or subcategory code, typed as
    // code_prefix reads it ("l40.0", "Д40ю0"); -1 when none holds it. A withdrawn code stays where
    // its record stood ("A90" in A92-A99, class I); a code the directory never had is placed by its
    // category, else by the blocks' ranges ("L40.7" in L40-L45, "L06.1" in L00-L08).
    int class_of(QStringView code) const;
    int block_of(QStringView code) const;

    // The doctor's look-up of what was typed into a code box: the record of exactly that code,
    // then the codes that begin with it in code order, then the records whose title has, for
    // every typed word in any order, a word beginning with it (case, and ё against е, not
    // counting), in tree order, so a category comes before its subcategories. Only categories
    // and subcategories are offered; at most limit records.
    std::vector<int> search(QStringView typed, int limit = kShownMatches) const;

private:
    Directory() = default;
    Directory(const Directory&) = delete; // the records view its text
    Directory& operator=(const Directory&) = delete;
    bool assemble(const std::vector<CsvRow>& rows, QString* error);
    int placed_block(QStringView code) const;
    int withdrawn_parent(QStringView code) const;

    QString text_; // the decoded file: the records' texts are views into it
    std::vector<QString> unescaped_; // the texts that had doubled quotes
    std::vector<Record> records_;
    std::vector<int> child_start_; // slot s's children: child_list_[child_start_[s] .. child_start_[s+1])
    std::vector<int> child_list_; // slot 0 holds the classes, slot i + 1 record i's children
    std::vector<std::pair<quint64, int>> by_code_; // every record by its code's key, in code order
    std::vector<int> blocks_; // the blocks, in tree order
    std::vector<std::pair<quint64, int>> withdrawn_; // withdrawn code's key -> nearest ancestor in force
    TitleIndex titles_;
};

} // namespace kovir::icd10
