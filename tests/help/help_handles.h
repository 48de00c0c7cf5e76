#pragma once

#include "help/help_window.h"
#include "ui/handles.h"

namespace lullbrook::test_support {

// The numbers the Help window's tests hand it, as the program hands it its
// own: one of each kind, none used twice.
inline constexpr WindowId kHelpWindow{1};
inline constexpr ControlId kHelpEditor{9};
inline constexpr FontId kSmallFont{10};
inline constexpr PictureId kAboutImage{22};
inline constexpr ControlId kAboutPicture{23};

inline constexpr HelpWindowHandles kHelpWindowHandles{.window = kHelpWindow,
                                                      .editor = kHelpEditor,
                                                      .about_picture = kAboutPicture,
                                                      .about_image = kAboutImage,
                                                      .font = kSmallFont};

}  // namespace lullbrook::test_support
