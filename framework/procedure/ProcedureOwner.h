// The bag of named values that travels from procedure to procedure with a change.
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

class ProcedureOwner {
 public:
  std::map<std::string, std::any> ownerDataDic;

  // Adds the key, or replaces the value of a key already present.
  template <class T>
  void SetData(const std::string& key, T value) {
    ownerDataDic[key] = std::any(std::move(value));
  }
  // Text literals are stored as std::string, the type readers ask for.
  void SetData(const std::string& key, const char* value) { SetData(key, std::string(value)); }

  // The value taken as a T; T's default when the key is absent. A value of another type throws
  // std::bad_any_cast.
  template <class T>
  T GetData(const std::string& key) const {
    auto it = ownerDataDic.find(key);
    if (it == ownerDataDic.end()) return T{};
    return std::any_cast<T>(it->second);
  }
};

// Owners are shared: a procedure keeps the one it was entered with while the next one may change it.
using ProcedureOwnerPtr = std::shared_ptr<ProcedureOwner>;
