#include "app/panel_driving.h"
#include "support/pdf_reading.h"
#include "support/print_case.h"
#include "support/test_support.h"

#include "app/russian_translations.h"
#include "records/protocol_name.h"
#include "wordout/docx_word_output.h"
#include "wordout/kept_prints.h"
#include "wordout/paged_document.h"
#include "wordout/print_commands.h"
#include "wordout/printed_lines.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QToolBar>
#include <QtTest>

using namespace kovir;
using kovir::test::kept_prints;
using kovir::test::Sandbox;
using kovir::test::UrlCatcher;

namespace {

// The document of the tests: openings, a laboratory line with units, a range and an exponent.
const QString kDocument = "Жалобы на зуд.\r\nAn. morbi\r\nБолеет 5 лет.\r\nОбъективно\r\nКожные покровы чистые, \r\n"
                          "Общий анализ мочи от 01.02.26:  Белок 0 г/л; Лейкоциты 0-1  в п/зр; \r\n"
                          "Лейк 6,2 х 10^9/л; \r\nРекомендации: наблюдение; ";

// A line of the document as pdftotext reads the printed copy: the runs in a row (the exponent after
// its 10), a non-breaking space as a space, the word joiner unseen, and blanks run together.
QString as_read(const QString& line)
{
    QString text;
    for (const PrintedRun& run : printed_line(line))
        text += run.text;
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    text.remove(QChar(0x2060));
    return text.simplified();
}

QStringList simplified(const QStringList& lines)
{
    QStringList out;
    for (const QString& line : lines)
        out << line.simplified();
    return out;
}

// "Сохранить PDF…" from the menu, answered with path.
void save_pdf_from_menu(MainWindow& window, const QString& path)
{
    test::ModalExpectation ask("pdf_file", [&](QWidget* w) {
        auto* files = qobject_cast<QFileDialog*>(w);
        QVERIFY(files);
        QCOMPARE(files->windowTitle(), QString("Сохранить PDF"));
        files->selectFile(path);
        QMetaObject::invokeMethod(files, "accept");
    });
    test::trigger_menu(&window, "prot19");
    QVERIFY(ask.opened());
}

constexpr QFile::Permissions kGroupAndOthers
    = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

} // namespace

class TestPrintCommands : public QObject {
    Q_OBJECT

private:
    QTemporaryDir cache_;

private slots:
    void initTestCase()
    {
        QVERIFY(install_russian_translations(*QCoreApplication::instance()));
        qputenv("XDG_CACHE_HOME", cache_.path().toUtf8());
    }

