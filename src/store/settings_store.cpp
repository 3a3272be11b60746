#include "store/settings_store.h"

#include "store/stale_lock.h"
#include "store/storage_fault.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>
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

// Every "key=value" line of an INI file with its section, in file order; the value as written.
template <typename Visit>
void for_each_ini_line(const QByteArray& text, Visit visit)
{
    QString section;
    for (const QByteArray& whole : text.split('\n')) {
        const QByteArray line = whole.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            const qsizetype end = line.indexOf(']');
            section = end > 0 ? unescaped_name(line.sliced(1, end - 1)) : QString();
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq >= 0)
            visit(section, unescaped_name(line.first(eq).trimmed()), line.sliced(eq + 1).trimmed());
    }
}

// The raw text of one key in an INI file, a quoted value without its quotes; the last one wins.
std::optional<QString> ini_value(const QByteArray& text, const QString& section, const QString& key)
{
    std::optional<QString> found;
    for_each_ini_line(text, [&](const QString& in_section, const QString& name, QByteArray value) {
        if (in_section != section || name != key)
            return;
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        found = QString::fromUtf8(value);
    });
    return found;
}

// QSettings reads an unquoted comma as a list and an unquoted semicolon as the start of a comment;
// it quotes both when it writes, so a value that holds one outside quotes was typed by hand.
bool typed_by_hand(QByteArrayView value)
{
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted && c == '\\')
            ++i;
        else if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == ',' || c == ';'))
            return true;
    }
    return false;
}

} // namespace

SettingsStore::SettingsStore() : settings_(open())
{
    read_hand_written();
}

SettingsStore::SettingsStore(const QString& ini_path) : ini_path_(ini_path), settings_(open())
{
    read_hand_written();
}

SettingsStore::~SettingsStore()
{
    // QSettings would flush on its own, but through its lock's half-minute wait.
    if (!pending_.empty())
        sync();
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
    const QString full = path(section, key);
    const QVariant v = settings_->value(full);
    if (!v.isValid())
        return default_value;
    if (!hand_written_.isEmpty() && !written_since_sync(full)) {
        if (const auto typed = hand_written_.constFind(full); typed != hand_written_.cend())
            return *typed;
    }
    return v.toString();
}

void SettingsStore::save_setting(const QString& section, const QString& key, const QString& value)
{
    const QString full = path(section, key);
    settings_->setValue(full, value);
    pending_.push_back({full, value});
    notify();
}

void SettingsStore::delete_section(const QString& section)
{
    settings_->remove(section);
    pending_.push_back({section, std::nullopt});
    notify();
}

void SettingsStore::remove_setting(const QString& section, const QString& key)
{
    const QString full = path(section, key);
    settings_->remove(full);
    pending_.push_back({full, std::nullopt});
    notify();
}

bool SettingsStore::written_since_sync(const QString& full) const
{
    return std::any_of(pending_.cbegin(), pending_.cend(), [&](const PendingWrite& w) {
        return full == w.path || (full.startsWith(w.path) && full.at(w.path.size()) == QLatin1Char('/'));
    });
}

// Called whenever QSettings has just read the file, so that both see the same text.
void SettingsStore::read_hand_written()
{
    hand_written_.clear();
    if (!is_ini_file())
        return;
    QFile file(settings_->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    for_each_ini_line(file.readAll(), [this](const QString& section, const QString& key, const QByteArray& value) {
        const QString full = section == QLatin1String("General") ? key : path(section, key);
        if (typed_by_hand(value))
            hand_written_.insert(full, QString::fromUtf8(value));
        else
            hand_written_.remove(full);
    });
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
    busy_holder_.reset();
    // QSettings waits for its own lock as long as it takes, and takes over an empty one only after
    // half a minute: the lock is awaited here, for a few seconds at most.
    if (is_ini_file() && !pending_.empty()) {
        busy_holder_ = wait_for_lock(settings_->fileName() + QStringLiteral(".lock"));
        if (busy_holder_) {
            last_errno_ = 0;
            return false;
        }
    }
    errno = 0;
    settings_->sync();
    const bool ok = settings_->status() == QSettings::NoError;
    last_errno_ = ok ? 0 : errno;
    if (ok)
        pending_.clear();
    else
        reopen_keeping_pending(); // QSettings keeps a failed status for its whole life
    read_hand_written();
    return ok;
}

void SettingsStore::reopen_keeping_pending()
{
    settings_.reset();
    settings_ = open();
    for (const PendingWrite& w : pending_) {
        if (w.value)
            settings_->setValue(w.path, *w.value);
        else
            settings_->remove(w.path);
    }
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
void SettingsStore::clear_leftovers() const
{
    if (!is_ini_file())
        return;
    const QFileInfo file(settings_->fileName());
    const QString lock_path = file.filePath() + QStringLiteral(".lock");
    clear_stale_lock(lock_path);
    QLockFile lock(lock_path);
    if (!lock.tryLock(0))
        return; // another copy is writing the store now
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(QRegularExpression::escape(file.fileName())
                                                                           + QStringLiteral("\\.[A-Za-z0-9]{6}")));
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
    for (const QString& key : keys) {
        const QString value = hand_written_.value(key, settings_->value(key).toString());
        settings_->setValue(key, value);
        pending_.push_back({key, value});
    }
    if (keys.isEmpty())
        settings_->clear();
    sync();
    pending_.clear();
    settings_.reset();
    settings_ = open();
    settings_->allKeys();
    read_hand_written();
    return QStringLiteral("Файл настроек %1 был повреждён. Его копия сохранена в файле %2. Программа продолжает "
                          "работу с теми настройками, которые удалось прочитать.")
        .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(copy));
}

std::optional<QString> SettingsStore::prepare_at_start()
{
    if (!is_ini_file())
        return std::nullopt;
    return mend_damaged_file();
}

QString store_write_error_text(const SettingsStore& store)
{
    const QString file = QDir::toNativeSeparators(store.file_name());
    if (const std::optional<LockHolder>& holder = store.last_busy_holder()) {
        const QString since = holder->since.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        if (!holder->on_this_host())
            return QStringLiteral("Не удалось сохранить настройки в файл %1: его с %2 занимает программа на рабочем "
                                  "месте %3 (файл блокировки %1.lock). Повторите немного позже.")
                .arg(file, since, holder->host);
        return QStringLiteral("Не удалось сохранить настройки в файл %1: его с %2 занимает другая копия программы "
                              "(файл блокировки %1.lock). Повторите немного позже.")
            .arg(file, since);
    }
    const StorageFault fault = storage_fault_of(store.last_errno(), QFileInfo(store.file_name()).absolutePath());
    if (fault != StorageFault::Other)
        return storage_fault_text(fault, QStringLiteral("сохранить настройки в файл %1").arg(file));
    return QStringLiteral(
               "Не удалось сохранить настройки в файл %1. Проверьте права на запись и свободное место на диске.")
        .arg(file);
}

} // namespace kovir
