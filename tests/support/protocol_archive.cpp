/*
 * Generates made-up discharge protocols from phrase tables and writes them to a folder on several
 * threads. Each protocol has its own random generator, made from the seed and its index, so its
 * content depends neither on the others nor on the thread that writes it. file_name() and text()
 * run separately but draw the patient first from equal generators, which keeps the name in the
 * file name and in the text the same. write() settles the names before the threads start and
 * reports success only after they have ended.
 */
#include "support/protocol_archive.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace kovir::test {

namespace {

// Masculine forms that become feminine by adding "а", which patient_of() relies on; a surname such
// as "Достоевский" would not fit.
const QStringList kSurnames
    = {"Иванов",      "Петров",   "Сидоров",  "Кузнецов",  "Смирнов",  "Попов",    "Васильев", "Соколов", "Михайлов",
       "Новиков",     "Фёдоров",  "Морозов",  "Волков",    "Алексеев", "Лебедев",  "Семёнов",  "Егоров",  "Павлов",
       "Козлов",      "Степанов", "Николаев", "Орлов",     "Андреев",  "Макаров",  "Никитин",  "Захаров", "Зайцев",
       "Соловьёв",    "Борисов",  "Яковлев",  "Григорьев", "Романов",  "Воробьёв", "Сергеев",  "Кузьмин", "Фролов",
       "Александров", "Дмитриев", "Королёв",  "Гусев",     "Киселёв",  "Ильин",    "Максимов", "Поляков", "Сорокин",
       "Виноградов",  "Ковалёв",  "Белов",    "Медведев",  "Антонов",  "Тарасов",  "Жуков",    "Баранов", "Филиппов",
       "Комаров",     "Давыдов",  "Беляев",   "Герасимов", "Богданов"};
const QString kInitials = QStringLiteral("АБВГДЕЗИКЛМНОПРСТФЭЮЯ");

// The weight is relative to the sum of its table and need not add up to 100: the diagnoses below
// add up to 103, so the first is drawn in about 30 of 103 protocols.
struct Diagnosis {
    const char* code;
    const char* name;
    int weight;
};
const Diagnosis kDiagnoses[] = {
    {"L40.0", "Псориаз вульгарный, распространённая форма, прогрессирующая стадия", 30},
    {"L20.8", "Атопический дерматит, период обострения", 18},
    {"L30.3", "Микробная экзема, мокнущая форма", 12},
    {"L23.9", "Аллергический контактный дерматит", 8},
    {"L50.0", "Аллергическая крапивница, острое течение", 7},
    {"L43.9", "Красный плоский лишай, типичная форма", 5},
    {"B35.1", "Онихомикоз стоп, дистрофическая форма", 5},
    {"L10.0", "Вульгарная пузырчатка, генерализованная форма", 2},
    {"L93.0", "Дискоидная красная волчанка", 2},
    {"A51.3", "Вторичный сифилис кожи и слизистых", 3},
    {"L71.0", "Периоральный дерматит", 3},
    {"L63.9", "Гнёздная алопеция", 2},
    {"L28.1", "Почесуха узловатая", 1},
    {"L12.0", "Буллёзный пемфигоид", 1},
    {"B86", "Чесотка, распространённая форма", 4},
};

// Fragments, not sentences: text() joins them with commas after "жалобами на" and adds the full
// stop.
const char* const kComplaints[] = {"зуд кожи",
                                   "высыпания на коже туловища и конечностей",
                                   "шелушение кожи волосистой части головы",
                                   "чувство жжения и напряжения в поражённых участках кожи",
                                   "мокнутие в области высыпаний",
                                   "плохой сон",
                                   "повышенную раздражительность",
                                   "изменение ногтевых пластин",
                                   "боли в коленных суставах",
                                   "выпадение волос",
                                   "сухость кожи",
                                   "трещины на ладонях",
                                   "пузыри на коже",
                                   "покраснение кожи лица",
                                   "отёк век"};

// The slots %1 to %3 in this and the following sentence tables are filled by with_numbers(); a
// sentence may have none.
const char* const kAnamnesis[] = {
    "Считает себя больным(ой) в течение %1 лет, когда впервые появились высыпания на коже.",
    "Обострения связывает со стрессом и переохлаждением, отмечает сезонность: ухудшение зимой.",
    "Ранее лечился амбулаторно у дерматолога по месту жительства с временным улучшением.",
    "Последнее обострение около %1 недель назад, самостоятельно применял гормональные мази без эффекта.",
    "Наследственность по кожным заболеваниям отягощена: у матери псориаз.",
    "Аллергологический анамнез не отягощён.",
    "Аллергическая реакция на пенициллин в виде крапивницы.",
    "Перенесённые заболевания: ОРВИ, хронический гастрит, аппендэктомия в %1 году.",
    "Вредные привычки: курит до %1 сигарет в день, алкоголь употребляет умеренно.",
    "Эпидемиологический анамнез: контакт с инфекционными больными отрицает.",
    "Больничный лист открыт с %1 числа.",
};

const char* const kObjective[] = {
    "Общее состояние удовлетворительное, сознание ясное, положение активное.",
    "Телосложение нормостеническое, питание достаточное.",
    "Периферические лимфоузлы не увеличены, безболезненны.",
    "Дыхание везикулярное, хрипов нет, ЧДД %1 в минуту.",
    "Тоны сердца ясные, ритмичные, ЧСС %1 в минуту, АД 120/80 мм рт. ст.",
    "Живот мягкий, безболезненный при пальпации, печень у края рёберной дуги.",
    "Симптом поколачивания отрицательный с обеих сторон, стул и диурез в норме.",
    "Видимые слизистые розовые, чистые.",
};

const char* const kLocalis[] = {
    "Status localis: процесс распространённый, симметричный, локализуется на коже разгибательных поверхностей "
    "конечностей, туловища, волосистой части головы.",
    "Представлен папулами и бляшками ярко-розового цвета, покрытыми серебристо-белыми чешуйками, "
    "склонными к слиянию.",
    "Псориатическая триада положительна, феномен Кёбнера положительный.",
    "На коже сгибательных поверхностей локтевых и подколенных сгибов очаги лихенификации, экскориации, "
    "геморрагические корочки.",
    "В очагах эритема, отёк, микровезикулы, серозные корочки, мокнутие по типу серозных колодцев.",
    "На коже лица эритематозные бляшки с чёткими границами, фолликулярным гиперкератозом.",
    "Ногтевые пластины кистей утолщены, желтоватого цвета, крошатся по свободному краю.",
    "Дермографизм белый, стойкий. Кожа вне очагов сухая.",
    "На слизистой полости рта эрозии с венчиком гиперемии, симптом Никольского положительный.",
    "Индекс PASI %1 баллов.",
};

const char* const kLaboratory[] = {
    "Общий ан.крови: Hb %1 г/л, эр. 4,5, L %2, СОЭ %3 мм/ч.",
    "Общий ан.мочи: уд. вес 1018, белок отр., L 1-2 в п/зр.",
    "Биохимия крови: глюкоза %1 ммоль/л, АЛТ %2 Ед/л, АСТ %3 Ед/л, билирубин 12 мкмоль/л.",
    "RW отрицательная.",
    "Соскоб на грибок: обнаружены нити мицелия.",
    "Кал на я/глист: не обнаружены.",
    "РИФ РИП отрицательные.",
    "ЭКГ: ритм синусовый, ЧСС %1, нормальное положение ЭОС.",
    "Консультация терапевта: соматически здоров.",
};

// As with the diagnoses, the weight makes some drugs common and others rare. The weights add up to
// 194, so a drug of weight 2 comes up in about one draw of a hundred.
struct Drug {
    const char* text;
    int weight;
};
// These texts are used as they stand, without with_numbers(), so their percent signs and doses are
// left untouched.
const Drug kDrugs[] = {
    {"Sol. Natrii thiosulfatis 30% - 10,0 в/в №10", 30},
    {"цетиризин 10 мг 1 раз в день", 25},
    {"мазь бетаметазон наружно 2 раза в день на очаги", 22},
    {"салициловая мазь 2% на очаги шелушения", 20},
    {"лоратадин 10 мг на ночь", 15},
    {"метотрексат 15 мг в неделю внутримышечно", 8},
    {"ацитретин 25 мг в сутки", 3},
    {"тербинафин 250 мг в сутки 3 месяца", 5},
    {"клемастин 1 мг 2 раза в день", 10},
    {"кальция глюконат 10% - 10,0 в/м №10", 12},
    {"преднизолон 30 мг в сутки с постепенным снижением дозы", 6},
    {"крем с мочевиной 10% на сухие участки кожи", 9},
    {"гидроксихлорохин 200 мг 2 раза в день", 2},
    {"бензилбензоат 20% эмульсия на ночь", 4},
    {"циклоспорин 3 мг/кг в сутки", 2},
    {"узкополосная фототерапия 311 нм, 15 процедур", 10},
    {"ПУВА-терапия №20", 4},
    {"аевит по 1 капсуле 2 раза в день", 7},
};

const char* const kRecommendations[] = {
    "Наблюдение дерматолога по месту жительства.",
    "Гипоаллергенная диета, исключить алкоголь, острую и копчёную пищу.",
    "Избегать переохлаждения, стрессов, травматизации кожи.",
    "Продолжить наружную терапию смягчающими средствами.",
    "Контроль общего анализа крови и печёночных проб через 2 недели.",
    "Санаторно-курортное лечение: Сочи, Мацеста.",
    "Явка на повторный осмотр через 1 месяц.",
};

// Draws an item with a chance proportional to its weight. The weights must add up to at least 1,
// as the distribution's upper bound would otherwise lie below its lower one.
template <class T, std::size_t N>
const T& weighted(const T (&items)[N], std::mt19937& rng)
{
    int sum = 0;
    for (const T& item : items)
        sum += item.weight;
    // The pick walks through the weights laid end to end. For the diagnoses, 35 is past the first
    // weight of 30, leaves 5, and 5 < 18 selects the second item.
    int pick = std::uniform_int_distribution<int>(0, sum - 1)(rng);
    for (const T& item : items) {
        if (pick < item.weight)
            return item;
        pick -= item.weight;
    }
    // Not reached while the weights are positive, since pick is less than their sum; it gives the
    // function a value on its last path.
    return items[0];
}

// Draws with equal chances. Repeated calls are independent, so one protocol may hold the same
// phrase twice.
template <std::size_t N>
QString any_of(const char* const (&items)[N], std::mt19937& rng)
{
    return QString::fromUtf8(items[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)]);
}

