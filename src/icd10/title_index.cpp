#include "icd10/title_index.h"

#include "icd10/title_words.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

namespace kovir::icd10 {

namespace {

// A word's hash: a rotate and an exclusive or a character, which keep the pass over the titles
// short, and one multiplication at the end of the word to spread the bits.
constexpr quint32 kWordSeed = 0;

quint32 hash_step(quint32 hash, char16_t ch)
{
    return ((hash << 5) | (hash >> 27)) ^ ch;
}

quint32 hash_end(quint32 hash)
{
    hash *= 0x9E3779B1u;
    return hash ^ (hash >> 15);
}

// Folds text, a word at a time, into a buffer of its own and calls word(folded word, hash) for
// each: the titles are never kept folded whole.
template <typename Word>
void fold_words(QStringView text, Word&& word)
{
    QVarLengthArray<QChar, 512> buffer(text.size());
    QChar* const start = buffer.data();
    QChar* out = start;
    quint32 hash = kWordSeed;
    const QChar* const end = text.data() + text.size();
    for (const QChar* p = text.data();; ++p) {
        // The end of the text ends its last word, as a separator would: one place calls word.
        const char16_t f = p != end ? folded_word_char(*p) : char16_t(0);
        if (f) {
            *out++ = QChar(f);
            hash = hash_step(hash, f);
            continue;
        }
        if (out != start) {
            word(QStringView(start, out - start), hash_end(hash));
            out = start;
            hash = kWordSeed;
        }
        if (p == end)
            return;
    }
}

QStringList words_of(QStringView text)
{
    QStringList words;
    const QString folded = fold_text(text);
    for_each_word(folded, [&words](QStringView w) { words << w.toString(); });
    return words;
}

// UTF-16 code unit order, inline: the build sorts thousands of short words with it.
bool before(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i].unicode() < b[i].unicode();
    return a.size() < b.size();
}

bool same(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// The first four characters of a word packed into a number that sorts as the words do, so that
// most comparisons of the sort never look at the characters.
quint64 sort_key(QStringView word)
{
    quint64 key = 0;
    for (qsizetype i = 0; i < 4; ++i)
        key = (key << 16) | (i < word.size() ? word[i].unicode() : 0);
    return key;
}

// Numbers the distinct words as they are first met, keeping one copy of each close together:
// open addressing over their hashes.
class WordNumbers {
public:
    explicit WordNumbers(std::size_t expected)
    {
        std::size_t size = 1024;
        while (size < expected + expected / 2)
            size *= 2;
        slots_.assign(size, Slot{});
    }

    int number(QStringView word, quint32 hash)
    {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.number < 0) {
                const int n = count();
                slot = {hash, n, int(text_.size()), int(word.size())};
                words_.push_back(slot);
                text_.insert(text_.end(), word.utf16(), word.utf16() + word.size());
                if (words_.size() * 4 > slots_.size() * 3)
                    grow();
                return n;
            }
            if (slot.hash == hash && same(text_of(slot), word))
                return slot.number;
        }
    }

    int count() const { return int(words_.size()); }
    QStringView word(int n) const { return text_of(words_[std::size_t(n)]); }

private:
    struct Slot {
        quint32 hash = 0;
        int number = -1;
        int start = 0; // in text_
        int size = 0;
    };

    QStringView text_of(const Slot& slot) const { return QStringView(text_.data() + slot.start, slot.size); }

    void grow()
    {
        slots_.assign(slots_.size() * 2, Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& w : words_) {
            std::size_t at = w.hash & mask;
            while (slots_[at].number >= 0)
                at = (at + 1) & mask;
            slots_[at] = w;
        }
    }

    std::vector<Slot> slots_;
    std::vector<Slot> words_; // by number
    std::vector<char16_t> text_;
};

} // namespace

void TitleIndex::build(std::span<const Record> records)
{
    const std::size_t count = records.size();
    *this = TitleIndex();

    // Words numbered as first met, each record's numbers distinct.
    WordNumbers numbers(12000);
    record_word_start_.assign(count + 1, 0);
    record_words_.reserve(count * 8);
    for (std::size_t r = 0; r < count; ++r) {
        record_word_start_[r] = int(record_words_.size());
        const bool searchable = records[r].is_codable();
        if (!searchable)
            continue;
        searchable_.push_back(int(r));
        const qsizetype first = qsizetype(record_words_.size());
        fold_words(records[r].title, [&](QStringView w, quint32 hash) {
            const int number = numbers.number(w, hash);
            if (std::find(record_words_.begin() + first, record_words_.end(), number) == record_words_.end())
                record_words_.push_back(number);
        });
    }
    record_word_start_[count] = int(record_words_.size());

    // Renumbered in sorted order, so that the words sharing a beginning are neighbours.
    const std::size_t words = std::size_t(numbers.count());
    std::vector<std::pair<quint64, int>> keyed(words);
    for (std::size_t i = 0; i < words; ++i)
        keyed[i] = {sort_key(numbers.word(int(i))), int(i)};
    std::sort(keyed.begin(), keyed.end(),
              [&numbers](const std::pair<quint64, int>& a, const std::pair<quint64, int>& b) {
                  if (a.first != b.first)
                      return a.first < b.first;
                  return before(numbers.word(a.second), numbers.word(b.second));
              });
    std::vector<int> renumbered(words);
    word_start_.reserve(words + 1);
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        renumbered[std::size_t(keyed[i].second)] = int(i);
        word_start_.push_back(int(word_text_.size()));
        word_text_ += numbers.word(keyed[i].second);
    }
    word_start_.push_back(int(word_text_.size()));
    for (int& w : record_words_)
        w = renumbered[std::size_t(w)];

    // Each word's records, ascending: counted, then laid out in record order.
    posting_start_.assign(words + 1, 0);
    for (const int w : record_words_)
        ++posting_start_[std::size_t(w) + 1];
    std::partial_sum(posting_start_.begin(), posting_start_.end(), posting_start_.begin());
    postings_.resize(record_words_.size());
    std::vector<int> fill(posting_start_.begin(), posting_start_.end() - 1);
    for (std::size_t r = 0; r < count; ++r)
        for (int i = record_word_start_[r]; i < record_word_start_[r + 1]; ++i)
            postings_[std::size_t(fill[std::size_t(record_words_[std::size_t(i)])]++)] = int(r);
}

