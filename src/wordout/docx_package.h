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

// The module's one entry, looked up by name; declared here so that the module's definition and the
// lookup's type are checked against each other. The program and the module are built together, so
// the C++ types may cross.
extern "C" __attribute__((visibility("default"))) void kovir_zip_parts(const std::vector<kovir::ZipPart>& parts,
                                                                       QByteArray& out);
