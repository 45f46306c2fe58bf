// The values an enumeration may take in content and saves, declared beside the enumeration:
//   enum class Edge { Left = 0, Right = 1 };
//   ENGINE_ENUM_VALUES(Edge, Left, Right)
// Found by argument-dependent lookup, so a nested enumeration is declared after its class, in the same
// namespace.
#pragma once

#include <span>

#define ENGINE_ENUM_VALUES(E, ...)                                  \
  [[maybe_unused]] inline std::span<const E> ContentEnumValues(E) { \
    using enum E;                                                   \
    static constexpr E kValues[] = {__VA_ARGS__};                   \
    return kValues;                                                 \
  }
