#include "help/help_window.h"

#include <utility>

#include "help/help_text.h"

namespace lullbrook {
namespace {

constexpr int32_t kInnerWidth = 800;
constexpr int32_t kInnerHeight = 400;
constexpr int32_t kEditorWidth = 590;
// The picture starts one pixel right of the editor and one below the top; the
// view shrinks to the picture's own size once it is shown.
constexpr int32_t kPictureX = kEditorWidth + 1;
constexpr int32_t kPictureY = 1;
constexpr int32_t kPictureWidth = 210;
// Just off pure white, so the window's uncovered parts frame the picture.
constexpr Colour kBackground{254, 254, 254};

}  // namespace

HelpWindow::HelpWindow(Toolkit& toolkit, HelpWindowHandles handles, AddressOpener open_address)
    : toolkit_(toolkit), handles_(handles), open_address_(std::move(open_address)) {}

void HelpWindow::HelpToggle() {
  if (toolkit_.IsWindowOpen(handles_.window)) {
    // Closing drops the picture's click binding along with the window.
    toolkit_.CloseWindow(handles_.window);
    return;
  }
  Open();
}

void HelpWindow::AboutClick() { open_address_(kMakerAddress); }

void HelpWindow::Open() {
  // Without the window its controls would land in the main window, which
  // is still open; better to show no help at all.
  if (!toolkit_.OpenWindow(handles_.window, {0, 0, kInnerWidth, kInnerHeight}, "Help",
                           WindowStyle{.belongs_with = handles_.main_window})) {
    return;
  }
  toolkit_.AddCloseShortcut(handles_.window, "Escape", handles_.window);
  toolkit_.AddCloseShortcut(handles_.window, "Ctrl+W", handles_.window);
  CreateHelpEditor();
  CreateAboutPicture();
  toolkit_.SetBackgroundColour(handles_.window, kBackground);
  toolkit_.BindLeftClick(handles_.about_picture, [this] { AboutClick(); });
}

void HelpWindow::CreateHelpEditor() {
  toolkit_.CreateTextView(handles_.editor, {0, 0, kEditorWidth, kInnerHeight});
  toolkit_.SetControlAccessibleName(handles_.editor, "Help text");
  toolkit_.FocusControl(handles_.editor);
  if (toolkit_.IsFontLoaded(handles_.font)) toolkit_.SetControlFont(handles_.editor, handles_.font);
  // The text goes in first and the header line before it, so the view reads
  // from the header line down.
  toolkit_.InsertTextAtFirstLine(handles_.editor, ShownHelpText());
  toolkit_.InsertTextAtFirstLine(handles_.editor, HelpHeaderLine());
}

void HelpWindow::CreateAboutPicture() {
  toolkit_.CreateImageView(handles_.about_picture,
                           {kPictureX, kPictureY, kPictureWidth, kInnerHeight},
                           handles_.about_image);
  toolkit_.SetControlAccessibleName(handles_.about_picture, "About picture");
}

}  // namespace lullbrook
