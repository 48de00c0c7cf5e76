#include "app/program.h"

#include "alarm/clock_string.h"
#include "app/main_window.h"
#include "app/numbering.h"

namespace lullbrook {
namespace {

constexpr int32_t kClockPeriodMs = 200;

}  // namespace

Program::Program(Toolkit& toolkit, AudioOpener open_audio)
    : toolkit_(toolkit), open_audio_(std::move(open_audio)) {}

int Program::Run() {
  if (StartUp()) RunEventLoop();
  End();
  return 0;
}

bool Program::StartUp() {
  LoadPictures(toolkit_);
  LoadFonts(toolkit_);
  quit_requested_ = 0;
  if (!OpenMainWindow(toolkit_)) return false;
  CreateRowControls(toolkit_);
  FillSoundChoosers(toolkit_);
  CreateHelpAndAlarmButtons(toolkit_);
  CreateClockText(toolkit_, ReadClockString());
  toolkit_.AddTimer(kMainWindow, kClockTimer, kClockPeriodMs);
  CreateAlarmTimeControls(toolkit_);
  CreateTermsNotice(toolkit_);
  SetMainWindowFonts(toolkit_);
  audio_ = open_audio_();
  if (audio_ == nullptr) {
    toolkit_.ShowMessageBox("Error", "No sound available");
    return false;
  }
  rows_ = std::make_unique<SoundRows>(toolkit_, *audio_, noise_);
  return true;
}

bool Program::HandleNextEvent() {
  const ToolkitEvent event = toolkit_.WaitForEvent();
  switch (event.kind) {
    case EventKind::kControl:
      RouteControlEvent(event.number);
      break;
    case EventKind::kCloseRequest:
      RouteCloseRequest(event.window);
      break;
    case EventKind::kTimer:
      RouteTimerEvent(event.number);
      break;
  }
  return quit_requested_ == 0;
}

void Program::RunEventLoop() {
  while (HandleNextEvent()) {
  }
}

void Program::End() {
  rows_.reset();
  audio_.reset();  // frees every slot, so every sound stops at once
  toolkit_.ReleaseEverything();
}

void Program::RouteControlEvent(int32_t control) {
  // The rows are always asked first.
  if (rows_->RowEvent(control)) return;
}

void Program::RouteCloseRequest(int32_t window) {
  if (window == kMainWindow) quit_requested_ = 1;
}

void Program::RouteTimerEvent(int32_t timer) { (void)timer; }

}  // namespace lullbrook
