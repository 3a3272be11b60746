#include "app/draft_store.h"

#include "store/atomic_file.h"
#include "store/file_access.h"
#include "store/stale_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMap>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <variant>

namespace kovir {

namespace {

using TextField = QString CurrentCase::*;
using FlagField = bool CurrentCase::*;
using DateField = std::optional<QDate> CurrentCase::*;
using KindField = DocumentKind CurrentCase::*;

struct CaseField {
    const char* name;
    std::variant<TextField, FlagField, DateField, KindField> member;
    int since = 1; // the draft format that brought the field; an older draft reads without it
};

// The document kind keeps the format's three flags, one for each kind, at most one of them set.
struct KindFlag {
    const char* name;
    DocumentKind kind;
};
constexpr KindFlag kKindFlags[] = {
    {"is_epicrisis", DocumentKind::Epicrisis},
    {"is_examination", DocumentKind::Examination},
    {"is_diary", DocumentKind::Diary},
};

// Every field of the case record, once: the draft writes, reads and compares them from here.
const std::vector<CaseField>& case_fields()
{
    static const std::vector<CaseField> fields = {
        {"patient_name", &CurrentCase::patient_name},
        {"document_patient", &CurrentCase::document_patient, 2},
        {"case_number", &CurrentCase::case_number},
        {"birth_date", &CurrentCase::birth_date},
        {"diagnosis", &CurrentCase::diagnosis},
        {"concomitant_diagnosis", &CurrentCase::concomitant_diagnosis},
        {"icd_code", &CurrentCase::icd_code},
        {"complications", &CurrentCase::complications},
        {"admission_date", &CurrentCase::admission_date},
        {"discharge_date", &CurrentCase::discharge_date},
        {"sick_leave_number", &CurrentCase::sick_leave_number},
        {"sick_leave_from", &CurrentCase::sick_leave_from},
        {"sick_leave_to", &CurrentCase::sick_leave_to},
        {"extend_to", &CurrentCase::extend_to},
        {"pay_to", &CurrentCase::pay_to},
        {"attend_date", &CurrentCase::attend_date},
        {"kek_number", &CurrentCase::kek_number},
        {"kek_date", &CurrentCase::kek_date},
        {"attending_doctor", &CurrentCase::attending_doctor},
        {"head_of_department", &CurrentCase::head_of_department},
        {"document_kind", &CurrentCase::document_kind},
        {"exam_time", &CurrentCase::exam_time},
        {"papule_text", &CurrentCase::papule_text},
        {"is_registered", &CurrentCase::is_registered},
    };
    return fields;
}

// Names of the format that the case record no longer holds: written with their old neutral value,
// so that a draft stays readable by every version, and passed over when read.
struct RetiredField {
    const char* name;
    const char* value;
};
constexpr RetiredField kRetiredFields[] = {
    {"help_anamnesis", "0"}, {"help_letterhead", "0"}, {"help_objective", "0"},
    {"help_search", "0"},    {"help_doctor", "0"},     {"exit_pending", "0"},
    {"reopen_patient", "0"}, {"letterhead_print", ""}, {"picture_print", ""},
};

// The draft's own names, beside the record's fields.
const QByteArray kSaved = "saved";
const QByteArray kPid = "pid";
const QByteArray kDocument = "document";
const QByteArray kEnd = "end";
const QByteArray kMagic = "kovir-draft ";

constexpr qint64 kLargestDraft = qint64(512) * 1024 * 1024;

QByteArray encode_date(const std::optional<QDate>& date)
{
    if (!date)
        return {};
    // The day number keeps any date exactly, a set but invalid one included.
    return date->isValid() ? QByteArray::number(date->toJulianDay()) : QByteArray("invalid");
}

void put(QByteArray& out, const char* name, const QByteArray& value)
{
    out += name;
    out += ' ';
    out += QByteArray::number(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

QString field_error(const QByteArray& name)
{
    return QStringLiteral("поле «%1» повреждено").arg(QString::fromLatin1(name));
}

QString lock_path_of(const QString& draft_path)
{
    QString p = draft_path;
    p.chop(int(qstrlen(".draft")));
    return p + QStringLiteral(".lock");
}

QString own_file_name()
{
    // The start time tells apart two runs that got the same process id, as after a restart.
    static std::atomic<int> sequence{0};
    return QStringLiteral("draft-%1-%2-%3.draft")
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(sequence++);
}

// The draft in three pieces, so that the document's bytes are written as they are, never copied
// once more into one buffer.
struct EncodedDraft {
    QByteArray head;
    QByteArray document;
    QByteArray tail;
};

EncodedDraft encode_pieces(const Draft& draft, QByteArray document)
{
    EncodedDraft out;
    out.document = std::move(document);
    out.head = kMagic + QByteArray::number(kDraftFormatVersion) + '\n';
    put(out.head, "saved", draft.saved.toUTC().toString(Qt::ISODateWithMs).toUtf8());
    put(out.head, "pid", QByteArray::number(draft.pid));
    out.head += "document " + QByteArray::number(out.document.size()) + '\n';
    out.tail.reserve(2048);
    out.tail += '\n';
    for (const CaseField& f : case_fields()) {
        std::visit(
            [&](auto member) {
                const auto& value = draft.current.*member;
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, QString>) {
                    put(out.tail, f.name, value.toUtf8());
                } else if constexpr (std::is_same_v<T, bool>) {
                    put(out.tail, f.name, value ? "1" : "0");
                } else if constexpr (std::is_same_v<T, DocumentKind>) {
                    for (const KindFlag& k : kKindFlags)
                        put(out.tail, k.name, value == k.kind ? "1" : "0");
                } else {
                    put(out.tail, f.name, encode_date(value));
                }
            },
            f.member);
    }
    for (const RetiredField& f : kRetiredFields)
        put(out.tail, f.name, f.value);
    out.tail += kEnd + '\n';
    return out;
}

} // namespace

QByteArray encode_draft(const Draft& draft)
{
    const EncodedDraft e = encode_pieces(draft, draft.document.toUtf8());
    return e.head + e.document + e.tail;
}

std::optional<Draft> decode_draft(const QByteArray& bytes, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QString foreign = QStringLiteral("это не черновик документа");
    const QString truncated = QStringLiteral("файл оборван");

    qsizetype pos = bytes.indexOf('\n');
    if (!bytes.startsWith(kMagic))
        return fail(kMagic.startsWith(bytes) ? truncated : foreign);
    if (pos < 0)
        return fail(truncated);
    bool ok = false;
    const int version = bytes.mid(kMagic.size(), pos - kMagic.size()).toInt(&ok);
    if (!ok || version < 1)
        return fail(foreign);
    if (version > kDraftFormatVersion)
        return fail(QStringLiteral("черновик записан более новой версией программы"));
    ++pos;

    QHash<QByteArray, QByteArray> values;
    for (;;) {
        const qsizetype eol = bytes.indexOf('\n', pos);
        if (eol < 0)
            return fail(truncated);
        const QByteArray line = bytes.mid(pos, eol - pos);
        pos = eol + 1;
        if (line == kEnd) {
            if (pos != bytes.size())
                return fail(foreign);
            break;
        }
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            return fail(foreign);
        const QByteArray name = line.left(space);
        const qint64 length = line.mid(space + 1).toLongLong(&ok);
        if (!ok || length < 0)
            return fail(foreign);
        if (length > bytes.size() - pos - 1)
            return fail(truncated);
        if (bytes.at(pos + length) != '\n')
            return fail(foreign);
        if (values.contains(name))
            return fail(field_error(name));
        values.insert(name, bytes.mid(pos, length));
        pos += length + 1;
    }

    // A byte-order mark that starts the document or a field is the text's own, kept as it is.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    auto text_of = [&](const QByteArray& name, QString& out) {
        out = utf8.decode(values.value(name));
        return !utf8.hasError();
    };

