#include "app/draft_recovery.h"

#include "app/document.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "app/product.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace kovir {

namespace {

const QString kTitle = product_caption();

bool ask_restore(QWidget* parent, const Draft& draft)
{
    const QString patient =
        draft.current.patient_name.isEmpty() ? QStringLiteral("не введён") : draft.current.patient_name;
    QMessageBox box(QMessageBox::Question, kTitle,
                    QStringLiteral("Прошлая работа с программой завершилась не как обычно.\n"
                                   "Остался черновик документа от %1.\nБольной: %2\n\n"
                                   "Восстановить документ и данные больного?")
                        .arg(draft.saved.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")), patient),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("draft_question"));
    QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yes"));
    QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("no"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no); // a declined draft is moved aside, not lost
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace

bool offer_left_drafts(QWidget* parent, DraftStore& store, Document& document, CurrentCase& current)
{
    bool restored = false;
    std::vector<LeftDraft> left = store.left_drafts();
    for (LeftDraft& one : left) {
        QString error;
        const std::optional<Draft> draft = store.read(one.path, &error);
        if (!draft) {
            QString move_error;
            if (store.move_aside(one, &move_error))
                show_message(parent,
                             QStringLiteral("Черновик документа, оставшийся от прошлой работы, не удаётся "
                                            "прочитать: %1.\nОн отложен в файл %2.")
                                 .arg(error, QDir::toNativeSeparators(store.earlier_path())),
                             kTitle);
            else
                show_message(parent,
                             QStringLiteral("Черновик документа %1 не удаётся прочитать: %2.\n"
                                            "Отложить его тоже не удалось: %3.")
                                 .arg(QDir::toNativeSeparators(one.path), error, move_error),
                             kTitle);
            continue;
        }
        if (restored)
            continue; // its lock goes with the list; the next start offers it
        if (!ask_restore(parent, *draft)) {
            QString move_error;
            if (!store.move_aside(one, &move_error))
                show_message(parent,
                             QStringLiteral("Черновик документа %1 не удаётся отложить: %2.")
                                 .arg(QDir::toNativeSeparators(one.path), move_error),
                             kTitle);
            continue;
        }
        document.set_document_text(draft->document);
        current = draft->current;
        restored = true;
        // Should the file refuse to move, the keeper writes the same state as this run's draft
        // and the old file is offered again at the next start, which loses nothing.
        QString adopt_error;
        if (!store.adopt(one, &adopt_error))
            qWarning("the restored draft %s stays: %s", qPrintable(one.path), qPrintable(adopt_error));
    }
    return restored;
}

int exec_keeping_drafts(MainWindow& window, DraftStore& store, int interval_ms)
{
    AppContext& context = window.context();
    DraftKeeper keeper(store, context.document, context.current, window.document_edit()->document(), &window, interval_ms);
    QTimer::singleShot(0, &window, [&] {
        keeper.start();
        offer_left_drafts(&window, store, context.document, context.current);
    });
    const int code = QApplication::exec();
    keeper.finish();
    return code;
}

} // namespace kovir
