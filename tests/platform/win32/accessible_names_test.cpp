// The names screen readers announce the window's controls by: the calls
// the window makes on the system's accessibility property service, and the
// names read back through the system's accessibility interface wherever the
// system keeps the annotations (Wine 8 does not).
#include <oleacc.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/unknown_object.h"
#include "ui/main_window.h"
#include "win32_toolkit.h"

namespace {

using testing::ElementsAre;

// One SetHwndPropStr call as the recording service received it; equality compares the GUID with
// IsEqualGUID and the text by value, so ElementsAre can match whole calls.
struct Annotation {
  HWND window;
  DWORD object;
  DWORD child;
  GUID property;
  std::wstring text;
  bool operator==(const Annotation& other) const {
    return window == other.window && object == other.object && child == other.child &&
           IsEqualGUID(property, other.property) && text == other.text;
  }
};

// A property server a control was annotated with, for one property.
struct ServedProperty {
  HWND window;
  GUID property;
  // Each entry owns one AddRef taken in SetHwndPropServer, which the test releases after the
  // window is gone.
  IAccPropServer* server;  // held
};

// A stand-in for the system's accessibility property service that records
// the string annotations and the servers it is given, and refuses
// everything else.
class RecordingPropertyService final
    : public UnknownObject<IAccPropServices, IID_IAccPropServices> {
 public:
  // Both vectors are held by reference and belong to the test, which must keep them alive while
  // any service made from them can still be called.
  RecordingPropertyService(std::vector<Annotation>& annotations,
                           std::vector<ServedProperty>& served)
      : annotations_(annotations), served_(served) {}

  HRESULT WINAPI SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property,
                                LPCWSTR text) override {
    // The text is copied into a std::wstring at once, so the caller's buffer need not outlive the
    // call.
    annotations_.push_back({window, object, child, property, text});
    return S_OK;
  }
  HRESULT WINAPI SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                               AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetHwndProp(HWND, DWORD, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHwndPropServer(HWND window, DWORD object, DWORD child,
                                   const MSAAPROPID* properties, int count, IAccPropServer* server,
                                   AnnoScope scope) override {
    // Only client-object annotations for the window itself with ANNO_THIS are recorded; any other
    // object, child or scope gets E_INVALIDARG and leaves served unchanged.
    if (object != static_cast<DWORD>(OBJID_CLIENT) || child != static_cast<DWORD>(CHILDID_SELF) ||
        scope != ANNO_THIS) {
      return E_INVALIDARG;
    }
    // One entry per property, each with its own AddRef, so a server given two properties is
    // released twice at the end.
    for (int i = 0; i < count; ++i) {
      server->AddRef();
      served_.push_back({window, properties[i], server});
    }
    return S_OK;
  }
  HRESULT WINAPI ClearHwndProps(HWND, DWORD, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT WINAPI SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*,
                                    AnnoScope) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override {
    return E_NOTIMPL;
  }
  HRESULT WINAPI DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override {
    return E_NOTIMPL;
  }

 private:
  std::vector<Annotation>& annotations_;
  std::vector<ServedProperty>& served_;
};

class RecordingPropertyServiceFactory final
    : public UnknownObject<IClassFactory, IID_IClassFactory> {
 public:
  RecordingPropertyServiceFactory(std::vector<Annotation>& annotations,
                                  std::vector<ServedProperty>& served)
      : annotations_(annotations), served_(served) {}

  // Each request gets a fresh service sharing the same two vectors; QueryInterface gives the
  // caller its reference and Release drops the creation one, so a failed interface request frees
  // the service.
  HRESULT WINAPI CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    *object = nullptr;
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    auto* service = new RecordingPropertyService(annotations_, served_);
    const HRESULT hr = service->QueryInterface(riid, object);
    service->Release();
    return hr;
  }
  // Reports success without counting locks.
  HRESULT WINAPI LockServer(BOOL) override { return S_OK; }

 private:
  std::vector<Annotation>& annotations_;
  std::vector<ServedProperty>& served_;
};

