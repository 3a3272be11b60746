/*
 * Prints through a CUPS server started for the test and compares the PDFs that come out with the
 * ones the program keeps. PrivateCups writes the configuration, runs cupsd and adds the queue;
 * initTestCase then points CUPS_SERVER at its socket before asking Qt for printers, or skips the
 * tests when the server cannot run. Both tests share the server and its output folder, so the
 * second counts from the jobs already there. Each one drives the dialogs from handlers, waits for
 * a new PDF and compares the pages as images.
 */
#include "app/panel_driving.h"
#include "support/pdf_reading.h"
#include "support/print_case.h"
#include "support/test_support.h"

#include "app/russian_translations.h"
#include "wordout/paged_document.h"
#include "wordout/print_commands.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QToolBar>
#include <QtTest>

using namespace kovir;
using kovir::test::kept_prints;
using kovir::test::Sandbox;

namespace {

const QString kQueue = "kovirpdf";

const QString kDocument = "Жалобы на зуд.\r\nAn. morbi\r\nБолеет 5 лет.\r\nЛокальный статус\r\n"
                          "Лейк 6,2 х 10^9/л; Лейкоциты 0-1  в п/зр; \r\nРекомендации: наблюдение дерматолога; ";

// True only when the program ends by itself within 30 seconds with exit code 0. The output is
// handed over on failure too, with the error stream merged in, so that callers can report it.
bool run(const QString& program, const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool ok
        = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return ok;
}

// A print server of the test's own: cupsd with its configuration, spool and logs in a temporary
// folder, and one cups-pdf queue whose PDFs land in that folder too. cups-pdf reads its settings
// from /etc/cups only, so cupsd runs in a mount namespace where the test's file stands in for them.
class PrivateCups {
public:
    PrivateCups()
    {
        root_.setAutoRemove(true);
        // QTemporaryDir opens its folder to the owner alone, but the server is configured to use
        // the account lp, which has to get into the folder as well.
        QFile::setPermissions(root_.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                                  | QFile::ReadOther | QFile::ExeOther);
    }

