/*
 * Builds the directory once on a pool thread and gives every caller the same future. The mutex
 * guards future_, so two first calls at the same moment start a single build.
 */
#include "icd10/catalog.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QPromise>
#include <QThreadPool>

namespace kovir::icd10 {

Loaded load_directory(const QString& path)
{
    Loaded loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.error = QStringLiteral("Справочник МКБ-10 не найден: %1").arg(QDir::toNativeSeparators(path));
        return loaded;
    }
    const QByteArray csv = file.readAll();
    loaded.directory = Directory::from_csv(csv, &loaded.error);
    return loaded;
}

Catalog::Catalog(QString path) : path_(std::move(path)) { }

Catalog::~Catalog()
{
    QMutexLocker lock(&mutex_);
    if (future_)
        future_->waitForFinished();
}

QFuture<Loaded> Catalog::load()
{
    QMutexLocker lock(&mutex_);
    if (!future_) {
        auto promise = std::make_shared<QPromise<Loaded>>();
        future_ = promise->future();
        promise->start();
        // The task has its own copies of the path and the promise pointer and does not touch the
        // Catalog. QPromise can only be moved, so a shared pointer holds it to keep the lambda
        // copyable.
        QThreadPool::globalInstance()->start([promise, path = path_] {
            promise->addResult(load_directory(path));
            promise->finish();
        });
    }
    return *future_;
}

std::optional<Loaded> Catalog::ready() const
{
    QMutexLocker lock(&mutex_);
    // The result is there a moment before the future counts as finished.
    if (!future_ || !future_->isResultReadyAt(0))
        return std::nullopt;
    return future_->resultAt(0);
}

} // namespace kovir::icd10
