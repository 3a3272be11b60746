/*
 * Writes a case's document as a sequence of WordOutput calls, and works out the names and the
 * header text that go with a print. begin_printed_pages opens the run and leaves the title's style
 * in force; print_document goes on with title, body and signatures and ends with release.
 * Formatting is state that holds until it is set again, so the order of the calls decides how each
 * part looks. The file title and the page header both take the patient from printed_patient, so
 * they name the same one.
 */
#include "wordout/print_document.h"

#include "app/current_case.h"
#include "wordout/letterhead_rendering.h"
#include "wordout/printed_lines.h"
#include "wordout/word_output.h"

#include <QStringList>

namespace kovir {

namespace {

const QString kDoctor = QStringLiteral("Врач   ");
const QString kHead = QStringLiteral("Зав. отделением   ");
const QString kTitleIndent(15, QLatin1Char(' '));

// The first call ends the current paragraph and each further one leaves an empty line: a count of
// 2 puts one blank line between two texts.
void paragraphs(WordOutput& out, int count)
{
    for (int k = 0; k < count; ++k)
        out.type_paragraph();
}

// The dated title of the diary and the examination: the date and time plain, the name in bold.
void dated_title(WordOutput& out, const CurrentCase& current, const QString& date, const QString& name)
{
    // begin_printed_pages has left bold and centring on, so both are undone here. Bold is still on
    // at return; print_document turns it off before the body.
    out.set_bold(false);
    out.set_alignment(Alignment::Left);
    out.type_text(QStringLiteral(" ") + date + QStringLiteral(" ") + current.exam_time);
    out.set_bold(true);
    out.type_text(kTitleIndent + name);
}

} // namespace

void begin_printed_pages(WordOutput& out, const SettingsStore& store, const QString& running_header)
{
    // start has to come first: PagedWordOutput clears the numbering and the running header there.
    out.start();
    out.number_pages();
    if (!running_header.isEmpty())
        out.set_running_header(running_header);
    render_from_store(out, store);

    out.set_italic(false);
    out.set_underline(false);
    out.set_bold(true);
    out.set_alignment(Alignment::Center);
    out.set_font_size(12);
}

void print_document(WordOutput& out, const SettingsStore& store, const CurrentCase& current,
                    const QString& document_text, const QString& date)
{
    begin_printed_pages(out, store, running_header_text(current));

    if (current.document_kind == DocumentKind::Epicrisis)
        out.type_text(QStringLiteral("Эпикриз к истории болезни № ") + current.case_number);
    if (current.document_kind == DocumentKind::Diary) {
        dated_title(out, current, date, QStringLiteral("Дневник наблюдения"));
        paragraphs(out, 2);
    }
    if (current.document_kind == DocumentKind::Examination)
        dated_title(out, current, date, QStringLiteral("Осмотр в отделении дерматологии"));
    // A diary has already had two, which makes four: the end of its title and three blank lines.
    paragraphs(out, 2);

    // Set only after the title's paragraph has ended. PagedWordOutput gives a paragraph the
    // alignment in force at its end, so an earlier change would pull the centred epicrisis title
    // to the left.
    out.set_bold(false);
    out.set_alignment(Alignment::Left);
    type_document_text(out, document_text);
    paragraphs(out, 1);

    if (current.document_kind == DocumentKind::Epicrisis) {
        out.type_text(kDoctor + current.attending_doctor);
        paragraphs(out, 2);
        out.type_text(kHead + current.head_of_department);
        paragraphs(out, 1);
        // The epicrisis alone ends with its date; the examination and the diary carry theirs in
        // the title.
        out.set_alignment(Alignment::Right);
        out.type_text(QStringLiteral(" ") + date);
    } else if (current.document_kind == DocumentKind::Examination) {
        out.type_text(kDoctor + current.attending_doctor);
        paragraphs(out, 2);
        out.type_text(kHead + current.head_of_department);
    } else if (current.document_kind == DocumentKind::Diary) {
        paragraphs(out, 2);
        out.type_text(kDoctor + current.attending_doctor);
    }
    out.release();
}

QString printed_kind_name(const CurrentCase& current)
{
    if (current.document_kind == DocumentKind::Epicrisis)
        return QStringLiteral("Эпикриз");
    if (current.document_kind == DocumentKind::Examination)
        return QStringLiteral("Осмотр");
    if (current.document_kind == DocumentKind::Diary)
        return QStringLiteral("Дневник");
    return QStringLiteral("Документ");
}

QString printed_patient(const CurrentCase& current)
{
    return current.patient_name.isEmpty() ? current.document_patient : current.patient_name;
}

QString printed_title(const CurrentCase& current)
{
    const QString patient = printed_patient(current);
    return patient.isEmpty() ? printed_kind_name(current) : printed_kind_name(current) + QLatin1Char(' ') + patient;
}

QString running_header_text(const CurrentCase& current)
{
    QStringList parts;
    if (const QString patient = printed_patient(current); !patient.isEmpty())
        parts << patient;
    if (!current.case_number.isEmpty())
        parts << QStringLiteral("И/б № ") + current.case_number;
    // The spaces come only between two parts, so a missing one leaves no stray gap. With both
    // missing the result is empty, and begin_printed_pages sets no header.
    return parts.join(QStringLiteral("   "));
}

} // namespace kovir
