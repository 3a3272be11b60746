// Every change the program makes to the document is one step of its undo history.
#include "app/panel_driving.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace kovir;
using namespace kovir::test;

namespace {

// Sends only the first chord of the sequence, which is enough for single-chord shortcuts such as
// Ctrl+Z.
void press(QPlainTextEdit* text, const QKeySequence& keys)
{
    text->setFocus();
    const QKeyCombination k = keys[0];
    QTest::keyClick(text, k.key(), k.keyboardModifiers());
}

const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);

} // namespace

// The tests change the document through the window's own calls and menus, then walk the history
// with key presses on the editor, so the shortcuts are covered together with the undo steps.
class TestDocumentUndo : public QObject {
    Q_OBJECT
private slots:
    void clear_is_undone_and_redone_data()
    {
        QTest::addColumn<QKeySequence>("redo");
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y);
    }

    void clear_is_undone_and_redone()
    {
        QFETCH(QKeySequence, redo);
        Sandbox sb;
        auto w = shown_window(sb);
        // The CR LF, the doubled spaces and the trailing space are there so that the exact
        // comparisons below show undo bringing them back unchanged.
        const QString text = QStringLiteral("Жалобы на зуд; \r\nАнамнез:  болен 2 года ");
        w->append_to_document(text);
        trigger_menu(w.get(), "prot1");
        QCOMPARE(w->get_document_text(), QString());

        press(w->document_edit(), kUndo);
        QCOMPARE(w->get_document_text(), text);
        press(w->document_edit(), redo);
        QCOMPARE(w->get_document_text(), QString());
        press(w->document_edit(), kUndo);
        QCOMPARE(w->get_document_text(), text);
        press(w->document_edit(), kUndo);
        QCOMPARE(w->get_document_text(), QString()); // the append itself, one step further back
    }

    void examination_opening_is_undone()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        const QString before = QStringLiteral("Больной(-ая) Петров П.П. ..  г/р \r\nКл. диагноз:  экзема");
        w->set_document_text(before);
        auto pending = on_modal("bolnoy", [](QWidget* d) {
            d->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("Петров Пётр"));
            // Armed before the click on Option2, so that a "taym" dialog it opens gets closed; the
            // flag is cleared after the click, before Command1 is pressed.
            auto time = on_modal("taym", [](QWidget* t) { t->close(); });
            QTest::mouseClick(d->findChild<QAbstractButton*>("Option2"), Qt::LeftButton);
            *time = false;
            QTest::mouseClick(d->findChild<QAbstractButton*>("Command1"), Qt::LeftButton);
        });
        trigger_menu(w.get(), "prot4");
        QVERIFY(!*pending);
        QCOMPARE(w->get_document_text(), QString("При осмотре: "));

        press(w->document_edit(), kUndo);
        // A single undo must bring back the whole former text, so replacing it with the opening
        // counts as one step.
        QCOMPARE(w->get_document_text(), before);
    }

    void each_pick_is_one_step()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        trigger_menu(w.get(), "prot5");
        QListWidget* list1 = list_named(w.get(), "List1");
        // Holds the text before the first pick and after each one, four entries in all. The last
        // entry is the current text, so the undo loop starts at index 2 and ends at 0.
        QStringList states{w->get_document_text()};
        for (const char* pick : {"зуд", "сыпь", "боль"}) {
            click_item(list1, QString::fromUtf8(pick));
            states << w->get_document_text();
        }
        QCOMPARE(states.last(), QString("Жалобы на зуд;  сыпь;  боль; "));
        for (int step = 2; step >= 0; --step) {
            press(w->document_edit(), kUndo);
            QCOMPARE(w->get_document_text(), states.at(step));
        }
    }

    // Typing keeps the widget's own steps and never merges into the program's last change.
    void typing_stays_apart_from_an_append()
    {
        Sandbox sb;
        auto w = shown_window(sb);
        w->append_to_document(QStringLiteral("Объективно: "));
        w->document_edit()->moveCursor(QTextCursor::End);
        type_text(w->document_edit(), QStringLiteral("кожа чистая"));
        QCOMPARE(w->get_document_text(), QString("Объективно: кожа чистая"));
        w->append_to_document(QStringLiteral("\r\nStatus localis: "));

        // Three undos take off, in turn, the second append, the eleven typed characters as one
        // step, and the first append.
        press(w->document_edit(), kUndo);
        QCOMPARE(w->get_document_text(), QString("Объективно: кожа чистая"));
        press(w->document_edit(), kUndo);
        QCOMPARE(w->get_document_text(), QString("Объективно: "));
        press(w->document_edit(), kUndo);
        QCOMPARE(w->get_document_text(), QString());
    }
};

QTEST_MAIN(TestDocumentUndo)
#include "tst_document_undo.moc"
