#pragma once

#include <QByteArray>

#include <vector>

namespace kovir {

// Whether PDF files can be joined here: the joiner is a module of the program's own, loaded at the
// first call, beside the program's libraries ("../lib/koviron" from its folder).
bool pdf_joining_available();

// The pages of the PDF files one after the other, as one file that keeps the first one's document
// information; empty when a file cannot be read, the whole not written, or the joiner not loaded.
QByteArray joined_pdf(const std::vector<QByteArray>& files);

} // namespace kovir

// The module's one entry, looked up by name; declared here so that the module's definition and the
// lookup's type are checked against each other. The program and the module are built together, so
// the C++ types may cross.
extern "C" __attribute__((visibility("default"))) void kovir_join_pdfs(const std::vector<QByteArray>& files,
                                                                       QByteArray& out);
