#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kovir {

// One file of a zip package: its name inside the package and its bytes.
struct ZipPart {
    QByteArray name;
    QByteArray content;
    bool compressed = true; // false for what is packed already (pictures)
};

// The parts packed into one zip file in memory, in their order; empty when packing failed. The
// packing is a module of the program's own, loaded at the first call.
QByteArray zip_parts(const std::vector<ZipPart>& parts);

// Why nothing can be packed here, for a message in Russian; empty when the packing module is loaded.
QString zipping_unavailable_text();

} // namespace kovir
