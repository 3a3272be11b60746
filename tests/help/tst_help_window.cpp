/*
 * Drives the help window as a user would: opens it on a topic, presses its labels and compares
 * titles, page texts and enabled arrows with the values held here. Each test first hands on_modal
 * a callback, then calls open_help_window; the callback does the pressing and fills locals that
 * the test body checks afterwards. That order is needed because *pending must already be false
 * when open_help_window returns. Label1 is "<<", Label2 is ">>" and Label3 closes the window.
 */
#include "help/help_window.h"
#include "support/test_support.h"
#include "widgets/press_label.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace kovir;
using kovir::test::on_modal;

namespace {

// The page texts are compared whole, with their spacing, punctuation and line feeds, so a change
// to a help page has to be made here as well.
const QString kAnamnesisPage4 = QStringLiteral(
    "6. На вкладке \"Аллергоанамнез\" заполните заранее список аллергенов и, щёлкая дважды по списку, добавьте в анамнез, если аллергоанамнез не отягощён-поставьте соответствующий переключатель.");
const QString kAnamnesisPage5 = QStringLiteral(
    "7. На вкладке \"Эпиданамнез\" заполните заранее список животных, чаще всего вызывающих инфекционные заболевания в вашем регионе, затем выберите его из списка если источник заболевания животное.\n\n8. Нажмите кнопку \"Ввести\" внизу окна анамнеза- окно закроется, а данные добавятся в главное окно документа\n\nПомните, что все заполняемые вами списки сохраняют данные для последующего применения и вы всегда можете их дополнять и удалять из них ранее введённые элементы.");
const QString kLetterheadPage1 = QStringLiteral(
    "Простой инструмент для создания вашего бланка \n1. Десять текстовых полей- это отдельные строки вашего бланка (больше обычно не нужно). Справа от каждой строки кнопки форматирования текста. Слева - направо: размер шрифта, начертание, расположение текста на странице справа, слева, по центру.\n\nДалее размер промежутка между текущей строкой и следующей (0-это в word одинарный, т.е. строки идут друг за другом).\n\nДалее разделительная линия (располагается над следующей строкой). Имеет параметры длинны от 0 до 100 (стандартный размер на всю страницу около 90) и положения на странице (справа, слева, по центру).");
// The space at the end belongs to the expected text; the comparison fails without it.
const QString kObjectivePage = QStringLiteral(
    "Не забудьте сразу ввести ЧСС, ЧДД, АД. Эти показатели будут выводиться при заполнении соответствующих систем. ");
const QString kSearchPage = QStringLiteral(
    "В верхнем текстовом окне наберите фамилию пациента, нажмите поиск. Все возможные вырианты появятся в списке. Найдите подходящий и дважды щёлкните мышкой- эпикриз отобразится в окне. Эпикриз и вся информация о пациенте сохраняются, если вы зарегистрировали его. Кнопка \"Журнал\" выводит файл журнала.");
const QString kDoctorPage = QStringLiteral(
    "В верхнем текстовом поле введите вашу фамилию, нажмите кнопку \"Добавить\". В следующий раз нужно просто выбрать её из списка. Также введите фамилии других пользователей программы. Чтобы удалить пользователя, нужно просто выбрать в списке его фамилию и нажать \"Удалить\".Ведите фамилию заведующего. ");

// What the window shows: the title, the page text and whether "<<" and ">>" can be pressed.
struct Shown {
    QString title;
    QString page;
    bool back = false;
    bool forward = false;
};

// Takes a snapshot by value, so a Shown stays usable after the window has turned its page or
// closed. The braces fill the fields in the order they are declared.
Shown shown(QWidget* help)
{
    return {help->findChild<QLineEdit*>("Text2")->text(), help->findChild<QTextEdit*>("Text1")->toPlainText(),
            help->findChild<PressLabel*>("Label1")->isEnabled(), help->findChild<PressLabel*>("Label2")->isEnabled()};
}

// A failed QVERIFY2 returns from this helper only. The test is marked as failed, but the calling
// callback carries on with its next step.
void click(QWidget* help, const char* label)
{
    auto* w = help->findChild<PressLabel*>(label);
    QVERIFY2(w, label);
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

// Lets a topic travel through addColumn and QFETCH as a QVariant. The macro specialises a Qt
// template, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(kovir::HelpTopicId)

class TestHelpWindow : public QObject {
    Q_OBJECT

private slots:
    void anamnesis_pages_forward_and_back()
    {
        QWidget parent;
        QStringList titles;
        QString page5, page4;
        // Each flag starts as the opposite of what is expected at the end, so one that was never
        // set fails its check.
        bool first_back = true, first_forward = false, last_forward = true, back_again = false;
        QPoint position(-1, -1);
        auto pending = on_modal("help", [&](QWidget* help) {
            position = help->pos();
            Shown s = shown(help);
            titles << s.title;
            first_back = s.back;
            first_forward = s.forward;
            // Four steps forward lead from page 1 to page 5. With the title read before the loop
            // and the one read after stepping back, six titles are collected.
            for (int i = 0; i < 4; ++i) {
                click(help, "Label2");
                titles << shown(help).title;
            }
            s = shown(help);
            page5 = s.page;
            last_forward = s.forward;
            click(help, "Label1");
            s = shown(help);
            titles << s.title;
            page4 = s.page;
            // Page 4 lies between two others, so both arrows must be enabled again after the end
            // of the topic was reached.
            back_again = s.back && s.forward;
            click(help, "Label3");
        });
        open_help_window(&parent, HelpTopicId::Anamnesis);
        QVERIFY(!*pending);
        QCOMPARE(position, QPoint(0, 0));
        QCOMPARE(titles,
                 QStringList({"Анамнез заболевания", "Анамнез заболевания", "Анамнез жизни", "Алергоанамнез",
                              "Эпиданамнез", "Алергоанамнез"}));
        QVERIFY(!first_back);
        QVERIFY(first_forward);
        QVERIFY(!last_forward);
        QVERIFY(back_again);
        QCOMPARE(page5, kAnamnesisPage5);
        QCOMPARE(page4, kAnamnesisPage4);
    }

    void letterhead_keeps_its_title_for_three_pages()
    {
        QWidget parent;
        QList<bool> forward;
        QStringList titles;
        QString page1;
        int line_breaks_shown = 0;
        auto pending = on_modal("help", [&](QWidget* help) {
            page1 = shown(help).page;
            // A line feed of the page must show as a line break, not as a space.
            line_breaks_shown = help->findChild<QTextEdit*>("Text1")->document()->blockCount() - 1;
            // The state is read before the click, so the three rounds record pages 1, 2 and 3.
            // Nothing is read after the third click, which falls on a disabled ">>".
            for (int i = 0; i < 3; ++i) {
                titles << shown(help).title;
                forward << shown(help).forward;
                click(help, "Label2");
            }
        });
        open_help_window(&parent, HelpTopicId::Letterhead);
        QVERIFY(!*pending);
        QCOMPARE(page1, kLetterheadPage1);
        QCOMPARE(line_breaks_shown, int(kLetterheadPage1.count('\n')));
        QCOMPARE(titles, QStringList({"Создание бланка", "Создание бланка", "Создание бланка"}));
        QCOMPARE(forward, QList<bool>({true, true, false}));
    }

    void single_page_topics_data()
    {
        QTest::addColumn<HelpTopicId>("topic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        QTest::newRow("objective") << HelpTopicId::Objective << "Объективно" << kObjectivePage;
        QTest::newRow("search") << HelpTopicId::Search << "Поиск эпикризов" << kSearchPage;
        QTest::newRow("doctor") << HelpTopicId::Doctor << "Врач-зав.отд" << kDoctorPage;
    }

    void single_page_topics()
    {
        QFETCH(HelpTopicId, topic);
        QFETCH(QString, title);
        QFETCH(QString, page);
        QWidget parent;
        // Both arrows start as enabled, so the checks below fail if the callback never replaced
        // this value.
        Shown s{{}, {}, true, true};
        auto pending = on_modal("help", [&](QWidget* help) { s = shown(help); });
        open_help_window(&parent, topic);
        QVERIFY(!*pending);
        QCOMPARE(s.title, title);
        QCOMPARE(s.page, page);
        QVERIFY(!s.back);
        QVERIFY(!s.forward);
    }

    void every_way_of_closing_closes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Label3") << "Label3";
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc") << "escape";
    }

    void every_way_of_closing_closes()
    {
        QFETCH(QString, how);
        QWidget parent;
        bool closed = false;
        auto pending = on_modal("help", [&](QWidget* help) {
            if (how == "Label3")
                click(help, "Label3");
            else if (how == "close")
                help->close();
            else
                QTest::keyClick(help, Qt::Key_Escape);
            // Read inside the callback, right after the action, while the window object can still
            // be asked.
            closed = !help->isVisible();
        });
        open_help_window(&parent, HelpTopicId::Doctor);
        QVERIFY(!*pending);
        QVERIFY(closed);
    }

    void pressed_look_while_held()
    {
        QWidget parent;
        QList<int> shapes;
        auto pending = on_modal("help", [&](QWidget* help) {
            click(help, "Label2"); // page 2: "<<" and ">>" both enabled
            // Each label adds two shapes, one while held and one after release, which gives the
            // six entries compared below.
            for (const char* name : {"Label1", "Label2", "Label3"}) {
                auto* label = help->findChild<PressLabel*>(name);
                QTest::mousePress(label, Qt::LeftButton);
                shapes << label->frameShape();
                // The button is let go at (-5, -5), outside the label, so the frame must vanish
                // even when the pointer has left it. A release inside would complete the click
                // that the other tests use to turn pages and close the window.
                QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
                shapes << label->frameShape();
            }
        });
        open_help_window(&parent, HelpTopicId::Anamnesis);
        QVERIFY(!*pending);
        QCOMPARE(shapes,
                 QList<int>({QFrame::Box, QFrame::NoFrame, QFrame::Box, QFrame::NoFrame, QFrame::Box, QFrame::NoFrame}));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_help_window.moc"
