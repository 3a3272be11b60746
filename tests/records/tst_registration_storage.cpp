// Registration on a full disk, a full inode table and a folder whose name is too long: each said
// as such, and "Прот" left as it was. The full file systems are small tmpfs mounts made in a child
// with a mount namespace of its own, so nothing outlives the child; without the rights to do
// that the cases are skipped.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/registration.h"
#include "store/settings_store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kovir;

namespace {

// The bytes the child puts at the protocol's path before the disk fills. The parent compares them
// after the failed registration, so a protocol cut short or overwritten shows up.
const QByteArray kEarlier = "earlier protocol\r\n";

// Fills the file system that holds folder: its blocks, or its inodes.
bool fill(const QString& folder, bool inodes)
{
    // Empty files use up inodes while blocks stay free. The loop leaves only by return, at the
    // first name that cannot be created, so the block filling below is not reached. An errno other
    // than ENOSPC means the folder is unusable rather than full.
    if (inodes) {
        for (int n = 0;; ++n) {
            const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/f%1").arg(n)).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return errno == ENOSPC;
            ::close(fd);
        }
    }
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/fill")).constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    // A short write still returns a positive count, so the loop goes on until not one more byte
    // fits. On the 256k mount that is at most 64 blocks of 4096.
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), block.size()) > 0) {
    }
    // errno is read before close(), which may overwrite it.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// What the child reported. After "SKIP" or "FAIL" the other two fields stay empty, because the
// registration was not reached.
struct Outcome {
    QString text; // the registration's message, or "SKIP ..." / "FAIL ..."
    QStringList protocols; // "Прот" afterwards, the filler files left out
    QByteArray earlier_protocol; // the earlier protocol's bytes afterwards
};

// Used on both sides of the fork: the child puts the earlier protocol where the registration will
// want to write, and the parent expects to find that one name afterwards.
QString protocol_name()
{
    return protocol_file_name(QStringLiteral("Иванов И.И."), QDate::currentDate());
}

// In a child: a private mount namespace, a small tmpfs on "Док" or on "Док/Прот", filled, then one
// registration; the child reports through a pipe.
Outcome register_on_full(const QString& data_folder, const QString& ini, const QString& mounted, bool inodes)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return {QStringLiteral("FAIL pipe"), {}, {}};
    // The child leaves through say() on every path, so it does not return into the test function.
    // Its copies of the caller's objects are not destroyed, and the QTemporaryDir stays for the
    // parent to inspect.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        auto say = [&](const QByteArray& text) {
            if (::write(pipe_fds[1], text.constData(), text.size()) < 0)
                _exit(2);
            _exit(0);
        };
        // A new namespace alone may still share mount events with the old one. Making the whole
        // tree private keeps the tmpfs from showing up outside the child.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            say("SKIP no rights to mount a file system");
        // The limit not under test is kept roomy: with 16 inodes there is a megabyte of blocks, so
        // the creation of a file fails for want of an inode and not of space.
        const QByteArray options = inodes ? "size=1m,nr_inodes=16" : "size=256k";
        if (::mount("kovir-test", QFile::encodeName(mounted).constData(), "tmpfs", 0, options.constData()) != 0)
            say("SKIP no tmpfs");
        // Runs after the mount. With the tmpfs on "Док" the new file system is empty and "Прот"
        // has to be made again inside it.
        QDir().mkpath(data_folder + QStringLiteral("/Док/Прот"));
        const QString protocol_dir = data_folder + QStringLiteral("/Док/Прот");
        QFile earlier(protocol_dir + QLatin1Char('/') + protocol_name());
        if (!earlier.open(QIODevice::WriteOnly) || earlier.write(kEarlier) != kEarlier.size())
            say("FAIL earlier protocol");
        // Closing flushes QFile's buffer. The bytes must be in the file before fill() takes the
        // remaining space.
        earlier.close();
        if (!fill(mounted, inodes))
            say("FAIL could not fill");
        // The ini file lies beside "Док", outside the tmpfs, so the store has room to write and
        // the parent can read it after the child is gone.
        SettingsStore store(ini);
        CurrentCase current;
        current.patient_name = QStringLiteral("Иванов И.И.");
        TextDocument document;
        document.set_document_text(QStringLiteral("Новый протокол"));
        AppContext context{store, current, document, data_folder};
        const RegistrationResult result = write_registration(context);
        // Three fields parted by NUL: message, names left in "Прот", bytes of the earlier
        // protocol.
        QByteArray report = result.ok ? QByteArray("registered") : result.error.toUtf8();
        report += '\0';
        QStringList left
            = QDir(protocol_dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // With the tmpfs on "Док/Прот" the fillers lie among the protocols. Any other stray name,
        // such as a temporary, stays in the list and fails the comparison.
        left.removeIf([](const QString& name) {
            return name == QLatin1String("fill") || QRegularExpression(QStringLiteral("^f\\d+$")).match(name).hasMatch();
        });
        report += left.join(QLatin1Char('|')).toUtf8() + '\0';
        QFile back(earlier.fileName());
        report += back.open(QIODevice::ReadOnly) ? back.readAll() : QByteArray("<missing>");
        say(report);
    }
    ::close(pipe_fds[1]);
    QByteArray got;
    char buffer[4096];
    // Reads to end of file, which comes only because the parent has closed its own writing end.
    // Reading goes before waitpid() so that a report larger than the pipe's buffer cannot leave
    // both sides waiting.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        got.append(buffer, n);
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A SKIP or FAIL text holds no NUL and gives one part. A child that died without a word gives
    // one empty part, which matches no expected message.
    const QList<QByteArray> parts = got.split('\0');
    Outcome outcome{QString::fromUtf8(parts.value(0)), {}, {}};
    if (parts.size() == 3) {
        outcome.protocols = QString::fromUtf8(parts.at(1)).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        outcome.earlier_protocol = parts.at(2);
    }
    return outcome;
}

} // namespace

