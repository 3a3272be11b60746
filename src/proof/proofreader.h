#pragma once

#include "proof/department_dictionary.h"
#include "proof/typography.h"
#include "proof/words.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace kovir {

class SpellChecker;

enum class SlipKind { Spelling, Typography };

// One slip in one line: a word the dictionaries do not know, or a typography rule's find.
struct Slip {
    SlipKind kind = SlipKind::Spelling;
    TextSpan span;
    QString replacement; // typography: the mended text
    const TypographyRule* rule = nullptr; // typography: the rule that found it
};

// A slip of a whole text, with its line (from 1) and where that line starts.
struct TextSlip {
    int line = 0;
    qsizetype line_start = 0;
    Slip slip;
};

// Spelling and typography of the program's documents. Spelling needs the dictionary, which comes
// later (it is read in the background at start); until then only typography is checked. Accepted
// without the dictionary's word: the department's words, the words skipped in this run and the
// patient's name.
class Proofreader {
public:
    explicit Proofreader(const QString& doc_dir);
    ~Proofreader();
    Proofreader(const Proofreader&) = delete;
    Proofreader& operator=(const Proofreader&) = delete;

    // The dictionary with the medical words already in it; the department's words are added here.
    void adopt_spelling(std::unique_ptr<SpellChecker> speller);
    bool spelling_ready() const { return speller_ != nullptr; }

    // Each change bumps the generation, so what was checked before knows it may be stale.
    int generation() const { return generation_; }

    void set_patient_name(const QString& name);
    // "Пропустить": the word is accepted for the rest of the run.
    void skip_word(const QString& word);
    // Reads the department's dictionary again when it changed; true when its words did.
    bool refresh_department();
    // "Добавить в словарь отделения"; the error text when it could not be added.
    std::optional<QString> add_to_department(const QString& word);
    const DepartmentDictionary& department() const { return department_; }

    bool accepts(const QString& word);
    // Up to five corrections, best first.
    QStringList suggestions(const QString& word);
    // The correction "Исправить всё" may make without asking: Hunspell's only one, and no more than
    // two letters away (a far guess, "щербина" for "тербинафин", is no correction); empty for none.
    QString sure_correction(const QString& word);

    // The slips of one line, ordered by where they start.
    std::vector<Slip> slips_in_line(QStringView line, bool line_finished = true);
    // Every slip of a text of lines (LF or CR LF).
    std::vector<TextSlip> check_text(QStringView text);

private:
    void adopt_department_words();

    std::unique_ptr<SpellChecker> speller_;
    DepartmentDictionary department_;
    QStringList department_words_in_speller_;
    QSet<QString> skipped_;
    QSet<QString> name_words_; // lower case
    QString patient_name_;
    int generation_ = 0;
};

} // namespace kovir
