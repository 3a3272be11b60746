#include "store/settings_store.h"

#include "store/stale_lock.h"
#include "store/storage_fault.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <cerrno>

namespace kovir {

namespace {

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Section and key names as QSettings writes them: "%XX" and "%UXXXX" escapes, "\" for "/".
QString unescaped_name(QByteArrayView raw)
{
    QString name;
    for (qsizetype i = 0; i < raw.size();) {
        const char c = raw[i];
        if (c == '%' && i + 5 < raw.size() && raw[i + 1] == 'U') {
            int code = 0;
            bool ok = true;
            for (int k = 2; k < 6 && ok; ++k) {
                const int h = hex_value(raw[i + k]);
                ok = h >= 0;
                code = code * 16 + h;
            }
            if (ok) {
                name += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        if (c == '%' && i + 2 < raw.size() && hex_value(raw[i + 1]) >= 0 && hex_value(raw[i + 2]) >= 0) {
            name += QChar(char16_t(hex_value(raw[i + 1]) * 16 + hex_value(raw[i + 2])));
            i += 3;
            continue;
        }
        name += c == '\\' ? QLatin1Char('/') : QLatin1Char(c);
        ++i;
    }
    return name;
}

// The raw text of one key in an INI file, a quoted value without its quotes; the last one wins.
std::optional<QString> ini_value(const QByteArray& text, const QString& section, const QString& key)
{
    std::optional<QString> found;
    bool in_section = false;
    for (const QByteArray& whole : text.split('\n')) {
        const QByteArray line = whole.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            in_section = end > 0 && unescaped_name(line.sliced(1, end - 1)) == section;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!in_section || eq < 0 || unescaped_name(line.first(eq).trimmed()) != key)
            continue;
        QByteArray value = line.sliced(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        found = QString::fromUtf8(value);
    }
    return found;
}

} // namespace

SettingsStore::SettingsStore()
    : settings_(open())
{
}

SettingsStore::SettingsStore(const QString& ini_path)
    : ini_path_(ini_path), settings_(open())
{
}

std::unique_ptr<QSettings> SettingsStore::open() const
{
    if (!ini_path_.isEmpty())
        return std::make_unique<QSettings>(ini_path_, QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, "kovir", "kovir");
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "kovir", "kovir");
#endif
}

bool SettingsStore::is_ini_file() const
{
    return settings_->format() == QSettings::IniFormat;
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

void SettingsStore::remove_setting(const QString& section, const QString& key)
{
    settings_->remove(path(section, key));
    notify();
}

// QSettings notices another process's write only by the file's size and modification time in
// milliseconds, so a value rewritten to the same length within one millisecond would go unseen:
// read the file itself.
QString SettingsStore::get_setting_on_disk(const QString& section, const QString& key, const QString& default_value)
{
    return setting_on_disk(section, key).value_or(default_value);
}

std::optional<QString> SettingsStore::setting_on_disk(const QString& section, const QString& key)
{
    sync();
    QFile file(settings_->fileName());
    if (is_ini_file() && file.open(QIODevice::ReadOnly))
        return ini_value(file.readAll(), section, key);
    if (!has_key(section, key)) // the registry, or no file yet
        return std::nullopt;
    return get_setting(section, key);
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
    // QSettings' own lock, left empty by a killed run, would hold the write for half a minute.
    if (is_ini_file())
        clear_stale_lock(settings_->fileName() + QStringLiteral(".lock"));
    errno = 0;
    settings_->sync();
    const bool ok = settings_->status() == QSettings::NoError;
    last_errno_ = ok ? 0 : errno;
    return ok;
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

// QSettings writes a temporary "kovir.ini.XXXXXX" and renames it over the file, holding
// "kovir.ini.lock" meanwhile; one that is there while we hold that lock is a killed run's.
void SettingsStore::clear_leftover_temporaries() const
{
    const QFileInfo file(settings_->fileName());
    const QString lock_path = file.filePath() + QStringLiteral(".lock");
    clear_stale_lock(lock_path);
    QLockFile lock(lock_path);
    if (!lock.tryLock(0))
        return; // another copy is writing the store now
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}")));
    const QDir folder = file.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporary.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

std::optional<QString> SettingsStore::mend_damaged_file()
{
    const QString file = settings_->fileName();
    const QStringList keys = settings_->allKeys(); // parses every section, so every error shows
    if (settings_->status() != QSettings::FormatError || !QFileInfo::exists(file))
        return std::nullopt;

    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = file + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = file + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::copy(file, copy)) {
        // Rewriting now would lose for good what the reader dropped.
        return QStringLiteral("Файл настроек %1 повреждён, и сохранить его копию не удалось. Программа работает с "
                              "теми настройками, которые удалось прочитать, но сохранить изменения не сможет.")
            .arg(QDir::toNativeSeparators(file));
    }

    // Written out again, the file holds what the reader kept; a fresh QSettings on it starts
    // without the error that the damaged one keeps for its whole life.
    for (const QString& key : keys)
        settings_->setValue(key, settings_->value(key));
    if (keys.isEmpty())
        settings_->clear();
    sync();
    settings_.reset();
    settings_ = open();
    settings_->allKeys();
    return QStringLiteral("Файл настроек %1 был повреждён. Его копия сохранена в файле %2. Программа продолжает "
                          "работу с теми настройками, которые удалось прочитать.")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(copy));
}

std::optional<QString> SettingsStore::prepare_at_start()
{
    if (!is_ini_file())
        return std::nullopt;
    clear_leftover_temporaries();
    return mend_damaged_file();
}

QString store_write_error_text(const SettingsStore& store)
{
    const QString file = QDir::toNativeSeparators(store.file_name());
    const StorageFault fault = storage_fault_of(store.last_errno(), QFileInfo(store.file_name()).absolutePath());
    if (fault != StorageFault::Other)
        return storage_fault_text(fault, QStringLiteral("сохранить настройки в файл %1").arg(file));
    return QStringLiteral("Не удалось сохранить настройки в файл %1. Проверьте права на запись и свободное место на диске.")
        .arg(file);
}

} // namespace kovir
