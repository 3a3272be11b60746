/*
 * Checks the exact order of the calls that printing and previewing a letterhead, and printing a
 * whole document, make on a word processor. RecordingWordOutput writes each call down as text, and
 * the tests compare that list with an expected one. Letterhead values get in by two ways: raw keys
 * written to the store, or a LetterheadDraft that is filled in, opened from the store or saved to
 * it. The print renders from the store and the preview from the draft, and many tests run both on
 * the same letterhead to pin where they differ.
 */
#include "support/test_support.h"

#include "app/draft_store.h"
#include "store/store_layout.h"
#include "wordout/letterhead.h"
#include "wordout/letterhead_rendering.h"
#include "wordout/print_document.h"
#include "wordout/recording_word_output.h"

#include <QtTest>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

// The keys of one saved line, in the store's own words.
struct StoredLine {
    QString text;
    // The values are kept as text, as they are stored, so a test can also put in something that is
    // no number.
    QString f = "10";
    QString i = "0";
    QString b = "0";
    QString u = "0";
    // "лв" comes out as align 0, "ц" as align 1 and "пр" as align 2.
    QString centr = "лв";
    QString str = "0";
    // "0" means no rule at all, not a rule of one underscore.
    QString line_col = "0";
    QString line_centr = "лв";
    // Anything other than "1" keeps the line out of the print, even when its text is filled.
    QString test = "1";
};

void store_line(SettingsStore& store, int n, const StoredLine& line)
{
    using namespace layout;
    const QString s = letterhead_section(n);
    store.save_setting(s, kLineText, line.text);
    store.save_setting(s, kLineSize, line.f);
    store.save_setting(s, kLineItalic, line.i);
    store.save_setting(s, kLineBold, line.b);
    store.save_setting(s, kLineUnderline, line.u);
    store.save_setting(s, kLineAlignment, line.centr);
    store.save_setting(s, kLineSpacing, line.str);
    store.save_setting(s, kLineRuleLength, line.line_col);
    store.save_setting(s, kLineRuleAlignment, line.line_centr);
    store.save_setting(s, kLineTest, line.test);
}

void store_flags(SettingsStore& store, const QString& blank_print, const QString& img_print,
                 const QString& img_path = {}, const QString& img_centr = {})
{
    using namespace layout;
    const QString s = letterhead_section(1);
    store.save_setting(s, kBlankPrint, blank_print);
    store.save_setting(s, kImagePrint, img_print);
    store.save_setting(s, kImagePath, img_path);
    store.save_setting(s, kImageAlignment, img_centr);
}

QStringList repeat(const QString& call, int times)
{
    QStringList calls;
    for (int k = 0; k < times; ++k)
        calls << call;
    return calls;
}

// n is the number of characters, so a rule of length 40 is expected as underscores(41).
QString underscores(int n)
{
    return "text «" + QString(n, '_') + "»";
}

// What the print puts at the head of a document. The list has no "start" or "release", because
// those belong to the print around it.
QStringList store_rendering(const SettingsStore& store)
{
    RecordingWordOutput out;
    render_from_store(out, store);
    return out.calls();
}

// What the preview shows. It is a run of its own, with "start" and "release" around the calls. The
// store is not const here because a newly chosen picture is saved on the way.
QStringList dialog_rendering(SettingsStore& store, const LetterheadDraft& draft)
{
    RecordingWordOutput out;
    render_from_dialog(out, store, draft);
    return out.calls();
}

// All but the text keeps the defaults of LetterheadRow, which come out as size 10, align 0 and no
// bold, italic or underline.
LetterheadRow row(const QString& text)
{
    LetterheadRow r;
    r.text = text;
    return r;
}

const QString kDate = "22.12.2026";

// The body "Жалобы на зуд.\r\nОбъективно: без особенностей.", one paragraph per line, the opening bold
// and kept with the next line.
const QString kBody = "Жалобы на зуд.\r\nОбъективно: без особенностей.";
// Keeping with the next line is switched off only after the paragraph has ended, so it still holds
// for the heading's own paragraph. Bold ends before the colon, which belongs to the plain text.
const QStringList kBodyCalls{"text «Жалобы на зуд.»", "paragraph", "keep with next 1",           "bold 1",
                             "text «Объективно»",     "bold 0",    "text «: без особенностей.»", "paragraph",
                             "keep with next 0"};

