#include "store/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace kovir {

SettingsStore::SettingsStore()
#ifdef Q_OS_WIN
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "kovir", "kovir"))
#else
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "kovir", "kovir"))
#endif
{
}

SettingsStore::SettingsStore(const QString& ini_path)
    : settings_(std::make_unique<QSettings>(ini_path, QSettings::IniFormat))
{
}

QString SettingsStore::path(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

QString SettingsStore::get_setting(const QString& section, const QString& key, const QString& default_value) const
{
    const QVariant v = settings_->value(path(section, key));
    if (!v.isValid())
        return default_value;
    return v.toString();
}

void SettingsStore::save_setting(const QString& section, const QString& key, const QString& value)
{
    settings_->setValue(path(section, key), value);
    notify();
}

void SettingsStore::delete_section(const QString& section)
{
    settings_->remove(section);
    notify();
}

// QSettings notices another process's write only by the file's size and modification time in
// milliseconds, so a value rewritten to the same length within one millisecond would go unseen:
// read a private copy of the file instead.
QString SettingsStore::get_setting_on_disk(const QString& section, const QString& key, const QString& default_value)
{
    sync();
    QFile file(settings_->fileName());
    if (settings_->format() != QSettings::IniFormat || !file.open(QIODevice::ReadOnly))
        return get_setting(section, key, default_value); // the registry, or no file yet
    QTemporaryFile copy;
    if (!copy.open() || copy.write(file.readAll()) < 0 || !copy.flush())
        return get_setting(section, key, default_value);
    copy.close();
    const QSettings snapshot(copy.fileName(), QSettings::IniFormat);
    const QVariant v = snapshot.value(path(section, key));
    return v.isValid() ? v.toString() : default_value;
}

bool SettingsStore::has_key(const QString& section, const QString& key) const
{
    return settings_->contains(path(section, key));
}

QStringList SettingsStore::keys(const QString& section) const
{
    settings_->beginGroup(section);
    QStringList k = settings_->childKeys();
    settings_->endGroup();
    return k;
}

bool SettingsStore::sync()
{
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsStore::file_name() const
{
    return settings_->fileName();
}

void SettingsStore::notify()
{
    if (after_write)
        after_write();
}

QString store_write_error_text(const SettingsStore& store)
{
    return QStringLiteral("Не удалось сохранить настройки в файл %1. Проверьте права на запись и свободное место на диске.")
        .arg(QDir::toNativeSeparators(store.file_name()));
}

} // namespace kovir