    Draft draft;
    // The kind is one field of the record and three of the format.
    const qsizetype fields_of_version = std::count_if(case_fields().begin(), case_fields().end(),
                                                      [version](const CaseField& f) { return f.since <= version; });
    if (values.size() != fields_of_version + qsizetype(std::size(kKindFlags) - 1 + std::size(kRetiredFields)) + 3)
        return fail(foreign);
    for (const RetiredField& f : kRetiredFields) {
        if (!values.contains(f.name))
            return fail(foreign);
    }
    for (const QByteArray& name : {kSaved, kPid, kDocument}) {
        if (!values.contains(name))
            return fail(foreign);
    }
    draft.saved = QDateTime::fromString(QString::fromLatin1(values.value(kSaved)), Qt::ISODateWithMs);
    if (!draft.saved.isValid())
        return fail(field_error(kSaved));
    draft.pid = values.value(kPid).toLongLong(&ok);
    if (!ok)
        return fail(field_error(kPid));
    if (!text_of(kDocument, draft.document))
        return fail(field_error(kDocument));

    for (const CaseField& f : case_fields()) {
        if (std::holds_alternative<KindField>(f.member)) {
            for (const KindFlag& k : kKindFlags) {
                const QByteArray value = values.value(k.name);
                if (!values.contains(k.name))
                    return fail(foreign);
                if (value != "1" && value != "0")
                    return fail(field_error(k.name));
                // Only a hand-made draft sets two: the first kind in the format's order wins.
                if (value == "1" && draft.current.document_kind == DocumentKind::None)
                    draft.current.document_kind = k.kind;
            }
            continue;
        }
        const QByteArray name(f.name);
        if (f.since > version)
            continue;
        if (!values.contains(name))
            return fail(foreign);
        const QByteArray value = values.value(name);
        const bool good = std::visit(
            [&](auto member) {
                auto& field = draft.current.*member;
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<T, QString>) {
                    return text_of(name, field);
                } else if constexpr (std::is_same_v<T, bool>) {
                    field = value == "1";
                    return value == "1" || value == "0";
                } else if constexpr (std::is_same_v<T, DocumentKind>) {
                    return false; // read above
                } else {
                    if (value.isEmpty()) {
                        field.reset();
                        return true;
                    }
                    if (value == "invalid") {
                        field = QDate();
                        return true;
                    }
                    bool number = false;
                    const qint64 day = value.toLongLong(&number);
                    field = QDate::fromJulianDay(day);
                    return number && field->isValid();
                }
            },
            f.member);
        if (!good)
            return fail(field_error(name));
    }
    return draft;
}

