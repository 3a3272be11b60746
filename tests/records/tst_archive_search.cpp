/*
 * Drives the archive search dialog with typed text and mouse clicks against a temporary protocol
 * folder. A test builds an Archive, adjusts files in it, then usually puts a SearchDialog on top
 * and compares list rows, message boxes and viewer text with the expected strings. A name search
 * is finished as soon as the button press returns, while a text search is answered later from the
 * index's thread, so its helper waits. Hooks for modal windows must be installed before the
 * command that opens them, because the command does not return until the window closes.
 */
#include "app/main_window.h"
#include "records/archive_search.h"
#include "records/found_line_delegate.h"
#include "records/protocol_search.h"
#include "records/protocol_viewer.h"
#include "support/test_support.h"
#include "textsearch/index_keeper.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStringEncoder>
#include <QTextEdit>
#include <QtTest>

using namespace kovir;
using kovir::test::cp1251;
using kovir::test::message_text_of;
using kovir::test::on_modal;
using kovir::test::Sandbox;
using kovir::test::write_bytes;

namespace {

// The date at the end of a name is day_month_year. The text search orders and filters by it: the
// files are all written during the test, so the expected order could not come from their file
// times.
const QString kIvanov = "Иванов И.И. 01_02_2024.txt";
const QString kIvanova = "иванова А.А. 03_04_2024.txt";
const QString kIvanovsky = "ИВАНОВСКИЙ Б. 05_06_2024.txt";
const QString kFedorov = "Фёдоров Ф.Ф. 07_08_2024.txt";
const QString kFedorova = "Федорова Е.Е. 09_10_2024.txt";
const QString kYozhov = "ЕЖОВ Е. 11_12_2024.txt";
const QString kSyomin = QString::fromUtf16(u"Се\u0308мин С. 01_03_2024.txt"); // "ё" written as "е" + U+0308

// Members initialise in declaration order and lean on the earlier ones: the window comes from the
// sandbox, the index path from its folder, and the keeper needs both the path and protocol_dir(),
// which asks the window. Reordering them would read members that are not built yet.
struct Archive {
    Sandbox sb;
    std::unique_ptr<MainWindow> w = sb.main_window();
    QString index_path = sb.dir.filePath("cache/protocols.sqlite");
    std::unique_ptr<ProtocolIndexKeeper> index = std::make_unique<ProtocolIndexKeeper>(index_path, protocol_dir());