// Both ends are included.
int number(std::mt19937& rng, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// Fills %1, %2, %3 with numbers as a doctor would type them.
QString with_numbers(QString sentence, std::mt19937& rng)
{
    // Three numbers are drawn whether or not the sentence has the slots, so a sentence moves the
    // generator on by the same three calls. replace() leaves a text without the slot as it is,
    // where arg() would warn. The range is one for all uses, so a year may come out as 57.
    for (const char* slot : {"%1", "%2", "%3"})
        sentence.replace(QLatin1String(slot), QString::number(number(rng, 2, 140)));
    return sentence;
}

// Must be the first use of the generator in both file_name() and text(); a draw before it in one
// of them would give the file and its text different patients.
QString patient_of(std::mt19937& rng)
{
    QString surname = kSurnames.at(number(rng, 0, static_cast<int>(kSurnames.size()) - 1));
    if (number(rng, 0, 1))
        surname += QStringLiteral("а");
    return surname + ' ' + kInitials.at(number(rng, 0, static_cast<int>(kInitials.size()) - 1)) + '.'
        + kInitials.at(number(rng, 0, static_cast<int>(kInitials.size()) - 1)) + '.';
}

// Mixing in the index gives each protocol a sequence of its own, so protocol 500 can be made
// without making the 500 before it.
std::mt19937 rng_of(int i, quint32 seed)
{
    std::seed_seq s{seed, static_cast<quint32>(i)};
    return std::mt19937(s);
}

} // namespace

