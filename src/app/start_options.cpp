/*
 * Reads the data folder and the start-check flag from the command line, collecting a parse error
 * as text for the caller to show.
 */
#include "app/start_options.h"

#include <QCommandLineParser>

namespace kovir {

StartOptions parse_start_options(const QStringList& arguments)
{
    // parse() is used below rather than process(), which would end the program itself on an
    // unknown option.
    QCommandLineParser parser;
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Папка данных (в ней папка «Док»)."),
                                  QStringLiteral("DIR"));
    const QCommandLineOption check(QStringLiteral("check-start"),
                                   QStringLiteral("Запуститься, назвать папку данных и справку и завершиться."));
    parser.addOption(data);
    parser.addOption(check);
    StartOptions options;
    // An option not understood is reported, and the run goes on with those that were.
    if (!parser.parse(arguments))
        options.error = QStringLiteral("Параметры командной строки не поняты: %1").arg(parser.errorText());
    // Without --data this is an empty string.
    options.data_dir = parser.value(data);
    options.check_start = parser.isSet(check);
    return options;
}

} // namespace kovir
