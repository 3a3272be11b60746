#pragma once

#include "reports/journal_contents.h"
#include "reports/protocol_folder.h"

#include <QStringDecoder>

#include <memory>
#include <string>
#include <unordered_map>

namespace kovir {

namespace icd10 {
class Directory;
}

// The ICD-10 code of an entry: its protocol's "МКБ-10 №  " line (in the directory's spelling when
// it reads as a code, else as typed); where there is none, the code whose title the diagnosis is,
// when exactly one code has that title; else none ("без шифра").
class JournalEntryCoder : public EntryCoder {
public:
    JournalEntryCoder(const ProtocolFolder& protocols, std::shared_ptr<const icd10::Directory> directory);

    std::optional<QString> code_of(const JournalRecord& record, const std::optional<QDate>& registered) override;

private:
    std::optional<QString> code_of_diagnosis(QByteArrayView diagnosis);

    const ProtocolFolder& protocols_;
    std::shared_ptr<const icd10::Directory> directory_;
    // A department writes the same few hundred diagnoses again and again: each is looked up once.
    std::unordered_map<std::string, std::optional<QString>> by_diagnosis_;
    QStringDecoder decoder_{"windows-1251"};
};

} // namespace kovir