    // The saved PDF of each kind: every line of the document in order, as pdftotext reads it (blanks
    // run together, the dated title's date and name two lines apart), under the title and above the
    // signature and the page number; its fonts embedded; the very same file
    // kept in "Док/Печать"; the page as the preview paints it.
    void saved_pdf_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QStringList>("above");
        QTest::addColumn<QStringList>("below");
        const QString date = test::today();
        QTest::newRow("epicrisis") << DocumentKind::Epicrisis << QStringList{"Эпикриз к истории болезни № 1234"}
                                   << QStringList{"Врач Петров П.П.", "Зав. отделением Сидоров С.С.", date};
        QTest::newRow("examination") << DocumentKind::Examination
                                     << QStringList{date + " 10:30", "Осмотр в отделении дерматологии"}
                                     << QStringList{"Врач Петров П.П.", "Зав. отделением Сидоров С.С."};
        QTest::newRow("diary") << DocumentKind::Diary << QStringList{date + " 10:30", "Дневник наблюдения"}
                               << QStringList{"Врач Петров П.П."};
    }

    void saved_pdf()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QStringList, above);
        QFETCH(QStringList, below);
        Sandbox box;
        test::enter_printed_case(box.current, kind);
        auto window = box.main_window();
        window->set_document_text(kDocument);
        QTemporaryDir out;
        const QString path = out.filePath("эпикриз.pdf");
        save_pdf_from_menu(*window, path);

        QStringList body;
        for (const QString& line : kDocument.split("\r\n"))
            body << as_read(line);
        QCOMPARE(simplified(test::pdf_text_lines(path)).join('\n'),
                 (above + body + below + QStringList{"стр. 1 из 1"}).join('\n'));
        for (const QString& font : test::pdf_fonts(path))
            QVERIFY2(font.endsWith(" emb=yes"), qPrintable(font));
        QVERIFY(!test::pdf_fonts(path).isEmpty());
        QCOMPARE(QFileInfo(path).permissions() & kGroupAndOthers, QFile::Permissions());

        const QStringList kept = kept_prints(box);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(QRegularExpression("^Иванов И\\.И\\. \\d\\d_\\d\\d_\\d{4} \\d\\d-\\d\\d-\\d\\d\\.pdf$")
                     .match(kept[0])
                     .hasMatch(),
                 qPrintable(kept[0]));
        QCOMPARE(test::bytes_of(box.dir.filePath("Док/Печать/" + kept[0])), test::bytes_of(path));

        // The preview paints the pages with the same code onto its printer; here onto a picture.
        const std::shared_ptr<PagedDocument> pages = paged_document_of(window->context());
        QCOMPARE(pages->page_count(), 1);
        const QImage pdf_page = test::pdf_page_image(path, 1, 50);
        QImage painted(pdf_page.size(), QImage::Format_Grayscale8);
        painted.fill(Qt::white);
        {
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            pages->paint_page(painter, 0, 50);
        }
        QVERIFY2(test::grey_difference(painted, pdf_page) < 4,
                 qPrintable(QString::number(test::grey_difference(painted, pdf_page))));
    }

    // A long document: numbered pages, the header from page 2 on, and an opening never left alone at
    // the bottom of a page.
    void pages_and_their_furniture()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Epicrisis);
        auto window = box.main_window();
        QStringList lines;
        for (int n = 1; n <= 150; ++n)
            lines << QString("Строка %1.").arg(n);
        window->set_document_text(lines.join("\r\n"));
        const std::shared_ptr<PagedDocument> plain = paged_document_of(window->context());
        QCOMPARE(plain->page_count(), 4);

        QTemporaryDir dir;
        const QString plain_pdf = dir.filePath("plain.pdf");
        QVERIFY(test::write_bytes(plain_pdf, pdf_of(*plain, "plain")));
        const QStringList page1 = test::pdf_text_lines(plain_pdf, 1, 1);
        QCOMPARE(page1.constLast(), QString("стр. 1 из 4"));
        const QString last_on_page1 = page1.at(page1.size() - 2);
        QCOMPARE(simplified(test::pdf_text_lines(plain_pdf, 2, 2).mid(0, 1)), QStringList{"Иванов И.И. И/б № 1234"});
        QCOMPARE(test::pdf_text_lines(plain_pdf, 4, 4).constLast(), QString("стр. 4 из 4"));
        QCOMPARE(simplified(page1).constFirst(), QString("Эпикриз к истории болезни № 1234"));

        // An opening where page 1 ends moves over to page 2 with the line after it.
        const int last = last_on_page1.section(' ', 1, 1).chopped(1).toInt();
        QVERIFY2(last > 10, qPrintable(last_on_page1));
        lines[last - 1] = "Локальный статус";
        window->set_document_text(lines.join("\r\n"));
        const QString kept_pdf = dir.filePath("kept.pdf");
        QVERIFY(test::write_bytes(kept_pdf, pdf_of(*paged_document_of(window->context()), "kept")));
        const QStringList kept1 = test::pdf_text_lines(kept_pdf, 1, 1);
        QCOMPARE(kept1.at(kept1.size() - 2), QString("Строка %1.").arg(last - 1));
        QCOMPARE(simplified(test::pdf_text_lines(kept_pdf, 2, 2).mid(0, 3)),
                 (QStringList{"Иванов И.И. И/б № 1234", "Локальный статус", QString("Строка %1.").arg(last + 1)}));
    }

    // "Предварительный просмотр" from the toolbar: the system's preview, modal, in Russian, showing
    // the pages; closed without printing it keeps nothing.
    void preview()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Epicrisis);
        auto window = test::shown_window(box);
        window->set_document_text(kDocument);
        QString title;
        bool modal = false;
        int pages = 0;
        QStringList captions;
        {
            test::ModalExpectation preview("preview", [&](QWidget* w) {
                title = w->windowTitle();
                modal = w->isModal();
                if (auto* widget = w->findChild<QPrintPreviewWidget*>())
                    pages = widget->pageCount();
                for (QAction* a : w->findChild<QToolBar*>()->actions())
                    if (!a->isSeparator() && !a->text().isEmpty())
                        captions << a->text();
                qobject_cast<QDialog*>(w)->reject();
            });
            window->dispatch_toolbar_key("prosmotr");
            QVERIFY(preview.opened());
        }
        QCOMPARE(title, QString("Предварительный просмотр"));
        QVERIFY(modal);
        QCOMPARE(pages, 1);
        QCOMPARE(captions.join('|'),
                 QString("По ширине|На всю страницу|Уменьшить|Увеличить|Книжная|Альбомная|Первая страница|"
                         "Предыдущая страница|Следующая страница|Последняя страница|Показать одну страницу|"
                         "Показать титульные страницы|Показать обзор всех страниц|Параметры страницы|Печать"));
        QCOMPARE(kept_prints(box), QStringList());
    }

    // Ctrl+P opens the system's print dialog; cancelled, nothing is printed or kept.
    void ctrl_p_opens_the_print_dialog()
    {
        Sandbox box;
        auto window = test::shown_window(box);
        window->activateWindow();
        QString title;
        {
            test::ModalExpectation print("print", [&](QWidget* w) {
                title = w->windowTitle();
                qobject_cast<QDialog*>(w)->reject();
            });
            QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
            QVERIFY(print.opened());
        }
        QCOMPARE(title, QString("Печать"));
        QCOMPARE(window->findChild<QAction*>("prot18")->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(kept_prints(box), QStringList());
    }

    // The copy cannot be kept (a plain file stands where "Печать" should be): a message names it,
    // and the PDF is saved all the same.
    void copy_not_kept()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Diary);
        auto window = box.main_window();
        window->set_document_text("Состояние удовлетворительное.");
        QVERIFY(test::write_bytes(box.dir.filePath("Док/Печать"), "not a folder"));
        QTemporaryDir out;
        const QString path = out.filePath("дневник.pdf");
        const QString message = test::message_text_of([&] { save_pdf_from_menu(*window, path); });
        const QRegularExpression expected("^Ковирон 2\\.1\\|Не удалось сохранить копию напечатанного документа в файл\n"
                                          + QRegularExpression::escape(box.dir.filePath("Док/Печать/Иванов И.И. "))
                                          + "\\d\\d_\\d\\d_\\d{4} \\d\\d-\\d\\d-\\d\\d\\.pdf$");
        QVERIFY2(expected.match(message).hasMatch(), qPrintable(message));
        QCOMPARE(test::pdf_page_count(path), 1);
    }

    // "Печать" of the archive search opens the latest kept print of the selected protocol with the
    // desktop's viewer; a protocol never printed says so.
    void archive_search_opens_the_kept_print()
    {
        Sandbox box;
        test::enter_printed_case(box.current, DocumentKind::Epicrisis);
        auto window = box.main_window();
        window->set_document_text("Текст.");
        const QString protocol = protocol_file_name("Иванов И.И.", QDate::currentDate());
        QVERIFY(test::write_bytes(box.dir.filePath("Док/Прот/" + protocol), "Текст.\r\n"));
        QVERIFY(test::write_bytes(
            box.dir.filePath("Док/Прот/" + protocol_file_name("Иванович А.А.", QDate::currentDate())), "Текст.\r\n"));
        QTemporaryDir out;
        save_pdf_from_menu(*window, out.filePath("1.pdf"));
        const QStringList kept = kept_prints(box);
        QCOMPARE(kept.size(), 1);

        UrlCatcher catcher;
        QString never_printed;
        test::ModalExpectation search("sorch", [&](QWidget* d) {
            d->findChild<QLineEdit*>("Text1")->setText("Иванов");
            test::click(d, "Command1");
            auto* found = d->findChild<QListWidget*>("list1");
            QCOMPARE(test::items(found),
                     (QStringList{protocol, protocol_file_name("Иванович А.А.", QDate::currentDate())}));
            found->setCurrentRow(0);
            test::click(d, "Command5");
            found->setCurrentRow(1);
            never_printed = test::message_text_of([&] { test::click(d, "Command5"); });
        });
        test::trigger_menu(window.get(), "s2");
        QVERIFY(search.opened());
        QCOMPARE(catcher.paths, QStringList{box.dir.filePath("Док/Печать/" + kept[0])});
        QCOMPARE(never_printed,
                 "Внимание!|Напечатанной копии протокола " + protocol_file_name("Иванович А.А.", QDate::currentDate())
                     + " нет в папке " + box.dir.filePath("Док/Печать") + ".");
    }

    // The .docx and the kept print are named after the patient the document was written for, also
    // once registration has emptied the patient's name.
    void named_after_the_patient_after_registration()
    {
        Sandbox box;
        auto window = box.main_window();
        test::ModalExpectation patient("bolnoy", [](QWidget* d) {
            d->findChild<QLineEdit*>("Text1")->setText("Сидорова А.Б.");
            test::click(d, "Command1");
        });
        test::trigger_menu(window.get(), "prot4");
        QVERIFY(patient.opened());
        QCOMPARE(box.current.patient_name, QString("Сидорова А.Б."));
        const QString registered = test::message_text_of([&] { test::trigger_menu(window.get(), "s1"); });
        QCOMPARE(registered, QString("Регистрация|Больной зарегистрирован"));
        QCOMPARE(box.current.patient_name, QString());

        UrlCatcher catcher;
        test::trigger_menu(window.get(), "prot16");
        QCOMPARE(catcher.paths.size(), 1);
        QVERIFY2(QFileInfo(catcher.paths[0]).fileName().startsWith("Эпикриз Сидорова А.Б. "),
                 qPrintable(catcher.paths[0]));
        const QStringList kept = kept_prints(box);
        QCOMPARE(kept.size(), 1);
        QVERIFY2(kept[0].startsWith(protocol_file_name("Сидорова А.Б.", QDate::currentDate()).chopped(4) + " "),
                 qPrintable(kept[0]));
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_print_commands.moc"
