#pragma once

#include "app/current_case.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QLockFile;

namespace kovir {

// The document and the case record as they were at one moment of a run, kept so that a crash
// or a power cut does not cost the doctor his work.
struct Draft {
    QDateTime saved; // UTC
    qint64 pid = 0; // the copy of the program that wrote it
    QString document;
    CurrentCase current;
};

inline constexpr int kDraftFormatVersion = 2;

// UTF-8 text: a version line, then every field as its name, its length in bytes and its value.
QByteArray encode_draft(const Draft& draft);
// The draft, or nothing with the reason in *error when the bytes are not a whole draft of a
// version this program reads (truncated, foreign, newer).
std::optional<Draft> decode_draft(const QByteArray& bytes, QString* error);

// How many fields of the case record a draft keeps: every one of them.
std::size_t draft_case_field_count();

bool same_case(const CurrentCase& a, const CurrentCase& b);
// Whether the doctor has entered anything: a patient, a doctor, a document kind.
bool case_has_entries(const CurrentCase& c);

// A draft left by a copy of the program that is no longer running. While this object lives it
// holds that copy's lock, so no other copy starting at the same time offers the same draft.
struct LeftDraft {
    QString path;
    QDateTime modified;
    std::unique_ptr<QLockFile> lock;

    LeftDraft();
    LeftDraft(LeftDraft&&) noexcept;
    LeftDraft& operator=(LeftDraft&&) noexcept;
    ~LeftDraft();
};

// The drafts of every copy of the program run by this user, one folder, one file per copy
// (named by process id and start time) beside the lock that tells the copy is still running.
class DraftStore {
public:
    explicit DraftStore(const QString& folder);
    ~DraftStore();
    DraftStore(const DraftStore&) = delete;
    DraftStore& operator=(const DraftStore&) = delete;

    // The user's application data folder: two workstations sharing one "Док" never share a draft.
    static QString default_folder();

    QString folder() const { return folder_; }
    QString own_path() const { return own_path_; }
    QString earlier_path() const; // the one earlier copy a declined or unreadable draft is moved to

    // Takes this run's lock; its draft may be written from then on.
    bool claim(QString* error);
    // Writes this run's draft through a temporary file; from one thread at a time (the keeper's
    // worker), since it keeps the bytes of the last document for the next write.
    bool write(const Draft& draft, QString* error) const;
    // Removes this run's draft, keeping the lock.
    bool remove_draft(QString* error) const;
    // A normal end: the draft goes, then the lock.
    bool remove_all(QString* error);
    // An end that leaves the draft for the next start: only the lock goes.
    void release();

    // Drafts of copies no longer running, newest first, each with its copy's lock held. What such a
    // copy left besides goes: its lock when it left no draft, and the temporaries of a write it was
    // killed in, whose content, if whole and newer than the draft, becomes the draft.
    std::vector<LeftDraft> left_drafts();
    std::optional<Draft> read(const QString& path, QString* error) const;
    // Keeps the draft as the one earlier copy, replacing any older one, and lets its lock go.
    bool move_aside(LeftDraft& left, QString* error) const;
    // Makes a left draft this run's own, so that a normal end removes it.
    bool adopt(LeftDraft& left, QString* error) const;

private:
    QByteArray document_bytes(const QString& text) const;
    void keep_newest(const QString& draft_path, const QStringList& temporaries) const;

    QString folder_;
    QString own_path_;
    std::unique_ptr<QLockFile> own_lock_;
    mutable QString encoded_text_;
    mutable QByteArray encoded_utf8_;
};

} // namespace kovir
