#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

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

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    QString get_setting(const QString& section, const QString& key, const QString& default_value = {}) const;
    void save_setting(const QString& section, const QString& key, const QString& value);
    void delete_section(const QString& section);
    bool has_key(const QString& section, const QString& key) const;
    // The value as the file holds it now, whatever another copy of the program wrote since we read it.
    QString get_setting_on_disk(const QString& section, const QString& key, const QString& default_value = {});
    QStringList keys(const QString& section) const;

    // Flushes pending writes; false when the store could not be written.
    bool sync();

    QString file_name() const;

    // Called after every write; lets a test stop the process between the steps of an operation.
    std::function<void()> after_write;

private:
    static QString path(const QString& section, const QString& key);
    void notify();

    std::unique_ptr<QSettings> settings_;
};

// The message shown when the store cannot be written.
QString store_write_error_text(const SettingsStore& store);

} // namespace kovir