// The print as a whole, its letterhead empty; the header, title, body and signature calls in between.
QStringList print_calls(const QStringList& header, const QStringList& title, const QStringList& body,
                        const QStringList& signature)
{
    // Italic and underline are switched off and size, bold and alignment set anew before the
    // title, so nothing carries over from the letterhead's last line. An empty header list stands
    // for no header call at all, not for an empty header. The single "paragraph" after the body
    // leaves an empty line before the signature.
    return QStringList{"start", "numbered pages"} + header
        + QStringList{"italic 0", "underline 0", "bold 1", "align 1", "size 12"} + title
        + QStringList{"paragraph", "paragraph", "bold 0", "align 0"} + body + QStringList{"paragraph"} + signature
        + QStringList{"release"};
}

} // namespace

// Each test function makes its own Sandbox and compares whole call lists where it can, so an
// extra, missing or moved call fails as well as a wrong value.
class TestWordOutputSequences : public QObject {
    Q_OBJECT

private slots:
    // Rule length r gives r + 1 underscores in size 10 by the rule's alignment; spacing s gives s empty paragraphs.
    void line_shape_data()
    {
        QTest::addColumn<QString>("spacing");
        QTest::addColumn<QString>("rule_length");
        QTest::addColumn<QStringList>("after_text");

        // The rule sets its size and alignment and nothing else. Bold or italic still switched on
        // at this point would therefore apply to the rule too.
        const QStringList rule_tail{"size 10", "align 2"};
        QTest::newRow("rule 0") << "0"
                                << "0" << QStringList{"paragraph"};
        QTest::newRow("rule 1") << "0"
                                << "1"
                                << QStringList{"paragraph"} + rule_tail + QStringList{underscores(2), "paragraph"};
        QTest::newRow("rule 40") << "0"
                                 << "40"
                                 << QStringList{"paragraph"} + rule_tail + QStringList{underscores(41), "paragraph"};
        QTest::newRow("rule 100") << "0"
                                  << "100"
                                  << QStringList{"paragraph"} + rule_tail + QStringList{underscores(101), "paragraph"};
        // Eleven, because the first "paragraph" ends the text line itself and the other ten are
        // the spacing.
        QTest::newRow("spacing 10") << "10"
                                    << "0" << repeat("paragraph", 11);
        // The spacing stands between the text and its rule: eleven paragraph ends, then eight
        // underscores for length 7.
        QTest::newRow("spacing 10, rule 7")
            << "10"
            << "7" << repeat("paragraph", 11) + rule_tail + QStringList{underscores(8), "paragraph"};
    }

    void line_shape()
    {
        QFETCH(QString, spacing);
        QFETCH(QString, rule_length);
        QFETCH(QStringList, after_text);

        Sandbox box;
        StoredLine line{"ГБУЗ «Кожвендиспансер»"};
        line.f = "14";
        line.centr = "ц";
        line.str = spacing;
        line.line_col = rule_length;
        line.line_centr = "пр";
        store_line(*box.store, 1, line);
        store_flags(*box.store, "1", "0");
        // The print sets all three styles before the text, on or off, and does not touch them
        // afterwards.
        QCOMPARE(store_rendering(*box.store).join('\n'),
                 (QStringList{"size 14", "italic 0", "bold 0", "underline 0", "align 1", "text «ГБУЗ «Кожвендиспансер»»"}
                  + after_text)
                     .join('\n'));

        LetterheadDraft draft;
        draft.rows[0] = row("ГБУЗ «Кожвендиспансер»");
        draft.rows[0].size = "14";
        draft.rows[0].alignment = "ц";
        draft.rows[0].spacing = spacing;
        draft.rows[0].rule_length = rule_length;
        draft.rows[0].rule_alignment = "пр";
        // The preview switches on just the styles the row has, none here, and switches all three
        // off after the text. That is why "italic 0" stands behind the text here and before it in
        // the print.
        QCOMPARE(dialog_rendering(*box.store, draft).join('\n'),
                 (QStringList{"start", "size 14", "align 1", "text «ГБУЗ «Кожвендиспансер»»", "italic 0", "bold 0",
                              "underline 0"}
                  + after_text + QStringList{"release"})
                     .join('\n'));
    }

