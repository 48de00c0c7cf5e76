/*
 * Gives a Win32 control amended answers for screen readers. AccessibleFactsOf attaches an
 * AccessibleFacts object to the control as a window property and subclasses the control with
 * AnswerReaders. When the control's client object is asked for, AnswerReaders wraps the system's
 * standard accessible object in an AmendedAccessible. That wrapper overrides state, role,
 * description, value and default action from the facts, and forwards everything else. On
 * WM_NCDESTROY the subclass removes itself and deletes the facts, so a wrapper still held by a
 * reader finds no property and gives the system's answers.
 */
#include "ui/win32/accessible_control.h"

#include <windows.h>
// After windows.h, whose types they take.
#include <commctrl.h>
#include <oleacc.h>

namespace lullbrook {
namespace {

// Together with AnswerReaders this number names the subclass, so the RemoveWindowSubclass on
// WM_NCDESTROY takes off exactly the one AccessibleFactsOf installed.
constexpr UINT_PTR kSubclassId = 0x6c62;  // any number of this file's own
// The window's property that holds its facts, where an accessible object
// handed out, which may outlive the window, looks for them.
constexpr wchar_t kFactsProperty[] = L"LullbrookAccessibleFacts";

// Null before AccessibleFactsOf is first called for the control and after WM_NCDESTROY has removed
// the property; each amended getter then falls back to the system object.
AccessibleFacts* FactsOf(HWND control) {
  return static_cast<AccessibleFacts*>(GetPropW(control, kFactsProperty));
}

// Only questions about the control itself are amended; a question about one of its children goes
// to the system object unchanged.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The length comes from size(), so the whole text is copied; under COM rules the caller that
// receives the BSTR frees it.
BSTR Copied(const std::wstring& text) { return SysAllocStringLen(text.data(), text.size()); }

// Interfaces are named by __uuidof rather than IID_ constants: oleacc's
// import library has an IID_IAccessible that is a jump, not the number, and
// which of the two a program gets depends on the order of its libraries.

// The system's accessible object of a control, with what the control's facts
// amend. The facts are read when asked, and not at all once the window is gone.
class AmendedAccessible final : public IAccessible, public IOleWindow {
 public:
  // Takes over the reference to `system` that CreateStdAccessibleObject handed out, and releases
  // it when the last reference to this object goes. The count starts at 1, which belongs to the
  // creator.
  AmendedAccessible(HWND control, IAccessible* system) : control_(control), system_(system) {}
  ~AmendedAccessible() { system_->Release(); }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    // IUnknown and IDispatch resolve to the IAccessible base, so every query for the object's
    // identity yields the same pointer.
    if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
      *object = static_cast<IAccessible*>(this);
    } else if (id == __uuidof(IOleWindow)) {
      *object = static_cast<IOleWindow*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    // Deleted when the last reference is dropped; the caller must not touch the object after a
    // Release that returns 0.
    if (left == 0) delete this;
    return left;
  }