std::size_t draft_case_field_count()
{
    return case_fields().size();
}

bool same_case(const CurrentCase& a, const CurrentCase& b)
{
    for (const CaseField& f : case_fields()) {
        const bool same = std::visit([&](auto member) { return a.*member == b.*member; }, f.member);
        if (!same)
            return false;
    }
    return true;
}

bool case_has_entries(const CurrentCase& c)
{
    // What the doctor typed or picked; hand-over copies and registration flags are not, nor the
    // name kept for the document once registration has emptied the patient's.
    CurrentCase bare = c;
    bare.is_registered = false;
    bare.document_patient.clear();
    return !same_case(bare, CurrentCase{});
}

LeftDraft::LeftDraft() = default;
LeftDraft::LeftDraft(LeftDraft&&) noexcept = default;
LeftDraft& LeftDraft::operator=(LeftDraft&&) noexcept = default;
LeftDraft::~LeftDraft() = default;

DraftStore::DraftStore(const QString& folder) : folder_(folder), own_path_(QDir(folder).filePath(own_file_name())) { }

DraftStore::~DraftStore() = default;

QString DraftStore::default_folder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
        .filePath(QStringLiteral("drafts"));
}

QString DraftStore::earlier_path() const
{
    return QDir(folder_).filePath(QStringLiteral("earlier.draft"));
}

bool DraftStore::claim(QString* error)
{
    if (own_lock_ && own_lock_->isLocked())
        return true;
    if (!make_folders(folder_, Readers::Owner)) {
        if (error)
            *error = QStringLiteral("не удалось создать папку %1").arg(QDir::toNativeSeparators(folder_));
        return false;
    }
    own_lock_ = std::make_unique<QLockFile>(lock_path_of(own_path_));
    own_lock_->setStaleLockTime(0);
    if (!own_lock_->tryLock(0)) {
        if (error)
            *error = QStringLiteral("не удалось занять файл %1").arg(QDir::toNativeSeparators(lock_path_of(own_path_)));
        own_lock_.reset();
        return false;
    }
    return true;
}

bool DraftStore::write(const Draft& draft, QString* error) const
{
    const EncodedDraft e = encode_pieces(draft, document_bytes(draft.document));
    FileError failure;
    if (write_file_atomically(own_path_, {e.head, e.document, e.tail}, Durability::Synced, &failure))
        return true;
    if (error)
        *error = failure.text;
    return false;
}

QByteArray DraftStore::document_bytes(const QString& text) const
{
    // The program mostly appends: what was encoded for the last draft is kept, and only the
    // text added since is encoded. A cut through a surrogate pair is encoded whole again.
    const qsizetype known = encoded_text_.size();
    const bool grown = known > 0 && text.size() >= known && !encoded_text_.back().isHighSurrogate()
        && QStringView(text).first(known) == QStringView(encoded_text_);
    if (grown)
        encoded_utf8_ += QStringView(text).sliced(known).toUtf8();
    else
        encoded_utf8_ = text.toUtf8();
    encoded_text_ = text;
    return encoded_utf8_;
}

