#pragma once

#include "widgets/modal_dialog.h"
#include "wordout/letterhead.h"
#include "wordout/word_processor.h"

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace kovir {

class SettingsStore;
struct CurrentCase;

// blank: the letterhead master. A row per line (text, size, italic, bold, underline, alignment, empty
// lines, rule length and alignment), the picture with its width and the two print flags. Only "Сохранить" writes the
// store, and "Просмотр" the newly chosen picture while it is to be printed.
class LetterheadMasterDialog : public ModalDialog {
    Q_OBJECT
public:
    LetterheadMasterDialog(SettingsStore& store, CurrentCase& current, WordOutputFactory word_output,
                           QWidget* parent = nullptr);

    // Asks for a picture file; an empty answer keeps the previous choice. The open-file dialog `cd` by default.
    using PicturePicker = std::function<QString(QWidget* parent)>;
    void set_picture_picker(PicturePicker picker) { pick_picture_ = std::move(picker); }

    LetterheadDraft draft() const;

private:
    struct RowControls {
        QLineEdit* text = nullptr;
        QComboBox* size = nullptr;
        QToolButton* italic = nullptr;
        QToolButton* bold = nullptr;
        QToolButton* underline = nullptr;
        QComboBox* alignment = nullptr;
        QComboBox* spacing = nullptr;
        QComboBox* rule_length = nullptr;
        QComboBox* rule_alignment = nullptr;
    };

    void show_draft(const LetterheadDraft& draft);
    void choose_picture();
    void save();
    void preview();
    void show_help();

    SettingsStore& store_;
    CurrentCase& current_;
    WordOutputFactory word_output_;
    PicturePicker pick_picture_;
    QString chosen_picture_;

    std::array<RowControls, layout::kLetterheadLines> rows_;
    QComboBox* picture_alignment_ = nullptr;
    QLineEdit* picture_width_ = nullptr; // Text11, "Ширина рисунка, см"
    QCheckBox* letterhead_print_ = nullptr;
    QCheckBox* picture_print_ = nullptr;
};

// The open-file dialog `cd` of the master: a picture file, or empty when cancelled.
QString pick_picture_file(QWidget* parent);

} // namespace kovir