    // In the print the rule of a bold line is bold too; in the preview it is plain.
    void bold_line_with_rule()
    {
        Sandbox box;
        StoredLine line{"Отделение"};
        line.b = "1";
        line.i = "1";
        line.line_col = "40";
        store_line(*box.store, 1, line);
        store_flags(*box.store, "1", "0");
        // No "bold 0" or "italic 0" comes between the text and the underscores, so the rule takes
        // both styles from the line.
        QCOMPARE(store_rendering(*box.store),
                 (QStringList{"size 10", "italic 1", "bold 1", "underline 0", "align 0", "text «Отделение»", "paragraph",
                              "size 10", "align 0", underscores(41), "paragraph"}));

        LetterheadDraft draft;
        draft.rows[0] = row("Отделение");
        draft.rows[0].bold = true;
        draft.rows[0].italic = true;
        draft.rows[0].rule_length = "40";
        // Here the three resets come right after the text, before the rule is typed.
        QCOMPARE(
            dialog_rendering(*box.store, draft),
            (QStringList{"start", "size 10", "italic 1", "bold 1", "align 0", "text «Отделение»", "italic 0", "bold 0",
                         "underline 0", "paragraph", "size 10", "align 0", underscores(41), "paragraph", "release"}));
    }

    // "Печать бланка" off, "Печать картинки" on: the print has the picture alone, the preview both.
    void picture_without_lines()
    {
        Sandbox box;
        // The line is filled and marked for printing by its own key, so what keeps it out of the
        // print is the letterhead flag alone.
        store_line(*box.store, 1, StoredLine{"Строка"});
        store_flags(*box.store, "0", "1", "/pictures/logo.png", "ц");
        // The print ends the picture with two paragraphs, the preview below with one. The path is
        // only written down by the recorder, so no such picture file is needed.
        QCOMPARE(store_rendering(*box.store),
                 (QStringList{"align 1", "picture /pictures/logo.png", "paragraph", "paragraph"}));

        LetterheadDraft draft = open_letterhead(*box.store);
        QVERIFY(!draft.letterhead_print);
        QVERIFY(draft.picture_print);
        // The preview shows the row although letterhead_print is false, and takes the picture's
        // path from the store, as no new one was chosen in the draft.
        QCOMPARE(dialog_rendering(*box.store, draft),
                 (QStringList{"start", "align 1", "picture /pictures/logo.png", "paragraph", "size 10", "align 0",
                              "text «Строка»", "italic 0", "bold 0", "underline 0", "paragraph", "release"}));
    }

    // "Печать картинки" with no picture ever chosen: nothing in the print, the alignment alone in the preview.
    void no_picture_chosen()
    {
        Sandbox box;
        store_flags(*box.store, "0", "1", "", "пр");
        // The print leaves out the alignment too when the path is empty, whereas the preview sets
        // it before it finds that there is no picture.
        QCOMPARE(store_rendering(*box.store), QStringList{});
        LetterheadDraft draft = open_letterhead(*box.store);
        QCOMPARE(dialog_rendering(*box.store, draft), (QStringList{"start", "align 2", "release"}));
        // Previewing without a choice must not write a path. A null and an empty QString compare
        // equal, so this holds for a missing key and for an empty one.
        QCOMPARE(box.store->get_setting(layout::letterhead_section(1), layout::kImagePath), QString());
    }

