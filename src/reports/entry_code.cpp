#include "reports/entry_code.h"

#include "icd10/code_query.h"
#include "icd10/directory.h"
#include "records/protocol_name.h"

#include "reports/journal_dates.h"
#include <QFile>

namespace kovir {

JournalEntryCoder::JournalEntryCoder(const ProtocolFolder& protocols, std::shared_ptr<const icd10::Directory> directory,
                                     const QDate& today)
    : protocols_(protocols), directory_(std::move(directory)), today_(today)
{
}

int JournalEntryCoder::code_of(const JournalRecord& record)
{
    if (!protocols_.is_empty()) {
        if (const std::optional<QString> line = protocol_code(record)) {
            // "Д40" typed with the Russian layout on is L40, here as in the patient dialog.
            return number_of(icd10::canonical_code(*line).value_or(*line));
        }
    }
    return code_of_diagnosis(record.diagnosis);
}

std::optional<QString> JournalEntryCoder::protocol_code(const JournalRecord& record)
{
    const std::string_view day(record.registered.data(), std::size_t(record.registered.size()));
    if (day != day_) {
        day_.assign(day);
        heads_of_day_.clear();
    }
    std::optional<QString> line;
    const std::optional<QDate> registered = read_journal_date(record.registered, today_);
    if (registered && protocols_.has_day(*registered)) {
        const QString name = decoder_.decode(record.name);
        QString file_name = protocol_file_name(name, *registered);
        // Without numbered protocols of the name that day, the first is everyone's: the day's other
        // entries need looking at only where namesakes were registered. A name long enough to be
        // cut may be cut otherwise with a number: those are always looked at.
        if (protocols_.has_namesakes(file_name) || QFile::encodeName(file_name).size() > kMaxFileNameBytes - 32) {
            QStringList heads;
            for (const std::string& head : heads_of_day_)
                heads << decoder_.decode(QByteArrayView(head));
            file_name = protocol_file_name(name, *registered,
                                           protocol_number_of_day(name, decoder_.decode(record.birth_date), heads));
        }
        line = protocols_.code_line(file_name);
    }
    heads_of_day_.emplace_back(record.head.data(), std::size_t(record.head.size()));
    return line;
}

int JournalEntryCoder::code_of_diagnosis(QByteArrayView diagnosis)
{
    if (!directory_ || diagnosis.isEmpty())
        return -1;
    const std::string_view key(diagnosis.data(), std::size_t(diagnosis.size()));
    const auto cached = by_diagnosis_.find(key);
    if (cached != by_diagnosis_.end())
        return cached->second;
    std::optional<QString> code;
    const QString text = decoder_.decode(diagnosis);
    for (const int found : directory_->find_title(text)) {
        const icd10::Record& record = directory_->record(found);
        if (!record.is_codable())
            continue;
        if (code && *code != record.code) {
            code.reset(); // a title several codes share names none of them
            break;
        }
        code = record.code.toString();
    }
    const int number = code ? number_of(*code) : -1;
    by_diagnosis_.emplace(std::string(key), number);
    return number;
}

int JournalEntryCoder::number_of(const QString& code)
{
    const auto found = numbers_.constFind(code);
    if (found != numbers_.constEnd())
        return *found;
    const int number = int(codes_.size());
    codes_ << code;
    numbers_.insert(code, number);
    return number;
}

} // namespace kovir
