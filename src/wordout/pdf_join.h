#pragma once

#include <QByteArray>

#include <vector>

namespace kovir {

// The pages of the PDF files one after the other, as one file that keeps the first one's document
// information; empty when a file cannot be read or the whole not written.
QByteArray joined_pdf(const std::vector<QByteArray>& files);

} // namespace kovir
