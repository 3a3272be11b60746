#pragma once

// The print the word-output benchmarks time: an epicrisis under a two-line letterhead, with the
// document text each benchmark makes.

#include "app/current_case.h"
#include "store/settings_store.h"
#include "wordout/docx_word_output.h"
#include "wordout/letterhead.h"

#include <QFile>
#include <QTemporaryDir>

struct PrintSetup {
    QTemporaryDir dir;
    kovir::SettingsStore store{dir.filePath(QStringLiteral("kovir.ini"))};
    kovir::CurrentCase current;
    QString text;

    explicit PrintSetup(QString document) : text(std::move(document))
    {
        kovir::LetterheadDraft draft;
        draft.letterhead_print = true;
        draft.rows[0].text = QStringLiteral("ГБУЗ «Кожно-венерологический диспансер»");
        draft.rows[0].bold = true;
        draft.rows[0].rule_length = QStringLiteral("40");
        draft.rows[1].text = QStringLiteral("Отделение дерматологии");
        kovir::save_letterhead(store, draft);
        current.document_kind = kovir::DocumentKind::Epicrisis;
        current.patient_name = QStringLiteral("Иванов И.И.");
        current.case_number = QStringLiteral("1234");
        current.attending_doctor = QStringLiteral("Петров П.П.");
        current.head_of_department = QStringLiteral("Сидоров С.С.");
    }

    // The .docx written into the setup's folder, not opened; removed so every run writes the same name.
    kovir::DocxOutputHooks hooks()
    {
        kovir::DocxOutputHooks h;
        h.folder = dir.filePath(QStringLiteral("out"));
        h.base_name = QStringLiteral("Эпикриз");
        h.written = [](const QString& path) { QFile::remove(path); };
        // A run that writes nothing would time nothing.
        h.write_failed = [](const QString& path, const QString& why) {
            qFatal("%s not written: %s", qPrintable(path), qPrintable(why));
        };
        return h;
    }
};
