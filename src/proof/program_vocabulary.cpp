/*
 * Gathers as plain strings the wording built into the program's tables and recipes, so that other
 * code can take words from it. vocabulary_table_texts copies the tables directly, while
 * recipe_texts runs the text-building functions with empty or dummy input and collects what they
 * write. vocabulary_abbreviations scans the table texts, not the recipes, for words followed by a
 * dot. A new table or recipe has to be added here by hand to be gathered.
 */
#include "proof/program_vocabulary.h"

#include "app/complaint_phrasing.h"
#include "app/current_case.h"
#include "app/phrase_vocabulary.h"
#include "records/epicrisis_header.h"
#include "records/sick_leave_block.h"
#include "sections/anamnesis_recipes.h"
#include "sections/anamnesis_vocabulary.h"
#include "sections/laboratory_forms.h"
#include "sections/laboratory_recipes.h"
#include "sections/objective_status_lists.h"
#include "sections/objective_status_recipes.h"
#include "sections/self_treatment_recipes.h"
#include "sections/status_localis_lists.h"
#include "sections/status_localis_recipes.h"

#include <QRegularExpression>

namespace kovir {

namespace {

// Takes only the pieces that hold a QString; a piece of another kind carries no fixed wording and
// is passed over.
void add_phrase(QStringList& texts, const Phrase& phrase)
{
    for (const PhrasePiece& piece : phrase) {
        if (const auto* text = std::get_if<QString>(&piece))
            texts << *text;
    }
}

// Separators are gathered along with labels and entries, since they may hold words of their own.
void add_pick_lists(QStringList& texts, const std::vector<PickList>& lists)
{
    for (const PickList& list : lists) {
        texts << list.label << list.entries << list.other_separator;
        for (const PickSeparatorClass& cls : list.classes)
            texts << cls.separator;
    }
}

void add_combos(QStringList& texts, const std::vector<StatusCombo>& combos)
{
    for (const StatusCombo& combo : combos)
        texts << combo.label << combo.opening_text << combo.items;
}

void add_lab_form(QStringList& texts, const LabForm& form)
{
    texts << form.caption << form.heading;
    for (const LabField& field : form.fields)
        texts << field.label << field.before << field.after << field.group;
}

} // namespace

// Each call builds the list anew, with table entries and separators as separate strings in no
// promised order of meaning.
QStringList vocabulary_table_texts()
{
    QStringList texts;
    texts << builtin_complaints() << section_starters() << builtin_examinations() << discharge_outcomes();
    texts << illness_duration_units() << illness_onsets() << default_illness_onset() << exacerbation_units()
          << operation_months() << default_operation_month();
    for (const ObjectiveList& list : objective_lists()) {
        texts << list.label << list.entries << list.lead_in << list.heading;
        for (const SeparatorClass& cls : list.classes)
            add_phrase(texts, cls.separator);
        add_phrase(texts, list.other_separator);
    }
    add_combos(texts, dermatological_combos());
    add_combos(texts, urological_combos());
    add_pick_lists(texts, dermatological_lists());
    add_pick_lists(texts, urological_lists());
    add_pick_lists(texts, papule_lists());
    add_lab_form(texts, blood_count_form());
    add_lab_form(texts, biochemistry_form());
    add_lab_form(texts, urinalysis_form());
    // Fields left blank in the tables add empty strings; a null QString compares equal to an empty
    // one, so both kinds go.
    texts.removeAll(QString());
    return texts;
}

QStringList recipe_texts()
{
    QStringList texts;
    // Two kinds of document, two click counts and four items make 16 phrases; the last item is the
    // empty one.
    for (bool epicrisis : {true, false}) {
        for (int clicks : {1, 2}) {
            for (const QString& item : {QStringLiteral("жалоб нет"), QStringLiteral("жалобы прежние"),
                                        QStringLiteral("Данные симптомы"), QString()})
                texts << complaint_phrase(item, epicrisis, clicks);
        }
    }

    // These picks are shared by both complaint calls and by allergen_text below, whereas each life
    // history list starts from fresh ones, so nothing picked for one list carries over to the
    // next.
    AnamnesisPicks picks;
    texts << complaint_pick_text(picks, {}, {}, {}) << complaint_pick_text(picks, {}, {}, {});
    // Each route is run with dummy text in both places. The spaces around "x" keep it from joining
    // a neighbouring word and making a false one.
    for (AdmissionRoute route : {AdmissionRoute::Unstated, AdmissionRoute::ByHimself, AdmissionRoute::Ambulance,
                                 AdmissionRoute::Planned, AdmissionRoute::OutpatientClinic})
        texts << onset_text(QStringLiteral(" x "), QStringLiteral(" x "), {}, route);
    for (LifeHistoryList list :
         {LifeHistoryList::PastDiseases, LifeHistoryList::ChronicDiseases, LifeHistoryList::Operations}) {
        AnamnesisPicks fresh;
        texts << life_history_text(fresh, list, {}, {}) << life_history_text(fresh, list, {}, {});
    }
    texts << allergen_text(picks, {}) << epidemiology_text({}, {}, {}) << anamnesis_for_document({}, true, true);
    texts << self_treatment_lead_in() << self_treatment_text(true, {}, TreatmentEffect::Unstated);
    for (TreatmentEffect effect : {TreatmentEffect::Some, TreatmentEffect::None})
        texts << self_treatment_text(false, {}, effect);

    texts << objective_section({});
    // A value of its own words apart, so no fixed text is glued to it.
    const QString value = QStringLiteral(" x ");
    // Text fields and combos all get the dummy value. A field newly added to StatusLocalisValues
    // has to be listed here too, or the sentence that depends on it may be missed.
    StatusLocalisValues values;
    for (QString* text : {&values.localisation, &values.elements, &values.rash_character, &values.cervix,
                          &values.scrotum, &values.prostate})
        *text = value;
    // Every combo set off its opening text, so every optional sentence is written.
    for (QString* combo : {&values.extent, &values.symmetry, &values.course, &values.borders, &values.dynamics,
                           &values.genitals, &values.urethral_lips, &values.urethral_discharge, &values.vulva_mucosa,
                           &values.cervical_discharge, &values.cervical_os, &values.uterine_adnexa})
        *combo = value;
    texts << status_localis_section(values, value) << papule_description({}, {}, {});

    // Every box of a form is filled with "1", so the wording before and after each value is
    // written out; a digit adds no word of its own.
    for (const LabForm* form : {&blood_count_form(), &biochemistry_form(), &urinalysis_form()}) {
        QHash<QString, QString> filled;
        for (const LabField& field : form->fields)
            filled.insert(QLatin1String(field.box), QStringLiteral("1"));
        texts << lab_form_text(*form, {}, filled);
    }
    texts << examination_result_text({}, {}, {});

    // The case gets a dummy in each text field set here and one valid date in each date field, so
    // the parts that depend on them are written.
    CurrentCase c;
    c.icd_code = c.concomitant_diagnosis = c.complications = c.sick_leave_number = c.kek_number = value;
    c.sick_leave_from = c.sick_leave_to = c.extend_to = c.pay_to = c.attend_date = c.kek_date = QDate(2000, 1, 1);
    texts << epicrisis_header(c) << examination_opening() << sick_leave_block(c);
    return texts;
}

// Built on the first call and kept for the rest of the run, so the tables are scanned once and the
// returned reference stays valid.
const QSet<QString>& vocabulary_abbreviations()
{
    static const QSet<QString> words = [] {
        QSet<QString> found;
        // Captures a whole run of letters directly before a dot: "Относ. плотность" gives "относ".
        // The run may not follow a letter or digit, so "5мг." gives nothing, neither "мг" nor its
        // tail "г". Unicode properties are switched on for the classes to cover Cyrillic.
        static const QRegularExpression dotted(QStringLiteral("(?<![\\p{L}\\p{N}])(\\p{L}+)\\."),
                                               QRegularExpression::UseUnicodePropertiesOption);
        for (const QString& text : vocabulary_table_texts()) {
            for (auto it = dotted.globalMatch(text); it.hasNext();)
                found.insert(it.next().captured(1).toLower());
        }
        return found;
    }();
    return words;
}

} // namespace kovir
