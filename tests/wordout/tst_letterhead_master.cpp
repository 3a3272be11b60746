/*
 * Drives the letterhead form through its named controls and checks what it shows, what it writes
 * to the settings and what a preview sends to the word processor. Master builds the dialog with a
 * recorder in place of a real word processor and a fixed answer in place of the file dialog; the
 * last two tests do without it and open the dialogs themselves. Settings lie in sections blk(1) to
 * blk(10), one for each row, and blk(1) also holds the keys of the letterhead as a whole. Saved
 * values are read back through a reopened store.
 */
#include "app/panel_driving.h"
#include "support/test_support.h"

#include "app/draft_store.h"
#include "wordout/letterhead_master_dialog.h"
#include "wordout/print_document.h"
#include "wordout/recording_word_output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

// Every key of the letterhead sections as "section/key=value", in order.
QStringList letterhead_keys(const SettingsStore& store)
{
    QStringList lines;
    for (int n = 1; n <= 10; ++n) {
        const QString section = QString("blk(%1)").arg(n);
        QStringList keys = store.keys(section);
        // Sorting makes the result independent of the order in which the store lists its keys, so
        // it can be compared with a fixed list.
        keys.sort();
        for (const QString& key : keys)
            lines << section + "/" + key + "=" + store.get_setting(section, key);
    }
    return lines;
}

// Searches by object name at any depth. A control that is missing or of another type gives null;
// many callers use the result at once, so the warning names the control before the test goes down.
template <typename T>
T* control(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

// Chooses by the item's text, because row and value need not agree: the rule lists have no 8, so
// "40" stands in row 39. A failed QVERIFY leaves only this helper; the test is marked failed but
// runs on.
void pick(QWidget* dialog, const char* combo, const QString& item)
{
    QComboBox* box = control<QComboBox>(dialog, combo);
    QVERIFY(box);
    const int row = box->findText(item);
    QVERIFY2(row >= 0, qPrintable(item));
    box->setCurrentIndex(row);
}

// The master with a recording word processor and a picker that answers with the given path.
struct Master {
    // Declared before the dialog and so destroyed after it: the proxies handed to the dialog refer
    // to this recorder.
    RecordingWordOutput output;
    std::unique_ptr<LetterheadMasterDialog> dialog;
    // The document kind passed with each request for a word processor, in order, so its length is
    // also the number of requests.
    QStringList kinds;

    Master(Sandbox& box, const QString& picked = {})
    {
        // The lambda keeps this, so a Master has to stay where it was built; the tests create it
        // in place and never move it.
        dialog = std::make_unique<LetterheadMasterDialog>(*box.store, box.current,
                                                          [this](const QString& kind, const QString&) {
                                                              kinds << kind;
                                                              // Each preview gets a run of its own that reports into the
                                                              // one recorder.
                                                              return std::unique_ptr<WordOutput>(new Proxy(output));
                                                          });
        // With no path given the picker answers with an empty string, which the dialog takes as a
        // cancelled choice.
        dialog->set_picture_picker([picked](QWidget*) { return picked; });
    }

    // Hands every call on to the shared recorder.
    struct Proxy : WordOutput {
        // The dialog owns the proxy it receives and may destroy it after a run; the recorder is
        // only referred to, so its calls can still be read afterwards. Inside the parentheses "to"
        // is the parameter, which hides the member of the same name.
        explicit Proxy(RecordingWordOutput& to) : to(to) { }
        RecordingWordOutput& to;
        bool start() override { return to.start(); }
        void set_font_size(const QString& points) override { to.set_font_size(points); }
        void set_bold(bool on) override { to.set_bold(on); }
        void set_italic(bool on) override { to.set_italic(on); }
        void set_underline(bool on) override { to.set_underline(on); }
        void set_superscript(bool on) override { to.set_superscript(on); }
        void set_alignment(Alignment a) override { to.set_alignment(a); }
        void set_keep_with_next(bool on) override { to.set_keep_with_next(on); }
        void type_text(const QString& text) override { to.type_text(text); }
        void type_paragraph() override { to.type_paragraph(); }
        void add_picture(const QString& path, std::optional<double> width) override { to.add_picture(path, width); }
        void number_pages() override { to.number_pages(); }
        void set_running_header(const QString& text) override { to.set_running_header(text); }
        void release() override { to.release(); }
    };
};

// The text fields of the ten rows. Text11 is left out because it holds the picture's width.
const char* const kTextNames[]
    = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9", "Text10"};

} // namespace

