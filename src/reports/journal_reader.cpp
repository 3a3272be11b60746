/*
 * Cuts the journal's bytes into lines and tells each line's kind from its text, handing headers,
 * entries and strays to the sink. feed() puts together lines split between pieces, and take_line()
 * holds a line A back until later lines show whether its line B follows. finish() has to come
 * after the last piece, or a held line is lost. An entry's fields are views into pending_ and the
 * current line, valid only while the sink's entry() runs.
 */
#include "reports/journal_reader.h"

#include "records/text_file.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace kovir {

// The journal's fixed texts, as its bytes.
struct JournalMarkers {
    QByteArray title = encode_cp1251(QStringLiteral("Журнал дерматологического отделения "));
    QByteArray stay = encode_cp1251(QStringLiteral("Находился в отделении с "));
    QByteArray name_end = encode_cp1251(QStringLiteral(" г/р  И/б № "));
    QByteArray diagnosis = encode_cp1251(QStringLiteral(" Диагноз: "));
    QByteArray until = encode_cp1251(QStringLiteral(" по "));
    // The bytes the searches jump by: "/" of "г/р", ":" of "Диагноз:", "п" of "по".
    qsizetype name_end_anchor = name_end.indexOf('/');
    qsizetype diagnosis_anchor = diagnosis.indexOf(':');
    qsizetype until_anchor = 1;
    // The Latin "c" the program writes before the date, and the Cyrillic one a hand may have typed.
    QByteArray latin_c = QByteArrayLiteral("c ");
    QByteArray cyrillic_c = encode_cp1251(QStringLiteral("с "));
};

namespace {

const JournalMarkers& markers()
{
    // Encoded once, at the first call, and shared by the parsers, which keep a reference to it for
    // their whole life.
    static const JournalMarkers m;
    return m;
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// "n. " begins line A.
qsizetype entry_number_length(QByteArrayView line)
{
    qsizetype digits = 0;
    while (digits < line.size() && is_digit(line[digits]))
        ++digits;
    // Both the dot and the space must be there, which lets split_entry_line() skip digits + 2
    // bytes unchecked. "12. " gives 2; "01.02.2006" gives 0, as no space follows its first dot.
    if (digits == 0 || digits + 1 >= line.size() || line[digits] != '.' || line[digits + 1] != ' ')
        return 0;
    return digits;
}

// The separator rules of both header variants, and any line drawn the same way.
bool is_rule(QByteArrayView line)
{
    if (line.size() < 10)
        return false;
    for (char c : line) {
        if (c != '=' && c != '-' && c != '*')
            return false;
    }
    return true;
}

// Where needle first occurs in text from `from` on, or -1. The search jumps with memchr from one
// occurrence of the needle's byte at `anchor` to the next: a byte chosen rare in journal lines
// ("/" of "г/р", ":" of "Диагноз:") makes it nearly as fast as finding the line's end.
qsizetype find_anchored(QByteArrayView text, qsizetype from, QByteArrayView needle, qsizetype anchor)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin + from + anchor;
    while (at < end) {
        const char* hit = static_cast<const char*>(std::memchr(at, needle[anchor], size_t(end - at)));
        if (!hit)
            return -1;
        const qsizetype start = (hit - begin) - anchor;
        // The length is compared first, so that memcmp never reads beyond the text.
        if (start + needle.size() <= text.size()
            && std::memcmp(begin + start, needle.data(), size_t(needle.size())) == 0)
            return start;
        at = hit + 1;
    }
    return -1;
}

// What precedes the first needle into before and what follows it into after; the whole text into
// before when there is none.
void split_at(QByteArrayView text, QByteArrayView needle, qsizetype anchor, QByteArrayView& before,
              QByteArrayView& after)
{
    const qsizetype at = find_anchored(text, 0, needle, anchor);
    before = at < 0 ? text : text.first(at);
    if (at >= 0)
        after = text.sliced(at + needle.size());
}

void split_entry_line(const JournalMarkers& m, QByteArrayView line, JournalRecord& record)
{
    // Line A is number, dot, space, registration date, two spaces, name, space, birth date, end
    // marker, case number, diagnosis marker, diagnosis. Without the two spaces or the end marker,
    // the rest of the line goes into the field being read and the later ones stay empty.
    const qsizetype digits = entry_number_length(line);
    record.number = line.first(digits);
    QByteArrayView rest = line.sliced(digits + 2);
    qsizetype date_end = 0;
    while (date_end + 1 < rest.size() && !(rest[date_end] == ' ' && rest[date_end + 1] == ' '))
        ++date_end;
    if (date_end + 1 >= rest.size()) {
        record.registered = rest;
        return;
    }
    record.registered = rest.first(date_end);
    rest = rest.sliced(date_end + 2);
    const qsizetype name_end = find_anchored(rest, 0, m.name_end, m.name_end_anchor);
    if (name_end < 0) {
        record.head = rest;
        record.name = rest;
        return;
    }
    record.head = rest.first(name_end);
    // Name, one space, birth date: the birth date is what follows the last space.
    qsizetype space = name_end - 1;
    while (space >= 0 && rest[space] != ' ')
        --space;
    if (space < 0) {
        record.name = rest.first(name_end);
    } else {
        record.name = rest.first(space);
        record.birth_date = rest.sliced(space + 1, name_end - space - 1);
    }
    split_at(rest.sliced(name_end + m.name_end.size()), m.diagnosis, m.diagnosis_anchor, record.case_number,
             record.diagnosis);
}

void split_stay_line(const JournalMarkers& m, QByteArrayView line, JournalRecord& record)
{
    // The caller has checked that the line starts with the stay text. Without " по " all of the
    // rest becomes the admission date and the discharge date stays empty.
    split_at(line.sliced(m.stay.size()), m.until, m.until_anchor, record.admitted, record.discharged);
}

} // namespace

