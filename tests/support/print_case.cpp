/*
 * Fills in a standard case for printing tests, lists the PDFs that printing left behind, and
 * records the file links the program tries to open.
 */
#include "support/print_case.h"

#include <QDesktopServices>
#include <QDir>

namespace kovir::test {

void enter_printed_case(CurrentCase& current, DocumentKind kind)
{
    current.document_kind = kind;
    current.patient_name = QStringLiteral("Иванов И.И.");
    current.document_patient = current.patient_name;
    current.case_number = QStringLiteral("1234");
    current.exam_time = QStringLiteral("10:30");
    current.attending_doctor = QStringLiteral("Петров П.П.");
    current.head_of_department = QStringLiteral("Сидоров С.С.");
}

QStringList kept_prints(const Sandbox& box)
{
    return QDir(box.dir.filePath(QStringLiteral("Док/Печать")))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

UrlCatcher::UrlCatcher()
{
    // Qt calls the handler by its name, so open() must remain a slot. The destructor unregisters
    // it before the object is gone.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void UrlCatcher::open(const QUrl& url)
{
    paths << url.toLocalFile();
}

} // namespace kovir::test