    // A picture chosen in the preview is stored first and then taken from the store.
    void preview_stores_chosen_picture()
    {
        Sandbox box;
        store_flags(*box.store, "0", "1", "/old.png", "лв");
        LetterheadDraft draft = open_letterhead(*box.store);
        draft.chosen_picture = "/new.png";
        draft.picture_alignment = "ц";
        // The alignment comes from the draft, "ц" giving align 1, although the store still holds
        // "лв".
        QCOMPARE(dialog_rendering(*box.store, draft),
                 (QStringList{"start", "align 1", "picture /new.png", "paragraph", "release"}));
        // The section and key are spelled out instead of taken from layout, so renaming either
        // there would fail here. Letterheads already saved depend on these names.
        QCOMPARE(box.reopen_store()->get_setting("blk(1)", "img_path"), QString("/new.png"));

        // Not ticked: the choice stays pending and the stored path untouched.
        draft.picture_print = false;
        draft.chosen_picture = "/other.png";
        QCOMPARE(dialog_rendering(*box.store, draft), (QStringList{"start", "release"}));
        QCOMPARE(box.reopen_store()->get_setting("blk(1)", "img_path"), QString("/new.png"));
    }

    void all_rows_empty()
    {
        Sandbox box;
        // An empty draft still opens and releases the word processor; an empty store makes no
        // calls at all.
        QCOMPARE(dialog_rendering(*box.store, LetterheadDraft{}), (QStringList{"start", "release"}));
        QCOMPARE(store_rendering(*box.store), QStringList{});
    }

    // An empty row between filled rows leaves no trace; a line saved empty keeps its keys, with test "0".
    void empty_row_between()
    {
        Sandbox box;
        store_line(*box.store, 1, StoredLine{"Первая"});
        // The old text stays in the store and only the test key says that the line is empty. A
        // reader that went by the text would print it.
        StoredLine cleared{"Старая"};
        cleared.test = "0";
        store_line(*box.store, 2, cleared);
        store_line(*box.store, 3, StoredLine{"Третья"});
        store_flags(*box.store, "1", "0");
        const QStringList line1{"size 10", "italic 0", "bold 0", "underline 0", "align 0", "text «Первая»", "paragraph"};
        const QStringList line3{"size 10", "italic 0", "bold 0", "underline 0", "align 0", "text «Третья»", "paragraph"};
        QCOMPARE(store_rendering(*box.store), line1 + line3);

        LetterheadDraft draft = open_letterhead(*box.store);
        // Opening the draft honours the test key as well: row 2 comes back empty, not as "Старая",
        // and row 3 keeps its place.
        QCOMPARE(draft.rows[1].text, QString());
        QCOMPARE(dialog_rendering(*box.store, draft),
                 (QStringList{"start", "size 10", "align 0", "text «Первая»", "italic 0", "bold 0", "underline 0",
                              "paragraph", "size 10", "align 0", "text «Третья»", "italic 0", "bold 0", "underline 0",
                              "paragraph", "release"}));
    }

