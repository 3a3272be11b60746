/*
 * Finds the Russian dictionary files, opens the spelling engine from a separately loaded module
 * and answers questions about single words. Words travel to the engine as UTF-8, and its answers
 * are cached by the exact spelling asked. Changing the word list empties both caches, since an
 * added or removed word can alter earlier answers.
 */
#include "proof/spell_checker.h"

#include "proof/spelling_engine.h"
#include "store/program_module.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kovir {

namespace {

// Hunspell reads words up to this many bytes; longer ones are no words, and suggesting for them
// only costs time.
constexpr qsizetype kLongestWordBytes = 100;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

const QString kSpellingModule = QStringLiteral("kovir_spelling");

// Loaded once, by the first caller of any thread; null when the module is not there.
auto* open_spelling()
{
    // Initialisation of a local static is thread-safe in C++, so callers racing here get one load.
    // A null result is kept as well and not tried again.
    static auto* const open
        = program_module_function<decltype(kovir_open_spelling)>(kSpellingModule, "kovir_open_spelling");
    return open;
}

} // namespace

std::optional<DictionaryFiles> find_russian_dictionary()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << QDir(data).filePath(QStringLiteral("hunspell")) << QDir(data).filePath(QStringLiteral("myspell"));
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const DictionaryFiles files{dir.filePath(QStringLiteral("ru_RU.aff")),
                                    dir.filePath(QStringLiteral("ru_RU.dic"))};
        // Both files must lie in the same folder; one with only the .aff is passed over and the
        // search goes on.
        if (QFileInfo(files.aff).isFile() && QFileInfo(files.dic).isFile())
            return files;
    }
    return std::nullopt;
}

bool spelling_available()
{
    return open_spelling() != nullptr;
}

QString spelling_unavailable_text()
{
    return module_not_loaded_text(kSpellingModule);
}

std::unique_ptr<SpellChecker> SpellChecker::open(const DictionaryFiles& files)
{
    auto* const open = open_spelling();
    if (!open || !QFileInfo(files.aff).isReadable() || !QFileInfo(files.dic).isReadable())
        return nullptr;
    std::unique_ptr<SpellingEngine> hunspell(
        open(QFile::encodeName(files.aff).constData(), QFile::encodeName(files.dic).constData()));
    if (!hunspell)
        return nullptr;
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<SpellChecker>(new SpellChecker(std::move(hunspell)));
}

SpellChecker::SpellChecker(std::unique_ptr<SpellingEngine> hunspell) : hunspell_(std::move(hunspell)) { }

SpellChecker::~SpellChecker() = default;

bool SpellChecker::knows(const QString& word)
{
    const auto cached = known_.constFind(word);
    if (cached != known_.cend())
        return *cached;
    const std::string bytes = utf8(word);
    // The limit counts bytes, and a Cyrillic letter takes two: 50 letters fit, 51 make 102 bytes
    // and are unknown without asking the engine.
    const bool known = qsizetype(bytes.size()) <= kLongestWordBytes && hunspell_->spell(bytes);
    known_.insert(word, known);
    return known;
}

QStringList SpellChecker::suggestions(const QString& word, int at_most)
{
    auto cached = suggested_.constFind(word);
    if (cached == suggested_.cend()) {
        QStringList found;
        const std::string bytes = utf8(word);
        if (qsizetype(bytes.size()) <= kLongestWordBytes) {
            for (const std::string& s : hunspell_->suggest(bytes))
                found << QString::fromStdString(s);
        }
        // The whole list is cached and cut only on return, so asking for one correction first does
        // not shorten a later answer of five.
        cached = suggested_.insert(word, found);
    }
    return cached->mid(0, at_most);
}

void SpellChecker::add_words(const QStringList& words)
{
    for (const QString& word : words)
        hunspell_->add(utf8(word));
    // A word cached as unknown would otherwise stay underlined after being added.
    known_.clear();
    suggested_.clear();
}

void SpellChecker::remove_words(const QStringList& words)
{
    for (const QString& word : words)
        hunspell_->remove(utf8(word));
    // Likewise, a removed word would still be accepted from the cache.
    known_.clear();
    suggested_.clear();
}

} // namespace kovir
