/*
 * Builds fake page engines for tests, failing while scripted failures remain, and keeps raw
 * pointers to live engines in creation order; engines leave that list through forget.
 */
#include "fake/FakePageEngineFactory.h"

#include <algorithm>

namespace velvane {

FakePageEngineFactory::~FakePageEngineFactory() {
    // Engines may outlive the factory; they must not call back into it.
    for (FakePageEngine* engine : alive_) engine->factory_ = nullptr;
}

std::unique_ptr<IPageEngine> FakePageEngineFactory::create(IPageEngine* relatedTo) {
    // Each failing call uses up one scripted failure, and created_ counts only engines actually
    // built.
    if (failures_ > 0) {
        --failures_;
        return nullptr;
    }
    auto engine = std::make_unique<FakePageEngine>(this, relatedTo);
    engine->setAutoLoad(autoLoad_);
    alive_.push_back(engine.get());
    ++created_;
    return engine;
}

std::optional<std::string> FakePageEngineFactory::pageTitle(const std::string& url) const {
    auto it = titles_.find(url);
    if (it == titles_.end()) return std::nullopt;
    return it->second;
}

void FakePageEngineFactory::forget(FakePageEngine* engine) {
    alive_.erase(std::remove(alive_.begin(), alive_.end(), engine), alive_.end());
}

}  // namespace velvane