class TestLetterheadMaster : public QObject {
    Q_OBJECT

private slots:
    // Every control of the form, its lists, and drop-down lists that take only their items.
    void controls()
    {
        Sandbox box;
        Master master(box);
        QWidget* d = master.dialog.get();
        QCOMPARE(d->objectName(), QString("blank"));
        QCOMPARE(d->windowTitle(), QString("Создайте собственный бланк"));
        QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

        QStringList sizes{"6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28"};
        QStringList alignments{"лв", "пр", "ц"};
        QStringList spacings;
        for (int n = 0; n <= 10; ++n)
            spacings << QString::number(n);
        // The numbers 0 to 100 are 101 values, and leaving out 8 makes 100. From 9 on a value
        // stands one row higher than its number: "9" is in row 8.
        QStringList rules;
        for (int n = 0; n <= 100; ++n)
            if (n != 8)
                rules << QString::number(n);
        QCOMPARE(rules.size(), 100);

        const char* const size_names[]
            = {"Combo1", "Combo2", "Combo3", "Combo4", "Combo5", "Combo6", "Combo7", "Combo8", "Combo9", "Combo10"};
        // The first ten belong to the rows; Combo21, the eleventh, aligns the picture and is
        // stored as img_centr.
        const char* const align_names[] = {"Combo11", "Combo12", "Combo13", "Combo14", "Combo15", "Combo16",
                                           "Combo17", "Combo18", "Combo19", "Combo20", "Combo21"};
        const char* const spacing_names[] = {"Combo24", "Combo25", "Combo42", "Combo43", "Combo44",
                                             "Combo45", "Combo46", "Combo47", "Combo48", "Combo49"};
        // The numbering does not follow the rows: Combo51 is the rule of row 1 and Combo26 that of
        // row 2, as the tests for opening and saving show. The check below compares only the items
        // of each list, so it would not notice two names exchanged.
        const char* const rule_names[] = {"Combo51", "Combo26", "Combo28", "Combo30", "Combo32",
                                          "Combo34", "Combo36", "Combo38", "Combo40", "Combo22"};
        const char* const rule_align_names[] = {"Combo50", "Combo27", "Combo29", "Combo31", "Combo33",
                                                "Combo35", "Combo37", "Combo39", "Combo41", "Combo23"};
        // Taking the names as const auto& keeps their array type, so one lambda serves arrays of
        // ten and of eleven. A failed check leaves the lambda only, and the remaining lists are
        // still checked.
        auto check_lists = [&](const auto& names, const QStringList& expected) {
            for (const char* name : names) {
                QComboBox* combo = control<QComboBox>(d, name);
                QVERIFY2(combo, name);
                QVERIFY2(!combo->isEditable(), name);
                QCOMPARE(test::items(combo), expected);
            }
        };
        check_lists(size_names, sizes);
        check_lists(align_names, alignments);
        check_lists(spacing_names, spacings);
        check_lists(rule_names, rules);
        check_lists(rule_align_names, alignments);

        // Italic, bold and underline for ten rows make thirty toggles. They carry an icon and no
        // caption, so an icon that fails to load would leave a blank button.
        for (int n = 1; n <= 30; ++n) {
            QToolButton* toggle = control<QToolButton>(d, qPrintable(QString("Check%1").arg(n)));
            QVERIFY2(toggle && toggle->isCheckable() && !toggle->icon().isNull() && toggle->text().isEmpty(),
                     qPrintable(QString("Check%1").arg(n)));
        }
        for (const char* name : kTextNames)
            QVERIFY2(control<QLineEdit>(d, name) && !control<QLineEdit>(d, name)->hasFrame(), name);
        QCOMPARE(control<QCheckBox>(d, "Check31")->text(), QString("Печать бланка"));
        QCOMPARE(control<QCheckBox>(d, "Check32")->text(), QString("Печать картинки"));
        QCOMPARE(control<QToolButton>(d, "Command4")->toolTip(), QString("Вставить картинку"));
        auto* width = control<QLineEdit>(d, "Text11");
        QVERIFY(width);
        // The label is found by its buddy, the field it belongs to, among the direct children of
        // the dialog. This checks the link between the two along with the caption.
        auto* width_label
            = qobject_cast<QLabel*>(*std::find_if(d->children().begin(), d->children().end(), [width](QObject* o) {
                  auto* label = qobject_cast<QLabel*>(o);
                  return label && label->buddy() == width;
              }));
        QCOMPARE(width_label->text(), QString("Ширина рисунка, см"));
        QCOMPARE(control<QPushButton>(d, "Command2")->text(), QString("Сохранить"));
        QCOMPARE(control<QPushButton>(d, "Command3")->text(), QString("Просмотр"));
        QVERIFY(control<QPushButton>(d, "Command3")->isDefault());
        QCOMPARE(control<QPushButton>(d, "Command5")->text(), QString("Справка"));
        QCOMPARE(control<QPushButton>(d, "Command1")->text(), QString("Закрыть"));

        // Equal minimum and maximum sizes mean the form cannot be resized. They are compared after
        // show(), when the layout has been applied.
        d->show();
        QCOMPARE(d->minimumSize(), d->maximumSize());
    }