QDate ProtocolArchive::date(int i, int count)
{
    // Spread evenly over eleven years, oldest first.
    const QDate first(2015, 1, 1);
    // 4017 days, kept in 64 bits so that days * i below does not overflow for a large archive.
    const qint64 days = first.daysTo(QDate(2025, 12, 31));
    // The division rounds down: with count 5, i = 1 gives 4017 / 4 = 1004 days, which is 1 October
    // 2017, and i = 4 gives 31 December 2025. A single protocol gets the first day, which also
    // avoids dividing by zero.
    return first.addDays(count > 1 ? days * i / (count - 1) : 0);
}

QString ProtocolArchive::file_name(int i, int count, quint32 seed)
{
    // The generator serves the patient alone; the date follows from i and count. The same count
    // must therefore be passed to get the same name again.
    std::mt19937 rng = rng_of(i, seed);
    // The number keeps two patients of the same name and day apart, as " (2)" does for registration.
    return patient_of(rng) + QStringLiteral(" %1 ").arg(i) + date(i, count).toString(QStringLiteral("dd_MM_yyyy"))
        + QStringLiteral(".txt");
}

// The text is built in one fixed sequence of draws. Adding, removing or moving a draw changes what
// follows it in each protocol, and with it what a test may have counted for a seed.
QByteArray ProtocolArchive::text(int i, quint32 seed)
{
    std::mt19937 rng = rng_of(i, seed);
    const QString patient = patient_of(rng);
    const Diagnosis& diagnosis = weighted(kDiagnoses, rng);
    QStringList lines;
    // Day 10 to 28 and month 10 to 12 have two digits without padding and exist in every year; the
    // year lies between 1940 and 1999.
    lines << QStringLiteral("Больной(-ая) %1 %2.%3.19%4 г/р")
                 .arg(patient)
                 .arg(number(rng, 10, 28))
                 .arg(number(rng, 10, 12))
                 .arg(number(rng, 40, 99))
          << QStringLiteral("И/б № %1").arg(number(rng, 1, 9999))
          << QStringLiteral("МКБ-10 №  %1").arg(QString::fromUtf8(diagnosis.code))
          << QStringLiteral("Кл. диагноз:  %1").arg(QString::fromUtf8(diagnosis.name));
    QStringList complaints;
    // The count is drawn once, when the loop starts, before the phrases themselves.
    for (int k = number(rng, 2, 4); k > 0; --k)
        complaints << any_of(kComplaints, rng);
    lines << QStringLiteral("Поступил(а)с жалобами на ") + complaints.join(QStringLiteral(", ")) + '.';
    // The history and the objective findings each become one long line, with the last space
    // trimmed; the later sections put each sentence on a line of its own.
    QString anamnesis = QStringLiteral("Анамнез: ");
    for (int k = number(rng, 3, 6); k > 0; --k)
        anamnesis += with_numbers(any_of(kAnamnesis, rng), rng) + ' ';
    lines << anamnesis.trimmed();
    QString objective = QStringLiteral("Объективно: ");
    for (int k = number(rng, 3, 6); k > 0; --k)
        objective += with_numbers(any_of(kObjective, rng), rng) + ' ';
    lines << objective.trimmed();
    for (int k = number(rng, 2, 4); k > 0; --k)
        lines << with_numbers(any_of(kLocalis, rng), rng);
    lines << QStringLiteral("Обследование:");
    for (int k = number(rng, 2, 6); k > 0; --k)
        lines << with_numbers(any_of(kLaboratory, rng), rng);
    lines << QStringLiteral("Проведено лечение:");
    for (int k = number(rng, 2, 6); k > 0; --k)
        lines << QString::fromUtf8(weighted(kDrugs, rng).text);
    lines << QStringLiteral("Выписан(а) с улучшением. Рекомендовано:");
    for (int k = number(rng, 2, 4); k > 0; --k)
        lines << any_of(kRecommendations, rng);
    // The markers depend on i alone and use no draws. For i = 11, 12 is divisible by 2, 3, 4 and
    // 6, so the line is "метка2 метка3 метка4 метка6"; i = 0 gets no line. Of 100 protocols, 100 /
    // 7 = 14 hold "метка7".
    QStringList markers;
    for (int k = 2; k <= 9; ++k)
        if ((i + 1) % k == 0)
            markers << QStringLiteral("метка%1").arg(k);
    if (!markers.isEmpty())
        lines << markers.join(' ');
    // An encoder keeps state between calls, so each text has its own and the threads share none.
    QStringEncoder encode("windows-1251");
    return encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QStringList ProtocolArchive::write(const QString& folder, int count, quint32 seed)
{
    // The result is not checked here: without the folder, opening the files below fails and clears
    // ok.
    QDir().mkpath(folder);
    QStringList names;
    names.reserve(count);
    // The names are complete before a thread starts; from then on the list is only read, which
    // needs no lock.
    for (int i = 0; i < count; ++i)
        names << file_name(i, count, seed);
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    auto work = [&] {
        // next++ hands each index to exactly one thread. A thread stops when it draws an index of
        // count or more, so next ends above count.
        for (int i = next++; i < count; i = next++) {
            QFile f(QDir(folder).filePath(names.at(i)));
            const QByteArray bytes = text(i, seed);
            // A failure does not stop the work: the other files are still written, and ok is not
            // set back to true.
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                ok = false;
        }
    };
    std::vector<std::thread> threads;
    // At least one thread, so the work gets done, and at most four: with 8 cores four are started,
    // with 2 cores two.
    for (int t = std::clamp(QThread::idealThreadCount(), 1, 4); t > 0; --t)
        threads.emplace_back(work);
    // The threads use the locals of this function by reference, so they must end before it
    // returns; destroying a std::thread that was not joined would also end the program.
    for (std::thread& t : threads)
        t.join();
    // One failed file empties the whole list, though others may be on disk. A count of 0 gives an
    // empty list too.
    return ok ? names : QStringList();
}

} // namespace kovir::test