QStringView TitleIndex::word(int number) const
{
    const int start = word_start_[std::size_t(number)];
    return QStringView(word_text_).sliced(start, word_start_[std::size_t(number) + 1] - start);
}

TitleIndex::Range TitleIndex::range_of(QStringView typed) const
{
    Range range;
    const int words = int(word_start_.size()) - 1;
    // The first word not before the typed one, then the first after it that does not begin with it.
    int low = 0, high = words;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (before(word(mid), typed))
            low = mid + 1;
        else
            high = mid;
    }
    range.first = low;
    high = words;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (word(mid).startsWith(typed))
            low = mid + 1;
        else
            high = mid;
    }
    range.last = low;
    range.postings = posting_start_[std::size_t(range.last)] - posting_start_[std::size_t(range.first)];
    return range;
}

bool TitleIndex::has_word_in(int record, const Range& range) const
{
    const int end = record_word_start_[std::size_t(record) + 1];
    for (int i = record_word_start_[std::size_t(record)]; i < end; ++i) {
        const int w = record_words_[std::size_t(i)];
        if (w >= range.first && w < range.last)
            return true;
    }
    return false;
}

void TitleIndex::find(QStringView query, int limit, std::vector<int>& out) const
{
    if (int(out.size()) >= limit || word_start_.size() < 2)
        return;
    QVarLengthArray<Range, 8> ranges;
    bool none = false;
    for_each_word(fold_text(query), [&](QStringView typed) {
        const Range range = range_of(typed);
        none = none || range.first == range.last;
        ranges.append(range);
    });
    if (ranges.isEmpty() || none)
        return;
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.postings < b.postings; });

    const std::vector<int> earlier(out); // found by code already
    auto take = [&](int record) {
        for (qsizetype j = 1; j < ranges.size(); ++j)
            if (!has_word_in(record, ranges[j]))
                return false;
        if (std::find(earlier.begin(), earlier.end(), record) == earlier.end())
            out.push_back(record);
        return int(out.size()) >= limit;
    };

    const Range& rarest = ranges.front();
    // A rare word's records are few: walk them alone. A common one's are most of the titles:
    // walking all records in order stops as soon as enough are found.
    if (std::size_t(rarest.postings) * 4 < searchable_.size()) {
        std::vector<int> candidates(postings_.begin() + posting_start_[std::size_t(rarest.first)],
                                    postings_.begin() + posting_start_[std::size_t(rarest.last)]);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        for (const int record : candidates)
            if (take(record))
                return;
    } else {
        for (const int record : searchable_)
            if (has_word_in(record, rarest) && take(record))
                return;
    }
}

std::vector<int> TitleIndex::find_whole(std::span<const Record> records, QStringView title) const
{
    std::vector<int> found;
    const QStringList words = words_of(title);
    if (words.isEmpty())
        return found;
    auto same_words = [&](int r) { return words_of(records[std::size_t(r)].title) == words; };
    // The searchable records that have the rarest of its words, then the few others.
    int rarest = -1;
    int fewest = 0;
    for (const QString& w : words) {
        const Range range = range_of(w);
        if (range.first == range.last || word(range.first) != w) {
            rarest = -2; // a word no searchable title has
            break;
        }
        const int postings = posting_start_[std::size_t(range.first) + 1] - posting_start_[std::size_t(range.first)];
        if (rarest < 0 || postings < fewest) {
            rarest = range.first;
            fewest = postings;
        }
    }
    if (rarest >= 0)
        for (int i = posting_start_[std::size_t(rarest)]; i < posting_start_[std::size_t(rarest) + 1]; ++i)
            if (same_words(postings_[std::size_t(i)]))
                found.push_back(postings_[std::size_t(i)]);
    for (std::size_t r = 0; r < records.size(); ++r)
        if (!records[r].is_codable() && same_words(int(r)))
            found.push_back(int(r));
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace kovir::icd10
