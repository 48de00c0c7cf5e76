#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "alarm/kept_alarm.h"
#include "rows/row_sliders.h"
#include "rows/sound_rows.h"

namespace lullbrook {

// What a row keeps across restarts: its chosen sound, and where its RATE and
// VOLUME sliders stand. Whether it played is not kept: nothing starts
// playing by itself.
struct KeptRow {
  std::string sound;
  int32_t rate = kRateStart;
  int32_t volume = kVolumeStart;

  friend bool operator==(const KeptRow&, const KeptRow&) = default;
};

// Everything the program keeps: the alarm and the five rows.
struct KeptSettings {
  KeptAlarm alarm;
  std::array<KeptRow, kRowCount> rows;

  friend bool operator==(const KeptSettings&, const KeptSettings&) = default;
};

// The settings of a first start: the alarm off at 06:30, every row on the
// catalogue's first sound at 44100 samples per second and volume 100.
KeptSettings FirstStartSettings();

// The kept file's text: a heading line, then one "key=value" line for each
// setting ("alarm.hour=6", "row1.sound=Generate Brown Noise").
std::string TextOfSettings(const KeptSettings& settings);
// The settings a kept file's text holds; nothing when it is not such a text
// in every line (a key missing, unknown or repeated, a number out of range,
// a sound the catalogue does not have).
std::optional<KeptSettings> SettingsOfText(std::string_view text);

// Keeps the settings in a small file, read once at start and written whole
// and atomically when they change; and while the alarm is set, the
// autostart entry that starts the program at login. Every fault is said in
// one line on standard error, and the program goes on without it.
// A change of the alarm is written at once. The rows' sliders change many
// times a second while dragged, and each write waits for the disk, so their
// changes are written at most once a second (kRowsWriteInterval), the
// last one when the program ends.
class SettingsKeeper {
 public:
  // `file` is where the settings are kept; nothing keeps nothing (and puts
  // no autostart entry), as the tests of the window alone want it.
  explicit SettingsKeeper(std::optional<std::filesystem::path> file);

  // The kept settings, or a first start's when the file is missing,
  // unreadable or not a settings file. A file that could not be taken is
  // left as it is until the settings change.
  const KeptSettings& Loaded() const { return last_; }

  // Writes `now` when it differs from the settings last read or written (a
  // change of the rows alone, once a second at most), and puts or removes
  // the autostart entry as the alarm is set or not.
  void Keep(const KeptSettings& now);
  // Writes `now` if it differs, whenever the last write was: at the end.
  void KeepAtOnce(const KeptSettings& now);

  static constexpr std::chrono::seconds kRowsWriteInterval{1};

  // The file under the user's configuration folder, in the program's own
  // folder; nothing when there is no configuration folder.
  static std::optional<std::filesystem::path> UsersFile();

 private:
  void Load();
  void Write(const KeptSettings& now);
  void FollowAutostart(bool at_login);

  std::optional<std::filesystem::path> file_;
  KeptSettings last_ = FirstStartSettings();
  // Whether the last write failed, so that a folder that stays unwritable
  // is said once, not at every change.
  bool write_failed_ = false;
  std::chrono::steady_clock::time_point last_write_;
  // Whether the autostart entry is there, as the program last made it.
  std::optional<bool> at_login_;
};

}  // namespace lullbrook
