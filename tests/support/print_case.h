#pragma once

#include "support/test_support.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace kovir::test {

// A case ready to print, entered as the patient and doctor dialogs would: "Иванов И.И.", case 1234,
// examined at 10:30, doctor "Петров П.П.", head "Сидоров С.С.".
void enter_printed_case(CurrentCase& current, DocumentKind kind);

// The names of the PDFs kept in the sandbox's "Док/Печать", in order.
QStringList kept_prints(const Sandbox& box);

// Takes over the opening of local files while it lives, as the viewer and the word processor would
// get them.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QStringList paths;
public slots:
    void open(const QUrl& url);
};

} // namespace kovir::test