class TestRegistrationStorage : public QObject {
    Q_OBJECT
private slots:
    // The mount point picks the step that fails. On "Док" the journal itself is on the full file
    // system; on "Док/Прот" the journal opens normally and the protocol is the first to find no
    // room.
    void full_file_system_data()
    {
        QTest::addColumn<QString>("mounted"); // "Док" or "Док/Прот"
        QTest::addColumn<bool>("inodes");
        QTest::addColumn<QString>("expected"); // %J journal, %P protocol
        const QString full = QStringLiteral(": на диске нет свободного места. Освободите место на диске и повторите."
                                            "\nБольной не зарегистрирован.");
        const QString no_inodes = QStringLiteral(": на диске не осталось места для новых файлов (исчерпаны индексные "
                                                 "дескрипторы), хотя свободное место может быть. Удалите ненужные файлы "
                                                 "и повторите.\nБольной не зарегистрирован.");
        QTest::newRow("disk full at the journal") << "Док" << false << "Не удалось открыть журнал %J" + full;
        QTest::newRow("no inodes at the journal") << "Док" << true << "Не удалось открыть журнал %J" + no_inodes;
        QTest::newRow("disk full at the protocol")
            << "Док/Прот" << false << "Не удалось записать файл протокола %P" + full;
        QTest::newRow("no inodes at the protocol")
            << "Док/Прот" << true << "Не удалось записать файл протокола %P" + no_inodes;
    }
    void full_file_system()
    {
        QFETCH(QString, mounted);
        QFETCH(bool, inodes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString data_folder = dir.path();
        // The mount point has to exist before the child can mount over it.
        QVERIFY(QDir(data_folder).mkpath(mounted));
        const QString ini = dir.filePath(QStringLiteral("kovir.ini"));
        const Outcome outcome = register_on_full(data_folder, ini, dir.filePath(mounted), inodes);
        // A "FAIL" text is not caught here: it goes on to the comparison below and is printed as
        // the mismatch.
        if (outcome.text.startsWith(QLatin1String("SKIP")))
            QSKIP(qPrintable(outcome.text));
        const QString journal = QDir::toNativeSeparators(data_folder + QStringLiteral("/Док/Журнал.txt"));
        const QString protocol = QDir::toNativeSeparators(data_folder + QStringLiteral("/Док/Прот/") + protocol_name());
        QCOMPARE(outcome.text,
                 QString(expected).replace(QLatin1String("%J"), journal).replace(QLatin1String("%P"), protocol));
        QCOMPARE(outcome.protocols, QStringList{protocol_name()});
        QCOMPARE(outcome.earlier_protocol, kEarlier);
        // The default coming back shows that the failed registration stored no patient number.
        QCOMPARE(SettingsStore(ini).get_setting(QStringLiteral("Jurnal"), QStringLiteral("пациент"),
                                                QStringLiteral("<none>")),
                 QStringLiteral("<none>"));
    }

    // 150 Cyrillic letters take two bytes each in UTF-8, and 300 is over the 255 a file name may
    // have on Linux. No mount is needed, so this case runs without special rights. The ini file is
    // in the short parent folder, which leaves the journal's path as the one that fails.
    void folder_name_too_long()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(QStringLiteral("kovir.ini")));
        CurrentCase current;
        current.patient_name = QStringLiteral("Иванов И.И.");
        TextDocument document;
        const QString data_folder = dir.filePath(QString(150, QChar(0x434))); // 300 bytes: no such name can be
        AppContext context{store, current, document, data_folder};
        const RegistrationResult result = write_registration(context);
        QVERIFY(!result.ok);
        QCOMPARE(result.error,
                 QStringLiteral("Не удалось открыть журнал %1: имя файла или путь к нему слишком длинные. "
                                "Перенесите программу в папку с более коротким путём и повторите."
                                "\nБольной не зарегистрирован.")
                     .arg(QDir::toNativeSeparators(context.journal_path())));
    }
};

QTEST_GUILESS_MAIN(TestRegistrationStorage)
#include "tst_registration_storage.moc"
