// Hunspell as a module of its own, loaded by spell_checker.cpp with the dictionary, on the
// loading thread after the window has painted.

#include "proof/spelling_engine.h"

#include <hunspell/hunspell.hxx>

#include <memory>

namespace {

class HunspellEngine final : public kovir::SpellingEngine {
public:
    explicit HunspellEngine(std::unique_ptr<Hunspell> hunspell) : hunspell_(std::move(hunspell)) { }

    bool spell(const std::string& word) override { return hunspell_->spell(word); }
    std::vector<std::string> suggest(const std::string& word) override { return hunspell_->suggest(word); }
    void add(const std::string& word) override { hunspell_->add(word); }
    void remove(const std::string& word) override { hunspell_->remove(word); }

private:
    std::unique_ptr<Hunspell> hunspell_;
};

} // namespace

extern "C" kovir::SpellingEngine* kovir_open_spelling(const char* aff, const char* dic)
{
    auto hunspell = std::make_unique<Hunspell>(aff, dic);
    if (hunspell->get_dict_encoding() != "UTF-8")
        return nullptr;
    return new HunspellEngine(std::move(hunspell));
}
