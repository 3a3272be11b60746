#include "store/settings_store.h"
#include "support/test_support.h"
#include "widgets/date_picker.h"
#include "widgets/kept_list_editor.h"
#include "widgets/modal_dialog.h"
#include "widgets/simple_combo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace kovir;
using kovir::test::items;
using kovir::test::ModalExpectation;
using kovir::test::Sandbox;
using kovir::test::type_text;

namespace {

// A dialog that counts its closings, the way the forms with an unload step do.
class CountingDialog : public ModalDialog {
public:
    explicit CountingDialog(int& closings)
        : ModalDialog(QStringLiteral("counting"), QStringLiteral("Проба"), nullptr), closings_(closings)
    {
        QPushButton* ok = make_button("Command1", QStringLiteral("Ввести"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        setLayout(button_row({ok}));
        resize(300, 120);
    }

protected:
    void on_closed() override { ++closings_; }

private:
    int& closings_;
};

QStringList stored_keys(SettingsStore& store, const QString& section)
{
    QStringList out;
    for (const QString& key : store.keys(section))
        out << key + QLatin1Char('=') + store.get_setting(section, key);
    out.sort();
    return out;
}

// Types into a combo that has the keyboard focus, as a doctor does after clicking into it; without
// the focus the inline completion this guards against would never show, so that fails the test.
QString typed_into_focused(QComboBox* combo, const QString& keys)
{
    combo->window()->show();
    combo->window()->activateWindow();
    combo->setFocus();
    if (!QTest::qWaitFor([combo] { return combo->hasFocus(); }, 2000)) {
        QTest::qFail("the combo never got the keyboard focus", __FILE__, __LINE__);
        return QStringLiteral("<no focus>");
    }
    QTest::keyClicks(combo, keys);
    return combo->currentText();
}

} // namespace

class TestDialogParts : public QObject {
    Q_OBJECT

private slots:
    void simple_combo_click_copies_and_typing_unpicks()
    {
        SimpleCombo combo(QStringLiteral("Combo1"));
        combo.set_entries({"ангина", "ветряная оспа", "корь"});
        combo.show();
        QCOMPARE(combo.selected_index(), -1);
        QListWidget* list = combo.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(combo.selected_index(), 1);
        QCOMPARE(combo.text(), QString("ветряная оспа"));
        type_text(combo.edit(), "x");
        QCOMPARE(combo.selected_index(), -1);
        QCOMPARE(combo.text(), QString("ветряная оспаx"));

        QStringList emitted;
        connect(&combo, &SimpleCombo::entry_double_clicked, this, [&](const QString& e) { emitted << e; });
        // A double-click is a click followed by a second press, as the mouse sends it.
        const QPoint third = list->visualItemRect(list->item(2)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
        QCOMPARE(emitted, QStringList{"корь"});
    }

    // "1" typed into the day box must stay "1", not become "10": the date written is the date typed.
    void typed_numbers_are_not_completed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("day 1") << "1";
        QTest::newRow("year 7") << "7";
        QTest::newRow("0") << "0";
        QTest::newRow("two digits") << "05";
    }
    void typed_numbers_are_not_completed()
    {
        QFETCH(QString, keys);
        QWidget host;
        DatePicker picker(&host);
        QCOMPARE(items(picker.year_combo()).size(), 100);
        QCOMPARE(items(picker.day_combo()).first(), QString("01"));
        QCOMPARE(picker.day(), QString());
        QCOMPARE(typed_into_focused(picker.day_combo(), keys), keys);
        QCOMPARE(typed_into_focused(picker.year_combo(), keys), keys);
    }

    void picking_from_the_list_still_works()
    {
        QWidget host;
        QComboBox* hours = make_two_digit_combo(&host, "Combo1", 0, 23);
        host.show();
        hours->setCurrentIndex(7);
        QCOMPARE(hours->currentText(), QString("07"));
        QCOMPARE(items(hours).size(), 24);
    }

    void kept_list_adds_and_deletes_with_renumbering()
    {
        Sandbox sb;
        qint16 count = 0;
        QWidget parent;
        KeptListEditor editor(*sb.store, layout::kAllergens, count, &parent);
        QVERIFY(editor.add("пыльца"));
        QVERIFY(editor.add("цитрусовые"));
        QVERIFY(editor.add("пенициллин"));
        QVERIFY(!editor.add(QString()));
        QCOMPARE(count, qint16(3));
        QVERIFY(editor.remove(1));
        QVERIFY(!editor.remove(5));
        QCOMPARE(editor.entries(), QStringList({"пыльца", "пенициллин"}));
        QCOMPARE(stored_keys(*sb.reopen_store(), "alle"), QStringList({"alle(0)=пыльца", "alle(1)=пенициллин", "alle=2"}));
    }

    // Delete needs a picked entry and a non-empty edit text; after an add nothing is picked.
    void attached_combo_deletes_only_a_picked_entry()
    {
        Sandbox sb;
        qint16 count = 0;
        QWidget parent;
        SimpleCombo combo(QStringLiteral("Combo4"), &parent);
        QPushButton add(&parent), remove(&parent);
        KeptListEditor editor(*sb.store, layout::kOperations, count, &parent);
        editor.attach(&combo, &add, &remove);
        parent.show();

        combo.set_text("аппендэктомия");
        QTest::mouseClick(&add, Qt::LeftButton);
        QCOMPARE(combo.text(), QString());
        QCOMPARE(combo.entries(), QStringList{"аппендэктомия"});
        QCOMPARE(combo.selected_index(), -1);
        combo.set_text("другое");
        QTest::mouseClick(&remove, Qt::LeftButton);
        QCOMPARE(stored_keys(*sb.reopen_store(), "oper"), QStringList({"oper(0)=аппендэктомия", "oper=1"}));

        QListWidget* list = combo.list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(&remove, Qt::LeftButton);
        QCOMPARE(combo.entries(), QStringList());
        QCOMPARE(combo.text(), QString());
        QCOMPARE(stored_keys(*sb.reopen_store(), "oper"), QStringList({"oper=0"}));
    }

    void kept_list_reports_a_store_that_cannot_be_written()
    {
        Sandbox sb;
        const QString blocker = sb.dir.filePath("blocker");
        QVERIFY(kovir::test::write_bytes(blocker, "not a folder"));
        SettingsStore store(QDir(blocker).filePath("kovir.ini"));
        qint16 count = 0;
        QWidget parent;
        parent.setWindowTitle("Анамнез");
        KeptListEditor editor(store, layout::kPastDiseases, count, &parent);
        const QString text = kovir::test::message_text_of([&] { QVERIFY(editor.add("корь")); });
        QCOMPARE(text, "Анамнез|" + store_write_error_text(store));
        QCOMPARE(editor.entries(), QStringList{"корь"});
    }

    void modal_dialog_is_centred_and_closes_once_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("button") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Esc") << "escape";
    }
    void modal_dialog_is_centred_and_closes_once()
    {
        QFETCH(QString, way);
        int closings = 0;
        CountingDialog dialog(closings);
        QPoint offset;
        bool modal = false;
        ModalExpectation expect("counting", [&](QWidget* d) {
            modal = d->isModal();
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            offset = d->frameGeometry().center() - screen.center();
            if (way == "button")
                kovir::test::click(d, "Command1");
            else if (way == "close")
                d->close();
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        dialog.exec();
        QVERIFY(expect.opened());
        QVERIFY(modal);
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
        QCOMPARE(closings, 1);
    }
};

QTEST_MAIN(TestDialogParts)
#include "tst_dialog_parts.moc"
