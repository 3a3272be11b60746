// The draft of the document and the case record: written while the doctor works, gone after a
// normal end, offered after a crash, moved aside when declined or unreadable.
#include "app/draft_keeper.h"
#include "app/draft_recovery.h"
#include "app/draft_store.h"
#include "draft_sample.h"
#include "support/aggregate_fields.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kovir;
using namespace kovir::test;

namespace {

// Sorted by name, so a test can compare the whole folder with an exact list; a stray lock or
// temporary then fails the comparison too.
QStringList files_in(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// The draft a copy of the program with this process id wrote, or empty when there is none.
QString draft_of(const QString& folder, qint64 pid)
{
    const QDir dir(folder);
    // The dash after the process id keeps 12 from matching a draft of 123, and the ".draft" ending
    // leaves out lock files and temporaries that carry a further suffix.
    const QStringList found = dir.entryList({QStringLiteral("draft-%1-*.draft").arg(pid)}, QDir::Files);
    // Several matches give an empty path as well, since none of them could be named as the one
    // draft of that process.
    return found.size() == 1 ? dir.filePath(found.first()) : QString();
}

// The reason for a failed decoding is dropped here; tests that check the reason call decode_draft
// themselves.
std::optional<Draft> decoded(const QString& path)
{
    return path.isEmpty() ? std::nullopt : decode_draft(bytes_of(path), nullptr);
}

// False for a missing draft or one that does not decode, so it can be polled while a copy is still
// starting. The save time and process id are not compared, because they differ from run to run.
bool holds_sample(const QString& path, const QString& tag)
{
    const auto d = decoded(path);
    return d && d->document == sample_document(tag) && case_lines(d->current) == case_lines(sample_case(tag));
}

// The child inherits this process's environment, including the XDG_DATA_HOME set in init(), so its
// drafts land in folder_. A failed start only warns; the caller's own checks then fail. Output
// channels stay separate because end_of_a_run() compares standard output exactly.
std::unique_ptr<QProcess> start_copy(const Sandbox& sb, const QString& tag, const QString& mode)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QStringLiteral(KOVIR_DRAFT_WORKER), {sb.data_folder(), sb.ini_path(), tag, mode});
    if (!p->waitForStarted(10000))
        qWarning("the copy did not start: %s", qPrintable(p->errorString()));
    return p;
}

// Waits for the process to end, so that its exit status can be read and the next look at the
// folder finds its owner gone.
void kill_copy(QProcess& p)
{
    p.kill(); // SIGKILL: nothing of the program runs after it
    if (!p.waitForFinished(10000))
        qWarning("the killed copy did not end");
}

// Title and text joined with a bar, the same way the test builds the text it captured. The save
// time is kept in UTC but shown in local time. Both values go in through one arg() call, so a
// percent sign in the name is not taken for a placeholder.
QString question_text(const Draft& d)
{
    return QStringLiteral("Ковирон 2.1|Прошлая работа с программой завершилась не как обычно.\n"
                          "Остался черновик документа от %1.\nБольной: %2\n\n"
                          "Восстановить документ и данные больного?")
        .arg(d.saved.toLocalTime().toString("dd.MM.yyyy hh:mm"), d.current.patient_name);
}

// The time is fixed, in UTC and with milliseconds, so that the encoded header can be compared
// literally and a loss of precision would show.
Draft a_draft()
{
    Draft d;
    d.saved = QDateTime(QDate(2026, 12, 22), QTime(6, 1, 2, 345), Qt::UTC);
    d.pid = 4242;
    d.document = sample_document("А");
    d.current = sample_case("А");
    return d;
}

} // namespace

// The tests go from the draft format through the store and the keeper to recovery at the next
// start. Some work inside this process, others run a second copy of the program and let it exit or
// kill it. They share only the folder that init() renews for each test.
class TestDrafts : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> data_home_;
    // Lies inside data_home_ and is worked out anew for each test. Tests that put files into it by
    // hand call mkpath first.
    QString folder_;

