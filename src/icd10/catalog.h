#pragma once

#include "icd10/directory.h"

#include <QFuture>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

namespace kovir::icd10 {

// The directory compiled into the program.
inline constexpr char16_t kDirectoryResource[] = u":/icd10/mkb10.csv";

// What loading the directory gives: the directory, or null and why, in Russian.
struct Loaded {
    std::shared_ptr<const Directory> directory;
    QString error;
};

// Reads and indexes the directory from a file (the resource or any other), on the calling thread.
Loaded load_directory(const QString& path);

// The run's directory, built once on a worker thread the first time someone asks for it, so no
// dialog waits for it. Owned by whoever lives as long as the dialogs that use it.
class Catalog {
public:
    explicit Catalog(QString path = QString::fromUtf16(kDirectoryResource));
    ~Catalog(); // waits for a build still running
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // Starts the build on the first call; every call gives the same future.
    QFuture<Loaded> load();
    // The result once built, without waiting: nothing while the build runs or before it started.
    std::optional<Loaded> ready() const;

private:
    const QString path_;
    mutable QMutex mutex_;
    std::optional<QFuture<Loaded>> future_;
};

} // namespace kovir::icd10
