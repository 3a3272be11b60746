#include "support/print_case.h"
#include "support/test_support.h"

#include "app/dates.h"
#include "store/store_layout.h"
#include "wordout/docx_word_output.h"
#include "wordout/kept_prints.h"
#include "wordout/letterhead.h"
#include "wordout/print_document.h"
#include "wordout/printed_page.h"
#include "wordout/word_output_commands.h"
#include "wordout/word_processor.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace kovir;
using kovir::test::Sandbox;
using kovir::test::UrlCatcher;

namespace {

// What python-docx reads from a .docx: one line per paragraph, then the pictures (see read_docx.py).
QStringList read_with_python_docx(const QString& path)
{
    QProcess python;
    python.start("/usr/bin/python3", {KOVIR_READ_DOCX, path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        return {"python-docx failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Converts with LibreOffice in a profile of its own; the converted file's path, or empty.
QString convert_with_libreoffice(const QString& docx, const QString& format, const QString& out_dir)
{
    QTemporaryDir profile;
    QProcess office;
    office.start("soffice",
                 {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                  "--convert-to", format, "--outdir", out_dir, docx});
    if (!office.waitForFinished(120000) || office.exitCode() != 0)
        return {};
    const QString converted
        = QDir(out_dir).filePath(QFileInfo(docx).completeBaseName() + "." + format.section(':', 0, 0));
    return QFileInfo::exists(converted) ? converted : QString();
}

QByteArray png_bytes(int width, int height, int dpi)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (dpi > 0) {
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
    }
    image.save(&buffer, "PNG");
    if (dpi <= 0) {
        // A file that keeps no resolution: the pHYs chunk (length, type, 9 bytes, crc) taken out.
        const qsizetype at = bytes.indexOf("pHYs");
        if (at >= 4)
            bytes.remove(at - 4, 4 + 4 + 9 + 4);
    }
    return bytes;
}

void store_line(SettingsStore& store, int n, const QString& text, const QString& f, const QString& i, const QString& b,
                const QString& u, const QString& centr, const QString& str, const QString& line_col,
                const QString& line_centr)
{
    using namespace layout;
    const QString s = letterhead_section(n);
    store.save_setting(s, kLineText, text);
    store.save_setting(s, kLineSize, f);
    store.save_setting(s, kLineItalic, i);
    store.save_setting(s, kLineBold, b);
    store.save_setting(s, kLineUnderline, u);
    store.save_setting(s, kLineAlignment, centr);
    store.save_setting(s, kLineSpacing, str);
    store.save_setting(s, kLineRuleLength, line_col);
    store.save_setting(s, kLineRuleAlignment, line_centr);
    store.save_setting(s, kLineTest, "1");
}

// A cache folder of the test's own, for the documents handed to the word processor.
struct CacheFolder {
    QTemporaryDir dir;
    QByteArray before = qgetenv("XDG_CACHE_HOME");
    CacheFolder() { qputenv("XDG_CACHE_HOME", dir.path().toUtf8()); }
    ~CacheFolder() { qputenv("XDG_CACHE_HOME", before); }
};

constexpr QFile::Permissions kGroupAndOthers
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// The .docx output writing into folder, remembering the file it would open.
std::unique_ptr<DocxWordOutput> output_into(const QString& folder, QString* written)
{
    DocxOutputHooks hooks;
    hooks.folder = folder;
    hooks.base_name = "Эпикриз Иванов И.И. 22.12.2026 10-00-00";
    hooks.load_picture = load_picture_file;
    hooks.written = [written](const QString& path) { *written = path; };
    return std::make_unique<DocxWordOutput>(std::move(hooks));
}

} // namespace

class TestDocxWriter : public QObject {
    Q_OBJECT

private:
    Sandbox box_;
    QString epicrisis_; // the printed epicrisis, written once and read by several readers

    // An epicrisis under a letterhead with a picture, two lines, spacing and a rule; a laboratory
    // line with its units and exponents.
    void print_epicrisis()
    {
        const QString picture = box_.dir.filePath("герб.png");
        QVERIFY(test::write_bytes(picture, png_bytes(1000, 200, 0)));
        SettingsStore& store = *box_.store;
        store_line(store, 1, "ГБУЗ «Кожвендиспансер»", "14", "0", "1", "0", "ц", "1", "40", "ц");
        store_line(store, 3, "Отделение дерматологии", "12", "1", "0", "1", "пр", "0", "0", "лв");
        store.save_setting("blk(1)", "blank_print", "1");
        store.save_setting("blk(1)", "img_print", "1");
        store.save_setting("blk(1)", "img_path", picture);
        store.save_setting("blk(1)", "img_centr", "ц");
        CurrentCase& current = box_.current;
        current.document_kind = DocumentKind::Epicrisis;
        current.patient_name = "Иванов И.И.";
        current.case_number = "1234";
        current.attending_doctor = "Петров П.П.";
        current.head_of_department = "Сидоров С.С.";
        auto out = output_into(box_.dir.filePath("out"), &epicrisis_);
        print_document(
            *out, store, current,
            "Жалобы на зуд.\r\nОбъективно:  кожа чистая.\r\nКлинический анализ крови от 01.02.26:  Лейк 6 х 10^9/л; ",
            "22.12.2026");
        QVERIFY(!epicrisis_.isEmpty());
    }

private slots:
    void initTestCase() { print_epicrisis(); }

    // Every paragraph keeps its alignment, every run its size and styles, an empty paragraph the size
    // in force; one paragraph per line of the document, its opening bold and kept with the next.
    void read_by_python_docx()
    {
        const QString rule(41, '_');
        const QStringList expected{
            "1|24|12/---:[picture]",
            "1|24|",
            "1|28|14/B--:ГБУЗ «Кожвендиспансер»",
            "1|28|",
            "1|20|10/B--:" + rule,
            "2|24|12/-IU:Отделение дерматологии",
            "1|24|12/B--:Эпикриз к истории болезни № 1234",
            "1|24|",
            "0|24|12/---:Жалобы на зуд.",
            "0|24|12/B--:Объективно;12/---::  кожа чистая.|keep",
            "0|24|12/B--:Клинический анализ крови от ;12/---:01.02.26:  Лейк 6\u00a0х\u00a010;12/---S:9;12/---:/\u2060л; |keep",
            "0|24|",
            "0|24|12/---:Врач   Петров П.П.",
            "0|24|",
            "0|24|12/---:Зав. отделением   Сидоров С.С.",
            "2|24|12/---: 22.12.2026",
            // 1000 x 200 pixels at 96 dpi: its own size, the longer side held to 4 cm.
            "picture 1440000 x 288000",
            "first page header: ",
            "first page footer: стр. {PAGE} из {NUMPAGES}",
            "header: Иванов И.И.   И/б № 1234",
            "footer: стр. {PAGE} из {NUMPAGES}",
        };
        QCOMPARE(read_with_python_docx(epicrisis_).join('\n'), expected.join('\n'));
    }

    void converted_by_libreoffice()
    {
        QTemporaryDir out;
        const QString txt = convert_with_libreoffice(epicrisis_, "txt:Text (encoded):UTF8", out.path());
        QVERIFY2(!txt.isEmpty(), "LibreOffice could not convert the document to text");
        QString text = QString::fromUtf8(test::bytes_of(txt));
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        QCOMPARE(text,
                 QString("\n\nГБУЗ «Кожвендиспансер»\n\n" + QString(41, '_')
                         + "\nОтделение дерматологии\n"
                           "Эпикриз к истории болезни № 1234\n\nЖалобы на зуд.\nОбъективно:  кожа чистая.\n"
                           "Клинический анализ крови от 01.02.26:  Лейк 6\u00a0х\u00a0109/\u2060л; \n\n"
                           "Врач   Петров П.П.\n\nЗав. отделением   Сидоров С.С.\n 22.12.2026\n"));
        const QString pdf = convert_with_libreoffice(epicrisis_, "pdf", out.path());
        QVERIFY2(!pdf.isEmpty(), "LibreOffice could not convert the document to PDF");
        QVERIFY(test::bytes_of(pdf).startsWith("%PDF-"));
        if (!qEnvironmentVariableIsEmpty("KOVIR_KEEP_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("KOVIR_KEEP_PDF"));
    }

    // Sized from the picture's own resolution (96 dpi when it keeps none) up to 4 cm on its longer
    // side, or to the width given; never wider than the column nor taller than the text area.
    void picture_size_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("width_cm"); // 0: none given
        QTest::addColumn<QString>("expected");
        QTest::newRow("300 dpi") << 150 << 75 << 300 << 0.0 << "picture 457200 x 228600";
        QTest::newRow("no resolution") << 96 << 48 << 0 << 0.0 << "picture 914400 x 457200";
        QTest::newRow("own size over 4 cm") << 600 << 120 << 150 << 0.0 << "picture 1440000 x 288000";
        QTest::newRow("tall, own size over 4 cm") << 120 << 600 << 150 << 0.0 << "picture 288000 x 1440000";
        QTest::newRow("width given") << 150 << 75 << 300 << 15.0 << "picture 5400000 x 2700000";
        QTest::newRow("width given, past the column") << 3000 << 1500 << 300 << 20.0
                                                      << QString("picture %1 x %2")
                                                             .arg(printed_page::kColumnWidthEmu)
                                                             .arg(qRound64(printed_page::kColumnWidthEmu / 2.0));
        QTest::newRow("width given, taller than the page") << 200 << 3000 << 0 << 15.0
                                                           << QString("picture %1 x %2")
                                                                  .arg(qRound64(printed_page::kColumnHeightEmu / 15.0))
                                                                  .arg(printed_page::kColumnHeightEmu);
    }

    void picture_size()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, dpi);
        QFETCH(double, width_cm);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString picture = dir.filePath("p.png");
        QVERIFY(test::write_bytes(picture, png_bytes(width, height, dpi)));
        QString written;
        auto out = output_into(dir.path(), &written);
        out->start();
        out->set_alignment(Alignment::Right);
        out->add_picture(picture, width_cm > 0 ? std::optional<double>(width_cm) : std::nullopt);
        out->type_paragraph();
        out->type_text("После");
        out->release();
        QCOMPARE(read_with_python_docx(written).join('\n'),
                 QStringList({"2|24|12/---:[picture]", "2|24|12/---:После", expected}).join('\n'));
    }

    // A picture taller than the page, at the width the letterhead gives it, is lowered to the text
    // area's height (25.7 cm of A4 between the margins) and keeps its proportions.
    void tall_picture_fitted_to_the_page()
    {
        Sandbox box;
        const QString picture = box.dir.filePath("tall.png");
        QVERIFY(test::write_bytes(picture, png_bytes(200, 3000, 0)));
        box.store->save_setting("blk(1)", "img_print", "1");
        box.store->save_setting("blk(1)", "img_path", picture);
        box.store->save_setting("blk(1)", "pic_width", "15");
        QString written;
        auto out = output_into(box.dir.filePath("out"), &written);
        print_document(*out, *box.store, box.current, "Текст", "22.12.2026");
        const QStringList read = read_with_python_docx(written);
        const QStringList pictures = read.filter(QRegularExpression("^picture "));
        QCOMPARE(pictures, QStringList{"picture 616797 x 9251950"});
    }

    // A picture that is gone or no picture is skipped, and the run goes on.
    void unreadable_picture_skipped()
    {
        QTemporaryDir dir;
        const QString not_a_picture = dir.filePath("p.png");
        QVERIFY(test::write_bytes(not_a_picture, "no picture"));
        QString written;
        auto out = output_into(dir.path(), &written);
        out->start();
        out->add_picture(dir.filePath("gone.png"), std::nullopt);
        out->add_picture(not_a_picture, std::nullopt);
        out->set_font_size("крупный");
        out->set_font_size("16");
        out->type_text("Текст\tпосле: a<b && c>d\r\n");
        out->release();
        QCOMPARE(read_with_python_docx(written), QStringList{"0|32|16/---:Текст<tab>после: a<b && c>d<br>"});
    }

    // A file picked with "Все файлы" is told to be no picture from its first bytes: here a pipe that
    // sends a line of text and stays open, so a reader that wants the whole file would wait on it.
    void picture_checked_before_read_whole()
    {
        QTemporaryDir dir;
        const QString pipe_path = dir.filePath("не рисунок");
        QCOMPARE(::mkfifo(QFile::encodeName(pipe_path).constData(), 0600), 0);
        std::mutex mutex;
        std::condition_variable loaded_changed;
        bool loaded = false;
        bool gave_up = false;
        std::thread writer([&] {
            QFile pipe(pipe_path);
            if (!pipe.open(QIODevice::WriteOnly))
                return;
            pipe.write("Это текст, а не рисунок.\n");
            pipe.flush();
            std::unique_lock<std::mutex> lock(mutex);
            gave_up = !loaded_changed.wait_for(lock, std::chrono::seconds(5), [&] { return loaded; });
        });
        const std::optional<DocxPicture> picture = load_picture_file(pipe_path);
        {
            std::lock_guard<std::mutex> lock(mutex);
            loaded = true;
        }
        loaded_changed.notify_all();
        writer.join();
        QVERIFY(!picture);
        QVERIFY2(!gave_up, "the file was read to its end before its first bytes were checked");
    }

    // Two runs in the same second write two files.
    void never_overwrites()
    {
        QTemporaryDir dir;
        const auto first = write_new_file(dir.filePath("kovir"), "Бланк 22.12.2026 10-00-00", "first");
        const auto second = write_new_file(dir.filePath("kovir"), "Бланк 22.12.2026 10-00-00", "second");
        QCOMPARE(first.value_or(""), dir.filePath("kovir/Бланк 22.12.2026 10-00-00.docx"));
        QCOMPARE(second.value_or(""), dir.filePath("kovir/Бланк 22.12.2026 10-00-00 (2).docx"));
        QCOMPARE(test::bytes_of(*first), QByteArray("first"));
        QCOMPARE(test::bytes_of(*second), QByteArray("second"));
    }

    void file_names_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("name");
        QTest::newRow("epicrisis") << "Эпикриз"
                                   << "Иванов И.И."
                                   << "Эпикриз Иванов И.И. 05.01.2026 07-08-09";
        QTest::newRow("no patient") << "Документ"
                                    << ""
                                    << "Документ 05.01.2026 07-08-09";
        QTest::newRow("unsafe characters") << "Осмотр"
                                           << "a/b\\c:d*?\"<>|\r\n  e"
                                           << "Осмотр a b c d e 05.01.2026 07-08-09";
        QTest::newRow("dots stay inside the folder") << "Дневник"
                                                     << "../.."
                                                     << "Дневник .. .. 05.01.2026 07-08-09";
        // 59 letters and an emoji on the 60-character cut: the pair is not split, the name stays valid.
        QTest::newRow("long name, cut whole") << "Эпикриз" << QString(59, QChar(u'ж')) + QString::fromUtf8("😀") + "хвост"
                                              << "Эпикриз " + QString(59, QChar(u'ж')) + " 05.01.2026 07-08-09";
    }

    void file_names()
    {
        QFETCH(QString, kind);
        QFETCH(QString, patient);
        QFETCH(QString, name);
        QCOMPARE(word_output_base_name(kind, patient, QDateTime(QDate(2026, 1, 5), QTime(7, 8, 9))), name);
    }

    // The documents for the word processor stay in a folder of the user's own, open to him alone, and
    // the ones older than a week go at the next start.
    void private_print_folder()
    {
        CacheFolder cache;
        const QString folder = word_output_folder();
        QCOMPARE(folder, cache.dir.filePath("kovir/print"));
        // A folder left open by someone is closed to others before a document goes in.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        QString written;
        {
            UrlCatcher catcher;
            auto out
                = open_word_processor(nullptr, "Эпикриз", "Иванов И.И.", QDateTime(QDate(2026, 12, 22), QTime(9, 0)));
            print_document(*out, *box_.store, box_.current, "Текст", "22.12.2026");
            QCOMPARE(catcher.paths.size(), 1);
            written = catcher.paths[0];
        }
        QCOMPARE(QFileInfo(written).absolutePath(), folder);
        QCOMPARE(QFileInfo(folder).permissions() & kGroupAndOthers, QFile::Permissions());
        QCOMPARE(QFileInfo(written).permissions() & kGroupAndOthers, QFile::Permissions());
        QVERIFY(QFileInfo(written).permissions() & QFile::ReadOwner);

        const QString old = QDir(folder).filePath("Эпикриз Петров П.П. 01.12.2026 10-00-00.docx");
        QVERIFY(test::write_bytes(old, "old"));
        QFile aged(old);
        QVERIFY(aged.open(QIODevice::ReadWrite));
        QVERIFY(aged.setFileTime(QDateTime::currentDateTime().addDays(-8), QFileDevice::FileModificationTime));
        aged.close();
        QCOMPARE(remove_old_printed_files(folder, QDateTime::currentDateTime()), 1);
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(written));
    }

