/*
 * Builds a ready SpellChecker on a low-priority thread, medical words included. The thread leaves
 * either a speller or a problem text; take() waits for it to end before handing the speller over,
 * so the two threads do not touch the results at once.
 */
#include "proof/spell_loading.h"

#include "proof/spell_checker.h"

#include <QFile>
#include <QThread>

namespace kovir {

QStringList read_word_file(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (QStringView line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // Trimming also removes the CR of CR LF files; a line of spaces becomes empty and is
        // dropped.
        const QStringView word = line.trimmed();
        if (!word.isEmpty())
            words << word.toString();
    }
    return words;
}

SpellLoading::SpellLoading(const QString& medical_words, QObject* parent) : QObject(parent)
{
    thread_ = QThread::create([this, medical_words] {
        if (!spelling_available()) {
            problem_ = QStringLiteral("Орфография не проверяется: %1.").arg(spelling_unavailable_text());
            return;
        }
        const std::optional<DictionaryFiles> files = find_russian_dictionary();
        if (!files) {
            problem_ = QStringLiteral("Русский словарь (пакет hunspell-ru, /usr/share/hunspell/ru_RU.dic) не найден: "
                                      "орфография не проверяется.");
            return;
        }
        speller_ = SpellChecker::open(*files);
        if (!speller_) {
            problem_
                = QStringLiteral("Русский словарь %1 не удалось прочитать: орфография не проверяется.").arg(files->dic);
            return;
        }
        if (!medical_words.isEmpty())
            speller_->add_words(read_word_file(medical_words));
    });
    // Connected before the start, so even a thread that ends at once is reported.
    connect(thread_, &QThread::finished, this, &SpellLoading::finished);
    thread_->start(QThread::LowPriority);
}

SpellLoading::~SpellLoading()
{
    // The thread writes into this object, and Qt does not allow a running QThread to be deleted.
    thread_->wait();
    delete thread_;
}

std::unique_ptr<SpellChecker> SpellLoading::take()
{
    thread_->wait();
    // Moves the speller out, so a second call returns null.
    return std::move(speller_);
}

} // namespace kovir
