#pragma once

#include <compare>
#include <cstdint>

namespace lullbrook {

// A number that names one kind of thing (a window, a control, a sound slot);
// each kind gets its own tag, and the kinds do not mix, so passing a control
// where a slot is wanted does not compile.
template <typename Tag>
struct Id {
  int32_t value;
  friend auto operator<=>(Id, Id) = default;
  // Written as its bare number, in logs and test messages.
  template <typename Stream>
  friend Stream& operator<<(Stream& out, Id id) {
    return out << id.value;
  }
};

}  // namespace lullbrook
