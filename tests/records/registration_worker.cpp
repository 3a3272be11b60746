// One copy of the program registering patients back to back: program folder, store file,
// tag and count on the command line. Prints the failure and exits 1 when one fails. Before the
// first it looks for "<program folder>/.registration-starts", which marks the start in a trace,
// and after each it prints its number on a line of its own.
#include "app/app_context.h"
#include "app/current_case.h"
#include "app/document.h"
#include "records/registration.h"
#include "store/settings_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    kovir::SettingsStore store(args.at(2));
    kovir::CurrentCase current;
    kovir::TextDocument document;
    kovir::AppContext context{store, current, document, args.at(1)};
    const QString tag = args.at(3);
    const int count = args.at(4).toInt();
    ::access(QFile::encodeName(args.at(1) + QStringLiteral("/.registration-starts")).constData(), F_OK);
    for (int i = 0; i < count; ++i) {
        const QString who = tag + QLatin1Char('-') + QString::number(i);
        current.patient_name = QStringLiteral("Больной ") + who;
        current.case_number = who;
        current.admission_date = who; // ties line B to its line A
        document.set_document_text(QStringLiteral("Протокол ") + who);
        const kovir::RegistrationResult result = kovir::write_registration(context);
        if (!result.ok) {
            std::fprintf(stderr, "%s\n", result.error.toUtf8().constData());
            return 1;
        }
        std::printf("%lld\n", static_cast<long long>(result.number));
        std::fflush(stdout);
        // A doctor does not register the next patient within the same microsecond.
        QThread::usleep(200);
    }
    return 0;
}