JournalParser::JournalParser(JournalSink& sink) : sink_(sink), markers_(markers()) { }

void JournalParser::feed(QByteArrayView bytes)
{
    const char* begin = bytes.data();
    const char* const end = begin + bytes.size();
    while (begin < end) {
        const char* const newline = static_cast<const char*>(std::memchr(begin, '\n', size_t(end - begin)));
        const char* const line_end = newline ? newline : end;
        if (partial_.isEmpty() && !partial_overlong_ && newline) {
            // The usual case: the whole line lies in this piece.
            const QByteArrayView line(begin, line_end - begin);
            take_line(line.first(std::min(line.size(), kMaxLineBytes)), true, line.size() > kMaxLineBytes);
        } else {
            // partial_ never grows beyond the limit: with 65,000 bytes held and 1,000 arriving,
            // room is 536, so 536 are kept, the rest dropped and the line marked overlong.
            const qsizetype room = kMaxLineBytes - partial_.size();
            const qsizetype length = line_end - begin;
            partial_.append(begin, std::min(room, length));
            if (length > room)
                partial_overlong_ = true;
            if (newline) {
                take_line(partial_, true, partial_overlong_);
                partial_.clear();
                partial_overlong_ = false;
            }
        }
        begin = newline ? newline + 1 : end;
    }
}

void JournalParser::finish()
{
    if (!partial_.isEmpty() || partial_overlong_) {
        take_line(partial_, false, partial_overlong_);
        partial_.clear();
        partial_overlong_ = false;
    }
    // A line A still held here had its line end and merely lacks its line B, so it is not torn.
    flush_pending(false);
}