    ~PrivateCups()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            // cupsd is asked to stop first and killed only after ten seconds. The last wait lets
            // the process end before its folder is removed.
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(10000))
                cupsd_.kill();
            cupsd_.waitForFinished(5000);
        }
    }

    QString socket() const { return root_.filePath("cups.sock"); }
    QString out_folder() const { return root_.filePath("out"); }

    // Empty when the server runs with its queue; otherwise why it could not.
    QString start()
    {
        // Checked up front, so that a machine without the packages gets a clear reason at once
        // instead of a timeout later.
        for (const char* needed : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/bin/lpstat", "/usr/bin/unshare",
                                   "/usr/lib/cups/backend/cups-pdf", "/etc/cups/cups-pdf.conf"})
            if (!QFileInfo::exists(needed))
                return QString("%1 is missing: Debian's cups and printer-driver-cups-pdf are not installed").arg(needed);
        const QString ppd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
        if (!QFileInfo::exists(ppd))
            return ppd + " is missing";
        const QDir dir(root_.path());
        for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "out"})
            dir.mkpath(sub);
        const QString conf = dir.filePath("conf");
        // The socket in the temporary folder is the one address listened on. Authentication is off
        // because lpadmin has to add the queue without anyone to type a password.
        test::write_bytes(conf + "/cupsd.conf",
                          ("Listen " + socket()
                           + "\nBrowsing No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                              .toUtf8());
        // Spool, cache, state and logs go to the temporary folder, while ServerBin stays the
        // system's, since the cups-pdf backend is installed there.
        test::write_bytes(conf + "/cups-files.conf",
                          ("ServerRoot " + conf + "\nRequestRoot " + dir.filePath("spool") + "\nTempDir "
                           + dir.filePath("spool/tmp") + "\nCacheDir " + dir.filePath("cache") + "\nStateDir "
                           + dir.filePath("state") + "\nErrorLog " + dir.filePath("log/error_log") + "\nAccessLog "
                           + dir.filePath("log/access_log") + "\nPageLog " + dir.filePath("log/page_log")
                           + "\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\nUser lp\nGroup lp\nSystemGroup root\n")
                              .toUtf8());
        // Out serves jobs of known users and AnonDirName those of anonymous ones; both name the
        // same folder, so printed() has one place to look.
        test::write_bytes(dir.filePath("cups-pdf.conf"),
                          ("Out " + out_folder() + "\nAnonDirName " + out_folder() + "\nSpool "
                           + dir.filePath("spool/cups-pdf") + "\nLog " + dir.filePath("log") + "\n")
                              .toUtf8());
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // The word after the script becomes $0, so the three paths are $1 to $3. Private
        // propagation keeps the bind mount out of the rest of the system. Through exec and -f,
        // cupsd stays in the process that QProcess started, and terminate() reaches it directly.
        cupsd_.start("/usr/bin/unshare",
                     {"--mount", "--propagation", "private", "sh", "-c",
                      "mount --bind \"$1\" /etc/cups/cups-pdf.conf && exec /usr/sbin/cupsd -f -c \"$2\" -s \"$3\"", "sh",
                      dir.filePath("cups-pdf.conf"), conf + "/cupsd.conf", conf + "/cups-files.conf"});
        // This shows only that unshare was launched. A refused namespace or mount appears later,
        // as a process that has ended.
        if (!cupsd_.waitForStarted(10000))
            return "cupsd could not be started: " + cupsd_.errorString();
        const bool up = QTest::qWaitFor(
            [&] {
                // An ended process also stops the wait, so a failure is reported at once and not
                // after 20 seconds; the check below tells the two outcomes apart. The socket is
                // looked for first, so lpstat is not run before it exists.
                return cupsd_.state() == QProcess::NotRunning
                    || (QFileInfo::exists(socket()) && run("/usr/bin/lpstat", {"-h", socket(), "-r"}));
            },
            20000);
        if (!up || cupsd_.state() == QProcess::NotRunning)
            return "cupsd did not start here (a mount namespace needs root): "
                + QString::fromUtf8(cupsd_.readAll()).trimmed();
        QString output;
        // After -p, the -E option enables the queue and lets it accept jobs. The queue has to
        // exist before the second call can make it the default.
        if (!run("/usr/sbin/lpadmin", {"-h", socket(), "-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", ppd}, &output)
            || !run("/usr/sbin/lpadmin", {"-h", socket(), "-d", kQueue}, &output))
            return "the cups-pdf queue could not be made: " + output;
        return {};
    }

    // The PDFs cups-pdf has written so far, once they are whole.
    QStringList printed() const
    {
        QStringList done;
        // QDir::Time lists the newest first and Reversed turns that round, so the oldest PDF comes
        // first and constLast() is the latest job. A file without readable pages is left out until
        // a later call.
        for (const QFileInfo& file :
             QDir(out_folder()).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
            if (test::pdf_page_count(file.filePath()) > 0)
                done << file.filePath();
        return done;
    }

private:
    // Declared before the process, so it is destroyed after it and the folder outlasts the server.
    QTemporaryDir root_{QDir::tempPath() + "/kovir-cups-XXXXXX"};
    QProcess cupsd_;
};

// The printed PDF shows the page of the saved one: the same number of pages, each page alike once
// rendered (cups-pdf passes the job through Ghostscript, which keeps the look but not the text).
void same_pages(const QString& printed, const QString& saved)
{
    // A failed check here leaves only this function, not the calling test, so the tests call it as
    // their last step.
    QCOMPARE(test::pdf_page_count(printed), test::pdf_page_count(saved));
    for (int page = 1; page <= test::pdf_page_count(saved); ++page) {
        const double difference
            = test::grey_difference(test::pdf_page_image(printed, page, 40), test::pdf_page_image(saved, page, 40));
        // Rendering after Ghostscript need not match to the pixel, so a small difference passes:
        // 5.9 is accepted, 6 is not.
        QVERIFY2(difference < 6, qPrintable(QString("page %1 differs by %2").arg(page).arg(difference)));
    }
}

} // namespace

class TestPrivateCups : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PrivateCups> cups_;
    QTemporaryDir cache_;

