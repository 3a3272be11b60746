#include "app/draft_recovery.h"

#include "app/document.h"
#include "app/draft_store.h"
#include "app/main_window.h"
#include "app/product.h"
#include "widgets/messages.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTimer>

namespace kovir {

namespace {

const QString kTitle = product_caption();

bool ask_restore(QWidget* parent, const Draft& draft)
{
    const QString patient
        = draft.current.patient_name.isEmpty() ? QStringLiteral("не введён") : draft.current.patient_name;
    // Enter restores into a window that holds nothing yet; Esc sets the draft aside, which loses nothing either.
    return ask_yes_no(parent, QStringLiteral("draft_question"),
                      QStringLiteral("Прошлая работа с программой завершилась не как обычно.\n"
                                     "Остался черновик документа от %1.\nБольной: %2\n\n"
                                     "Восстановить документ и данные больного?")
                          .arg(draft.saved.toLocalTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")), patient),
                      kTitle, true);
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

} // namespace kovir