// What a server answers for its property, as text; "<none>" when it has none.
std::wstring Served(const ServedProperty& served) {
  VARIANT value;
  VariantInit(&value);
  BOOL has = FALSE;
  if (FAILED(served.server->GetPropValue(nullptr, 0, served.property, &value, &has)) || !has) {
    return L"<none>";
  }
  // The BSTR is copied before VariantClear frees it; any value that is not a string reads as <not
  // text>.
  std::wstring text = value.vt == VT_BSTR ? value.bstrVal : L"<not text>";
  VariantClear(&value);
  return text;
}

// Ignores every window event, since these tests only read names and values.
class NullEvents final : public ToolkitEvents {
 public:
  void OnEvent(EventSource, WindowEvent) override {}
  void OnWindowDestroyed() override {}
};

// What the system's description of a control gives for one of its texts:
// its name or its value; `missing` when it gives none.
std::wstring AccessibleText(HWND control,
                            HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*),
                            const wchar_t* missing) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&accessible)))) {
    // A missing client object gets its own marker, distinct from `missing`, so the two failures
    // read apart in a test's output.
    return L"<no accessible object>";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  // Calls the chosen getter, name or value, for CHILDID_SELF; a failed call or a null BSTR gives
  // `missing`, and the length comes from SysStringLen so embedded nulls are kept.
  const HRESULT hr = (accessible->*get)(self, &text);
  std::wstring result =
      SUCCEEDED(hr) && text != nullptr ? std::wstring(text, SysStringLen(text)) : missing;
  // SysFreeString accepts null, so this also runs when the getter returned no string.
  SysFreeString(text);
  accessible->Release();
  return result;
}

std::wstring AccessibleName(HWND control) {
  return AccessibleText(control, &IAccessible::get_accName, L"<no name>");
}

std::wstring AccessibleValue(HWND control) {
  return AccessibleText(control, &IAccessible::get_accValue, L"<no value>");
}

class AccessibleNamesTest : public testing::Test {
 protected:
  // Builds the real main window with every control in order and shows it, so the names are read
  // from live controls; COM is initialized first because the window's property-service calls and
  // the tests' CoCreateInstance need it.
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(toolkit_.CreateMainWindow(kMainWindow, {100, 80}, events_));
    for (std::size_t i = 0; i < kMainWindow.controls.size(); ++i) {
      ASSERT_TRUE(toolkit_.CreateControl(static_cast<int>(i), kMainWindow.controls[i]));
    }
    toolkit_.ShowControls();
    toolkit_.ShowMainWindow();
  }
  // The window is destroyed before COM is uninitialized, the reverse of SetUp.
  void TearDown() override {
    toolkit_.DestroyMainWindow();
    OleUninitialize();
  }

  NullEvents events_;
  Win32Toolkit toolkit_{GetModuleHandleW(nullptr)};
};

// Whether this system keeps a name annotated on a window: Wine 8's service
// takes the call and keeps nothing.
bool SystemKeepsAnnotatedNames() {
  // A hidden trackbar is the scratch control; the result is true only if the real service accepts
  // the name and AccessibleName then reads exactly "x" back.
  HWND scratch = CreateWindowExW(0, L"msctls_trackbar32", L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
  IAccPropServices* services = nullptr;
  bool kept = false;
  if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    kept = SUCCEEDED(services->SetHwndPropStr(scratch, static_cast<DWORD>(OBJID_CLIENT),
                                              static_cast<DWORD>(CHILDID_SELF), PROPID_ACC_NAME,
                                              L"x")) &&
           AccessibleName(scratch) == L"x";
    services->Release();
  }
  DestroyWindow(scratch);
  return kept;
}

