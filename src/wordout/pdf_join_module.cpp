// The PDF joiner as a module of its own, loaded by pdf_join.cpp when a long document is first
// painted in parts: libqpdf and the libraries it brings (gnutls among them) cost a tenth of the
// program's start when linked into it.

#include "wordout/pdf_join.h"

#include <QByteArray>

// std::shared_ptr throughout: qpdf's old smart pointer is left out.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace {

QByteArray pages_one_after_another(const std::vector<QByteArray>& files)
{
    if (files.empty())
        return {};
    if (files.size() == 1)
        return files.front();
    try {
        // Our own files read without a warning: one that needs mending is a part gone wrong.
        QPDF joined;
        joined.setSuppressWarnings(true);
        joined.processMemoryFile("1.pdf", files.front().constData(), std::size_t(files.front().size()));
        if (joined.anyWarnings())
            return {};
        QPDFPageDocumentHelper pages(joined);
        // The pages copied from the others read their streams from them until the whole is written.
        std::vector<std::unique_ptr<QPDF>> others;
        for (std::size_t k = 1; k < files.size(); ++k) {
            auto other = std::make_unique<QPDF>();
            other->setSuppressWarnings(true);
            const std::string name = std::to_string(k + 1) + ".pdf";
            other->processMemoryFile(name.c_str(), files[k].constData(), std::size_t(files[k].size()));
            if (other->anyWarnings())
                return {};
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*other).getAllPages())
                pages.addPage(page, false);
            others.push_back(std::move(other));
        }
        QPDFWriter writer(joined);
        writer.setOutputMemory();
        writer.write();
        // The others' objects are read as they are written.
        if (joined.anyWarnings()
            || std::any_of(others.begin(), others.end(), [](const auto& other) { return other->anyWarnings(); }))
            return {};
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), qsizetype(written->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

extern "C" void kovir_join_pdfs(const std::vector<QByteArray>& files, QByteArray& out)
{
    out = pages_one_after_another(files);
}