    // The folder cannot be made (a plain file stands in its place): the message names the file.
    void folder_not_writable()
    {
        CacheFolder cache;
        QVERIFY(test::write_bytes(cache.dir.filePath("kovir"), "a file, not a folder"));
        const QDateTime when(QDate(2026, 12, 22), QTime(10, 30, 0));
        const QString message = test::message_text_of([&] {
            auto out = open_word_processor(nullptr, "Эпикриз", "Иванов И.И.", when);
            print_document(*out, *box_.store, box_.current, "Текст", "22.12.2026");
        });
        QCOMPARE(message,
                 "Ковирон 2.1|Не удалось записать документ для word в файл\n" + cache.dir.path()
                     + "/kovir/print/Эпикриз Иванов И.И. 22.12.2026 10-30-00.docx");
    }

    // No program takes the file (the offscreen platform opens nothing): the message names the file, which stays.
    void nothing_opens_the_file()
    {
        CacheFolder cache;
        const QDateTime when(QDate(2026, 12, 22), QTime(10, 31, 0));
        const QString message = test::message_text_of([&] {
            auto out = open_word_processor(nullptr, "Бланк", "", when);
            out->start();
            out->release();
        });
        const QString path = cache.dir.path() + "/kovir/print/Бланк 22.12.2026 10-31-00.docx";
        QCOMPARE(message,
                 "Ковирон 2.1|Документ записан в файл\n" + path
                     + "\nно ни одна программа не открыла его. Откройте файл сами.");
        QVERIFY(QFileInfo::exists(path));
    }

