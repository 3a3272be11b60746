// Registration when the disk refuses part of a write: nothing half written stays behind.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/registration.h"
#include "store/settings_store.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kovir;
using kovir::test::bytes_of;
using kovir::test::Sandbox;
using kovir::test::write_bytes;

class TestRegistrationFaults : public QObject {
    Q_OBJECT

private slots:
    // A file size limit lets the journal append write only some of its bytes: the entry is cut
    // back, the counter put back, and the journal is byte for byte what it was.
    void partial_journal_append_is_cut_back()
    {
        Sandbox sb;
        QVERIFY(QDir(sb.data_folder()).mkpath("Док/Прот"));
        const QString journal = QDir(sb.data_folder()).filePath("Док/Журнал.txt");
        const QByteArray before = kovir::test::cp1251("Журнал\r\n1. старая запись\r\n");
        QVERIFY(write_bytes(journal, before));
        sb.store->save_setting("Jurnal", "пациент", "1");
        QVERIFY(sb.store->sync());
        // The store file is rewritten whole with a counter of the same length: it must fit.
        const qint64 store_size = QFileInfo(sb.ini_path()).size();

        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // The lock, the protocol and the store fit under the limit; the journal entry does not.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlim_t limit = rlim_t(qMax<qint64>(before.size(), store_size) + 400);
            const rlimit rl{limit, limit};
            setrlimit(RLIMIT_FSIZE, &rl);
            TextDocument document;
            document.set_document_text("короткий");
            AppContext context{*sb.store, sb.current, document, sb.data_folder()};
            sb.current.patient_name = "Иванов И.И.";
            sb.current.diagnosis = QString(600, QChar(u'ж'));
            const RegistrationResult result = write_registration(context);
            std::fprintf(stderr, "%s\n", qPrintable(result.error));
            // Only the journal's refusal counts here.
            _exit(result.ok ? 0 : result.error.contains(QStringLiteral("в журнал")) ? 3 : 4);
        }
        int status = 0;
        QCOMPARE(waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 3);
        QCOMPARE(bytes_of(journal), before);
        QCOMPARE(sb.reopen_store()->get_setting("Jurnal", "пациент"), QString("1"));
    }
};

QTEST_MAIN(TestRegistrationFaults)
#include "tst_registration_faults.moc"
