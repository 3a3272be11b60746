#pragma once

#include <QByteArray>

#include <vector>

namespace kovir {

// One file of a zip package: its name inside the package and its bytes.
struct ZipPart {
    QByteArray name;
    QByteArray content;
    bool compressed = true; // false for what is packed already (pictures)
};

// The parts packed into one zip file in memory, in their order; empty when packing failed.
QByteArray zip_parts(const std::vector<ZipPart>& parts);

} // namespace kovir