    // "Печать в word" from the menu and the toolbar: a new file per run in the print folder, handed to
    // the word processor, and the PDF of the same page kept beside the protocols.
    void print_command_opens_a_new_file()
    {
        CacheFolder cache;
        UrlCatcher catcher;
        Sandbox box;
        box.current.document_kind = DocumentKind::Diary;
        box.current.patient_name = "Иванов И.И.";
        box.current.exam_time = "08:15";
        auto window = box.main_window();
        window->set_document_text("Состояние удовлетворительное.");
        auto* menu_item = window->findChild<QAction*>("prot16");
        QVERIFY(menu_item && menu_item->isEnabled());
        menu_item->trigger();
        window->dispatch_toolbar_key("word");

        QCOMPARE(catcher.paths.size(), 2);
        const QString first = catcher.paths[0];
        const QString second = catcher.paths[1];
        QVERIFY(first != second);
        for (const QString& path : {first, second}) {
            QCOMPARE(QFileInfo(path).absolutePath(), word_output_folder());
            QVERIFY2(QFileInfo(path).fileName().startsWith("Дневник Иванов И.И. "), qPrintable(path));
            QCOMPARE(read_with_python_docx(path).join('\n'),
                     QStringList({"0|24|12/---: " + short_date(QDate::currentDate())
                                      + " 08:15;12/B--:               Дневник наблюдения",
                                  "0|24|", "0|24|", "0|24|", "0|24|12/---:Состояние удовлетворительное.", "0|24|",
                                  "0|24|", "0|24|", "0|24|12/---:Врач   ",
                                  "first page header: ", "first page footer: стр. {PAGE} из {NUMPAGES}",
                                  "header: Иванов И.И.", "footer: стр. {PAGE} из {NUMPAGES}"})
                         .join('\n'));
        }
        const QStringList kept = test::kept_prints(box);
        QCOMPARE(kept.size(), 2);
        for (const QString& name : kept)
            QVERIFY2(QRegularExpression("^Иванов И\\.И\\. \\d\\d_\\d\\d_\\d{4} \\d\\d-\\d\\d-\\d\\d( \\(2\\))?\\.pdf$")
                         .match(name)
                         .hasMatch(),
                     qPrintable(name));
    }
};

QTEST_MAIN(TestDocxWriter)
#include "tst_docx_writer.moc"