    // Opening shows the stored rows; a row saved empty shows the defaults; nothing stored, nothing ticked.
    void open_from_store()
    {
        Sandbox box;
        {
            // With an empty store the form shows its defaults: size 10, left alignment and no
            // ticks. This dialog is gone before the settings below are written.
            Master first(box);
            QCOMPARE(first.dialog->draft().rows[0].size, QString("10"));
            QVERIFY(!control<QCheckBox>(first.dialog.get(), "Check31")->isChecked());
            QCOMPARE(control<QComboBox>(first.dialog.get(), "Combo21")->currentText(), QString("лв"));
        }
        SettingsStore& s = *box.store;
        // The values differ from what an untouched row holds, except "b", so a control that was
        // not loaded would show. For example, size is 16 and not 10, and the rule is 9 and not 0.
        for (const auto& [key, value] : std::vector<std::pair<QString, QString>>{{"text", "Больница"},
                                                                                 {"f", "16"},
                                                                                 {"i", "1"},
                                                                                 {"b", "0"},
                                                                                 {"u", "1"},
                                                                                 {"centr", "пр"},
                                                                                 {"str", "3"},
                                                                                 {"line_col", "9"},
                                                                                 {"line_centr", "ц"},
                                                                                 {"test", "1"}})
            s.save_setting("blk(2)", key, value);
        s.save_setting("blk(3)", "text", "Старая");
        s.save_setting("blk(3)", "f", "28");
        // "test" decides whether a row counts as filled. With "0" the old text and the size 28
        // must be passed over, and the row shows an empty text and size 10.
        s.save_setting("blk(3)", "test", "0");
        s.save_setting("blk(1)", "blank_print", "1");
        s.save_setting("blk(1)", "img_print", "0");
        s.save_setting("blk(1)", "img_centr", "ц");
        s.save_setting("blk(1)", "pic_width", "3,5");
        const CurrentCase before = box.current;
        Master master(box);
        QWidget* d = master.dialog.get();
        QCOMPARE(control<QLineEdit>(d, "Text2")->text(), QString("Больница"));
        QCOMPARE(control<QComboBox>(d, "Combo2")->currentText(), QString("16"));
        QVERIFY(control<QToolButton>(d, "Check2")->isChecked());
        QVERIFY(!control<QToolButton>(d, "Check12")->isChecked());
        // The underline toggles do not run in row order: Check30 belongs to row 2, while Check21
        // belongs to row 1.
        QVERIFY(control<QToolButton>(d, "Check30")->isChecked());
        QCOMPARE(control<QComboBox>(d, "Combo12")->currentText(), QString("пр"));
        QCOMPARE(control<QComboBox>(d, "Combo25")->currentText(), QString("3"));
        // A rule of 9 stands in row 8 of its list, so this also fails if the stored number is
        // taken for a row index.
        QCOMPARE(control<QComboBox>(d, "Combo26")->currentText(), QString("9"));
        QCOMPARE(control<QComboBox>(d, "Combo27")->currentText(), QString("ц"));
        QCOMPARE(control<QLineEdit>(d, "Text3")->text(), QString());
        QCOMPARE(control<QComboBox>(d, "Combo3")->currentText(), QString("10"));
        QVERIFY(control<QCheckBox>(d, "Check31")->isChecked());
        QVERIFY(!control<QCheckBox>(d, "Check32")->isChecked());
        QCOMPARE(control<QComboBox>(d, "Combo21")->currentText(), QString("ц"));
        QCOMPARE(control<QLineEdit>(d, "Text11")->text(), QString("3,5"));
        // Reading the letterhead writes nothing into the case record.
        QVERIFY(same_case(box.current, before));
    }