// What the window tells the property service: a name for each control no
// label before it names, and for the speed slider a server that gives its
// value as the rate, -10 to 10. The buttons and the labels go by their own
// text, so the pause button's name follows its caption.
TEST(AccessibleNames, TheServiceIsGivenTheNamesAndTheSpeedSlidersRate) {
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  std::vector<Annotation> annotations;
  std::vector<ServedProperty> served;
  // Registering this factory under CLSID_AccPropServices routes the window's requests for the
  // property service to the recording service for as long as the cookie stays registered.
  auto* factory = new RecordingPropertyServiceFactory(annotations, served);
  DWORD cookie = 0;
  ASSERT_TRUE(SUCCEEDED(CoRegisterClassObject(CLSID_AccPropServices, factory, CLSCTX_INPROC_SERVER,
                                              REGCLS_MULTIPLEUSE, &cookie)));
  {
    NullEvents events;
    Win32Toolkit toolkit(GetModuleHandleW(nullptr));
    ASSERT_TRUE(toolkit.CreateMainWindow(kMainWindow, {100, 80}, events));
    for (std::size_t i = 0; i < kMainWindow.controls.size(); ++i) {
      ASSERT_TRUE(toolkit.CreateControl(static_cast<int>(i), kMainWindow.controls[i]));
    }
    // Builds the exact call expected for one control: its client object, CHILDID_SELF, the name
    // property and the given text.
    const auto named = [&toolkit](int index, const wchar_t* name) {
      return Annotation{toolkit.control(index), static_cast<DWORD>(OBJID_CLIENT),
                        static_cast<DWORD>(CHILDID_SELF), PROPID_ACC_NAME, name};
    };
    // ElementsAre checks the order too: the edit box, then the volume slider, then the speed
    // slider, and nothing for the buttons or labels.
    EXPECT_THAT(annotations,
                ElementsAre(named(kEditBox1, L"朗读的文字"), named(kVolumeSlider, L"音量"),
                            named(kSpeedSlider, L"速度")));

    ASSERT_EQ(served.size(), 1u);
    EXPECT_EQ(served[0].window, toolkit.control(kSpeedSlider));
    EXPECT_TRUE(IsEqualGUID(served[0].property, PROPID_ACC_VALUE));
    // The rate is the slider position minus 10: position 0 gives -10, 7 gives -3 and 20 gives 10.
    const struct {
      std::int32_t position;
      const wchar_t* value;
    } values[] = {{0, L"-10"}, {7, L"-3"}, {10, L"0"}, {20, L"10"}};
    for (const auto& v : values) {
      toolkit.SetSliderPosition(kSpeedSlider, v.position);
      EXPECT_EQ(Served(served[0]), v.value) << v.position;
    }
    toolkit.DestroyMainWindow();
    // The server outlives its slider without answering for it.
    EXPECT_EQ(Served(served[0]), L"<none>");
  }
  // Drops the AddRef taken per entry in SetHwndPropServer, after the window is gone and before the
  // class object is revoked.
  for (const ServedProperty& property : served) {
    property.server->Release();
  }
  // Revoking drops COM's hold on the factory, and the final Release drops the reference the test
  // got from new.
  CoRevokeClassObject(cookie);
  factory->Release();
  OleUninitialize();
}

TEST_F(AccessibleNamesTest, ButtonsAreNamedByTheirCaptions) {
  // Button names come straight from the captions; after SetCaption the new caption is read with no
  // annotation involved.
  EXPECT_EQ(AccessibleName(toolkit_.control(kReadAloudButton)), L"朗读");
  EXPECT_EQ(AccessibleName(toolkit_.control(kPauseResumeButton)), L"暂停");
  toolkit_.SetCaption(kPauseResumeButton, "恢复");
  EXPECT_EQ(AccessibleName(toolkit_.control(kPauseResumeButton)), L"恢复");
}

TEST_F(AccessibleNamesTest, TheAnnotatedNamesAndTheRateAreReadBack) {
  // Skipped where SystemKeepsAnnotatedNames finds that a name set through the real service is not
  // read back.
  if (!SystemKeepsAnnotatedNames()) {
    GTEST_SKIP() << "this system's accessibility property service keeps no names";
  }
  EXPECT_EQ(AccessibleName(toolkit_.control(kEditBox1)), L"朗读的文字");
  EXPECT_EQ(AccessibleName(toolkit_.control(kVolumeSlider)), L"音量");
  EXPECT_EQ(AccessibleName(toolkit_.control(kSpeedSlider)), L"速度");
  // Position 7 reads back as -3 through the real service and the slider's value server.
  toolkit_.SetSliderPosition(kSpeedSlider, 7);
  EXPECT_EQ(AccessibleValue(toolkit_.control(kSpeedSlider)), L"-3");
}

}  // namespace
