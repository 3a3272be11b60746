// A copy of the program building the index, to be killed by tst_text_index: it says "stored"
// once it has listed the folder and after every batch it has committed.
#include "textsearch/protocol_index.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    kovir::ProtocolIndex index(args.at(1), args.at(2));
    index.set_batch_size(args.at(3).toInt());
    kovir::IndexPassHooks hooks;
    hooks.progress = [](qint64, qint64) {
        std::fputs("stored\n", stdout);
        std::fflush(stdout);
    };
    return index.keep_in_step(hooks) == kovir::PassOutcome::InStep ? 0 : 1;
}