    // "Сохранить" writes every key of the layout; a row cleared keeps its old keys with test "0".
    void save_writes_the_layout()
    {
        Sandbox box;
        box.store->save_setting("blk(3)", "text", "Старая");
        box.store->save_setting("blk(3)", "test", "1");
        box.store->save_setting("blk(1)", "img_path", "/old.png");
        Master master(box, "/pictures/герб.png");
        QWidget* d = master.dialog.get();
        d->show();
        control<QLineEdit>(d, "Text1")->setText("ГБУЗ «Кожвендиспансер»");
        pick(d, "Combo1", "14");
        QTest::mouseClick(control<QToolButton>(d, "Check11"), Qt::LeftButton);
        pick(d, "Combo11", "ц");
        pick(d, "Combo24", "1");
        pick(d, "Combo51", "40");
        pick(d, "Combo50", "ц");
        // Two blanks are not an empty text: the row is saved with test "1" and the blanks kept.
        // The picture's width below is trimmed instead, " 2,5 " becoming "2,5".
        control<QLineEdit>(d, "Text2")->setText("  ");
        QTest::mouseClick(control<QToolButton>(d, "Check2"), Qt::LeftButton);
        QTest::mouseClick(control<QToolButton>(d, "Check30"), Qt::LeftButton);
        // Unlike the blanks in row 2, an empty text makes the row unused. Only its "test" is
        // rewritten, so "Старая" stays in the store.
        control<QLineEdit>(d, "Text3")->clear();
        pick(d, "Combo21", "пр");
        control<QLineEdit>(d, "Text11")->setText(" 2,5 ");
        QTest::mouseClick(control<QToolButton>(d, "Command4"), Qt::LeftButton);
        control<QCheckBox>(d, "Check31")->setChecked(true);
        test::click(d, "Command2");
        QVERIFY(!d->isVisible());
        QCOMPARE(master.dialog->result(), int(QDialog::Accepted));

        // Row 1 has fifteen keys: the ten of a row and five for the whole letterhead, namely
        // blank_print, img_centr, img_path, img_print and pic_width. Row 2 has just the ten.
        QStringList expected{"blk(1)/b=1",
                             "blk(1)/blank_print=1",
                             "blk(1)/centr=ц",
                             "blk(1)/f=14",
                             "blk(1)/i=0",
                             "blk(1)/img_centr=пр",
                             "blk(1)/img_path=/pictures/герб.png",
                             "blk(1)/img_print=0",
                             "blk(1)/line_centr=ц",
                             "blk(1)/line_col=40",
                             "blk(1)/pic_width=2,5",
                             "blk(1)/str=1",
                             "blk(1)/test=1",
                             "blk(1)/text=ГБУЗ «Кожвендиспансер»",
                             "blk(1)/u=0",
                             "blk(2)/b=0",
                             "blk(2)/centr=лв",
                             "blk(2)/f=10",
                             "blk(2)/i=1",
                             "blk(2)/line_centr=лв",
                             "blk(2)/line_col=0",
                             "blk(2)/str=0",
                             "blk(2)/test=1",
                             "blk(2)/text=  ",
                             "blk(2)/u=1",
                             "blk(3)/test=0",
                             "blk(3)/text=Старая"};
        // Rows never filled get the one key "test", with no defaults written beside it.
        for (int n = 4; n <= 10; ++n)
            expected << QString("blk(%1)/test=0").arg(n);
        // Joined into one string, the lists are compared at once, and a missing or an extra key
        // fails as surely as a wrong value.
        QCOMPARE(letterhead_keys(*box.reopen_store()).join('\n'), expected.join('\n'));
        QCOMPARE(master.output.runs(), 0);
    }

    // Saving without choosing a picture keeps the stored one.
    void save_keeps_the_stored_picture()
    {
        Sandbox box;
        box.store->save_setting("blk(1)", "img_path", "/old.png");
        Master master(box);
        QTest::mouseClick(control<QToolButton>(master.dialog.get(), "Command4"), Qt::LeftButton); // cancelled
        // The empty choice must not be written as an empty img_path, or saving any other change
        // would lose the picture.
        test::click(master.dialog.get(), "Command2");
        QCOMPARE(box.reopen_store()->get_setting("blk(1)", "img_path"), QString("/old.png"));
    }

