#pragma once

#include "store/stale_lock.h"

#include <QHash>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kovir {

// The per-user store of text values in sections of keys, under the application name "kovir".
// Writes stay in memory until sync(), which reaches the disk atomically: a group of writes
// followed by one sync() lands whole or not at all.
class SettingsStore {
public:
    // The user's store: an INI file in the configuration folder (registry on Windows).
    SettingsStore();
    // A store in the given INI file; used by tests and tools.
    explicit SettingsStore(const QString& ini_path);

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString get_setting(const QString& section, const QString& key, const QString& default_value = {}) const;
    void save_setting(const QString& section, const QString& key, const QString& value);
    void delete_section(const QString& section);
    void remove_setting(const QString& section, const QString& key);
    bool has_key(const QString& section, const QString& key) const;
    // The text of a plain value as the file holds it now, whatever another copy of the program wrote
    // since we read it (pending writes are synced first). Makes no copy of the file.
    QString get_setting_on_disk(const QString& section, const QString& key, const QString& default_value = {});
    std::optional<QString> setting_on_disk(const QString& section, const QString& key);
    QStringList keys(const QString& section) const;

    // Flushes pending writes; false when the store could not be written. A failed write stays
    // pending and is tried again by the next sync, which starts afresh.
    bool sync();
    // The errno of the last sync that failed, 0 when unknown.
    int last_errno() const { return last_errno_; }
    // The copy that held the store's lock past the wait when the last sync failed for it.
    const std::optional<LockHolder>& last_busy_holder() const { return busy_holder_; }

    QString file_name() const;

    // Once at start, before anything reads the store: when the file is damaged (a line the INI
    // reader refuses), keeps a copy of it beside it and rewrites it with what could be read, so
    // that writes work again. Returns the message for the user when the file was damaged.
    std::optional<QString> prepare_at_start();
    // Once a run is up: removes the temporaries a killed run left beside the file.
    void clear_leftovers() const;

    // Called after every write; lets a test stop the process between the steps of an operation.
    std::function<void()> after_write;

private:
    // A write not yet on the disk: a value, or the removal of a key or a whole section.
    struct PendingWrite {
        QString path;
        std::optional<QString> value;
    };

    static QString path(const QString& section, const QString& key);
    void notify();
    void reopen_keeping_pending();
    void read_hand_written();
    bool written_since_sync(const QString& path) const;

    std::unique_ptr<QSettings> open() const;
    bool is_ini_file() const;
    std::optional<QString> mend_damaged_file();

    QString ini_path_; // empty for the user's store
    std::unique_ptr<QSettings> settings_;
    int last_errno_ = 0;
    std::optional<LockHolder> busy_holder_;
    std::vector<PendingWrite> pending_;
    // Values typed by hand that QSettings would read otherwise than written (an unquoted comma or
    // semicolon), as the file held them when QSettings last read it; by full key path.
    QHash<QString, QString> hand_written_;
};

// The message shown when the store cannot be written.
QString store_write_error_text(const SettingsStore& store);

} // namespace kovir
