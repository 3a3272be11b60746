#pragma once

#include "icd10/record.h"

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

namespace kovir::icd10 {

// The words of the titles (folded as title_words.h says), for finding records by the beginnings
// of words in any order, and whole titles by their words. Every distinct word once, in sorted
// order, so the words that begin with a typed word are one range; each record keeps its words'
// numbers and each word its records'. A search walks only the records of its rarest typed word,
// or, when every typed word is common, all records until enough are found: it never compares
// text record by record.
class TitleIndex {
public:
    // Indexes the titles of records; only categories and subcategories are searchable.
    void build(std::span<const Record> records);

    // Appends to out, in ascending order and up to limit entries in all, the searchable records
    // whose title has for every word of query a word that begins with it; records already in out
    // are skipped.
    void find(QStringView query, int limit, std::vector<int>& out) const;

    // The records, of any kind, whose title has exactly the words of title in the same order.
    std::vector<int> find_whole(std::span<const Record> records, QStringView title) const;

private:
    struct Range {
        int first = 0; // word numbers [first, last)
        int last = 0;
        int postings = 0; // how many (record, word) pairs the range holds
    };
    QStringView word(int number) const;
    Range range_of(QStringView word) const;
    bool has_word_in(int record, const Range& range) const;

    QString word_text_; // the distinct words, sorted, one after another
    std::vector<int> word_start_; // word w is word_text_[word_start_[w] .. word_start_[w+1])
    std::vector<int> posting_start_; // word w's records: postings_[posting_start_[w] .. posting_start_[w+1])
    std::vector<int> postings_;
    std::vector<int> record_word_start_; // record r's distinct words: record_words_[record_word_start_[r] .. [r+1])
    std::vector<int> record_words_;
    std::vector<int> searchable_; // the searchable records, ascending
};

} // namespace kovir::icd10
