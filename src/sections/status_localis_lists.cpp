/*
 * Holds the fixed tables from which the status fields are built, and the lookup of a combo by its
 * object name. Each accessor fills a function-local static vector on its first call and hands out
 * a const reference to it, so references and pointers into the tables stay valid while the program
 * runs. Object names tie an entry to the code that asks for it; the papule lists reuse the names
 * of the dermatological ones, so a list name means something only together with its accessor.
 * Entry texts are also compared exactly, so a changed space can break a match.
 */
#include "sections/status_localis_lists.h"

namespace kovir {

// Every entry is written exactly as shown, trailing and double spaces included.

const std::vector<StatusCombo>& dermatological_combos()
{
    // Callers find these by name, so the order here does not set the order on the screen. The
    // first three combos open on one of their own items: "Combo2" opens on "хронический", at index
    // 2. "Combo6" and "Combo7" open on a heading that is not an item, so the heading cannot be
    // picked again from the list once it has been replaced. Keep that difference in mind when
    // adding an entry: an opening text missing from the items selects nothing and is shown as
    // plain edit text. A label left out is an empty string.
    static const std::vector<StatusCombo> items = {
        StatusCombo{
            .object_name = QStringLiteral("Combo1"),
            .label = QStringLiteral("Кожный процесс"),
            .opening_text = QStringLiteral("ограниченный"),
            .items = {QStringLiteral("ограниченный"), QStringLiteral("распространенный"), QStringLiteral("диффузный")},
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo3"),
            .opening_text = QStringLiteral("симметричный"),
            .items = {QStringLiteral("симметричный"), QStringLiteral("асимметричный")},
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo2"),
            .opening_text = QStringLiteral("хронический"),
            .items = {
                QStringLiteral("островоспалительный"),
                QStringLiteral("неостровоспалительный"),
                QStringLiteral("хронический"),
                QStringLiteral("невоспалительный"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo6"),
            .opening_text = QStringLiteral("Границы очагов поражения"),
            .items = {
                QStringLiteral("четкие "),
                QStringLiteral("стушеванные"),
                QStringLiteral("ровные (гладкие) "),
                QStringLiteral("крупно-мелкофестончатые (зазубренные)"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo7"),
            .opening_text = QStringLiteral("Динамика развития высыпаний"),
            .items = {
                QStringLiteral("перифокальный рост отсутствует"),
                QStringLiteral("перифокальный рост ограниченный "),
                QStringLiteral("перифокальный рост неограниченный (склонность к слиянию)"),
            },
        },
    };
    return items;
}

// The three lists do not join alike: List1 and List2 use CommaBetween, while List3 uses
// CommaAfterFirst and is wired with a started flag. Changing the join of a list here means
// checking its wire_picks call as well.
const std::vector<PickList>& dermatological_lists()
{
    // Several entries contain commas themselves, such as "ладони (правой, левой)", so composed
    // text cannot be split back into entries at its commas. In List2 the entry "папул" also opens
    // the papules dialog and has to match kPapuleElement to the letter. The long entry with "от
    // до    см" carries no numbers; its runs of spaces stand where the sizes belong.
    static const std::vector<PickList> items = {
        PickList{
            .object_name = QStringLiteral("List1"),
            .box_name = QStringLiteral("Text1"),
            .label = QStringLiteral("Локализация"),
            .entries = {
                QStringLiteral("волосистой части головы"),
                QStringLiteral("лице"),
                QStringLiteral("груди"),
                QStringLiteral("животе"),
                QStringLiteral("спине"),
                QStringLiteral("ягодицах"),
                QStringLiteral("крупных складках"),
                QStringLiteral("межпальцевых складках кисти (правой, левой)"),
                QStringLiteral("межпальцевых складках стопы (правой, левой)"),
                QStringLiteral("с поражением ногтевых пластинок"),
                QStringLiteral("без поражения ногтевых пластинок"),
                QStringLiteral("ладони (правой, левой)"),
                QStringLiteral("подошве (правой, левой)"),
                QStringLiteral("половых органов"),
            },
            .join = PickJoin::CommaBetween,
        },
        PickList{
            .object_name = QStringLiteral("List2"),
            .box_name = QStringLiteral("Text2"),
            .label = QStringLiteral("в виде"),
            .entries = {
                QStringLiteral("пятен"),
                QStringLiteral("розеол "),
                QStringLiteral("эритемы"),
                QStringLiteral("эритематозно-сквамозных очагов с четкими валикообразными границами размерами от   до    см  в диаметре"),
                QStringLiteral("папул"),
                QStringLiteral("парноузелковых элементов"),
                QStringLiteral("чесоточных ходов"),
                QStringLiteral("бляшек"),
                QStringLiteral("узелков"),
                QStringLiteral("пустул"),
                QStringLiteral("узлов"),
                QStringLiteral("бугорков"),
                QStringLiteral("волдырей"),
                QStringLiteral("везикул"),
                QStringLiteral("эрозий"),
                QStringLiteral("эрозий с бахромкой отслоившегося эпидермиса"),
                QStringLiteral("пузырей (вялых, напряженных, с серозным содержимым)"),
                QStringLiteral("геморрагий"),
                QStringLiteral("петехий"),
                QStringLiteral("инфильтрации"),
                QStringLiteral("лихенифекации"),
                QStringLiteral("экскориаций"),
                QStringLiteral("корочки (геморрагические, серозно-гнойные)"),
                QStringLiteral("трещин"),
                QStringLiteral("шелушения"),
                QStringLiteral("язв"),
                QStringLiteral("рубца"),
                QStringLiteral("рубцовой атрофии"),
                QStringLiteral("вегетаций "),
                QStringLiteral("депигментации"),
                QStringLiteral("гиперпигментации"),
            },
            .join = PickJoin::CommaBetween,
        },
        PickList{
            .object_name = QStringLiteral("List3"),
            .box_name = QStringLiteral("Text3"),
            .label = QStringLiteral("характер высыпаний"),
            .entries = {
                QStringLiteral("очаговый"),
                QStringLiteral("очагово-сливной "),
                QStringLiteral("диффузный "),
                QStringLiteral("мономорфный "),
                QStringLiteral("полиморфный"),
                QStringLiteral("имеется склонность к слиянию"),
                QStringLiteral("имеется склонность к группировке"),
            },
            .join = PickJoin::CommaAfterFirst,
        },
    };
    return items;
}

// In all seven combos the opening text is also the first item, unlike "Combo6" and "Combo7" of the
// dermatological table. The index found for it is therefore 0, and a user who has chosen something
// else can return to the heading by picking it.
const std::vector<StatusCombo>& urological_combos()
{
    // A combo left alone yields its heading, for instance "Губки уретры", and that differs from a
    // real choice only by being equal to opening_text. Keep the first item and the opening text
    // identical when rewording either. The same words occur in more than one combo ("гнойные" is
    // in both "Combo8" and "Combo10"), so a value has meaning only together with its field. Both
    // "ё" and "е" spellings occur, as in "гиперемированы, отёчны" and "отечные"; to an exact
    // comparison they are different letters.
    static const std::vector<StatusCombo> items = {
        StatusCombo{
            .object_name = QStringLiteral("Combo4"),
            .opening_text = QStringLiteral("Наружные половые органы"),
            .items = {
                QStringLiteral("Наружные половые органы"),
                QStringLiteral("сформированы по женскому типу"),
                QStringLiteral("сформированы по мужскому типу"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo5"),
            .opening_text = QStringLiteral("Губки уретры"),
            .items = {
                QStringLiteral("Губки уретры"),
                QStringLiteral("розовые"),
                QStringLiteral("гиперемированы, отёчны"),
                QStringLiteral("гиперемированные"),
                QStringLiteral("отечные"),
                QStringLiteral("цианотичные"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo8"),
            .opening_text = QStringLiteral("Из уретры выделения"),
            .items = {
                QStringLiteral("Из уретры выделения"),
                QStringLiteral("не отмечаются"),
                QStringLiteral("гнойные"),
                QStringLiteral("жидкие, пенистые"),
                QStringLiteral("молочные"),
                QStringLiteral("слизистые"),
                QStringLiteral("кровянистые"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo9"),
            .opening_text = QStringLiteral("Слизистая вульвы и влагалища"),
            .items = {
                QStringLiteral("Слизистая вульвы и влагалища"),
                QStringLiteral("розовая"),
                QStringLiteral("гиперемированная"),
                QStringLiteral("отечная"),
                QStringLiteral("гиперемирована, отёчна"),
                QStringLiteral("цианотичная"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo10"),
            .opening_text = QStringLiteral("Из цервикального канала выделения"),
            .items = {
                QStringLiteral("Из цервикального канала выделения"),
                QStringLiteral("гнойные"),
                QStringLiteral("жидкие, пенистые"),
                QStringLiteral("творожистые"),
                QStringLiteral("сметанообразные"),
                QStringLiteral("клейстерообразные"),
                QStringLiteral("слизистые"),
                QStringLiteral("кровянистые"),
            },
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo11"),
            .opening_text = QStringLiteral("Зев"),
            .items = {QStringLiteral("Зев"), QStringLiteral("круглый"), QStringLiteral("щелевидный")},
        },
        StatusCombo{
            .object_name = QStringLiteral("Combo12"),
            .opening_text = QStringLiteral("Придатки матки"),
            .items = {QStringLiteral("Придатки матки"), QStringLiteral("болезненные"), QStringLiteral("безболезненные")},
        },
    };
    return items;
}

// These lists join BySeparator: an entry named in one of the classes has that class's separator,
// and the rest have other_separator. In List5 "правое" is classed under a space, "плотное" under
// "; ", and "яичко увеличенное" is in no class, which leaves it ", ". List4 has no classes, so ";
// " serves all its entries.
const std::vector<PickList>& urological_lists()
{
    // A classed entry is spelled twice, once among the entries and once in its class, and the two
    // must agree to the letter; otherwise the entry falls back to other_separator. No entry stands
    // in two classes of a list, so the order of the classes does not matter. Classes belong to
    // their own list: "плотное" has "; " in List5, while "плотная" in List6 has ", ". List5 is
    // made of sentence fragments, and near-duplicates such as "болезненное" and "болезненный" are
    // both needed, because they agree with "яичко" and "придаток" in gender.
    static const std::vector<PickList> items = {
        PickList{
            .object_name = QStringLiteral("List4"),
            .box_name = QStringLiteral("Text4"),
            .label = QStringLiteral("Шейка матки"),
            .entries = {
                QStringLiteral("розовая"),
                QStringLiteral("гиперемированная"),
                QStringLiteral("отечная"),
                QStringLiteral("цианотичная"),
                QStringLiteral("эрозированная"),
                QStringLiteral("имеются Ovuli Naboti"),
            },
            .join = PickJoin::BySeparator,
            .other_separator = QStringLiteral("; "),
        },
        PickList{
            .object_name = QStringLiteral("List5"),
            .box_name = QStringLiteral("Text5"),
            .label = QStringLiteral("Органы мошонки"),
            .entries = {
                QStringLiteral("без патологии"),
                QStringLiteral("правое"),
                QStringLiteral("левое"),
                QStringLiteral("яичко увеличенное"),
                QStringLiteral("безболезненное"),
                QStringLiteral("болезненное"),
                QStringLiteral("плотное"),
                QStringLiteral("кожные покровы"),
                QStringLiteral("синюшные"),
                QStringLiteral("гиперемированы"),
                QStringLiteral("обычной окраски"),
                QStringLiteral("придаток"),
                QStringLiteral("левого"),
                QStringLiteral("правого"),
                QStringLiteral("яичка увеличенный"),
                QStringLiteral("болезненный"),
                QStringLiteral("безболезненный"),
                QStringLiteral("плотный"),
            },
            .join = PickJoin::BySeparator,
            .classes = {
                PickSeparatorClass{.entries = {QStringLiteral("без патологии")}, .separator = QStringLiteral(". ")},
                PickSeparatorClass{.entries = {
                    QStringLiteral("правое"),
                    QStringLiteral("левое"),
                    QStringLiteral("правого"),
                    QStringLiteral("левого"),
                    QStringLiteral("придаток"),
                    QStringLiteral("кожные покровы"),
                }, .separator = QStringLiteral(" ")},
                PickSeparatorClass{.entries = {QStringLiteral("плотное"), QStringLiteral("плотный")}, .separator = QStringLiteral("; ")},
            },
            .other_separator = QStringLiteral(", "),
        },
        PickList{
            .object_name = QStringLiteral("List6"),
            .box_name = QStringLiteral("Text6"),
            .label = QStringLiteral("Предстательная железа"),
            .entries = {
                QStringLiteral("2-3см в поперечнике и 3-4 см в продольном направлении"),
                QStringLiteral("границы четкие"),
                QStringLiteral("границы нечеткие"),
                QStringLiteral("эластичной консистенции"),
                QStringLiteral("плотная"),
                QStringLiteral("болезненная"),
                QStringLiteral("безболезненная"),
                QStringLiteral("срединная междолевая бороздка"),
                QStringLiteral("определяется"),
                QStringLiteral("сглаженная"),
                QStringLiteral("имеются очаги уплотнения"),
                QStringLiteral("имеются очаги флюктуации"),
                QStringLiteral("имеются очаги размягчения"),
                QStringLiteral("имеются очаги крепитации"),
            },
            .join = PickJoin::BySeparator,
            .classes = {
                PickSeparatorClass{.entries = {QStringLiteral("срединная междолевая бороздка")}, .separator = QStringLiteral(" ")},
                PickSeparatorClass{.entries = {
                    QStringLiteral("болезненная"),
                    QStringLiteral("безболезненная"),
                    QStringLiteral("имеются очаги уплотнения"),
                    QStringLiteral("имеются очаги флюктуации"),
                    QStringLiteral("имеются очаги размягчения"),
                    QStringLiteral("имеются очаги крепитации"),
                }, .separator = QStringLiteral("; ")},
            },
            .other_separator = QStringLiteral(", "),
        },
    };
    return items;
}

// The object and box names here, List1 to List3 and Text1 to Text3, also occur in
// dermatological_lists with other contents. Look them up only in the vector returned here: "List2"
// is the shape of a papule in this table and the rash elements in the other.
const std::vector<PickList>& papule_lists()
{
    // List2 stands before List1, so code that walks the vector meets the shape first and the
    // surface second, whatever the numbers suggest. All three lists use CommaBetween. Many entries
    // end in a space and others do not: "округлая " has one, "неправильная" has none. A comparison
    // with "округлая" without the space would fail, and trimming the entries would change the text
    // that gets written.
    static const std::vector<PickList> items = {
        PickList{
            .object_name = QStringLiteral("List2"),
            .box_name = QStringLiteral("Text2"),
            .label = QStringLiteral("Форма"),
            .entries = {QStringLiteral("округлая "), QStringLiteral("полигональная "), QStringLiteral("неправильная")},
            .join = PickJoin::CommaBetween,
        },
        PickList{
            .object_name = QStringLiteral("List1"),
            .box_name = QStringLiteral("Text1"),
            .label = QStringLiteral("Поверхность"),
            .entries = {
                QStringLiteral("плоская "),
                QStringLiteral("полушаровидная "),
                QStringLiteral("коническая "),
                QStringLiteral("с западением в центре "),
                QStringLiteral("бородавчатая "),
                QStringLiteral("бугристая"),
            },
            .join = PickJoin::CommaBetween,
        },
        PickList{
            .object_name = QStringLiteral("List3"),
            .box_name = QStringLiteral("Text3"),
            .label = QStringLiteral("Перифокальный фон кожи"),
            .entries = {
                QStringLiteral("неизменный "),
                QStringLiteral("воспалительный "),
                QStringLiteral("гиперпигментированный"),
                QStringLiteral("гипопигментированный"),
                QStringLiteral("атрофия кожи "),
            },
            .join = PickJoin::CommaBetween,
        },
    };
    return items;
}

// Searches both combo tables for an exact, case-sensitive name. "Combo4", for example, is compared
// with the five dermatological combos first and then found as the first urological one. The names
// are unique across the two tables; if one were repeated, the dermatological entry would win. Pick
// lists are not searched.
const StatusCombo* find_status_combo(const QString& object_name)
{
    // The loop runs over the addresses of the two static vectors, not over copies. The returned
    // pointer therefore refers to the table itself and stays valid after the call; into a copy it
    // would dangle.
    for (const auto* combos : {&dermatological_combos(), &urological_combos()}) {
        for (const StatusCombo& combo : *combos) {
            if (combo.object_name == object_name)
                return &combo;
        }
    }
    // An unknown name gives null, and StatusLocalisDialog::make_combo dereferences the result
    // directly, so add a combo to a table before asking for it there.
    return nullptr;
}

} // namespace kovir
