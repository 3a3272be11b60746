#pragma once

#include <string>
#include <vector>

namespace kovir {

// Hunspell behind the module kovir_spelling, so that the library loads with the dictionary rather
// than at every start. Words are UTF-8.
class SpellingEngine {
public:
    virtual ~SpellingEngine() = default;
    virtual bool spell(const std::string& word) = 0;
    virtual std::vector<std::string> suggest(const std::string& word) = 0;
    virtual void add(const std::string& word) = 0;
    virtual void remove(const std::string& word) = 0;
};

} // namespace kovir

// The module's one entry, looked up by name; declared here so that the module's definition and the
// lookup's type are checked against each other. The program and the module are built together, so
// the C++ types may cross. Null when the dictionary is not UTF-8, as the Russian one is: another
// encoding would need every word converted.
extern "C" __attribute__((visibility("default"))) kovir::SpellingEngine* kovir_open_spelling(const char* aff,
                                                                                             const char* dic);
