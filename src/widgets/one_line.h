#pragma once

class QComboBox;
class QLineEdit;

namespace kovir {

// A one-line box keeps what is pasted into it on one line: each line break (CR LF, CR, LF, and the
// vertical tab and form feed that some programs copy as one) becomes a space, so a pasted value
// never carries a second line into the document, the protocol or the journal.
void keep_on_one_line(QLineEdit* box);
// The same for the edit field of an editable combo box.
void keep_on_one_line(QComboBox* box);

} // namespace kovir
