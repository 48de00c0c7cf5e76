#pragma once

#include <functional>
#include <string_view>

#include "ui/toolkit.h"

namespace lullbrook {

// What the Help/About window owns: its window, the text view and the About
// picture's view, and what it shows there, looked up on every opening.
struct HelpWindowHandles {
  WindowId window;
  WindowId main_window;  // the window it belongs with
  ControlId editor;
  ControlId about_picture;
  PictureId about_image;
  FontId font;  // for the text, when it loaded
};

// The Help/About window: the help text beside the About picture, whose click
// opens the maker's web address. It is built anew on every opening and keeps
// nothing between openings; the toolkit owns the window while it is open.
class HelpWindow {
 public:
  // Asks the desktop to open a web address; tests put a recorder in its place.
  using AddressOpener = std::function<void(std::string_view address)>;

  // `toolkit` must outlive this object; the font and the About image are
  // looked up in it on every opening.
  HelpWindow(Toolkit& toolkit, HelpWindowHandles handles, AddressOpener open_address);

  // HelpToggle: closes the window when it is open, otherwise opens it with
  // the top of the text in view. The event loop calls it for the Help button
  // and for the window's close request.
  void HelpToggle();

  // AboutClick: hands the maker's address to the desktop and returns at once;
  // what the desktop does with it is not the program's concern.
  void AboutClick();

 private:
  void Open();
  void CreateHelpEditor();
  void CreateAboutPicture();

  Toolkit& toolkit_;
  HelpWindowHandles handles_;
  AddressOpener open_address_;
};

}  // namespace lullbrook