    Archive()
    {
        // Ten files, nine of them .txt. "Иванов.doc" begins like the three Иванов protocols but is
        // absent from every expected result, which shows that the extension counts.
        for (const QString& name :
             {kIvanov, kIvanova, kIvanovsky, QString("Петров П.П. 01_01_2024.txt"), QString("Ёлкин Ё. 02_01_2024.txt"),
              QString("Иванов.doc"), kFedorov, kFedorova, kYozhov, kSyomin})
            write_bytes(protocol(name), cp1251("Протокол " + name + "\r\n"));
        // Two decoys that also begin with "Иванов": a folder with a .txt name, and a file in
        // doc_dir() instead of the protocol folder. Either would turn up under "Иван" if folders
        // were listed or the wrong directory were searched.
        QDir(protocol_dir()).mkdir("Иванов папка.txt");
        write_bytes(QDir(w->context().doc_dir()).filePath("Иванов вне папки.txt"), "x");
    }
    QString protocol_dir() const { return w->context().protocol_dir(); }
    QString protocol(const QString& name) const { return QDir(protocol_dir()).filePath(name); }
    QString journal() const { return w->context().journal_path(); }
};

// The same content is kept twice: text is the viewer's own string with "\r\n" line ends,
// widget_text is what QTextEdit returns, with "\n". If no viewer opens, opened stays false and the
// strings stay empty.
struct Shown {
    bool opened = false;
    QString caption;
    QString widget_text;
    QString text;
};

// Runs command and reports the viewer it opened, if any.
Shown viewer_of(const std::function<void()>& command)
{
    Shown shown;
    // The hook runs while command is still inside the modal viewer, so it copies what it needs
    // into shown before the window goes away. The flag is cleared afterwards so that an unused
    // hook does not wait for some later viewer.
    auto pending = on_modal("res", [&](QWidget* v) {
        shown.opened = true;
        shown.caption = v->windowTitle();
        shown.widget_text = v->findChild<QTextEdit*>("Text1")->toPlainText();
        // The cast is unchecked: it relies on the window named "res" being a ProtocolViewer.
        shown.text = static_cast<ProtocolViewer*>(v)->text();
    });
    command();
    *pending = false;
    return shown;
}

// Rows are read from top to bottom, so comparing the result checks the order as well as the
// content.
QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Holds a reference into the Archive's context and index through the dialog, so the Archive must
// outlive it. The dialog is declared first because the widget pointers are looked up in it by
// object name.
struct SearchDialog {
    ArchiveSearch dialog;
    QLineEdit* text1;
    QListWidget* list1;
    QLineEdit* words;
    QLabel* count;
    explicit SearchDialog(Archive& a)
        : dialog(a.w->context(), *a.index, a.w.get()), text1(dialog.findChild<QLineEdit*>("Text1")),
          list1(dialog.findChild<QListWidget*>("list1")), words(dialog.findChild<QLineEdit*>("TextWords")),
          count(dialog.findChild<QLabel*>("FoundCount"))
    {
        // Shown without a modal loop, so the test keeps control and can click. The visibility
        // checks on the progress bar also need a shown parent.
        dialog.show();
    }
    // Types the words (and the dates) and searches; the answer comes from the index's thread.
    void search_text(const QString& typed, const QString& from = {}, const QString& to = {})
    {
        // Both date boxes are overwritten on each call, so omitted dates clear those of the
        // previous search. The name in Text1 is left alone and still narrows the result.
        words->clear();
        kovir::test::type_text(words, typed);
        dialog.findChild<QLineEdit*>("DateFrom")->setText(from);
        dialog.findChild<QLineEdit*>("DateTo")->setText(to);
        press("Command1");
        // Keeps the event loop running until the "searching" caption is replaced. On a timeout the
        // macro records the failure and returns from this helper, not from the calling test.
        QTRY_VERIFY(count->text() != "Поиск…");
    }
    void press(const char* button) { QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton); }
    // Leaves the words box as it is. After a text search the caller has to clear words first, or
    // the same button would search by text again.
    void search(const QString& typed)
    {
        text1->clear();
        kovir::test::type_text(text1, typed);
        press("Command1");
    }
    void double_click(int row)
    {
        // The item rectangle is in viewport coordinates, so the clicks go to the viewport and not
        // to the list. The single click first makes the row current, and the viewer takes its
        // caption from the current row.
        const QRect r = list1->visualItemRect(list1->item(row));
        QTest::mouseClick(list1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(list1->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

class TestArchiveSearch : public QObject {
    Q_OBJECT
private slots:
    void pattern_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // The expected order ignores letter case. By plain code points "ИВАНОВСКИЙ" would come
        // first, since capital "В" precedes small "в"; here the space after "Иванов" sorts before
        // "а", and "а" before "с".
        const QStringList three{kIvanov, kIvanova, kIvanovsky};
        QTest::newRow("prefix, sorted by name") << "Иван" << three;
        QTest::newRow("any letter case") << "иВАН" << three;
        QTest::newRow("ё and Ё") << "ёлкин" << QStringList{"Ёлкин Ё. 02_01_2024.txt"};
        QTest::newRow("longer prefix") << "Иванов И" << QStringList{kIvanov};
        QTest::newRow("typed ?") << "?ванов" << three;
        // The match still ends in the middle of the name: "*П.П." finds "Петров П.П.
        // 01_01_2024.txt", so whatever follows the typed text is left open.
        QTest::newRow("typed *") << "*П.П." << QStringList{"Петров П.П. 01_01_2024.txt"};
        // Matching treats "е" and "ё" alike but sorting does not. If they were folded for the
        // sort, "Фёдоров " would precede "Федорова"; the expected order has "Федорова" first
        // because "е" comes before "ё".
        const QStringList fedorovs{kFedorova, kFedorov};
        QTest::newRow("е finds ё") << "Федоров" << fedorovs;
        QTest::newRow("ё finds е") << "фЁдоров" << fedorovs;
        QTest::newRow("Е finds Ё") << "Елкин" << QStringList{"Ёлкин Ё. 02_01_2024.txt"};
        QTest::newRow("Ё finds Е") << "Ёжов" << QStringList{kYozhov};
        QTest::newRow("? for ё") << "Ф?доров" << fedorovs;
        QTest::newRow("* then ё") << "*ёдоров" << fedorovs;
        QTest::newRow("decomposed ё, typed е") << "Семин" << QStringList{kSyomin};
        QTest::newRow("decomposed ё, typed ё") << "сёмин" << QStringList{kSyomin};
        // The file name holds two code points between "С" and "м", the letter "е" and U+0308, yet
        // one "?" has to cover both. The name must therefore be composed before it is matched.
        QTest::newRow("decomposed ё, typed ?") << "С?мин" << QStringList{kSyomin};
        QTest::newRow("decomposed ё typed") << QString::fromUtf16(u"Фе\u0308доров") << fedorovs;
        QTest::newRow("е is not э") << "Эжов" << QStringList{};
        QTest::newRow("no match") << "Сидоров" << QStringList{};
        // Typed paths find nothing, even "..\\Прот\\Иван", which would lead back into the protocol
        // folder: the typed text is a pattern for names, not a path.
        QTest::newRow("parent folder") << "../Иван" << QStringList{};
        QTest::newRow("backslash") << "..\\Прот\\Иван" << QStringList{};
        QTest::newRow("absolute") << "/tmp" << QStringList{};
    }
    void pattern()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Archive a;
        // Calls the search function directly, without a dialog, so a failure here is in the
        // matching and not in the widgets.
        QCOMPARE(find_protocols(a.protocol_dir(), typed), found);
    }

    // The name is read from the current case when a dialog is built, so a second dialog made after
    // clearing it starts with an empty box.
    void opens_with_patient_name()
    {
        Archive a;
        a.sb.current.patient_name = "Петров П.П.";
        SearchDialog with(a);
        QCOMPARE(with.text1->text(), QString("Петров П.П."));
        QCOMPARE(with.dialog.windowTitle(), QString("Поиск эпикризов"));
        a.sb.current.patient_name.clear();
        SearchDialog without(a);
        QCOMPARE(without.text1->text(), QString());
    }

    void menu_and_toolbar_open_it()
    {
        Archive a;
        for (const QString via : {"menu", "toolbar"}) {
            bool opened = false;
            // The hook is armed anew for each route, and opened starts false each time, so the
            // toolbar pass cannot succeed on the menu's result.
            auto pending = on_modal("sorch", [&](QWidget*) { opened = true; });
            if (via == "menu")
                a.w->findChild<QAction*>("s2")->trigger();
            else
                a.w->dispatch_toolbar_key("sorch");
            *pending = false;
            QVERIFY2(opened, qPrintable(via));
        }
    }

    void search_lists_matches_and_empty_box_keeps_them()
    {
        Archive a;
        SearchDialog s(a);
        s.search("иван");
        QCOMPARE(items(s.list1), (QStringList{kIvanov, kIvanova, kIvanovsky}));
        // Pressing search with both boxes empty does nothing: no message box appears, which the
        // helper reports as an empty string, and the three earlier rows remain.
        s.text1->clear();
        QCOMPARE(message_text_of([&] { s.press("Command1"); }), QString());
        QCOMPARE(items(s.list1), (QStringList{kIvanov, kIvanova, kIvanovsky}));
    }

    void nothing_found()
    {
        Archive a;
        SearchDialog s(a);
        // A successful search comes first, so the empty list at the end proves that a failed
        // search removes old rows. The message helper joins title and text with "|".
        s.search("иван");
        QCOMPARE(message_text_of([&] { s.search("Сидоров"); }), QString("Поиск окончен|Пациент не найден"));
        QCOMPARE(items(s.list1), QStringList());
    }

    // A folder that is gone (a share not mounted) is not an empty archive.
    void vanished_folder_is_not_reachable()
    {
        Archive a;
        SearchDialog s(a);
        s.search("иван");
        QVERIFY(QDir(a.protocol_dir()).removeRecursively());
        QCOMPARE(message_text_of([&] { s.search("иван"); }),
                 "Поиск окончен|Папка протоколов " + QDir::toNativeSeparators(a.protocol_dir())
                     + " недоступна. Возможно, она удалена или переименована, или не подключена сетевая папка.");
        QCOMPARE(items(s.list1), QStringList());
    }

    void one_line_protocol_shows_as_two_lines()
    {
        Archive a;
        // The viewer puts "\r\n" in front of the file's text, which is how a one-line file becomes
        // two lines. Row 1 in the double click below is "иванова", second in the sorted list.
        QVERIFY(write_bytes(a.protocol(kIvanova), cp1251("Жалобы на зуд кожи, ёмкость №1.\r\n")));
        SearchDialog s(a);
        s.search("иван");
        const Shown shown = viewer_of([&] { s.double_click(1); });
        QVERIFY(shown.opened);
        QCOMPARE(shown.caption, kIvanova);
        QCOMPARE(shown.text, QString("\r\nЖалобы на зуд кожи, ёмкость №1.\r\n"));
        QCOMPARE(shown.widget_text, QString("\nЖалобы на зуд кожи, ёмкость №1.\n"));
    }

    void vanished_protocol_is_reported()
    {
        Archive a;
        SearchDialog s(a);
        s.search("иван");
        // The file goes away after the list was filled, so the row is still there and the failure
        // has to be noticed on opening. The "res" hook is there to prove that no viewer appears
        // beside the message.
        QVERIFY(QFile::remove(a.protocol(kIvanov)));
        bool viewer = false;
        auto pending = on_modal("res", [&](QWidget*) { viewer = true; });
        const QString message = message_text_of([&] { s.double_click(0); });
        *pending = false;
        QCOMPARE(message,
                 "Внимание!|Не удалось прочитать файл " + QDir::toNativeSeparators(a.protocol(kIvanov))
                     + ": возможно, он удалён, переименован или недоступен.");
        QVERIFY(!viewer);
    }

    // Archive does not write a journal, so the file is absent here without any preparation.
    void missing_journal()
    {
        Archive a;
        SearchDialog s(a);
        QCOMPARE(message_text_of([&] { s.press("Command3"); }), QString("Внимание!|Журнал отсутствует"));
    }

    void empty_journal_shows_nothing()
    {
        Archive a;
        // A journal of zero bytes is handled differently from a missing one: neither a viewer nor
        // a message is expected.
        QVERIFY(write_bytes(a.journal(), QByteArray()));
        SearchDialog s(a);
        bool anything = false;
        auto pending = on_modal("", [&](QWidget*) { anything = true; });
        s.press("Command3");
        *pending = false;
        QVERIFY(!anything);
    }

    // The viewer takes list1's current text as its caption, for the journal too.
    void journal_under_selected_caption()
    {
        Archive a;
        QVERIFY(write_bytes(a.journal(), cp1251("Журнал дерматологического отделения c 01.02.2024\r\n\r\n1. запись")));
        SearchDialog s(a);
        // The file ends without a line break but the shown text ends with one, so the viewer
        // closes the last line itself, besides adding the leading "\r\n".
        const QString journal_text = "\r\nЖурнал дерматологического отделения c 01.02.2024\r\n\r\n1. запись\r\n";
        const Shown unselected = viewer_of([&] { s.press("Command3"); });
        QVERIFY(unselected.opened);
        QCOMPARE(unselected.caption, QString());
        QCOMPARE(unselected.text, journal_text);

        s.search("иван");
        s.list1->setCurrentRow(2);
        const Shown selected = viewer_of([&] { s.press("Command3"); });
        QCOMPARE(selected.caption, kIvanovsky);
        QCOMPARE(selected.text, journal_text);
    }

    void help_shows_the_search_page()
    {
        Archive a;
        SearchDialog s(a);
        QString seen;
        auto pending = on_modal("help", [&](QWidget* h) {
            // Title and body are joined with "|" and compared character by character, so an edit
            // to the help page needs the same edit here.
            seen = h->findChild<QLineEdit*>("Text2")->text() + "|" + h->findChild<QTextEdit*>("Text1")->toPlainText();
        });
        s.press("Command4");
        *pending = false;
        QCOMPARE(seen,
                 QString("Поиск эпикризов|В верхнем текстовом окне наберите фамилию пациента, нажмите поиск. "
                         "Все возможные вырианты появятся в списке. Найдите подходящий и дважды щёлкните мышкой- "
                         "эпикриз отобразится в окне. Эпикриз и вся информация о пациенте сохраняются, если вы "
                         "зарегистрировали его. Кнопка \"Журнал\" выводит файл журнала."));
    }
    // Only regular files that resolve inside "Прот": a link pointing outside is neither listed nor
    // opened, a link to another protocol is, and a file that became such a link after the search
    // is refused.
    void links_out_of_the_folder_stay_out()
    {
        Archive a;
        const QString outside = QDir(a.sb.data_folder()).filePath("secret.txt");
        QVERIFY(write_bytes(outside, cp1251("Чужой файл\r\n")));
        QVERIFY(QFile::link(outside, a.protocol("Иванов наружу.txt")));
        // A relative link is resolved from the folder that holds it: two levels up from the
        // protocol folder is the data folder, so this reaches the same outside file as the
        // absolute link above.
        QVERIFY(QFile::link("../../secret.txt", a.protocol("Иванов относительно.txt")));
        QVERIFY(QFile::link("/etc/passwd", a.protocol("Иванов passwd.txt")));
        // The target does not exist, so the link resolves to no file and must not be listed.
        QVERIFY(QFile::link(a.protocol("нет такого.txt"), a.protocol("Иванов битая.txt")));
        QVERIFY(QFile::link(a.protocol(kIvanova), a.protocol("Иванов ссылка.txt")));
        QVERIFY(QDir(a.protocol_dir()).mkdir("архив"));
        QVERIFY(write_bytes(a.protocol("архив/старый.txt"), cp1251("Старый\r\n")));
        // The target lies in a subfolder, yet still inside the protocol folder, so this link is
        // accepted. The file in the subfolder is not listed by itself.
        QVERIFY(QFile::link(a.protocol("архив/старый.txt"), a.protocol("Иванов из архива.txt")));
        QCOMPARE(find_protocols(a.protocol_dir(), "иванов"),
                 (QStringList{kIvanov, "Иванов из архива.txt", "Иванов ссылка.txt", kIvanova, kIvanovsky}));

        SearchDialog s(a);
        s.search("иванов");
        QCOMPARE(items(s.list1),
                 (QStringList{kIvanov, "Иванов из архива.txt", "Иванов ссылка.txt", kIvanova, kIvanovsky}));
        // Row 2 is "Иванов ссылка.txt"; its text names "иванова", which shows that the link was
        // followed to the other protocol.
        const Shown linked = viewer_of([&] { s.double_click(2); });
        QVERIFY(linked.opened);
        QCOMPARE(linked.text, "\r\nПротокол " + kIvanova + "\r\n");

        QVERIFY(QFile::remove(a.protocol(kIvanov)));
        // Replaces a listed file by an outside link under the same name. The row from the earlier
        // search stays valid to click, so the location has to be checked again at opening.
        QVERIFY(QFile::link(outside, a.protocol(kIvanov)));
        bool viewer = false;
        auto pending = on_modal("res", [&](QWidget*) { viewer = true; });
        const QString message = message_text_of([&] { s.double_click(0); });
        *pending = false;
        QCOMPARE(message,
                 "Внимание!|Не удалось прочитать файл " + QDir::toNativeSeparators(a.protocol(kIvanov))
                     + ": возможно, он удалён, переименован или недоступен.");
        QVERIFY(!viewer);
    }

    // Words in "Текст": each protocol found as its name over its matching line, the words marked,
    // the newest first; a double click opens it as for the name search.
    void text_search_shows_matching_lines()
    {
        Archive a;
        // The two spaces after "Диагноз:" are deliberate input: they must survive in the row's
        // markup, hence white-space:pre there, and in the viewer's text.
        QVERIFY(write_bytes(a.protocol(kIvanova), cp1251("Жалобы на зуд.\r\nДиагноз:  псориаз вульгарный.\r\n")));
        QVERIFY(write_bytes(a.protocol(kFedorov), cp1251("Лечение: мазь от псориаза.\r\n")));
        SearchDialog s(a);
        s.search_text("псориаз");
        // "Фёдоров" is dated 07.08.2024 and "иванова" 03.04.2024, so the newest-first order is the
        // reverse of the order by name.
        QCOMPARE(items(s.list1), (QStringList{kFedorov, kIvanova}));
        QCOMPARE(s.count->text(), QString("найдено: 2"));
        QCOMPARE(s.list1->item(0)->data(kFoundLineRole).toString(), QString("Лечение: мазь от псориаза."));
        QCOMPARE(s.list1->item(1)->data(kFoundHtmlRole).toString(),
                 "<div style=\"white-space:pre\"><b>" + kIvanova
                     + "</b><br>Диагноз:  <span style=\"background-color:#ffd54f; font-weight:600\">псориаз</span> "
                       "вульгарный.</div>");
        const Shown shown = viewer_of([&] { s.double_click(1); });
        QVERIFY(shown.opened);
        QCOMPARE(shown.caption, kIvanova);
        QCOMPARE(shown.text, QString("\r\nЖалобы на зуд.\r\nДиагноз:  псориаз вульгарный.\r\n"));
        // The name search afterwards is the name search as ever.
        s.words->clear();
        s.search("иван");
        QCOMPARE(items(s.list1), (QStringList{kIvanov, kIvanova, kIvanovsky}));
        // Rows of a name search carry no markup, so nothing from the text search's rows may remain
        // on them.
        QCOMPARE(s.list1->item(0)->data(kFoundHtmlRole).toString(), QString());
    }

    void text_search_narrowed_by_name_and_dates()
    {
        Archive a;
        for (const QString& name : {kIvanov, kIvanova, kIvanovsky, kFedorov})
            QVERIFY(write_bytes(a.protocol(name), cp1251("Диагноз: псориаз.\r\n")));
        SearchDialog s(a);
        s.text1->setText("иван");
        // The name leaves 01.02, 03.04 and 05.06.2024, and the range 01.03 to 30.06 drops the
        // first. "Фёдоров" has the same text but fails the name.
        s.search_text("псориаз", "01.03.2024", "30.06.2024");
        QCOMPARE(items(s.list1), (QStringList{kIvanovsky, kIvanova}));
        s.text1->clear();
        // Dates alone are enough for a search, the year may have two digits, and an empty end date
        // leaves the range open. From 01.06.2024 on there are four protocols, the oldest being
        // 05.06.
        s.search_text("", "01.06.24", "");
        QCOMPARE(items(s.list1), (QStringList{kYozhov, kFedorova, kFedorov, kIvanovsky}));
        // From here on refused input is tried: an impossible day, a reversed range, a one-letter
        // prefix before "*", and text without a word. Each has its own message.
        QCOMPARE(message_text_of([&] { s.search_text("псориаз", "31.02.2024"); }),
                 QString("Поиск|Дата «31.02.2024» не распознана: введите её как дд.мм.гггг."));
        QCOMPARE(message_text_of([&] { s.search_text("псориаз", "01.05.2024", "01.04.2024"); }),
                 QString("Поиск|Дата «с» позже даты «по»."));
        QCOMPARE(message_text_of([&] { s.search_text("п*"); }),
                 QString("Поиск|Перед «*» наберите не меньше двух букв или цифр начала слова."));
        QCOMPARE(message_text_of([&] { s.search_text("* -"); }),
                 QString("Поиск|В поле «Текст» нет ни одного слова для поиска."));
        // The message helper wraps the whole call, wait included, because this box appears when
        // the answer arrives and not at the click.
        QCOMPARE(message_text_of([&] { s.search_text("крапивница"); }), QString("Поиск окончен|Протоколы не найдены"));
        QCOMPARE(items(s.list1), QStringList());
        QCOMPARE(s.count->text(), QString("найдено: 0"));
    }

    void at_most_500_shown_with_the_count()
    {
        Archive a;
        for (int i = 0; i < 520; ++i)
            QVERIFY(
                write_bytes(a.protocol(QString("Больной %1 01_01_2020.txt").arg(i)), cp1251("Диагноз: экзема.\r\n")));
        SearchDialog s(a);
        s.search_text("экзема");
        // The list is cut at 500 rows while the caption still gives the full 520, so the count
        // cannot be taken from the rows.
        QCOMPARE(s.list1->count(), 500);
        QCOMPARE(s.count->text(), QString("показаны первые 500 из 520"));
    }

    // A first build over a large archive: progress, answers from what is indexed so far, a
    // cancel that stops it, and the next search that finishes it and asks again.
    void first_build_shows_progress_and_cancels()
    {
        Archive a;
        constexpr int kCount = 8000;
        // The keeper is replaced before the dialog is built, since the dialog is given a reference
        // to it and would otherwise keep pointing at the destroyed one.
        a.index = std::make_unique<ProtocolIndexKeeper>(a.index_path, a.protocol_dir(), 10);
        for (int i = 0; i < kCount; ++i)
            QVERIFY(
                write_bytes(a.protocol(QString("Больная %1 01_01_2021.txt").arg(i)), cp1251("Диагноз: экзема.\r\n")));
        // The total counts all .txt protocols, matching or not: 8000 written here and nine from
        // Archive, 8009 in all. The .doc file, the folder and the file outside are not counted.
        const int listed = kCount + 9; // and the fixture's own
        SearchDialog s(a);
        auto* progress = s.dialog.findChild<QProgressBar*>("IndexProgress");
        auto* cancel = s.dialog.findChild<QPushButton*>("IndexCancel");
        QVERIFY(!progress->isVisible());
        // The doctor cancels as soon as the progress shows.
        bool shown = false;
        int maximum = 0;
        // With the dialog as context the lambda runs in the dialog's thread. It disconnects itself
        // before clicking, so later progress signals do not click again; cancelling is captured by
        // reference because connect() assigns it only after the lambda is made.
        QMetaObject::Connection cancelling = connect(a.index.get(), &ProtocolIndexKeeper::progress, &s.dialog, [&] {
            shown = progress->isVisible() && cancel->isVisible();
            maximum = progress->maximum();
            QObject::disconnect(cancelling);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        s.search_text("экзема");
        QVERIFY(shown);
        QCOMPARE(maximum, listed);
        QTRY_VERIFY(!progress->isVisible());
        // How far the build got before the cancel depends on timing, so both numbers are matched
        // as digits and only the total, 8009, is fixed.
        const QRegularExpression partial(QString("^найдено: (\\d+); индекс ещё не готов: просмотрено (\\d+) из %1 "
                                                 "протоколов$")
                                             .arg(listed));
        QTRY_VERIFY2(partial.match(s.count->text()).hasMatch(), qPrintable(s.count->text()));
        // Searching again goes on with the build; once it is done the search is asked again.
        s.search_text("экзема");
        // The helper may already have returned on a partial answer, so the final caption is
        // awaited here, with a minute allowed for indexing the rest.
        QTRY_COMPARE_WITH_TIMEOUT(s.count->text(), QString("показаны первые 500 из %1").arg(kCount), 60000);
        QVERIFY(!progress->isVisible());
    }

    // No index can be made (the cache folder is a file): the text search says so, the name
    // search works on.
    void index_that_cannot_be_made_is_reported()
    {
        Archive a;
        // The index path lies below "cache", so a plain file of that name keeps the folder from
        // being created.
        QVERIFY(write_bytes(a.sb.dir.filePath("cache"), "not a folder"));
        a.index = std::make_unique<ProtocolIndexKeeper>(a.index_path, a.protocol_dir());
        SearchDialog s(a);
        QCOMPARE(message_text_of([&] { s.search_text("протокол"); }),
                 "Поиск|Не удалось создать индекс протоколов " + QDir::toNativeSeparators(a.index_path)
                     + " (нет доступа к папке). Поиск по тексту недоступен.");
        s.words->clear();
        // The name search reads the folder itself and needs no index, so it must still list the
        // three protocols.
        s.search("иванов");
        QCOMPARE(items(s.list1), (QStringList{kIvanov, kIvanova, kIvanovsky}));
    }
};

// The main function creates the application object that widgets need. The class has Q_OBJECT in a
// .cpp file, so the generated moc code is included after it.
QTEST_MAIN(TestArchiveSearch)
#include "tst_archive_search.moc"