  // IOleWindow
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
    *window = control_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    return system_->GetTypeInfoCount(count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return system_->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override {
    return system_->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                   UINT* wrong) override {
    return system_->Invoke(member, id, locale, flags, params, result, exception, wrong);
  }

  // IAccessible: what the facts amend.
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    // The system's state comes first and is then adjusted. When `checked` holds a value, the
    // checked bit is forced on or off; when it holds none, the system's bit stands. Example: the
    // system reports focusable and checked, and the facts say checked is false, so only focusable
    // is returned. A follow handler also adds the linked state.
    const HRESULT result = system_->get_accState(child, state);
    const AccessibleFacts* facts = FactsOf(control_);
    // The state is left as the system gave it if the call failed, the question is about a child,
    // there are no facts, or the state is not an integer, since lVal would mean nothing then.
    if (FAILED(result) || !IsSelf(child) || facts == nullptr || state->vt != VT_I4) return result;
    if (facts->checked) {
      state->lVal = *facts->checked ? state->lVal | STATE_SYSTEM_CHECKED
                                    : state->lVal & ~STATE_SYSTEM_CHECKED;
    }
    if (facts->follow) state->lVal |= STATE_SYSTEM_LINKED;
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const AccessibleFacts* facts = FactsOf(control_);
    // The control is reported as a link only while it has a follow handler; otherwise its role is
    // the system's.
    if (!IsSelf(child) || facts == nullptr || !facts->follow)
      return system_->get_accRole(child, role);
    role->vt = VT_I4;
    role->lVal = ROLE_SYSTEM_LINK;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    const AccessibleFacts* facts = FactsOf(control_);
    // An empty description counts as none set, so the system's own description is given instead.
    if (!IsSelf(child) || facts == nullptr || facts->description.empty())
      return system_->get_accDescription(child, description);
    *description = Copied(facts->description);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (!IsSelf(child) || facts == nullptr || facts->value.empty())
      return system_->get_accValue(child, value);
    *value = Copied(facts->value);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (!IsSelf(child) || facts == nullptr || !facts->follow)
      return system_->get_accDefaultAction(child, action);
    *action = Copied(L"Click");
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const AccessibleFacts* facts = FactsOf(control_);
    if (!IsSelf(child) || facts == nullptr || !facts->follow)
      return system_->accDoDefaultAction(child);
    // Copied first: following it may close the window, and its facts.
    const std::function<void()> follow = facts->follow;
    follow();
    // Succeeds whatever the handler did, even if the window is now gone.
    return S_OK;
  }

  // IAccessible: the system's own.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return system_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override {
    return system_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** found) override {
    return system_->get_accChild(child, found);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return system_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return system_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return system_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return system_->get_accKeyboardShortcut(child, keys);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focused) override {
    return system_->get_accFocus(focused);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selected) override {
    return system_->get_accSelection(selected);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG how, VARIANT child) override {
    return system_->accSelect(how, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                        VARIANT child) override {
    return system_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return system_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG x, LONG y, VARIANT* child) override {
    return system_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return system_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return system_->put_accValue(child, value);
  }

 private:
  HWND control_;
  IAccessible* system_;
  ULONG references_ = 1;
};

// Subclass procedure installed by AccessibleFactsOf. It answers a reader's request for the client
// object and clears away the facts when the window is destroyed.
LRESULT CALLBACK AnswerReaders(HWND handle, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR) {
  // Only the low 32 bits of lparam are compared, so the negative OBJID_CLIENT matches whether or
  // not it arrives sign-extended. Other object ids go on to the default processing.
  if (message == WM_GETOBJECT && static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
    IAccessible* system = nullptr;
    // If the standard object cannot be made, the message falls through to DefSubclassProc as if no
    // facts existed.
    if (SUCCEEDED(CreateStdAccessibleObject(handle, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&system)))) {
      auto* amended = new AmendedAccessible(handle, system);
      const LRESULT answer =
          LresultFromObject(__uuidof(IAccessible), wparam, static_cast<IAccessible*>(amended));
      // LresultFromObject keeps its own reference, so dropping the creator's reference leaves the
      // wrapper alive exactly as long as the reader holds it.
      amended->Release();
      return answer;
    }
  }
  // WM_NCDESTROY is the last message a window gets. After it, FactsOf yields null, so any wrapper
  // still held falls back to the system's answers.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(handle, AnswerReaders, kSubclassId);
    delete static_cast<AccessibleFacts*>(RemovePropW(handle, kFactsProperty));
  }
  return DefSubclassProc(handle, message, wparam, lparam);
}

}  // namespace

// Returns the existing facts, or creates them on the first call together with the property and the
// subclass, so later calls return the same object. The window owns the facts until WM_NCDESTROY,
// and the getters read them when asked, so changes show at the next query.
AccessibleFacts& AccessibleFactsOf(HWND control) {
  if (AccessibleFacts* known = FactsOf(control)) return *known;
  auto* facts = new AccessibleFacts;
  SetPropW(control, kFactsProperty, facts);
  SetWindowSubclass(control, AnswerReaders, kSubclassId, 0);
  return *facts;
}

}  // namespace lullbrook
