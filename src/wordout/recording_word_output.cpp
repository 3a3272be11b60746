/*
 * Writes each call it receives as one line of text, in the order the calls come, so that a whole
 * run can be compared as a list of strings. Nothing is opened or laid out, and values are written
 * as they were given, without a check. Recording does not depend on start: later calls are added
 * even after it has failed.
 */
#include "wordout/recording_word_output.h"

namespace kovir {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// A refused start leaves a line of its own but is not counted in runs_.
bool RecordingWordOutput::start()
{
    calls_ << (can_start_ ? QStringLiteral("start") : QStringLiteral("start failed"));
    if (can_start_)
        ++runs_;
    return can_start_;
}

void RecordingWordOutput::set_font_size(const QString& points)
{
    calls_ << QStringLiteral("size ") + points;
}

void RecordingWordOutput::set_bold(bool on)
{
    calls_ << QStringLiteral("bold ") + flag(on);
}

void RecordingWordOutput::set_italic(bool on)
{
    calls_ << QStringLiteral("italic ") + flag(on);
}

void RecordingWordOutput::set_underline(bool on)
{
    calls_ << QStringLiteral("underline ") + flag(on);
}

void RecordingWordOutput::set_superscript(bool on)
{
    calls_ << QStringLiteral("superscript ") + flag(on);
}

void RecordingWordOutput::set_keep_with_next(bool on)
{
    calls_ << QStringLiteral("keep with next ") + flag(on);
}

// Writes the enum's number, "align 1" for Center, so renumbering Alignment changes the recorded
// lines.
void RecordingWordOutput::set_alignment(Alignment alignment)
{
    calls_ << QStringLiteral("align %1").arg(static_cast<int>(alignment));
}

// The quotation marks make spaces at either end of the text visible.
void RecordingWordOutput::type_text(const QString& text)
{
    calls_ << QStringLiteral("text «") + text + QStringLiteral("»");
}

void RecordingWordOutput::type_paragraph()
{
    calls_ << QStringLiteral("paragraph");
}

// Without a width the line ends after the path, which tells a picture at its own size from one
// with a set width.
void RecordingWordOutput::add_picture(const QString& path, std::optional<double> width_cm)
{
    calls_ << QStringLiteral("picture ") + path + (width_cm ? QStringLiteral(" %1 cm").arg(*width_cm) : QString());
}

void RecordingWordOutput::number_pages()
{
    calls_ << QStringLiteral("numbered pages");
}

void RecordingWordOutput::set_running_header(const QString& text)
{
    calls_ << QStringLiteral("header «") + text + QStringLiteral("»");
}

void RecordingWordOutput::release()
{
    calls_ << QStringLiteral("release");
}

} // namespace kovir