    // "Просмотр" renders what the dialog shows and stores the chosen picture at once; "Закрыть" undoes
    // neither, and the unsaved rows never reach the print.
    void preview_then_close()
    {
        Sandbox box;
        // The stored letterhead has to differ from what is typed below in text and ticks;
        // otherwise the checks after closing could not tell saved values from unsaved ones.
        LetterheadDraft saved;
        saved.letterhead_print = true;
        saved.rows[0].text = "Сохранённая";
        QVERIFY(save_letterhead(*box.store, saved));

        Master master(box, "/pictures/new.png");
        QWidget* d = master.dialog.get();
        d->show();
        control<QLineEdit>(d, "Text1")->setText("Несохранённая");
        QTest::mouseClick(control<QToolButton>(d, "Check21"), Qt::LeftButton);
        // Unticking the letterhead does not empty the preview: the row's text is still among the
        // recorded calls.
        control<QCheckBox>(d, "Check31")->setChecked(false);
        control<QCheckBox>(d, "Check32")->setChecked(true);
        pick(d, "Combo21", "ц");
        control<QLineEdit>(d, "Text11")->setText("3");
        QTest::mouseClick(control<QToolButton>(d, "Command4"), Qt::LeftButton);
        QTest::keyClick(control<QLineEdit>(d, "Text1"), Qt::Key_Return); // Enter: the default button
        QVERIFY(d->isVisible());
        QCOMPARE(master.kinds, QStringList{"Бланк"});
        // The picture comes first, centred ("align 1") and 3 cm wide as typed in Text11. Row 1
        // follows with underline on, then the three styles are switched off before its paragraph
        // ends. The nine empty rows add no calls, and neither page numbers nor lines of the case
        // appear.
        QCOMPARE(master.output.calls(),
                 (QStringList{"start", "align 1", "picture /pictures/new.png 3 cm", "paragraph", "size 10",
                              "underline 1", "align 0", "text «Несохранённая»", "italic 0", "bold 0", "underline 0",
                              "paragraph", "release"}));
        test::click(d, "Command1");
        QVERIFY(!d->isVisible());

        const auto store = box.reopen_store();
        // The picture's path is the one value the preview stores; text and img_print are still
        // those saved before the dialog opened.
        QCOMPARE(store->get_setting("blk(1)", "img_path"), QString("/pictures/new.png"));
        QCOMPARE(store->get_setting("blk(1)", "text"), QString("Сохранённая"));
        QCOMPARE(store->get_setting("blk(1)", "img_print"), QString("0"));
        RecordingWordOutput print;
        print_document(print, *store, box.current, "", "22.12.2026");
        // Only the first nine calls are compared, up to the end of the letterhead's row; the rest
        // belongs to the document. No picture is among them although its path is now stored,
        // because img_print is still "0".
        QCOMPARE(print.calls().mid(0, 9),
                 (QStringList{"start", "numbered pages", "size 10", "italic 0", "bold 0", "underline 0", "align 0",
                              "text «Сохранённая»", "paragraph"}));
    }

    // Command4 asks with the open-file dialog `cd`; cancelling it keeps the previous choice.
    void open_file_dialog()
    {
        Sandbox box;
        // No picker is set here, so Command4 opens the dialog's own file chooser. The word
        // processor factory is only passed along, since no preview is requested.
        LetterheadMasterDialog dialog(*box.store, box.current, word_processor_factory(nullptr));
        dialog.show();
        QString title;
        QStringList filters;
        {
            // The expectation must stand before the click, which does not return until the modal
            // file dialog is closed. Title and filters are copied out because that dialog is
            // finished by the time they are compared.
            test::ModalExpectation cd("cd", [&](QWidget* w) {
                auto* files = qobject_cast<QFileDialog*>(w);
                QVERIFY(files);
                title = files->windowTitle();
                filters = files->nameFilters();
                files->reject();
            });
            QTest::mouseClick(control<QToolButton>(&dialog, "Command4"), Qt::LeftButton);
            QVERIFY(cd.opened());
        }
        QCOMPARE(title, QString("Open"));
        QCOMPARE(filters,
                 (QStringList{"Картинки (*.bmp *.dib *.gif *.jpg *.jpeg *.png *.tif *.tiff)", "Все файлы (*)"}));
        QCOMPARE(dialog.draft().chosen_picture, QString());
    }

    // From the menu: "Справка" opens the page of the letterhead, Esc closes.
    void from_the_menu()
    {
        Sandbox box;
        auto window = test::shown_window(box);
        QString help_title;
        bool opened = false;
        test::ModalExpectation master("blank", [&](QWidget* d) {
            opened = true;
            // Nested expectations follow nested modal windows: this one is set while the
            // letterhead form is open and before the button that opens the help. Text2 here is a
            // field of the help window, not the second row of the letterhead.
            test::ModalExpectation help("help",
                                        [&](QWidget* h) { help_title = h->findChild<QLineEdit*>("Text2")->text(); });
            test::click(d, "Command5");
            QVERIFY(help.opened());
            // Esc has to close the form, or the menu command that opened it would not return.
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY(!d->isVisible());
        });
        test::trigger_menu(window.get(), "mnuBlank1");
        // A callback that never ran would leave its checks unmade, so the flag shows that the menu
        // really opened the form.
        QVERIFY(opened);
        QCOMPARE(help_title, QString("Создание бланка"));
    }
};

QTEST_MAIN(TestLetterheadMaster)
#include "tst_letterhead_master.moc"
