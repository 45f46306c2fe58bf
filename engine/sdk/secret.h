// A credential held in memory: read only on purpose, never turned into text by accident.
#pragma once

#include <string>
#include <utility>

namespace engine {

// No conversion to text and no stream output: logging one takes a deliberate Reveal().
class Secret {
 public:
  Secret() = default;
  explicit Secret(std::string value) : value_(std::move(value)) {}

  // For the one place that hands it to an SDK; never for logs, reports or screens.
  const std::string& Reveal() const { return value_; }
  bool empty() const { return value_.empty(); }
  bool operator==(const Secret& other) const = default;

 private:
  std::string value_;
};

}  // namespace engine
