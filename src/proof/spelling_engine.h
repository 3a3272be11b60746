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
