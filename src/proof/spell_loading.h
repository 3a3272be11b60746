#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QThread;

namespace kovir {

class SpellChecker;

// Reads the Russian dictionary and the medical words on a thread of its own, so the program
// starts as fast without it; finished() then comes on the thread that made the loading.
class SpellLoading : public QObject {
    Q_OBJECT
public:
    // medical_words: a file of one word a line (the program's resource); empty for none.
    explicit SpellLoading(const QString& medical_words, QObject* parent = nullptr);
    ~SpellLoading() override;

    // Waits for the thread when it has not finished yet; the checker is empty when no Russian
    // dictionary was found, and then problem() tells why.
    std::unique_ptr<SpellChecker> take();
    QString problem() const { return problem_; }

signals:
    void finished();

private:
    QThread* thread_ = nullptr;
    std::unique_ptr<SpellChecker> speller_;
    QString problem_;
};

// The words of a word file, one a line.
QStringList read_word_file(const QString& path);

} // namespace kovir
