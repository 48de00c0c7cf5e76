#include "app/program.h"

#include "alarm/clock_string.h"
#include "app/main_window.h"
#include "app/numbering.h"
#include "desktop/web_address.h"

namespace lullbrook {
namespace {

constexpr int32_t kClockPeriodMs = 200;

}  // namespace

Program::Dependencies Program::Dependencies::Machine() {
  return {.open_audio = &AudioOutput::OpenAudio,
          .open_address = &OpenAddressWithDesktop,
          .buses = Buses::kDesktop};
}

Program::Program(Toolkit& toolkit, Dependencies dependencies)
    : toolkit_(toolkit),
      dependencies_(std::move(dependencies)),
      help_(toolkit, kHelpWindowHandles, dependencies_.open_address) {}

int Program::Run() {
  if (StartUp()) RunEventLoop();
  End();
  return 0;
}

bool Program::StartUp() {
  LoadPictures(toolkit_);
  LoadFonts(toolkit_);
  quit_requested_ = false;
  ending_ = false;
  windowless_ = false;
  if (!OpenMainWindow(toolkit_)) return false;
  CreateRowControls(toolkit_);
  FillSoundChoosers(toolkit_);
  CreateHelpAndAlarmButtons(toolkit_);
  CreateClockText(toolkit_, ReadClockString(*dependencies_.local_time));
  toolkit_.AddTimer(kMainWindow, kClockTimer, kClockPeriodMs);
  CreateAlarmTimeControls(toolkit_);
  CreateTermsNotice(toolkit_);
  SetMainWindowFonts(toolkit_);
  audio_ = dependencies_.open_audio();
  if (audio_ == nullptr) {
    toolkit_.ShowMessageBox("Error", "No sound available");
    return false;
  }
  rows_ = std::make_unique<SoundRows>(toolkit_, *audio_, noise_, kRowControls, kPlayPictures);
  alarm_ =
      std::make_unique<AlarmClock>(toolkit_, *audio_, *dependencies_.local_time, kAlarmControls);
  clock_ = std::make_unique<ClockDisplay>(toolkit_, *dependencies_.local_time, *alarm_, kClockText);
  sleep_timer_menu_ =
      std::make_unique<SleepTimerMenu>(toolkit_, *rows_, *dependencies_.local_time,
                                       *dependencies_.boot_clock, kClockText, kSleepTimerSign);
  keep_awake_ = std::make_unique<KeepAwake>(*rows_, *alarm_, dependencies_.buses);
  media_keys_ = std::make_unique<MediaKeys>(
      *rows_, *alarm_, *sleep_timer_menu_, dependencies_.buses, [this] { RequestEnd(); },
      [this] { Follow(); });
  alarm_alerts_ = std::make_unique<AlarmAlerts>(toolkit_, *alarm_, kMainWindow, dependencies_.buses,
                                                [this] { Follow(); });
  // A warning left open at bedtime must not hold up the clock or the alarm.
  toolkit_.HandleTimersWhileBoxIsUp([this](const ToolkitEvent& event) { HandleEvent(event); });
  return true;
}

bool Program::HandleNextEvent() { return HandleEvent(toolkit_.WaitForEvent()); }

bool Program::HandleEvent(const ToolkitEvent& event) {
  switch (event.kind) {
    case EventKind::kControl:
      RouteControlEvent(event.control());
      break;
    case EventKind::kCloseRequest:
      RouteCloseRequest(event.window);
      break;
    case EventKind::kTimer:
      RouteTimerEvent(event.timer());
      break;
  }
  if (media_keys_) Follow();
  return !quit_requested_;
}

void Program::RequestEnd() {
  ending_ = true;
  toolkit_.RequestClose(kMainWindow);
}

void Program::RunEventLoop() {
  while (HandleNextEvent()) {
  }
}

void Program::End() {
  toolkit_.HandleTimersWhileBoxIsUp(nullptr);
  // Lets go of the block on suspend and leaves the bus.
  alarm_alerts_.reset();
  media_keys_.reset();
  keep_awake_.reset();
  sleep_timer_menu_.reset();
  Silence();
  toolkit_.ReleaseEverything();
}

void Program::Silence() {
  clock_.reset();
  alarm_.reset();
  rows_.reset();
  audio_.reset();  // frees every slot, so every sound stops at once
}

void Program::RouteControlEvent(ControlId control) {
  // The rows are always asked first.
  if (rows_->RowEvent(control)) return;
  if (control == kHelpButton) help_.HelpToggle();
  if (control == kAlarmButton) alarm_->AlarmButtonClick();
}

void Program::RouteCloseRequest(WindowId window) {
  if (window == kHelpWindow) help_.HelpToggle();
  if (window == kMainWindow) CloseMainWindow();
}

void Program::CloseMainWindow() {
  if (ending_ || !alarm_->IsOn()) {
    quit_requested_ = true;
    return;
  }
  // Asked again when the window came back to a ring, or a snooze.
  const KeepAlarmAnswer answer = AskToKeepAlarm(toolkit_, *alarm_);
  // The session may have ended while the box was up.
  if (ending_ || answer == KeepAlarmAnswer::kQuit) quit_requested_ = true;
  if (!quit_requested_ && answer == KeepAlarmAnswer::kKeep) KeepRunningForAlarm();
}

void Program::KeepRunningForAlarm() {
  if (toolkit_.IsWindowOpen(kHelpWindow)) help_.HelpToggle();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    if (rows_->RowPlaying(row)) rows_->StopPressed(row);
  }
  media_keys_->LetGoOfHeldRows();
  toolkit_.ShowWindow(kMainWindow, false);
  windowless_ = true;
}

void Program::RouteTimerEvent(TimerId timer) {
  if (timer != kClockTimer) return;
  sleep_timer_menu_->SleepTick(clock_->ClockTick());
}

void Program::Follow() {
  if (windowless_ && !alarm_->IsOn() && !ending_) RequestEnd();
  keep_awake_->Follow();
  media_keys_->Follow();
  alarm_alerts_->Follow(windowless_);
  sleep_timer_menu_->ShowDeadline();
}

}  // namespace lullbrook