    // A missing, empty or other flag never counts as 1; an empty picture alignment sets none.
    void flags_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("printed");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("text") << "да" << false;
    }

    void flags()
    {
        QFETCH(QString, flag);
        QFETCH(bool, printed);
        Sandbox box;
        StoredLine line{"Строка"};
        // One flag goes into three keys: the line's test, its bold and the picture's print flag.
        // The letterhead flag stays "1", so for every value but "1" the empty list shows both the
        // line and the picture being held back.
        line.test = flag;
        line.b = flag;
        store_line(*box.store, 1, line);
        store_flags(*box.store, "1", flag, "/p.png");
        const QStringList lines{"size 10", "italic 0", "bold 1", "underline 0", "align 0", "text «Строка»", "paragraph"};
        // No "align" call comes before the picture, because store_flags leaves its alignment
        // empty. The picture then stands wherever the output's current alignment puts it.
        const QStringList expected
            = printed ? QStringList{"picture /p.png", "paragraph", "paragraph"} + lines : QStringList{};
        QCOMPARE(store_rendering(*box.store), expected);
    }

    // Stored values no list offers: the store rendering holds the counts to their lists, the size goes as it is.
    void values_outside_the_lists()
    {
        Sandbox box;
        StoredLine line{"Строка"};
        // The size is passed on unchecked and recorded as "size крупный".
        line.f = "крупный";
        // An unknown alignment gives no "align" call, neither left nor centred.
        line.centr = "center";
        // A negative spacing counts as 0, which leaves just the paragraph that ends the text.
        line.str = "-3";
        // The length is held to 100, the longest on the list, and so gives 101 underscores.
        line.line_col = "100000";
        store_line(*box.store, 1, line);
        store_flags(*box.store, "1", "0");
        QCOMPARE(store_rendering(*box.store),
                 (QStringList{"size крупный", "italic 0", "bold 0", "underline 0", "text «Строка»", "paragraph",
                              "size 10", "align 0", underscores(101), "paragraph"}));

        // Opening the draft replaces such values by the defaults instead of the nearest allowed
        // ones: the length 100000 becomes "0" here but 100 in the print. Saving this draft would
        // store the defaults.
        const LetterheadDraft draft = open_letterhead(*box.store);
        QCOMPARE(draft.rows[0].size, QString("10"));
        QCOMPARE(draft.rows[0].alignment, QString("лв"));
        QCOMPARE(draft.rows[0].spacing, QString("0"));
        QCOMPARE(draft.rows[0].rule_length, QString("0"));
    }

    void print_data()
    {
        QTest::addColumn<DocumentKind>("kind");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");

        // No patient is entered in print(), so the header has the case number alone.
        const QStringList header{"header «И/б № 1234»"};
        const QStringList doctor{"text «Врач   Петров П.П.»"};
        const QStringList head{"text «Зав. отделением   Сидоров С.С.»"};
        // The dated titles first undo the bold and centring that were set for a title, type the
        // date plain, and switch bold on again for the name. The diary adds two paragraph ends of
        // its own, the examination none.
        const QStringList dated_diary{
            "bold 0",    "align 0",  "text « 22.12.2026 10:30»", "bold 1", "text «               Дневник наблюдения»",
            "paragraph", "paragraph"};
        const QStringList dated_exam{"bold 0", "align 0", "text « 22.12.2026 10:30»", "bold 1",
                                     "text «               Осмотр в отделении дерматологии»"};
        const QStringList epicrisis_title{"text «Эпикриз к истории болезни № 1234»"};
        // The date is the last thing typed and no paragraph follows it, so the document does not
        // end with an empty line.
        const QStringList epicrisis_signature = doctor + QStringList{"paragraph", "paragraph"} + head
            + QStringList{"paragraph", "align 2", "text « 22.12.2026»"};
        const QStringList examination_signature = doctor + QStringList{"paragraph", "paragraph"} + head;
        // The diary is signed by the doctor alone, after two more paragraph ends.
        const QStringList diary_signature = QStringList{"paragraph", "paragraph"} + doctor;
        // An empty body still counts as one line and ends one paragraph.
        const QStringList empty_body{"paragraph"};

        QTest::newRow("epicrisis") << DocumentKind::Epicrisis << kBody
                                   << print_calls(header, epicrisis_title, kBodyCalls, epicrisis_signature);
        QTest::newRow("examination") << DocumentKind::Examination << kBody
                                     << print_calls(header, dated_exam, kBodyCalls, examination_signature);
        QTest::newRow("diary") << DocumentKind::Diary << kBody
                               << print_calls(header, dated_diary, kBodyCalls, diary_signature);
        // Without a kind neither a title nor a signature is typed, but the formatting and
        // paragraph ends around them stay.
        QTest::newRow("no kind") << DocumentKind::None << kBody << print_calls(header, {}, kBodyCalls, {});
        QTest::newRow("empty document") << DocumentKind::Epicrisis << ""
                                        << print_calls(header, epicrisis_title, empty_body, epicrisis_signature);
    }

    void print()
    {
        QFETCH(DocumentKind, kind);
        QFETCH(QString, body);
        QFETCH(QStringList, expected);

        Sandbox box;
        box.current.document_kind = kind;
        box.current.case_number = "1234";
        box.current.exam_time = "10:30";
        box.current.attending_doctor = "Петров П.П.";
        box.current.head_of_department = "Сидоров С.С.";
        RecordingWordOutput out;
        // No letterhead is saved in this store, so the calls go straight from the header to the
        // title's formatting.
        print_document(out, *box.store, box.current, body, kDate);
        QCOMPARE(out.calls().join('\n'), expected.join('\n'));
    }

    // Empty values are typed as empty text, the literals all the same; no header without name or number.
    void print_with_nothing_entered()
    {
        Sandbox box;
        box.current.document_kind = DocumentKind::Epicrisis;
        RecordingWordOutput out;
        print_document(out, *box.store, box.current, "", kDate);
        // The title keeps the space after "№" and the names their three spaces, so the text does
        // not depend on what was filled in.
        QCOMPARE(out.calls(),
                 print_calls({}, {"text «Эпикриз к истории болезни № »"}, {"paragraph"},
                             {"text «Врач   »", "paragraph", "paragraph", "text «Зав. отделением   »", "paragraph",
                              "align 2", "text « 22.12.2026»"}));
    }

    // The header names the patient the document was written for, also once registration has emptied
    // the patient's name; the print leaves the case record as it was.
    void header_names_the_document_patient_data()
    {
        QTest::addColumn<QString>("patient_name");
        QTest::addColumn<QString>("document_patient");
        QTest::addColumn<QString>("case_number");
        QTest::addColumn<QString>("header");
        QTest::newRow("entered") << "Иванов И.И."
                                 << "Иванов И.И."
                                 << "1234"
                                 << "Иванов И.И.   И/б № 1234";
        QTest::newRow("registered") << ""
                                    << "Иванов И.И."
                                    << "1234"
                                    << "Иванов И.И.   И/б № 1234";
        // Without a number the header is the bare name, with no trailing spaces and no "И/б №".
        QTest::newRow("no number") << ""
                                   << "Иванов И.И."
                                   << ""
                                   << "Иванов И.И.";
        QTest::newRow("nobody") << ""
                                << ""
                                << ""
                                << "";
    }

    void header_names_the_document_patient()
    {
        QFETCH(QString, patient_name);
        QFETCH(QString, document_patient);
        QFETCH(QString, case_number);
        QFETCH(QString, header);
        Sandbox box;
        box.current.patient_name = patient_name;
        box.current.document_patient = document_patient;
        box.current.case_number = case_number;
        // True for each row with an empty patient_name, so also for the last two.
        box.current.is_registered = patient_name.isEmpty();
        // The letterhead is there to mark where the header ends: with no header, the third call is
        // the picture's "align 0".
        LetterheadDraft draft;
        draft.letterhead_print = true;
        draft.picture_print = true;
        draft.chosen_picture = "/p.png";
        draft.rows[0] = row("Больница");
        QVERIFY(save_letterhead(*box.store, draft));
        // Copied before the print so that any field the print changes shows up in the comparison
        // at the end.
        const CurrentCase before = box.current;
        RecordingWordOutput out;
        print_document(out, *box.store, box.current, "Текст", kDate);
        // Three calls are enough here, since the header comes right after the page numbers and
        // before the letterhead.
        QCOMPARE(out.calls().mid(0, 3),
                 (QStringList{"start", "numbered pages", header.isEmpty() ? "align 0" : "header «" + header + "»"}));
        QVERIFY(same_case(box.current, before));
    }

    // The letterhead's picture width, when it is a number, reaches the picture; otherwise none is given.
    void picture_width_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("call");
        QTest::newRow("whole") << "3"
                               << "picture /p.png 3 cm";
        // A comma is read as the decimal sign, and the width is recorded with a point.
        QTest::newRow("comma") << "2,5"
                               << "picture /p.png 2.5 cm";
        // Spaces around the number do not matter.
        QTest::newRow("point") << " 4.25 "
                               << "picture /p.png 4.25 cm";
        QTest::newRow("missing") << ""
                                 << "picture /p.png";
        QTest::newRow("no number") << "широкий"
                                   << "picture /p.png";
        // Zero and negative widths are numbers but give no usable size, so they are treated like a
        // missing width.
        QTest::newRow("zero") << "0"
                              << "picture /p.png";
        QTest::newRow("negative") << "-2"
                                  << "picture /p.png";
    }

    void picture_width()
    {
        QFETCH(QString, stored);
        QFETCH(QString, call);
        Sandbox box;
        store_flags(*box.store, "0", "1", "/p.png", "ц");
        // Saved separately because store_flags does not write the width. In the "missing" row the
        // key exists with an empty text.
        box.store->save_setting(layout::letterhead_section(1), layout::kImageWidth, stored);
        QCOMPARE(store_rendering(*box.store), (QStringList{"align 1", call, "paragraph", "paragraph"}));
        LetterheadDraft draft = open_letterhead(*box.store);
        // The draft keeps the text just as it was stored, even "широкий" or "-2"; it becomes a
        // number only when the picture is rendered.
        QCOMPARE(draft.picture_width, stored);
        QCOMPARE(dialog_rendering(*box.store, draft), (QStringList{"start", "align 1", call, "paragraph", "release"}));
    }

    // The letterhead heads the print; a second print takes what was saved in between.
    void print_twice_with_a_save_between()
    {
        Sandbox box;
        box.current.document_kind = DocumentKind::Diary;
        box.current.exam_time = "09:00";
        LetterheadDraft draft;
        draft.letterhead_print = true;
        draft.rows[0] = row("Больница №1");
        QVERIFY(save_letterhead(*box.store, draft));

        // One recorder takes both prints, so its list holds the calls of the second after those of
        // the first.
        RecordingWordOutput out;
        print_document(out, *box.store, box.current, "Текст", kDate);
        // Changing the draft has no effect on the print until it is saved, because print_document
        // is given the store and not the draft.
        draft.rows[0].text = "Больница №2";
        draft.rows[0].underline = true;
        QVERIFY(save_letterhead(*box.store, draft));
        print_document(out, *box.store, box.current, "Текст", kDate);

        const QStringList title{
            "bold 0",    "align 0",  "text « 22.12.2026 09:00»", "bold 1", "text «               Дневник наблюдения»",
            "paragraph", "paragraph"};
        const QStringList signature{"paragraph", "paragraph", "text «Врач   »"};
        const QStringList body{"text «Текст»", "paragraph"};
        QStringList first = print_calls({}, title, body, signature);
        // Index 2 is right after "start" and "numbered pages". There is no patient or case number
        // here; a header call would come first and move the letterhead to index 3. The seven calls
        // go in as one joined text, which is fine because the lists are joined with the same line
        // break before they are compared.
        first.insert(
            2,
            QStringList{"size 10", "italic 0", "bold 0", "underline 0", "align 0", "text «Больница №1»", "paragraph"}
                .join('\n'));
        QStringList second = print_calls({}, title, body, signature);
        second.insert(
            2,
            QStringList{"size 10", "italic 0", "bold 0", "underline 1", "align 0", "text «Больница №2»", "paragraph"}
                .join('\n'));
        QCOMPARE(out.calls().join('\n'), (first + second).join('\n'));
        // Each print is a complete run with its own start and release.
        QCOMPARE(out.runs(), 2);
    }

    // No word processor: every call goes out all the same and nothing else happens.
    void word_processor_missing()
    {
        Sandbox box;
        // With false the recorder's start fails, as it would with no word processor installed.
        RecordingWordOutput out(false);
        print_document(out, *box.store, box.current, "Текст", kDate);
        QCOMPARE(out.calls().constFirst(), QString("start failed"));
        // The release must come even after a failed start, so that the print ends the same way in
        // both cases.
        QCOMPARE(out.calls().constLast(), QString("release"));
        // A run whose start failed is not counted.
        QCOMPARE(out.runs(), 0);
    }
};

// Calls are recorded as text and no picture or font is loaded, so a plain core application is
// enough and no display is needed.
QTEST_GUILESS_MAIN(TestWordOutputSequences)
#include "tst_word_output_sequences.moc"
