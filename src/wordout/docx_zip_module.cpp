// The zip packing of the .docx as a module of its own, loaded by docx_package.cpp when the first
// document is written: libzip brings libcrypto and libbz2, which cost the program's start a good
// deal of its relocation work when linked into it.

#include "wordout/docx_package.h"

#include <zip.h>

#include <memory>

namespace {

using kovir::ZipPart;

// Owners of libzip's handles, each freed by the call libzip names for it.
struct ErrorOwner {
    zip_error_t error;
    ErrorOwner() { zip_error_init(&error); }
    ~ErrorOwner() { zip_error_fini(&error); }
    ErrorOwner(const ErrorOwner&) = delete;
    ErrorOwner& operator=(const ErrorOwner&) = delete;
};

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourceOwner = std::unique_ptr<zip_source_t, SourceFree>;

// An archive that was not closed is discarded: nothing it holds is written.
struct ArchiveDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveOwner = std::unique_ptr<zip_t, ArchiveDiscard>;

// Reads the whole of a source that holds the packed file.
QByteArray read_source(zip_source_t* source)
{
    if (zip_source_open(source) != 0)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(source, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        bytes.resize(qsizetype(stat.size));
        if (zip_source_read(source, bytes.data(), stat.size) != zip_int64_t(stat.size))
            bytes.clear();
    }
    zip_source_close(source);
    return bytes;
}

QByteArray packed(const std::vector<ZipPart>& parts)
{
    ErrorOwner error;
    SourceOwner buffer(zip_source_buffer_create(nullptr, 0, 0, &error.error));
    if (!buffer)
        return {};
    // The archive takes a reference of its own; ours keeps the packed bytes readable after zip_close().
    zip_source_keep(buffer.get());
    ArchiveOwner archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error.error));
    if (!archive) {
        zip_source_free(buffer.get()); // the reference the archive did not take
        return {};
    }
    for (const ZipPart& part : parts) {
        // The bytes stay with the caller until zip_close(), which is when libzip reads them.
        SourceOwner source(
            zip_source_buffer(archive.get(), part.content.constData(), zip_uint64_t(part.content.size()), 0));
        if (!source)
            return {};
        const zip_int64_t index = zip_file_add(archive.get(), part.name.constData(), source.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0)
            return {};
        source.release(); // the archive owns it now
        zip_set_file_compression(archive.get(), zip_uint64_t(index), part.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 part.compressed ? 6 : 0);
    }
    if (zip_close(archive.get()) != 0)
        return {};
    archive.release(); // closed: zip_close() freed it
    return read_source(buffer.get());
}

} // namespace

extern "C" void kovir_zip_parts(const std::vector<ZipPart>& parts, QByteArray& out)
{
    out = packed(parts);
}
