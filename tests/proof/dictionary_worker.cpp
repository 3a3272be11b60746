// Another copy of the program adding words to the department's dictionary: the "Док" folder, then
// the words. Prints the failure and exits 1 when one fails.
#include "proof/department_dictionary.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    kovir::DepartmentDictionary dictionary(args.at(1));
    for (const QString& word : args.mid(2)) {
        if (const std::optional<QString> error = dictionary.add(word)) {
            std::fprintf(stderr, "%s\n", error->toUtf8().constData());
            return 1;
        }
    }
    return 0;
}
