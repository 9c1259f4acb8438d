#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake/FakePageEngine.h"

namespace velvane {

// Creates fake engines and keeps track of the ones alive, in creation order. Settings made here
// (auto load, page titles) reach every engine it creates.
class FakePageEngineFactory : public IPageEngineFactory {
  public:
    FakePageEngineFactory() = default;
    ~FakePageEngineFactory() override;
    FakePageEngineFactory(const FakePageEngineFactory&) = delete;
    FakePageEngineFactory& operator=(const FakePageEngineFactory&) = delete;

    // nullptr while a creation failure is scripted.
    std::unique_ptr<IPageEngine> create(IPageEngine* relatedTo) override;

    // The next count creations fail, as an engine that cannot start.
    void failNextCreate(int count = 1) { failures_ = count; }
    void setAutoLoad(bool on) { autoLoad_ = on; }
    void setPageTitle(const std::string& url, const std::string& title) { titles_[url] = title; }
    std::optional<std::string> pageTitle(const std::string& url) const;

    const std::vector<FakePageEngine*>& engines() const { return alive_; }
    // The engine created last that is still alive; nullptr when none is.
    FakePageEngine* last() const { return alive_.empty() ? nullptr : alive_.back(); }
    int createdCount() const { return created_; }

  private:
    friend class FakePageEngine;
    void forget(FakePageEngine* engine);

    int failures_ = 0;
    bool autoLoad_ = false;
    int created_ = 0;
    std::map<std::string, std::string> titles_;
    std::vector<FakePageEngine*> alive_;
};

}  // namespace velvane
