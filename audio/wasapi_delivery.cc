#include "audio/wasapi_delivery.h"

// windows.h first, kept there from the formatter's sorting: the headers below
// need its types.
// clang-format off
#include <windows.h>
// clang-format on
#include <audioclient.h>
#include <audiopolicy.h>
#include <avrt.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "audio/mixer_device.h"
#include "desktop/identity.h"

namespace lullbrook {
namespace {

using Microsoft::WRL::ComPtr;
using std::chrono::milliseconds;

// 16-bit stereo at the mixer's rate, as the stage cuts it: the written levels
// exactly. Windows converts it to the output's own rate and format once, at
// the end (AUTOCONVERTPCM); where the output already runs at it, nothing is
// converted.
constexpr WAVEFORMATEX kFormat = {
    WAVE_FORMAT_PCM, 2, MixerDevice::kMixerRate, MixerDevice::kMixerRate * 4, 4, 16, 0};
constexpr DWORD kStreamFlags = AUDCLNT_STREAMFLAGS_EVENTCALLBACK |
                               AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM |
                               AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
// How much sound Windows holds ahead of each stream, in 100 ns units: a busy
// machine has about this long to wake the thread, and a change on a stream
// that flows is heard this much later.
constexpr REFERENCE_TIME kBufferDuration = 400'000;
// While no output is there, or it refused the streams, the next attempt
// comes this much later (or at once when Windows names a new default).
constexpr milliseconds kRetryDelay{250};

// How the volume mixer names the stream's session.
std::wstring SessionName(Stream stream) {
  std::string name(kApplicationName);
  if (stream == Stream::kAlarm) name += " " + std::string(kAlarmStreamName);
  // The names are ASCII.
  return std::wstring(name.begin(), name.end());
}

size_t IndexOf(Stream stream) { return stream == Stream::kSounds ? 0 : 1; }
Stream OtherThan(Stream stream) {
  return stream == Stream::kSounds ? Stream::kAlarm : Stream::kSounds;
}
constexpr std::array<Stream, 2> kStreams = {Stream::kSounds, Stream::kAlarm};

// A volume scalar (1 is 100%) in the units HearingOf compares.
uint32_t VolumeUnits(float scalar) {
  return static_cast<uint32_t>(std::lround(std::max(scalar, 0.0f) * kVolumeNorm));
}

// Tells `changed` whenever Windows names another default output for
// programs' sound. Called on a thread of Windows'.
class DefaultOutputWatch final : public IMMNotificationClient {
 public:
  explicit DefaultOutputWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (id == __uuidof(IUnknown) || id == __uuidof(IMMNotificationClient)) {
      AddRef();
      *object = static_cast<IMMNotificationClient*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE OnDefaultDeviceChanged(EDataFlow flow, ERole role, LPCWSTR) override {
    if (flow == eRender && role == eConsole) changed_();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE OnDeviceStateChanged(LPCWSTR, DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceAdded(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnDeviceRemoved(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override {
    return S_OK;
  }

 private:
  ~DefaultOutputWatch() = default;

  std::function<void()> changed_;
  std::atomic<ULONG> references_ = 1;
};

}  // namespace

// Everything of WASAPI's lives on the thread that runs Run(); the other
// threads only leave it what they want, under `mutex_`, and wake it.
class WasapiDelivery::Renderer {
 public:
  Renderer()
      : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        room_{CreateEventW(nullptr, FALSE, FALSE, nullptr),
              CreateEventW(nullptr, FALSE, FALSE, nullptr)} {}
  ~Renderer() {
    CloseHandle(wake_);
    for (HANDLE room : room_) CloseHandle(room);
  }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The thread's whole life: opens the output, tells `opened` how that went,
  // and renders until Stop.
  void Run(std::promise<Opening>& opened);

  void Stop() {
    Leave([this] { stopping_ = true; });
  }
  void Deliver(SoundStage& stage) {
    stage_ = &stage;
    SetEvent(wake_);
  }
  void SetSounding(Stream stream, bool sounding) {
    Leave([this, stream, sounding] { sounding_[IndexOf(stream)] = sounding; });
  }
  void CheckAlarmHearing() {
    Leave([this] {
      hearing_ = AlarmHearing::kUnknown;
      hearing_asked_ = true;
    });
  }
  AlarmHearing Hearing() {
    const std::lock_guard lock(mutex_);
    return hearing_;
  }

 private:
  // One stream's client on the output; flowing once started, until stopped.
  struct Output {
    ComPtr<IAudioClient> client;
    ComPtr<IAudioRenderClient> render;
    ComPtr<ISimpleAudioVolume> volume;
    UINT32 frames = 0;
    bool flowing = false;
  };
  // What the other threads asked for, as the thread takes it.
  struct Wanted {
    std::array<bool, 2> sounding;
    bool hearing_asked;
  };

  // Makes a change under the lock, and wakes the thread to act on it.
  template <typename Change>
  void Leave(const Change& change) {
    {
      const std::lock_guard lock(mutex_);
      change();
    }
    SetEvent(wake_);
  }
  // Sleeps until a stream has room, something is asked, or it is time to try
  // the output again; nothing once the delivery stops.
  std::optional<Wanted> Wait();
  void Render();
  HRESULT OpenOutput();
  HRESULT OpenStream(Stream stream);
  // Lets the output go; each stream starts again, if it sounds, on the next.
  void CloseOutput();
  // Starts or stops `stream` as wanted; a failure means the output is lost.
  HRESULT Apply(Stream stream, const Wanted& wanted);
  HRESULT Start(Stream stream, SoundStage& stage);
  void Silence(Stream stream, SoundStage& stage);
  // Fills what the stream's buffer has room for with the stage's sound.
  HRESULT TopUp(Stream stream, SoundStage& stage);
  void AnswerHearing();
  std::optional<AlarmHearing> FindHearing();

  // Set once, and closed when the renderer goes.
  HANDLE wake_;
  std::array<HANDLE, 2> room_;

  std::atomic<SoundStage*> stage_ = nullptr;
  std::mutex mutex_;
  bool stopping_ = false;
  std::array<bool, 2> sounding_{};
  bool hearing_asked_ = false;
  AlarmHearing hearing_ = AlarmHearing::kUnknown;

  // Set by Windows' thread when the default output changes.
  std::atomic<bool> default_changed_ = false;

  // The thread's own.
  ComPtr<IMMDeviceEnumerator> enumerator_;
  ComPtr<IMMDevice> device_;
  // Why the output could not be opened at the last attempt.
  HRESULT opening_ = S_OK;
  std::array<Output, 2> outputs_;
};

void WasapiDelivery::Renderer::Run(std::promise<Opening>& opened) {
  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
  // Windows' scheduler gives the thread of a sound program its time first.
  DWORD task = 0;
  HANDLE characteristics = AvSetMmThreadCharacteristicsW(L"Audio", &task);
  auto* watch = new DefaultOutputWatch([this] {
    default_changed_ = true;
    SetEvent(wake_);
  });
  bool watching = false;
  if (com && SUCCEEDED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                        IID_PPV_ARGS(&enumerator_)))) {
    watching = SUCCEEDED(enumerator_->RegisterEndpointNotificationCallback(watch));
    opening_ = OpenOutput();
  }
  const bool ready = device_ != nullptr;
  opened.set_value(ready ? Opening::kReady : Opening::kNoServer);
  if (ready) Render();
  CloseOutput();
  if (watching) enumerator_->UnregisterEndpointNotificationCallback(watch);
  watch->Release();
  enumerator_.Reset();
  if (characteristics != nullptr) AvRevertMmThreadCharacteristics(characteristics);
  if (com) CoUninitialize();
}

std::optional<WasapiDelivery::Renderer::Wanted> WasapiDelivery::Renderer::Wait() {
  const std::array<HANDLE, 3> handles = {wake_, room_[0], room_[1]};
  WaitForMultipleObjects(handles.size(), handles.data(), FALSE,
                         device_ != nullptr ? INFINITE : static_cast<DWORD>(kRetryDelay.count()));
  const std::lock_guard lock(mutex_);
  if (stopping_) return std::nullopt;
  return Wanted{sounding_, hearing_asked_};
}

void WasapiDelivery::Renderer::Render() {
  while (const std::optional<Wanted> wanted = Wait()) {
    // A stream on the old default output would play on where the user no
    // longer listens.
    if (default_changed_.exchange(false)) CloseOutput();
    if (device_ == nullptr) opening_ = OpenOutput();
    for (Stream stream : kStreams) {
      if (device_ != nullptr && FAILED(Apply(stream, *wanted))) CloseOutput();
    }
    if (wanted->hearing_asked) AnswerHearing();
  }
}

HRESULT WasapiDelivery::Renderer::OpenOutput() {
  HRESULT result = enumerator_->GetDefaultAudioEndpoint(eRender, eConsole, &device_);
  for (Stream stream : kStreams) {
    if (SUCCEEDED(result)) result = OpenStream(stream);
  }
  if (FAILED(result)) CloseOutput();
  return result;
}

HRESULT WasapiDelivery::Renderer::OpenStream(Stream stream) {
  Output& output = outputs_[IndexOf(stream)];
  const GUID& session = stream == Stream::kSounds ? kSoundsSessionId : kAlarmSessionId;
  HRESULT result = device_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                     reinterpret_cast<void**>(output.client.GetAddressOf()));
  // No volume and no mute are set: Windows gives the session what the user
  // last set for it.
  if (SUCCEEDED(result)) {
    result = output.client->Initialize(AUDCLNT_SHAREMODE_SHARED, kStreamFlags, kBufferDuration, 0,
                                       &kFormat, &session);
  }
  if (SUCCEEDED(result)) result = output.client->SetEventHandle(room_[IndexOf(stream)]);
  if (SUCCEEDED(result)) result = output.client->GetBufferSize(&output.frames);
  if (SUCCEEDED(result)) result = output.client->GetService(IID_PPV_ARGS(&output.render));
  if (SUCCEEDED(result)) result = output.client->GetService(IID_PPV_ARGS(&output.volume));
  ComPtr<IAudioSessionControl> control;
  if (SUCCEEDED(result) && SUCCEEDED(output.client->GetService(IID_PPV_ARGS(&control)))) {
    // Only a name: a mixer that cannot show it shows the program's.
    control->SetDisplayName(SessionName(stream).c_str(), nullptr);
  }
  return result;
}

void WasapiDelivery::Renderer::CloseOutput() {
  for (Stream stream : kStreams) {
    Output& output = outputs_[IndexOf(stream)];
    if (output.flowing) stage_.load()->SetTaken(stream, false);
    output = Output();
  }
  device_.Reset();
}

HRESULT WasapiDelivery::Renderer::Apply(Stream stream, const Wanted& wanted) {
  const Output& output = outputs_[IndexOf(stream)];
  SoundStage* stage = stage_;
  if (stage == nullptr) return S_OK;
  const bool sounding = wanted.sounding[IndexOf(stream)];
  if (sounding != output.flowing) {
    if (!sounding) {
      Silence(stream, *stage);
      return S_OK;
    }
    return Start(stream, *stage);
  }
  return output.flowing ? TopUp(stream, *stage) : S_OK;
}

HRESULT WasapiDelivery::Renderer::Start(Stream stream, SoundStage& stage) {
  Output& output = outputs_[IndexOf(stream)];
  // The other stream, if it flows, goes on from what it queued; otherwise
  // the mix starts from silence, with nothing of an earlier sound left in
  // it. The buffer, empty since the stream stopped, is filled before it
  // starts, so that the stream begins at the voices' first sample.
  stage.SetTaken(stream, true);
  if (!outputs_[IndexOf(OtherThan(stream))].flowing) stage.StartFromSilence();
  output.flowing = true;
  const HRESULT result = TopUp(stream, stage);
  return FAILED(result) ? result : output.client->Start();
}

void WasapiDelivery::Renderer::Silence(Stream stream, SoundStage& stage) {
  Output& output = outputs_[IndexOf(stream)];
  // Sound queued before the stop is dropped, so that nothing stale plays at
  // the next start. A failure here is found at that start.
  output.client->Stop();
  output.client->Reset();
  output.flowing = false;
  stage.SetTaken(stream, false);
}

HRESULT WasapiDelivery::Renderer::TopUp(Stream stream, SoundStage& stage) {
  Output& output = outputs_[IndexOf(stream)];
  UINT32 queued = 0;
  HRESULT result = output.client->GetCurrentPadding(&queued);
  if (FAILED(result) || queued >= output.frames) return result;
  const UINT32 frames = output.frames - queued;
  BYTE* data = nullptr;
  result = output.render->GetBuffer(frames, &data);
  if (FAILED(result)) return result;
  stage.Pull(stream, std::span(reinterpret_cast<int16_t*>(data), 2 * size_t{frames}));
  return output.render->ReleaseBuffer(frames, 0);
}

void WasapiDelivery::Renderer::AnswerHearing() {
  const std::optional<AlarmHearing> found = FindHearing();
  if (!found) return;
  const std::lock_guard lock(mutex_);
  hearing_ = *found;
  hearing_asked_ = false;
}

std::optional<AlarmHearing> WasapiDelivery::Renderer::FindHearing() {
  if (device_ == nullptr) {
    // No output at all plays to no one; one there that refused the streams
    // is asked again at the next attempt.
    if (opening_ == E_NOTFOUND) return AlarmHearing::kNoOutput;
    return std::nullopt;
  }
  const Output& alarm = outputs_[IndexOf(Stream::kAlarm)];
  float stream_level = 0.0f;
  BOOL stream_muted = FALSE;
  if (FAILED(alarm.volume->GetMasterVolume(&stream_level)) ||
      FAILED(alarm.volume->GetMute(&stream_muted))) {
    return std::nullopt;
  }
  ComPtr<IAudioEndpointVolume> endpoint;
  float output_level = 0.0f;
  BOOL output_muted = FALSE;
  if (FAILED(device_->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                               reinterpret_cast<void**>(endpoint.GetAddressOf()))) ||
      FAILED(endpoint->GetMasterVolumeLevelScalar(&output_level)) ||
      FAILED(endpoint->GetMute(&output_muted))) {
    return std::nullopt;
  }
  const MixerLevel output = {VolumeUnits(output_level), output_muted != FALSE};
  return HearingOf({VolumeUnits(stream_level), stream_muted != FALSE}, &output);
}

std::unique_ptr<StreamDelivery> StreamDelivery::Open(milliseconds bound, Opening& opening) {
  return WasapiDelivery::Open(bound, opening);
}

std::unique_ptr<WasapiDelivery> WasapiDelivery::Open(milliseconds bound, Opening& opening) {
  auto renderer = std::make_shared<Renderer>();
  std::promise<Opening> opened;
  std::future<Opening> outcome = opened.get_future();
  // The thread holds the renderer too: one left waiting on Windows past the
  // bound finishes on its own, after the delivery was given up.
  std::thread thread([renderer, opened = std::move(opened)]() mutable { renderer->Run(opened); });
  if (outcome.wait_for(bound) != std::future_status::ready) {
    renderer->Stop();
    thread.detach();
    opening = Opening::kNoAnswer;
    return nullptr;
  }
  opening = outcome.get();
  if (opening != Opening::kReady) {
    thread.join();
    return nullptr;
  }
  return std::unique_ptr<WasapiDelivery>(
      new WasapiDelivery(std::move(renderer), std::move(thread)));
}

WasapiDelivery::WasapiDelivery(std::shared_ptr<Renderer> renderer, std::thread thread)
    : renderer_(std::move(renderer)), thread_(std::move(thread)) {}

WasapiDelivery::~WasapiDelivery() {
  renderer_->Stop();
  thread_.join();
}

void WasapiDelivery::Deliver(SoundStage& stage) { renderer_->Deliver(stage); }

void WasapiDelivery::SetSounding(Stream stream, bool sounding) {
  renderer_->SetSounding(stream, sounding);
}

void WasapiDelivery::CheckAlarmHearing() { renderer_->CheckAlarmHearing(); }

AlarmHearing WasapiDelivery::Hearing() { return renderer_->Hearing(); }

}  // namespace lullbrook