bool DraftStore::remove_draft(QString* error) const
{
    QFile file(own_path_);
    if (!file.exists() || file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool DraftStore::remove_all(QString* error)
{
    const bool removed = remove_draft(error);
    if (removed && own_lock_)
        own_lock_->unlock();
    return removed;
}

void DraftStore::release()
{
    if (own_lock_)
        own_lock_->unlock();
}

namespace {

// A copy's files: "<copy>.draft", its lock "<copy>.lock", and the temporaries "<copy>.draft.XXXXXX"
// that a kill inside a write leaves (the atomic writer's suffix).
const QRegularExpression& copy_file_name()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(draft-\\d+-\\d+-\\d+)\\.(draft|lock|draft\\.[A-Za-z0-9]{6})$"));
    return pattern;
}

// The lock of a copy that is gone, held now; nullptr while the copy runs.
std::unique_ptr<QLockFile> lock_of_gone_copy(const QString& lock_path)
{
    clear_stale_lock(lock_path); // one left empty by a kill while it was made
    auto lock = std::make_unique<QLockFile>(lock_path);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // A lock that names this very process was left by an earlier run that had the same process id:
    // its copy is gone. Any other held lock belongs to a copy still running.
    qint64 pid = 0;
    QString host, app;
    if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &app)
        && pid == QCoreApplication::applicationPid() && lock->removeStaleLockFile() && lock->tryLock(0))
        return lock;
    return nullptr;
}

} // namespace

void DraftStore::keep_newest(const QString& draft_path, const QStringList& temporaries) const
{
    if (temporaries.isEmpty())
        return;
    std::optional<QDateTime> newest;
    if (QFileInfo::exists(draft_path)) {
        if (const std::optional<Draft> whole = read(draft_path, nullptr))
            newest = whole->saved;
    }
    QString newer;
    for (const QString& temporary : temporaries) {
        const std::optional<Draft> draft = read(temporary, nullptr);
        if (draft && (!newest || draft->saved > *newest)) {
            newest = draft->saved;
            newer = temporary;
        }
    }
    QString kept;
    if (!newer.isEmpty()) {
        QFile::remove(draft_path);
        if (!QFile::rename(newer, draft_path))
            kept = newer; // the next start tries again
    }
    for (const QString& temporary : temporaries) {
        if (temporary != kept)
            QFile::remove(temporary);
    }
}

std::vector<LeftDraft> DraftStore::left_drafts()
{
    const QDir dir(folder_);
    const QString own = QFileInfo(own_path_).completeBaseName();
    QMap<QString, QStringList> copies; // each copy with its temporaries
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = copy_file_name().match(name);
        if (!match.hasMatch() || match.captured(1) == own)
            continue;
        QStringList& temporaries = copies[match.captured(1)];
        if (match.captured(2).startsWith(QLatin1String("draft.")))
            temporaries << dir.filePath(name);
    }

    std::vector<LeftDraft> out;
    for (auto copy = copies.cbegin(); copy != copies.cend(); ++copy) {
        std::unique_ptr<QLockFile> lock = lock_of_gone_copy(dir.filePath(copy.key() + QStringLiteral(".lock")));
        if (!lock)
            continue; // its files are a running copy's own
        const QString draft_path = dir.filePath(copy.key() + QStringLiteral(".draft"));
        // A kill inside a write leaves a whole or a torn temporary: the newest whole state is kept.
        keep_newest(draft_path, copy.value());
        const QFileInfo draft(draft_path);
        if (!draft.exists())
            continue; // a copy killed before its first draft: its lock goes with the lock held here
        LeftDraft left;
        left.path = draft.absoluteFilePath();
        left.modified = draft.lastModified();
        left.lock = std::move(lock);
        out.push_back(std::move(left));
    }
    std::sort(out.begin(), out.end(), [](const LeftDraft& a, const LeftDraft& b) { return a.modified > b.modified; });
    return out;
}

std::optional<Draft> DraftStore::read(const QString& path, QString* error) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("не удалось прочитать файл: %1").arg(file.errorString());
        return std::nullopt;
    }
    if (file.size() > kLargestDraft) {
        if (error)
            *error = QStringLiteral("это не черновик документа");
        return std::nullopt;
    }
    return decode_draft(file.readAll(), error);
}

bool DraftStore::move_aside(LeftDraft& left, QString* error) const
{
    const QString earlier = earlier_path();
    QFile::remove(earlier);
    QFile file(left.path);
    const bool moved = file.rename(earlier);
    if (!moved && error)
        *error = file.errorString();
    if (left.lock)
        left.lock->unlock();
    return moved;
}

bool DraftStore::adopt(LeftDraft& left, QString* error) const
{
    QFile::remove(own_path_);
    QFile file(left.path);
    const bool moved = file.rename(own_path_);
    if (!moved && error)
        *error = file.errorString();
    if (left.lock)
        left.lock->unlock();
    return moved;
}

} // namespace kovir
