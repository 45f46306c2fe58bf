// Designer-made condition chains: ordered links read left to right with And and Or.
#pragma once

#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/events/bound.h"
#include "framework/condition/ConditionType.h"

// A designer-bound predicate: a target (scene object or asset), one of its registered methods and fixed
// arguments.
using BooleanCondition = engine::BoundPredicate;

// One link of a chain: it holds when the predicate answers `value`.
struct Condition {
  ConditionType type = ConditionType::And;
  BooleanCondition callback;
  bool value = true;

  ConditionType Type() const { return type; }
  // Calls the predicate (an unset or broken one answers false).
  bool Result() const { return callback.Invoke() == value; }

  void Reflect(engine::Archive& a) {
    a("type", type);
    a("callback", callback);
    a("value", value);
  }
};

// The fields of a link that compares a stored value (on the left) with its own: saved keys and story
// variables alike. The value type picks which of the four values is compared.
struct ValueComparison {
  std::string keyName;
  ::ConditionType conditionType = ::ConditionType::And;
  DataValueType dataValueType = DataValueType::Int;
  RelationalType relationalType = RelationalType::Equal;
  int intValue = 0;
  float floatValue = 0;
  bool boolValue = false;
  std::string stringValue;

  ::ConditionType ConditionType() const { return conditionType; }

  void Reflect(engine::Archive& a);
};

// Asset menu "ConditionConfig/Config".
class ConditionConfig : public engine::Asset {
  ENGINE_TYPE(ConditionConfig, engine::Asset)
 public:
  std::vector<Condition> conditions;

  // Evaluates the chain afresh; the kinds derived from this one read only their own lists.
  virtual bool Result();

  void Reflect(engine::Archive& a) override;
};