void JournalParser::take_line(QByteArrayView text, bool terminated, bool overlong)
{
    // Blank and overlong lines count too, so the numbers are those of the file's lines.
    ++line_number_;
    if (!text.isEmpty() && text.back() == '\r')
        text.chop(1);
    const JournalMarkers& m = markers_;

    if (overlong) {
        // A held line A goes out first, as in the branches below, so that the sink gets things in
        // file order.
        flush_pending(false);
        sink_.stray(line_number_, text, StrayLine::Foreign);
        return;
    }
    // A blank line leaves pending_ alone, so a line B after it still finds its line A.
    if (text.isEmpty())
        return;
    if (entry_number_length(text) > 0) {
        flush_pending(false);
        // Copied, because text may point into a piece that the caller reuses before line B
        // arrives.
        pending_.assign(text.data(), size_t(text.size()));
        pending_line_ = line_number_;
        has_pending_ = true;
        // Emitted at once as torn, since the flush in finish() would report it as whole.
        if (!terminated)
            flush_pending(true);
        return;
    }
    if (text.startsWith(m.stay)) {
        if (has_pending_) {
            // emit_entry() clears has_pending_, so a second stay line in a row becomes a stray.
            emit_entry(&text, !terminated);
        } else {
            sink_.stray(line_number_, text, terminated ? StrayLine::StayWithoutEntry : StrayLine::Torn);
        }
        return;
    }
    if (text.startsWith(m.title)) {
        flush_pending(false);
        QByteArrayView date = text.sliced(m.title.size());
        if (date.startsWith(m.latin_c))
            date = date.sliced(m.latin_c.size());
        else if (date.startsWith(m.cyrillic_c))
            date = date.sliced(m.cyrillic_c.size());
        sink_.header(line_number_, date);
        return;
    }
    if (is_rule(text)) {
        flush_pending(false);
        return;
    }
    // The rest of a line A that a pasted break split: the joined line has the name's end marker.
    if (has_pending_ && terminated && QByteArrayView(pending_).indexOf(m.name_end) < 0) {
        std::string joined = pending_ + "  ";
        joined.append(text.data(), size_t(text.size()));
        // Joined only if this line brings the marker; otherwise line A goes out as it was and this
        // line becomes a stray.
        if (QByteArrayView(joined).indexOf(m.name_end) >= 0) {
            // pending_line_ is kept, so the joined entry has the number of its first line, and it
            // still waits for line B.
            pending_ = std::move(joined);
            return;
        }
    }
    flush_pending(false);
    sink_.stray(line_number_, text, terminated ? StrayLine::Foreign : StrayLine::Torn);
}

void JournalParser::flush_pending(bool torn)
{
    if (has_pending_)
        emit_entry(nullptr, torn);
}

void JournalParser::emit_entry(const QByteArrayView* line_b, bool torn)
{
    has_pending_ = false;
    JournalRecord record;
    record.line = pending_line_;
    // The fields will point into pending_, which must stay unchanged until sink_.entry() returns.
    record.line_a = QByteArrayView(pending_);
    split_entry_line(markers_, record.line_a, record);
    if (line_b) {
        record.line_b = *line_b;
        record.has_stay_line = true;
        split_stay_line(markers_, *line_b, record);
    }
    record.torn = torn;
    sink_.entry(record);
}

JournalReadOutcome read_journal(QIODevice& device, JournalSink& sink,
                                const std::function<void(qint64 bytes_read)>& progress, const std::atomic<bool>* cancel)
{
    constexpr qint64 kPiece = 1024 * 1024;
    QByteArray buffer(kPiece, Qt::Uninitialized);
    JournalParser parser(sink);
    qint64 total = 0;
    for (;;) {
        // Relaxed order is enough, as the flag guards no other data here. Leaving at this point or
        // on a failed read skips finish(), so a held entry is not handed over.
        if (cancel && cancel->load(std::memory_order_relaxed))
            return JournalReadOutcome::Cancelled;
        const qint64 got = device.read(buffer.data(), kPiece);
        if (got < 0)
            return JournalReadOutcome::Failed;
        if (got == 0)
            break;
        parser.feed(QByteArrayView(buffer.constData(), got));
        total += got;
        if (progress)
            progress(total);
    }
    parser.finish();
    return JournalReadOutcome::Done;
}

JournalEntry decoded(const JournalRecord& record)
{
    auto text = [](QByteArrayView bytes) { return decode_cp1251(bytes.toByteArray()); };
    // Filled by position, so the order must be that of JournalEntry's members: two swapped texts
    // would still compile.
    return {record.line,
            text(record.number),
            text(record.registered),
            text(record.name),
            text(record.birth_date),
            text(record.case_number),
            text(record.diagnosis),
            text(record.admitted),
            text(record.discharged),
            record.has_stay_line,
            record.torn};
}

} // namespace kovir
