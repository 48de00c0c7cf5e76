#include "help/help_window.h"

#include <utility>

#include "app/numbering.h"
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

HelpWindow::HelpWindow(Toolkit& toolkit, AddressOpener open_address)
    : toolkit_(toolkit), open_address_(std::move(open_address)) {}

void HelpWindow::HelpToggle() {
  if (toolkit_.IsWindowOpen(kHelpWindow)) {
    // Closing drops the picture's click binding along with the window.
    toolkit_.CloseWindow(kHelpWindow);
    return;
  }
  Open();
}

void HelpWindow::AboutClick() { open_address_(kMakerAddress); }

void HelpWindow::Open() {
  // Without the window its controls would land in the main window, which
  // is still open; better to show no help at all.
  if (!toolkit_.OpenWindow(kHelpWindow, 0, 0, kInnerWidth, kInnerHeight, "Help", WindowStyle{})) {
    return;
  }
  toolkit_.AddCloseShortcut(kHelpWindow, "Escape", kHelpWindow);
  toolkit_.AddCloseShortcut(kHelpWindow, "Ctrl+W", kHelpWindow);
  CreateHelpEditor();
  CreateAboutPicture();
  toolkit_.SetBackgroundColour(kHelpWindow, kBackground);
  toolkit_.BindLeftClick(kAboutPicture, [this] { AboutClick(); });
}

void HelpWindow::CreateHelpEditor() {
  toolkit_.CreateTextView(kHelpEditor, 0, 0, kEditorWidth, kInnerHeight);
  toolkit_.SetControlAccessibleName(kHelpEditor, "Help text");
  toolkit_.FocusControl(kHelpEditor);
  if (toolkit_.IsFontLoaded(kSmallFont)) toolkit_.SetControlFont(kHelpEditor, kSmallFont);
  // The text goes in first and the header line before it, so the view reads
  // from the header line down.
  toolkit_.InsertTextAtFirstLine(kHelpEditor, ShownHelpText());
  toolkit_.InsertTextAtFirstLine(kHelpEditor, HelpHeaderLine());
}

void HelpWindow::CreateAboutPicture() {
  toolkit_.CreateImageView(kAboutPicture, kPictureX, kPictureY, kPictureWidth, kInnerHeight,
                           kAboutImage);
  toolkit_.SetControlAccessibleName(kAboutPicture, "About picture");
}

}  // namespace lullbrook