private slots:
    void initTestCase()
    {
        // Set before the first init(), because Qt builds its standard data paths from these names.
        QCoreApplication::setApplicationName("kovir");
        QCoreApplication::setOrganizationName("kovir");
    }

    // Each test its own user data folder, shared with the copies it starts.
    void init()
    {
        // Replacing the pointer deletes the previous test's temporary folder with whatever was
        // left in it.
        data_home_ = std::make_unique<QTemporaryDir>();
        // Must come before default_folder() is asked, and before a copy is started, since a child
        // process takes its environment at start.
        qputenv("XDG_DATA_HOME", data_home_->path().toUtf8());
        folder_ = DraftStore::default_folder();
        // A failure here makes Qt Test skip the test body, so a folder outside the temporary one
        // is not touched.
        QVERIFY(folder_.startsWith(data_home_->path()));
    }

    void format_keeps_everything_exactly()
    {
        Draft d = a_draft();
        d.current.extend_to = QDate(); // set, yet no valid date
        const QByteArray bytes = encode_draft(d);
        // Each field is its name, the byte count of its value, a line break, the value and another
        // line break: the timestamp takes 24 bytes, and 4242 takes 4.
        QVERIFY(bytes.startsWith("kovir-draft 2\nsaved 24\n2026-12-22T06:01:02.345Z\npid 4\n4242\ndocument "));
        QVERIFY(bytes.endsWith("\nend\n"));
        QString error;
        const auto back = decode_draft(bytes, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->saved, d.saved);
        QCOMPARE(back->pid, d.pid);
        QCOMPARE(back->document, d.document);
        QCOMPARE(case_lines(back->current), case_lines(d.current));
        QVERIFY(same_case(back->current, d.current));
    }

    // A field added to the case record and left out of the draft would be lost in a crash.
    void every_field_of_the_record_is_kept()
    {
        // The first check ties the draft's field count to the struct itself, so a new member of
        // CurrentCase fails here until the draft knows it. The second ties case_lines, which the
        // other tests compare records with, to the same count.
        QCOMPARE(draft_case_field_count(), test::aggregate_field_count<CurrentCase>());
        QCOMPARE(std::size_t(case_lines(CurrentCase{}).size()), draft_case_field_count());
    }

    // Fields the record no longer holds stay in the format, so older and newer copies read each
    // other's drafts; what an older copy wrote into them is passed over.
    void retired_fields_are_written_and_passed_over()
    {
        const Draft d = a_draft();
        QByteArray older = encode_draft(d);
        QVERIFY(older.contains("\nhelp_doctor 1\n0\n"));
        // The new value is as long as the old one, so the length in front of it stays right and
        // only the value differs from what this copy writes.
        older.replace("\nhelp_doctor 1\n0\n", "\nhelp_doctor 1\n1\n");
        QString error;
        const auto back = decode_draft(older, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(case_lines(back->current), case_lines(d.current));
    }

    // A byte-order mark is a character of the text like any other, at its start too.
    void byte_order_mark_is_kept_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("patient");
        const QString mark(QChar(0xFEFF));
        QTest::newRow("starting the document") << mark + "Жалобы на зуд; "
                                               << "Иванов И.И.";
        QTest::newRow("the whole document") << mark << "Иванов И.И.";
        QTest::newRow("two at the start") << mark + mark + "текст"
                                          << "Иванов И.И.";
        QTest::newRow("starting a field") << "Жалобы" << mark + "Иванов И.И.";
        QTest::newRow("inside and at the end") << "а" + mark + "б" + mark << "Иванов" + mark;
    }
    void byte_order_mark_is_kept()
    {
        QFETCH(QString, document);
        QFETCH(QString, patient);
        Draft d = a_draft();
        d.document = document;
        d.current.patient_name = patient;
        QString error;
        const auto back = decode_draft(encode_draft(d), &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(back->document, document);
        QCOMPARE(back->current.patient_name, patient);

        // Written by the store, whose encoding of a growing document is its own.
        QVERIFY(QDir().mkpath(folder_));
        DraftStore store(folder_);
        QVERIFY(store.claim(nullptr));
        QVERIFY(store.write(d, &error));
        // The second write gets a longer document with the same beginning; what is read back must
        // still be the full text, the leading mark included.
        d.document += "ещё";
        QVERIFY(store.write(d, &error));
        QCOMPARE(decoded(store.own_path())->document, document + "ещё");
        QVERIFY(store.remove_all(nullptr));
    }

    // What a copy killed inside a write or before its first draft leaves goes at the next start:
    // its lock, and its temporaries, the newest whole one kept as the draft to offer.
    void leftovers_of_a_killed_copy_data()
    {
        QTest::addColumn<QString>("draft"); // "old", "new", "torn" or "" for none
        QTest::addColumn<QStringList>("temporaries");
        QTest::addColumn<QByteArray>("lock"); // the lock file's content; "none" for no lock file
        QTest::addColumn<QString>("offered"); // the document offered, "" when nothing is
        // Three lines in the manner of a QLockFile: process id, application name and host name.
        // The id lies beyond the largest one Linux hands out, so no running process has it, and
        // the host is this machine, where that can be checked.
        const QByteArray gone = "2147483646\nkovir\n" + QSysInfo::machineHostName().toUtf8() + "\n";
        QTest::newRow("a lock, no draft") << "" << QStringList() << gone << "";
        QTest::newRow("an empty lock, no draft") << "" << QStringList() << QByteArray() << "";
        QTest::newRow("a whole temporary newer than the draft") << "old" << QStringList{"new"} << gone << "new";
        QTest::newRow("a whole temporary older than the draft") << "new" << QStringList{"old"} << gone << "new";
        QTest::newRow("a torn temporary") << "old" << QStringList{"torn"} << gone << "old";
        // The whole temporaries differ by their save time, so the newer must be taken whatever the
        // order of the files, with the torn one passed over.
        QTest::newRow("temporaries only, one whole") << "" << QStringList{"torn", "new", "old"} << gone << "new";
        QTest::newRow("a torn temporary only") << "" << QStringList{"torn"} << QByteArray("none") << "";
        QTest::newRow("a temporary, no lock file") << "old" << QStringList{"new"} << QByteArray("none") << "new";
    }
    void leftovers_of_a_killed_copy()
    {
        QFETCH(QString, draft);
        QFETCH(QStringList, temporaries);
        QFETCH(QByteArray, lock);
        QFETCH(QString, offered);
        QVERIFY(QDir().mkpath(folder_));
        // The state's name becomes the document text, so the offered document tells which file was
        // chosen. "new" is saved two seconds after "old", and "torn" is the first half of an
        // otherwise whole draft.
        auto bytes = [](const QString& state) {
            Draft d = a_draft();
            d.document = state;
            d.saved = d.saved.addSecs(state == "new" ? 2 : 0);
            const QByteArray whole = encode_draft(d);
            return state == "torn" ? whole.left(whole.size() / 2) : whole;
        };
        // The common stem of the draft, its temporaries and its lock; it carries the same process
        // id as the lock content above.
        const QString copy = QDir(folder_).filePath("draft-2147483646-1767225600000-0");
        if (!draft.isEmpty())
            QVERIFY(write_bytes(copy + ".draft", bytes(draft)));
        // Six characters, as QSaveFile adds to its temporaries. The list must be at least as long
        // as the longest row of temporaries, which has three.
        const QStringList suffixes{"Ab12Cd", "x9Y8z7", "QQQQQQ"};
        for (int n = 0; n < temporaries.size(); ++n)
            QVERIFY(write_bytes(copy + ".draft." + suffixes.at(n), bytes(temporaries.at(n))));
        if (lock != "none")
            QVERIFY(write_bytes(copy + ".lock", lock));
        // Does not have the name of a running copy's draft, so the clean-up must neither offer it
        // nor remove it.
        QVERIFY(write_bytes(QDir(folder_).filePath("earlier.draft"), "an earlier draft stays"));

        DraftStore store(folder_);
        {
            // The returned objects hold their drafts while they live. The enclosing block ends
            // them before the folder is listed, where no lock file may remain.
            const std::vector<LeftDraft> left = store.left_drafts();
            QCOMPARE(left.size(), size_t(offered.isEmpty() ? 0 : 1));
            if (!offered.isEmpty()) {
                QCOMPARE(left.front().path, copy + ".draft");
                QCOMPARE(decoded(left.front().path)->document, offered);
            }
        }
        QStringList expected{"earlier.draft"};
        if (!offered.isEmpty())
            expected.prepend(QFileInfo(copy).fileName() + ".draft");
        QCOMPARE(files_in(folder_), expected);
    }

    void unreadable_bytes_are_refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray good = encode_draft(a_draft());
        const QString truncated = "файл оборван";
        const QString foreign = "это не черновик документа";
        QTest::newRow("empty") << QByteArray() << truncated;
        QTest::newRow("half") << good.left(good.size() / 2) << truncated;
        QTest::newRow("all but the last byte") << good.chopped(1) << truncated;
        // Four bytes are "end" and its line break, so the fields are all whole and only the
        // closing marker tells that the file was cut.
        QTest::newRow("end marker missing") << good.chopped(4) << truncated;
        // A beginning that matches the format as far as it goes counts as a cut file; the next
        // row, which differs from the first byte, counts as foreign.
        QTest::newRow("magic cut") << QByteArray("kovir-dr") << truncated;
        QTest::newRow("foreign text") << QByteArray("Привет, мир\n") << foreign;
        QTest::newRow("something after the end") << good + "x" << foreign;
        // Takes out the name, the zero length and the empty value together, so the remaining
        // fields are still well framed and only the absence of one is wrong.
        QTest::newRow("a field missing") << QByteArray(good).replace("\nkek_date 0\n\n", "\n") << foreign;
        QTest::newRow("newer version") << QByteArray(good).replace("kovir-draft 2\n", "kovir-draft 3\n")
                                       << "черновик записан более новой версией программы";
        // The two bad bytes replace two good ones, so the length of 5 still holds and the damage
        // must be found in the text itself, with the field named in the message.
        QTest::newRow("broken UTF-8") << QByteArray(good).replace("\nicd_code 5\nL40.0\n", "\nicd_code 5\nL40\xff\xfe\n")
                                      << "поле «icd_code» повреждено";
        // Again the same length: 2 is refused because a flag is 0 or 1.
        QTest::newRow("bad flag") << QByteArray(good).replace("\nis_diary 1\n0\n", "\nis_diary 1\n2\n")
                                  << "поле «is_diary» повреждено";
        // The length is raised from 0 to 2 along with the value, so the field is read whole and
        // then refused as a date.
        QTest::newRow("bad date") << QByteArray(good).replace("\nextend_to 0\n\n", "\nextend_to 2\nxx\n")
                                  << "поле «extend_to» повреждено";
    }

    void unreadable_bytes_are_refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!decode_draft(bytes, &why));
        QCOMPARE(why, error);
    }

    // A draft of the first format, written before the record knew the document's patient, still reads.
    void first_format_still_reads()
    {
        Draft d = a_draft();
        // The length counts UTF-8 bytes, not characters; a Cyrillic letter takes two.
        const QByteArray field = "\ndocument_patient " + QByteArray::number(d.current.document_patient.toUtf8().size())
            + "\n" + d.current.document_patient.toUtf8() + "\n";
        QByteArray bytes = encode_draft(d);
        QVERIFY(bytes.contains(field));
        // The pattern begins with the line break that closes the previous field, so one line break
        // is put back in its place.
        bytes.replace(field, "\n").replace("kovir-draft 2\n", "kovir-draft 1\n");
        QString error;
        const auto back = decode_draft(bytes, &error);
        QVERIFY2(back, qPrintable(error));
        CurrentCase expected = d.current;
        // The field has no source in the first format, so it comes back empty while the rest of
        // the record is unchanged.
        expected.document_patient.clear();
        QCOMPARE(case_lines(back->current), case_lines(expected));
        // The second format needs it.
        QVERIFY(!decode_draft(QByteArray(bytes).replace("kovir-draft 1\n", "kovir-draft 2\n"), &error));
    }

    void draft_follows_the_changes_and_goes_at_a_normal_end()
    {
        Sandbox sb;
        auto w = sb.main_window();
        DraftStore store(folder_);
        DraftKeeper keeper(store, *w, sb.current, w->document_edit()->document(), w.get(), 30);
        keeper.start();
        keeper.check_now(); // an empty document and record: nothing to write yet
        // The lock is there as soon as the keeper has started, before any draft, and shares the
        // draft's name up to the last suffix.
        QCOMPARE(files_in(folder_), QStringList{QFileInfo(store.own_path()).completeBaseName() + ".lock"});

        build_sample(*w, sb.current, "А");
        // The keeper writes in its own time, so the results are polled for rather than checked at
        // once.
        QTRY_VERIFY(holds_sample(store.own_path(), "А"));

        // A change of the record alone reaches the draft too.
        sb.current.attending_doctor = "Кузнецов К.К.";
        QTRY_COMPARE(decoded(store.own_path())->current.attending_doctor, QString("Кузнецов К.К."));

        // An empty document with a patient entered is still worth keeping.
        w->findChild<QAction*>("prot1")->trigger();
        QTRY_COMPARE(decoded(store.own_path())->document, QString());
        QVERIFY(QFile::exists(store.own_path()));

        // The document was emptied by prot1 above, so with the record back to its defaults nothing
        // is left to keep and the draft must go.
        sb.current = CurrentCase{};
        QTRY_VERIFY(!QFile::exists(store.own_path()));

        // The keeper goes on after removing a draft: the next change must create it again.
        w->append_to_document("Жалобы на зуд; ");
        QTRY_COMPARE(decoded(store.own_path())->document, QString("Жалобы на зуд; "));
        keeper.finish();
        // An empty list means that finish() removes the lock as well as the draft.
        QCOMPARE(files_in(folder_), QStringList());
    }

    void folder_that_cannot_be_made_is_reported()
    {
        // A plain file in the path makes creating the folder fail for any user, which access
        // rights alone would not do for root.
        const QString blocker = data_home_->filePath("blocker");
        QVERIFY(write_bytes(blocker, "a plain file where the folder should be"));
        const QString folder = blocker + "/drafts";
        Sandbox sb;
        auto w = sb.main_window();
        DraftStore store(folder);
        DraftKeeper keeper(store, *w, sb.current, w->document_edit()->document(), w.get(), 30);
        QCOMPARE(message_text_of([&] { keeper.start(); }),
                 QStringLiteral("Ковирон 2.1|Черновик документа не удаётся сохранить в папке %1: не удалось "
                                "создать папку %1.\nДокумент в окне цел, но после сбоя восстановить его будет нельзя.")
                     .arg(QDir::toNativeSeparators(folder)));
        w->append_to_document("Жалобы на зуд; ");
        keeper.check_now(); // a keeper that could not start writes nothing and says nothing more
        QCOMPARE(w->get_document_text(), QString("Жалобы на зуд; "));
        keeper.finish();
    }

    // A folder that goes away while the doctor works: said once, tried again on the next change.
    void failed_write_is_reported_once()
    {
        Sandbox sb;
        auto w = sb.main_window();
        DraftStore store(folder_);
        DraftKeeper keeper(store, *w, sb.current, w->document_edit()->document(), w.get(), 30);
        keeper.start();
        // The folder goes after a successful start, and a plain file takes its name, so the
        // keeper's later writes fail and cannot simply create the folder again.
        QVERIFY(QDir(folder_).removeRecursively());
        QVERIFY(write_bytes(folder_, "a plain file where the folder was"));
        int shown = 0;
        QString text;
        auto pending = on_modal("message", [&](QWidget* box) {
            ++shown;
            text = static_cast<QMessageBox*>(box)->text();
            static_cast<QMessageBox*>(box)->accept();
        });
        w->append_to_document("Жалобы на зуд; ");
        QTRY_COMPARE(shown, 1);
        QSaveFile probe(store.own_path()); // the system's words for the failure
        QVERIFY(!probe.open(QIODevice::WriteOnly));
        QCOMPARE(text,
                 QStringLiteral("Черновик документа не удаётся сохранить в папке %1: %2.\n"
                                "Документ в окне цел, но после сбоя восстановить его будет нельзя.")
                     .arg(QDir::toNativeSeparators(folder_), probe.errorString()));
        // The failed writes that follow, each tried afresh, are not said again. The first to end may
        // have started before the change; the second did not.
        QSignalSpy finished(&keeper, &DraftKeeper::write_finished);
        // Armed for a message that must not come: one more box would raise the count to 2.
        auto again = on_modal("message", [&](QWidget*) { ++shown; });
        w->append_to_document(" сыпь; ");
        QTRY_VERIFY(finished.size() >= 2);
        for (const QList<QVariant>& write : finished)
            QCOMPARE(write.at(0).toBool(), false);
        QCOMPARE(shown, 1);
        *again = false;

        // The document is not changed after the folder is back, so the draft appears through the
        // keeper's own repeated attempts, and it holds both pieces of text.
        QVERIFY(QFile::remove(folder_));
        QVERIFY(QDir().mkpath(folder_));
        QTRY_COMPARE(decoded(store.own_path())->document, QString("Жалобы на зуд;  сыпь; "));
        keeper.finish();
    }

    // A normal end removes the draft, but "Выход", which ends at once, leaves it while the document
    // holds text not registered, and the next start offers it.
    void end_of_a_run_data()
    {
        // The mode tells the copy how to end, "after" is what it prints below the line with its
        // draft's path, and "kept" says whether the draft outlives it.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Выход with text not registered") << "exit"
                                                        << "" << true;
        QTest::newRow("Выход after the registration") << "register-exit"
                                                      << "Больной зарегистрирован\n"
                                                      << false;
        QTest::newRow("Выход with an empty document") << "clear-exit"
                                                      << "" << false;
        QTest::newRow("close box after the registration question") << "close"
                                                                   << "asked\n"
                                                                   << false;
    }
    void end_of_a_run()
    {
        QFETCH(QString, mode);
        QFETCH(QString, after);
        QFETCH(bool, kept);
        Sandbox sb;
        auto copy = start_copy(sb, "А", mode);
        // Taken while the copy runs, because QProcess reports 0 once the process has ended.
        const qint64 pid = copy->processId();
        QVERIFY(copy->waitForFinished(20000));
        // Leaving a draft behind is not a crash here: the copy must end normally with code 0 in
        // all rows.
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy->exitCode(), 0);
        const QString out = QString::fromUtf8(copy->readAllStandardOutput());
        // The first output line names the draft. Its start and end are checked apart, because the
        // part of the file name after the process id is not known beforehand.
        QVERIFY2(out.startsWith("draft " + folder_ + "/draft-" + QString::number(pid)), qPrintable(out));
        QVERIFY2(out.endsWith(".draft\n" + after), qPrintable(out));
        if (!kept) {
            QCOMPARE(files_in(folder_), QStringList());
            return;
        }
        const QString left_path = draft_of(folder_, pid);
        // Only the draft itself may stay; a lock left beside it would make the list longer.
        QCOMPARE(files_in(folder_), QStringList{QFileInfo(left_path).fileName()});
        QVERIFY(holds_sample(left_path, "А"));
        DraftStore next(folder_);
        const std::vector<LeftDraft> left = next.left_drafts();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left.front().path, left_path);
    }

    void killed_copy_is_offered_at_the_next_start_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Да") << true;
        QTest::newRow("Нет") << false;
    }

    void killed_copy_is_offered_at_the_next_start()
    {
        QFETCH(bool, restore);
        Sandbox sb;
        auto copy = start_copy(sb, "А", "wait");
        const qint64 pid = copy->processId();
        // The kill must wait until the whole sample is on disk, or it could come before the first
        // complete draft.
        QTRY_VERIFY_WITH_TIMEOUT(holds_sample(draft_of(folder_, pid), "А"), 15000);
        const QString left_path = draft_of(folder_, pid);
        kill_copy(*copy);
        QCOMPARE(copy->exitStatus(), QProcess::CrashExit);
        // Read after the kill, when the copy can no longer write, so these bytes can be compared
        // exactly with the file after the answer.
        const QByteArray left_bytes = bytes_of(left_path);
        const Draft left = *decode_draft(left_bytes, nullptr);

        // The next start.
        auto w = sb.main_window();
        w->show();
        DraftStore store(folder_);
        DraftKeeper keeper(store, *w, sb.current, w->document_edit()->document(), w.get(), 30);
        // The keeper starts before the offer, so this run already has its own claim when a
        // restored draft passes to it.
        keeper.start();
        QString asked;
        auto pending = on_modal("draft_question", [&](QWidget* box) {
            asked = box->windowTitle() + '|' + static_cast<QMessageBox*>(box)->text();
            box->findChild<QAbstractButton*>(restore ? "yes" : "no")->click();
        });
        QCOMPARE(offer_left_drafts(w.get(), store, *w, sb.current), restore);
        QVERIFY(!*pending);
        QCOMPARE(asked, question_text(left));
        QVERIFY(!QFile::exists(left_path));

        if (restore) {
            QCOMPARE(w->get_document_text(), sample_document("А"));
            QCOMPARE(case_lines(sb.current), case_lines(sample_case("А")));
            // Checked before events are processed again: the file under this run's name still
            // holds the killed copy's bytes, so the restored work is on disk without waiting for
            // the keeper's next write.
            QCOMPARE(bytes_of(store.own_path()), left_bytes); // this run's own now
            QTRY_VERIFY(holds_sample(store.own_path(), "А"));
        } else {
            QCOMPARE(w->get_document_text(), QString());
            QCOMPARE(case_lines(sb.current), case_lines(CurrentCase{}));
            QCOMPARE(bytes_of(store.earlier_path()), left_bytes);
        }
        // Either answer settles the draft, so it is not offered a second time.
        QVERIFY(store.left_drafts().empty());
        keeper.finish();
        // finish() removes what belongs to this run; a declined draft stays under its new name.
        QCOMPARE(files_in(folder_), restore ? QStringList() : QStringList{"earlier.draft"});
    }

    void unreadable_draft_is_moved_aside_with_a_message_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray good = encode_draft(a_draft());
        QTest::newRow("truncated") << good.left(good.size() - 100) << "файл оборван";
        QTest::newRow("foreign") << QByteArray("{\"document\": \"текст\"}") << "это не черновик документа";
        QTest::newRow("newer version") << QByteArray(good).replace("kovir-draft 2\n", "kovir-draft 7\n")
                                       << "черновик записан более новой версией программы";
    }

    void unreadable_draft_is_moved_aside_with_a_message()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(QDir().mkpath(folder_));
        // It has no lock beside it, so it counts as left by a copy that is gone.
        QVERIFY(write_bytes(QDir(folder_).filePath("draft-424242-1-0.draft"), bytes));
        Sandbox sb;
        auto w = sb.main_window();
        DraftStore store(folder_);
        // Starts as true, so that the false checked below can come only from the call.
        bool restored = true;
        const QString message = message_text_of([&] { restored = offer_left_drafts(w.get(), store, *w, sb.current); });
        QVERIFY(!restored);
        QCOMPARE(message,
                 QStringLiteral("Ковирон 2.1|Черновик документа, оставшийся от прошлой работы, не удаётся "
                                "прочитать: %1.\nОн отложен в файл %2.")
                     .arg(reason, QDir::toNativeSeparators(store.earlier_path())));
        QCOMPARE(files_in(folder_), QStringList{"earlier.draft"});
        // Moved aside byte for byte, so a draft of a newer version is not damaged by a program
        // that cannot read it.
        QCOMPARE(bytes_of(store.earlier_path()), bytes);
        QCOMPARE(w->get_document_text(), QString());
    }

    // Two copies at once: one draft each; a start offers only the drafts of copies that are gone.
    void two_copies_keep_their_drafts_apart()
    {
        Sandbox sb;
        // Both copies share one data folder and one settings file; the tags make their documents
        // and records different, so a mix-up would show.
        auto a = start_copy(sb, "А", "wait");
        auto b = start_copy(sb, "Б", "wait");
        QTRY_VERIFY_WITH_TIMEOUT(holds_sample(draft_of(folder_, a->processId()), "А"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(holds_sample(draft_of(folder_, b->processId()), "Б"), 15000);
        const QString path_a = draft_of(folder_, a->processId());
        const QString path_b = draft_of(folder_, b->processId());

        // The temporary of a write that a running copy has in hand is its own.
        const QString writing = path_a + ".Ab12Cd";
        // The name has the same form as a leftover temporary, so only the running owner keeps it
        // from being cleared away.
        QVERIFY(write_bytes(writing, "half a draft"));
        DraftStore store(folder_);
        QVERIFY(store.left_drafts().empty());
        QVERIFY(QFile::exists(writing));
        QVERIFY(QFile::remove(writing));
        kill_copy(*a);
        {
            // The list stays alive while the other store looks, which is what holds the draft. The
            // end of the block lets it go, so that the loop below can find it again.
            const std::vector<LeftDraft> left = store.left_drafts();
            QCOMPARE(left.size(), size_t(1));
            QCOMPARE(left.front().path, path_a);
            // While one start holds it, another start does not offer it too.
            DraftStore other(folder_);
            QVERIFY(other.left_drafts().empty());
        }
        kill_copy(*b);
        QStringList paths;
        for (const LeftDraft& d : store.left_drafts())
            paths << d.path;
        // The order in which the store lists drafts is not part of the check, so both lists are
        // sorted.
        paths.sort();
        QStringList expected{path_a, path_b};
        expected.sort();
        QCOMPARE(paths, expected);
        // Being listed and let go without an answer must leave both drafts in place and whole.
        QVERIFY(holds_sample(path_a, "А"));
        QVERIFY(holds_sample(path_b, "Б"));
    }
};

QTEST_MAIN(TestDrafts)
#include "tst_drafts.moc"
