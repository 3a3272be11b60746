/*
 * Decides which words and character runs of a text count as slips. A line is cut by
 * checkable_words, its words are put to accepts, and typography_slips adds its own finds;
 * check_text does this line by line. The calls that change the accepted words raise generation_,
 * which a caller compares with the value it last saw to learn that its results are stale.
 */
#include "proof/proofreader.h"

#include "proof/spell_checker.h"

#include <algorithm>

namespace kovir {

Proofreader::Proofreader(const QString& doc_dir) : department_(doc_dir) { }

Proofreader::~Proofreader() = default;

void Proofreader::adopt_spelling(std::unique_ptr<SpellChecker> speller)
{
    speller_ = std::move(speller);
    // The list tells what the previous speller was given. Kept, it would make
    // adopt_department_words take words out of the new speller that the department never put
    // there.
    department_words_in_speller_.clear();
    department_.refresh();
    adopt_department_words();
    ++generation_;
}

void Proofreader::adopt_department_words()
{
    if (!speller_)
        return;
    // Old words go out before the current ones come in, so a word deleted from the department's
    // dictionary stops being accepted.
    speller_->remove_words(department_words_in_speller_);
    department_words_in_speller_.clear();
    for (const QString& word : department_.words())
        department_words_in_speller_ << dictionary_form(word);
    speller_->add_words(department_words_in_speller_);
}

void Proofreader::set_patient_name(const QString& name)
{
    if (name == patient_name_)
        return;
    patient_name_ = name;
    name_words_.clear();
    for (const TextSpan& span : checkable_words(name))
        name_words_.insert(name.mid(span.start, span.length).toLower());
    ++generation_;
}

void Proofreader::skip_word(const QString& word)
{
    skipped_.insert(word);
    ++generation_;
}

bool Proofreader::refresh_department()
{
    if (!department_.refresh())
        return false;
    adopt_department_words();
    ++generation_;
    return true;
}

std::optional<QString> Proofreader::add_to_department(const QString& word)
{
    if (auto error = department_.add(dictionary_form(word)))
        return error;
    adopt_department_words();
    ++generation_;
    return std::nullopt;
}

bool Proofreader::accepts(const QString& word)
{
    // Skipped words match letter for letter, case included, while name words are compared in lower
    // case.
    if (!speller_ || skipped_.contains(word))
        return true;
    if (!name_words_.isEmpty() && name_words_.contains(word.toLower()))
        return true;
    return speller_->knows(word);
}

QStringList Proofreader::suggestions(const QString& word)
{
    return speller_ ? speller_->suggestions(word, 5) : QStringList();
}

QString Proofreader::sure_correction(const QString& word)
{
    const QStringList found = suggestions(word);
    return found.size() == 1 && letters_apart(found.first(), word) <= 2 ? found.first() : QString();
}

std::vector<Slip> Proofreader::slips_in_line(QStringView line, bool line_finished)
{
    std::vector<Slip> slips;
    if (speller_) {
        for (const TextSpan& span : checkable_words(line)) {
            if (!accepts(line.mid(span.start, span.length).toString()))
                slips.push_back({SlipKind::Spelling, span, {}, nullptr});
        }
    }
    const std::vector<TypographySlip> typography = typography_slips(line, line_finished);
    if (typography.empty())
        return slips;
    for (const TypographySlip& t : typography)
        slips.push_back({SlipKind::Typography, t.span, t.replacement, t.rule});
    // Spelling slips were pushed first, and the stable sort keeps them ahead of typography slips
    // with the same start.
    std::stable_sort(slips.begin(), slips.end(),
                     [](const Slip& a, const Slip& b) { return a.span.start < b.span.start; });
    return slips;
}

std::vector<TextSlip> Proofreader::check_text(QStringView text)
{
    std::vector<TextSlip> found;
    int line_number = 0;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        const bool last = end < 0;
        if (last)
            end = text.size();
        ++line_number;
        QStringView line = text.mid(start, end - start);
        // Chopping the CR leaves start alone: in "a\r\nb" the second line starts at 3.
        if (line.endsWith(u'\r'))
            line.chop(1);
        for (Slip& slip : slips_in_line(line))
            found.push_back({line_number, start, std::move(slip)});
        if (last)
            break;
        start = end + 1;
    }
    return found;
}

} // namespace kovir
