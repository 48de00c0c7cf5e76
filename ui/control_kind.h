#pragma once

// What each back end knows of a control from its creation: its kind, and the
// kinds an operation takes.

#include <initializer_list>

namespace lullbrook {

enum class ControlKind {
  kDropDownList,
  kImageButton,
  kTrackBar,
  kStaticText,
  kPushButton,
  kSpinBox,
  kTextView,
  kImageView,
};

using ControlKinds = std::initializer_list<ControlKind>;
constexpr ControlKinds kAnyKind = {ControlKind::kDropDownList, ControlKind::kImageButton,
                                   ControlKind::kTrackBar,     ControlKind::kStaticText,
                                   ControlKind::kPushButton,   ControlKind::kSpinBox,
                                   ControlKind::kTextView,     ControlKind::kImageView};
constexpr ControlKinds kButtons = {ControlKind::kImageButton, ControlKind::kPushButton};
// The kinds that hold a number.
constexpr ControlKinds kNumberKinds = {ControlKind::kTrackBar, ControlKind::kSpinBox};

}  // namespace lullbrook
