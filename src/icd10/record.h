#pragma once

#include <QString>
#include <QStringView>

namespace kovir::icd10 {

enum class Kind : quint8 { Class, Block, Category, Subcategory };

// One record of the directory in force. Its texts are views into the directory that holds it
// and live as long as it does.
struct Record {
    QStringView code; // "XII", "L40-L45", "L40", "L40.0"
    QStringView title; // the Russian title; classes and blocks in capitals
    Kind kind = Kind::Category;
    bool additional = false; // a dagger or asterisk code, or an additional one
    int parent = -1; // -1 for a class
    int subtree_end = 0; // one past the last descendant
    int depth = 0; // 0 for a class

    // What a doctor writes as a diagnosis: a category or a subcategory, not a class or a block.
    bool is_codable() const { return kind == Kind::Category || kind == Kind::Subcategory; }
    // How a list shows it: "L40.0  Псориаз обыкновенный".
    QString caption() const
    {
        QString text = code.toString();
        text += u"  ";
        text += title;
        return text;
    }
};

} // namespace kovir::icd10
