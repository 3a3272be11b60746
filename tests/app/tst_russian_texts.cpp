/*
 * Checks that install_russian_translations turns Qt's own texts Russian, by reading a text field's
 * context menu before and after the call and the standard button captions after it.
 */
#include "app/russian_translations.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace kovir;
using kovir::test::Sandbox;

namespace {

// The menu is built anew on each call, so its texts follow the translation installed by then. The
// caller owns it, hence the unique_ptr. Separators give empty strings.
QStringList document_menu_texts(MainWindow& w)
{
    std::unique_ptr<QMenu> menu(w.document_edit()->createStandardContextMenu());
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << a->text();
    return texts;
}

QStringList button_texts()
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    return {box.button(QDialogButtonBox::Ok)->text(), box.button(QDialogButtonBox::Cancel)->text(),
            box.button(QDialogButtonBox::Yes)->text(), box.button(QDialogButtonBox::No)->text()};
}

} // namespace

class TestRussianTexts : public QObject {
    Q_OBJECT
private slots:
    // Before: Qt's English; after: the Russian of qtbase_ru, whatever the locale of the test run.
    void qt_texts_turn_russian()
    {
        Sandbox sb;
        auto w = sb.main_window();
        w->set_document_text(QStringLiteral("Жалобы на зуд"));
        // Must come before the install, which changes the whole application. value(0) gives an
        // empty string if the menu has no entries.
        QCOMPARE(document_menu_texts(*w).value(0), QString("&Undo\tCtrl+Z"));

        QVERIFY(install_russian_translations(*qApp));
        QCOMPARE(document_menu_texts(*w),
                 QStringList({"&Отменить действие\tCtrl+Z", "&Повторить действие\tCtrl+Y", "", "&Вырезать\tCtrl+X",
                              "&Копировать\tCtrl+C", "В&ставить\tCtrl+V", "Удалить", "", "Выделить всё\tCtrl+A"}));
        QCOMPARE(button_texts(), QStringList({"OK", "Отмена", "&Да", "&Нет"}));
    }
};

QTEST_MAIN(TestRussianTexts)
#include "tst_russian_texts.moc"
