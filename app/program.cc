#include "app/program.h"

#include <cstdio>

#include "alarm/clock_string.h"
#include "app/main_window.h"
#include "app/numbering.h"
#include "desktop/web_address.h"

namespace lullbrook {
namespace {

constexpr int32_t kClockPeriodMs = 200;

// Says, in one line on standard error, what became of an alarm that fell due
// while the program was not running.
void SayWhatBecameOfTheKeptAlarm(std::optional<KeptAlarmTime> time, const KeptAlarm& kept) {
  if (!time || *time == KeptAlarmTime::kAhead) return;
  const std::string set_for = ClockStringOf({kept.hour, kept.minute, 0}).substr(0, 5);
  if (*time == KeptAlarmTime::kFellDueJustNow) {
    std::fprintf(stderr,
                 "lullbrook: the alarm set for %s fell due while the program was not "
                 "running; it rings now\n",
                 set_for.c_str());
  } else {
    std::fprintf(stderr,
                 "lullbrook: the alarm set for %s fell due more than an hour ago, while "
                 "the program was not running; it is switched off\n",
                 set_for.c_str());
  }
}

}  // namespace

Program::Dependencies Program::Dependencies::Machine() {
  return {.open_audio = &AudioOutput::OpenAudio,
          .open_address = &OpenAddressWithDesktop,
          .buses = kMachineBuses,
          .kept_file = SettingsKeeper::UsersFile()};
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
  LoadMainWindowPictures(toolkit_);
  LoadFonts(toolkit_);
  quit_requested_ = false;
  ending_ = false;
  windowless_ = dependencies_.background;
  if (!OpenMainWindow(toolkit_, !dependencies_.background)) return false;
  CreateRowControls(toolkit_);
  FillSoundChoosers(toolkit_);
  CreateHelpAndAlarmButtons(toolkit_);
  CreateClockText(toolkit_, ReadClockString(*dependencies_.local_time));
  toolkit_.AddTimer(kMainWindow, kClockTimer, kClockPeriodMs);
  CreateAlarmTimeControls(toolkit_);
  CreateTermsNotice(toolkit_);
  SetMainWindowFonts(toolkit_);
  // The sound and the buses take a while to set up (the sound server's answer,
  // OpenAL Soft's look at its outputs): the window is on the screen first, and
  // a click made meanwhile waits for the event loop.
  toolkit_.ShowFirstFrame(kMainWindow);
  LoadAboutPicture(toolkit_);
  audio_ = dependencies_.open_audio();
  if (audio_ == nullptr) {
    toolkit_.ShowMessageBox("Error", "No sound available");
    return false;
  }
  rows_ = std::make_unique<SoundRows>(toolkit_, *audio_, noise_, kRowControls, kPlayPictures);
  master_volume_ = std::make_unique<MasterVolumeControl>(toolkit_, *rows_, kMainWindow,
                                                         kVolumeLabel, [this] { Follow(); });
  alarm_ =
      std::make_unique<AlarmClock>(toolkit_, *audio_, *dependencies_.local_time, kAlarmControls);
  clock_ = std::make_unique<ClockDisplay>(toolkit_, *dependencies_.local_time, *alarm_, kClockText);
  if (!RestoreKeptSettings()) return false;
  sleep_timer_menu_ =
      std::make_unique<SleepTimerMenu>(toolkit_, *rows_, *dependencies_.local_time,
                                       *dependencies_.boot_clock, kClockText, kSleepTimerSign);
  keep_awake_ = std::make_unique<KeepAwake>(*rows_, *alarm_, dependencies_.buses);
  media_keys_ = std::make_unique<MediaKeys>(
      *rows_, *alarm_, *sleep_timer_menu_, dependencies_.buses, [this] { RequestEnd(); },
      [this] { ShowMainWindow(); }, [this] { Follow(); });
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
    case EventKind::kMediaKey:
      RouteMediaKey(event.media_key());
      break;
  }
  if (media_keys_) Follow();
  return !quit_requested_;
}

// The keys Windows hands to the active window do what the same keys do over
// the bus on Linux.
void Program::RouteMediaKey(MediaKey key) {
  if (!media_keys_) return;
  switch (key) {
    case MediaKey::kPlayPause:
      media_keys_->PlayPause();
      break;
    case MediaKey::kPlay:
      media_keys_->Play();
      break;
    case MediaKey::kPause:
      media_keys_->Pause();
      break;
    case MediaKey::kStop:
      media_keys_->Stop();
      break;
  }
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
  // A slider's last change may still wait its turn.
  if (keeper_ && alarm_) keeper_->KeepAtOnce(Kept());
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
  master_volume_.reset();
  rows_.reset();
  audio_.reset();  // frees every slot, so every sound stops at once
}

bool Program::RestoreKeptSettings() {
  keeper_ = std::make_unique<SettingsKeeper>(dependencies_.kept_file);
  const KeptSettings& kept = keeper_->Loaded();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    const KeptRow& kept_row = kept.rows[row - 1];
    toolkit_.SetControlText(SoundChooser(row), kept_row.sound);
    toolkit_.SetControlValue(RateSlider(row), kept_row.rate);
    toolkit_.SetControlValue(VolumeSlider(row), kept_row.volume);
  }
  SayWhatBecameOfTheKeptAlarm(alarm_->Restore(kept.alarm), kept.alarm);
  if (!dependencies_.background || alarm_->state() != AlarmState::kOff) return true;
  // Nothing to wait for: the autostart entry goes, and so does the program.
  keeper_->Keep(Kept());
  return false;
}

KeptSettings Program::Kept() const {
  KeptSettings kept;
  kept.alarm = alarm_->Kept();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    kept.rows[row - 1] = {.sound = toolkit_.ControlText(SoundChooser(row)),
                          .rate = toolkit_.ControlValue(RateSlider(row)),
                          .volume = toolkit_.ControlValue(VolumeSlider(row))};
  }
  return kept;
}

void Program::ShowMainWindow() {
  // Asked for by the user: the program stays once the alarm is off.
  windowless_ = false;
  toolkit_.ShowWindow(kMainWindow, true);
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
  master_volume_->Show();
  keeper_->Keep(Kept());
  keep_awake_->Follow();
  media_keys_->Follow();
  alarm_alerts_->Follow(windowless_);
  sleep_timer_menu_->ShowDeadline();
}

}  // namespace lullbrook
