// The named actions an item offers while it is used, each shown while its condition holds.
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/events/bound.h"
#include "framework/condition/ConditionConfig.h"

class ItemUsableConfig : public engine::Asset {
  ENGINE_TYPE(ItemUsableConfig, engine::Asset)
 public:
  struct UsableOption {
    std::string optionName;                          // the button text
    engine::Ref<::ConditionConfig> conditionConfig;  // optional
    engine::BoundEvent action;

    const std::string& OptionName() const { return optionName; }
    ::ConditionConfig* ConditionConfig() const { return conditionConfig.get(); }
    const engine::BoundEvent& Action() const { return action; }
    // Whether the option may be offered now: no condition, or one that holds.
    bool Available() const;
    // Runs the action unless a set condition fails.
    void Use() const;

    void Reflect(engine::Archive& a) {
      a("optionName", optionName);
      a("conditionConfig", conditionConfig);
      a("action", action);
    }
  };

  std::vector<UsableOption> usableOptions;

  std::vector<UsableOption>& UsableOptions() { return usableOptions; }
  // How many options there are. An item's use event names this config through it, so the call is harmless.
  int UsableOptionCount() const { return int(usableOptions.size()); }

  void Reflect(engine::Archive& a) override {
    Asset::Reflect(a);
    a("usableOptions", usableOptions);
  }
};
