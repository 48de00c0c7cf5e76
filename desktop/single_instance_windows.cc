#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "desktop/hidden_window_windows.h"
#include "desktop/single_instance.h"
#include "desktop/windows_text.h"

namespace lullbrook {
namespace {

// The name every launch in the user's session claims; the session's own
// namespace (Local\), so that other users' sessions have theirs.
constexpr wchar_t kClaimName[] = L"Local\\org.lullbrook.Lullbrook";
// The class of the program's hidden window (HWND_MESSAGE) that a later launch
// finds and asks to show the main window.
constexpr wchar_t kWindowClass[] = L"org.lullbrook.Lullbrook.SingleInstance";
// What a later launch sends, answered at once with kTaken; the show follows
// from the program's own message loop (kShowNow).
constexpr UINT kShowRequest = WM_APP + 1;
constexpr UINT kShowNow = WM_APP + 2;
constexpr LRESULT kTaken = 0x4c42;
// How often a later launch looks for the window while the name is held
// without one: a program just starting has it a moment later.
constexpr std::chrono::milliseconds kLookAgain{20};

}  // namespace

class SingleInstance::Object {
 public:
  ~Object() { LetGo(); }

  Claim ClaimName(bool show_other, std::chrono::milliseconds bound) {
    // The window is there before the name, so that a launch that finds the
    // name finds the window too.
    if (!OpenWindow()) return Claim::kAlone;
    claim_ = CreateMutexW(nullptr, FALSE, kClaimName);
    if (claim_ != nullptr && GetLastError() != ERROR_ALREADY_EXISTS) return Claim::kFirst;
    const bool another_runs = claim_ != nullptr;
    LetGo();
    if (!another_runs) return Claim::kAlone;
    return show_other ? ShowOther(bound) : Claim::kAnotherRuns;
  }

  void OnShowRequest(std::function<void()> show) { show_ = std::move(show); }

 private:
  static LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* object = reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kShowRequest) {
      PostMessageW(window, kShowNow, 0, 0);
      return kTaken;
    }
    if (message == kShowNow) {
      if (object != nullptr && object->show_) object->show_();
      return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  // Its window class is registered once a process, by the first object that
  // asks.
  bool OpenWindow() {
    window_ = OpenHiddenWindow(kWindowClass, &Answer, HiddenWindowKind::kMessageOnly, this);
    return window_ != nullptr;
  }

  void LetGo() {
    if (claim_ != nullptr) CloseHandle(claim_);
    claim_ = nullptr;
    if (window_ != nullptr) DestroyWindow(window_);
    window_ = nullptr;
  }

  static Claim ShowOther(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    HWND other = nullptr;
    while ((other = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, nullptr)) == nullptr) {
      if (std::chrono::steady_clock::now() >= deadline) return NoAnswer("it has no window yet");
      std::this_thread::sleep_for(kLookAgain);
    }
    // The running program may then bring its window to the front, as this
    // launch, which the user just made, could.
    DWORD other_process = 0;
    GetWindowThreadProcessId(other, &other_process);
    AllowSetForegroundWindow(other_process);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(other, kShowRequest, 0, 0, SMTO_ABORTIFHUNG,
                             static_cast<UINT>(bound.count()), &answer)) {
      return NoAnswer(SystemMessage(GetLastError()));
    }
    if (answer != kTaken) return NoAnswer("it gave another answer");
    return Claim::kAnotherRuns;
  }

  static Claim NoAnswer(const std::string& why) {
    std::fprintf(stderr,
                 "lullbrook: the Lullbrook Compact already running does not answer (%s); "
                 "starting another\n",
                 why.c_str());
    return Claim::kAlone;
  }

  HANDLE claim_ = nullptr;
  HWND window_ = nullptr;
  std::function<void()> show_;
};

SingleInstance::SingleInstance() : object_(std::make_unique<Object>()) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::ClaimName(bool show_other, std::chrono::milliseconds bound) {
  return object_->ClaimName(show_other, bound);
}

void SingleInstance::OnShowRequest(std::function<void()> show) {
  object_->OnShowRequest(std::move(show));
}

}  // namespace lullbrook
