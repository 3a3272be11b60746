#pragma once

#include "reports/journal_contents.h"
#include "reports/protocol_folder.h"

#include <QHash>
#include <QStringDecoder>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kovir {

namespace icd10 {
class Directory;
}

// The ICD-10 code of an entry: its protocol's (the file registration named after the name and the
// day, numbered among the day's namesakes) "МКБ-10 №  " line (in the directory's spelling when
// it reads as a code, else as typed); where there is none, the code whose title the diagnosis is,
// when exactly one code has that title; else none ("без шифра"). today decides the century of a
// registration date with a two-digit year.
class JournalEntryCoder : public EntryCoder {
public:
    JournalEntryCoder(const ProtocolFolder& protocols, std::shared_ptr<const icd10::Directory> directory,
                      const QDate& today);

    int code_of(const JournalRecord& record) override;
    const QStringList& codes() const override { return codes_; }

private:
    int code_of_diagnosis(QByteArrayView diagnosis);
    int number_of(const QString& code);

    // Looked up by the journal's bytes without making a string of them.
    struct BytesHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };

    std::optional<QString> protocol_code(const JournalRecord& record);

    const ProtocolFolder& protocols_;
    std::shared_ptr<const icd10::Directory> directory_;
    const QDate today_;
    // The heads of the entries registered so far on the day of the last one: which of the day's
    // protocols of a name is whose depends on them, as it did when they were registered.
    std::string day_;
    std::vector<std::string> heads_of_day_;
    QStringList codes_;
    QHash<QString, int> numbers_;
    // A department writes the same few hundred diagnoses again and again: each is looked up once.
    std::unordered_map<std::string, int, BytesHash, std::equal_to<>> by_diagnosis_;
    QStringDecoder decoder_{"windows-1251"};
};

} // namespace kovir