private slots:
    void initTestCase()
    {
        QVERIFY(install_russian_translations(*QCoreApplication::instance()));
        // Set before the server starts, so cupsd and the tools run here inherit it as well.
        qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
        cups_ = std::make_unique<PrivateCups>();
        const QString problem = cups_->start();
        // A machine that cannot run the server is a skip and not a failure, with the reason from
        // start() in the message.
        if (!problem.isEmpty())
            QSKIP(qPrintable("No private print server: " + problem));
        // Qt asks CUPS for its printers through libcups, which reads the server once.
        qputenv("CUPS_SERVER", cups_->socket().toUtf8());
        // Shows that Qt reads the private server, whose default queue was set by start(), and not
        // one belonging to the system.
        QCOMPARE(QPrinterInfo::defaultPrinterName(), kQueue);
    }

    // The destructor looks at the process state first, so this also fits a server that never came
    // up.
    void cleanupTestCase() { cups_.reset(); }

    // "Печать…": the system's print dialog offers the queue; the job arrives with the pages of the
    // saved PDF, and the PDF of what was printed is kept.
    void print_dialog_to_the_queue()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Epicrisis);
        auto window = test::shown_window(box);
        window->set_document_text(kDocument);
        QString printer;
        {
            // The expectation must exist before the menu is triggered, because a modal dialog
            // holds up the code below until the handler accepts it. The printer's name is copied
            // out while the dialog is there; without the combo box it stays empty and the
            // comparison below fails.
            test::ModalExpectation print("print", [&](QWidget* w) {
                if (auto* printers = w->findChild<QComboBox*>("printers"))
                    printer = printers->currentText();
                QMetaObject::invokeMethod(w, "accept");
            });
            test::trigger_menu(window.get(), "prot18");
            QVERIFY(print.opened());
        }
        QCOMPARE(printer, kQueue);
        // Expects exactly one PDF in the shared folder, so this test has to run before any other
        // that prints.
        QVERIFY2(QTest::qWaitFor([&] { return cups_->printed().size() == 1; }, 90000), "no job came out of the queue");
        QCOMPARE(kept_prints(box).size(), 1);
        same_pages(cups_->printed().constFirst(), box.dir.filePath("Док/Печать/" + kept_prints(box).constFirst()));
    }

    // The preview's own print button prints to the queue too, and closes the preview.
    void preview_prints_to_the_queue()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Epicrisis);
        auto window = test::shown_window(box);
        window->set_document_text(kDocument);
        // Taken before printing, because the PDF of the earlier test is still in the folder: with
        // one there, the wait below is for two.
        const int before = int(cups_->printed().size());
        bool printed = false;
        {
            test::ModalExpectation preview("preview", [&](QWidget* w) {
                QAction* print = nullptr;
                // The button is found by its Russian label, so a changed label or translation
                // makes the check below fail.
                for (QAction* a : w->findChild<QToolBar*>()->actions())
                    if (a->text() == "Печать")
                        print = a;
                QVERIFY(print);
                // A second expectation inside the first: triggering the button opens the print
                // dialog while the preview is still open. The handler notes whether it really is a
                // QPrintDialog, which is checked once both are closed.
                test::ModalExpectation dialog("", [&](QWidget* d) {
                    printed = qobject_cast<QPrintDialog*>(d) != nullptr;
                    QMetaObject::invokeMethod(d, "accept");
                });
                print->trigger();
                QVERIFY(dialog.opened());
            });
            window->dispatch_toolbar_key("prosmotr");
            QVERIFY(preview.opened());
        }
        QVERIFY(printed);
        QVERIFY2(QTest::qWaitFor([&] { return int(cups_->printed().size()) == before + 1; }, 90000),
                 "no job came out of the queue");
        QCOMPARE(kept_prints(box).size(), 1);
        // The list runs from oldest to newest, so the last PDF is the one this test printed.
        same_pages(cups_->printed().constLast(), box.dir.filePath("Док/Печать/" + kept_prints(box).constFirst()));
    }
};

// The windows and dialogs need a full QApplication, unlike a test of text alone.
QTEST_MAIN(TestPrivateCups)
#include "tst_private_cups.moc"
