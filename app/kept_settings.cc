/*
 * Converts KeptSettings to and from a key=value text, and keeps that file in step with the running
 * program. SettingsOfText has LinesOf build a map of keys, and each Take helper removes the keys
 * it accepts, so any key left over rejects the text. SettingsKeeper loads once when it is built
 * and remembers in last_ what the file holds. Keep writes only when the settings differ from
 * last_, and it also puts or removes the login autostart entry as alarm.set says.
 */
#include "app/kept_settings.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <variant>

#include "desktop/autostart.h"
#include "desktop/config_files.h"
#include "desktop/identity.h"
#include "synth/sound_catalogue.h"

namespace lullbrook {
namespace {

constexpr std::string_view kHeading = "# Lullbrook Compact settings, version 1";
constexpr std::string_view kFileName = "settings";
// A settings file is a few hundred bytes; anything much larger is not one.
constexpr size_t kLargestFile = 64 * 1024;

// Rows count from 0 here and from 1 in the key, so row 0's sound is "row1.sound".
std::string RowKey(size_t row, std::string_view what) {
  return "row" + std::to_string(row + 1) + "." + std::string(what);
}

bool IsCatalogueEntry(std::string_view text) {
  for (const SoundCatalogueEntry& entry : SoundCatalogue()) {
    if (entry.text == text) return true;
  }
  return false;
}

// The file's "key=value" lines; nothing when a line is not one, or a key
// comes twice.
std::optional<std::map<std::string, std::string, std::less<>>> LinesOf(std::string_view text) {
  // The heading serves as the format's check, and a last line without its newline fails too, which
  // keeps the loop below from reading past the end.
  if (!text.starts_with(kHeading) || !text.ends_with('\n')) return std::nullopt;
  text.remove_prefix(kHeading.size() + 1);
  std::map<std::string, std::string, std::less<>> values;
  while (!text.empty()) {
    // Since the text ends with a newline, a newline follows each line found, so removing the line
    // and one more byte stays inside the text.
    const std::string_view line = text.substr(0, text.find('\n'));
    text.remove_prefix(line.size() + 1);
    const size_t equals = line.find('=');
    // A blank line has no '=' and fails; a value may hold further '=' signs, since only the first
    // one splits.
    if (equals == std::string_view::npos) return std::nullopt;
    if (!values.emplace(line.substr(0, equals), line.substr(equals + 1)).second)
      return std::nullopt;
  }
  return values;
}

// Takes the whole-number value of `key` out of `values` when it lies in
// minimum..maximum.
template <typename Number>
bool TakeNumber(std::map<std::string, std::string, std::less<>>& values, std::string_view key,
                Number minimum, Number maximum, Number& number) {
  const auto found = values.find(key);
  if (found == values.end()) return false;
  const std::string& value = found->second;
  // from_chars takes no '+' and no blank space, so "+6" and " 6" fail, while "07" reads as 7.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  const bool whole = error == std::errc() && end == value.data() + value.size();
  values.erase(found);
  return whole && number >= minimum && number <= maximum;
}

bool TakeSound(std::map<std::string, std::string, std::less<>>& values, std::string_view key,
               std::string& sound) {
  const auto found = values.find(key);
  if (found == values.end() || !IsCatalogueEntry(found->second)) return false;
  sound = found->second;
  values.erase(found);
  return true;
}

void Say(const std::string& line) { std::fprintf(stderr, "lullbrook: %s\n", line.c_str()); }

}  // namespace

KeptSettings FirstStartSettings() {
  KeptSettings settings;
  for (KeptRow& row : settings.rows) row.sound = SoundCatalogue().front().text;
  return settings;
}

std::string TextOfSettings(const KeptSettings& settings) {
  std::string text = std::string(kHeading) + "\n";
  const auto line = [&text](std::string_view key, const std::string& value) {
    text += std::string(key) + "=" + value + "\n";
  };
  line("alarm.hour", std::to_string(settings.alarm.hour));
  line("alarm.minute", std::to_string(settings.alarm.minute));
  line("alarm.set", settings.alarm.set ? "1" : "0");
  line("alarm.due", std::to_string(settings.alarm.due));
  for (size_t row = 0; row < settings.rows.size(); ++row) {
    line(RowKey(row, "sound"), settings.rows[row].sound);
    line(RowKey(row, "rate"), std::to_string(settings.rows[row].rate));
    line(RowKey(row, "volume"), std::to_string(settings.rows[row].volume));
  }
  return text;
}

std::optional<KeptSettings> SettingsOfText(std::string_view text) {
  auto values = LinesOf(text);
  if (!values) return std::nullopt;
  KeptSettings settings;
  int32_t set = 0;
  // The explicit int64_t keeps 0 and INT64_MAX from deducing two different types; the && chain
  // stops at the first key that is missing or out of range.
  bool whole = TakeNumber(*values, "alarm.hour", 0, 23, settings.alarm.hour) &&
               TakeNumber(*values, "alarm.minute", 0, 59, settings.alarm.minute) &&
               TakeNumber(*values, "alarm.set", 0, 1, set) &&
               TakeNumber<int64_t>(*values, "alarm.due", 0, INT64_MAX, settings.alarm.due);
  settings.alarm.set = set == 1;
  for (size_t row = 0; row < settings.rows.size() && whole; ++row) {
    KeptRow& kept = settings.rows[row];
    whole = TakeSound(*values, RowKey(row, "sound"), kept.sound) &&
            TakeNumber(*values, RowKey(row, "rate"), kRateMinimum, kRateMaximum, kept.rate) &&
            TakeNumber(*values, RowKey(row, "volume"), kVolumeMinimum, kVolumeMaximum, kept.volume);
  }
  // Leftover keys are unknown ones, such as a row number beyond the rows there are, and they
  // reject the whole text.
  if (!whole || !values->empty()) return std::nullopt;
  return settings;
}

SettingsKeeper::SettingsKeeper(std::optional<std::filesystem::path> file) : file_(std::move(file)) {
  if (file_) Load();
}

std::optional<std::filesystem::path> SettingsKeeper::UsersFile() {
  const std::optional<std::filesystem::path> home = ConfigHome();
  if (!home) return std::nullopt;
  return *home / kConfigFolderName / kFileName;
}

void SettingsKeeper::Load() {
  const auto read = ReadWholeFile(*file_, kLargestFile);
  if (std::holds_alternative<NoFile>(read)) {
    Say("no settings kept yet in " + file_->string() + "; starting with the first settings");
  } else if (const auto* fault = std::get_if<FileFault>(&read)) {
    Say(fault->message + "; starting with the first settings");
  } else if (const auto settings = SettingsOfText(std::get<std::string>(read))) {
    last_ = *settings;
  } else {
    // last_ stays the first-start settings, and Keep writes only when the settings differ from
    // last_, so a start that changes nothing never overwrites the file.
    Say(file_->string() +
        " is not a settings file; starting with the first settings, and leaving it as it is "
        "until a setting changes");
  }
}

void SettingsKeeper::Keep(const KeptSettings& now) {
  if (!file_) return;
  // Only a change confined to the rows may wait: after a write at 0.0 s, a slider change at 0.4 s
  // is skipped and one at 1.2 s is written; a skipped change is left for a later Keep or for
  // KeepAtOnce.
  const bool rows_may_wait = now.alarm == last_.alarm &&
                             std::chrono::steady_clock::now() - last_write_ < kRowsWriteInterval;
  if (now != last_ && !rows_may_wait) Write(now);
  FollowAutostart(now.alarm.set);
}

void SettingsKeeper::KeepAtOnce(const KeptSettings& now) {
  if (file_ && now != last_) Write(now);
}

void SettingsKeeper::Write(const KeptSettings& now) {
  // last_ takes `now` even when the write fails, so the same settings are not tried again until
  // they change.
  last_ = now;
  last_write_ = std::chrono::steady_clock::now();
  const std::optional<FileFault> fault = WriteFileAtomically(*file_, TextOfSettings(now));
  if (fault && !write_failed_) Say(fault->message + "; the settings are not kept");
  write_failed_ = fault.has_value();
}

void SettingsKeeper::FollowAutostart(bool at_login) {
  // at_login_ starts empty, so the first call always acts.
  if (at_login_ == at_login) return;
  at_login_ = at_login;
  if (const std::optional<FileFault> fault = StartAtLogin(at_login)) {
    Say(fault->message + (at_login ? "; the alarm will not start the program at login"
                                   : "; the program may still start at login"));
  }
}

}  // namespace lullbrook
