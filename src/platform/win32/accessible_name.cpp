#include "accessible_name.h"

#include <commctrl.h>
// The service's identifiers are defined here, not taken from the uuid
// library, whose one object would bring every identifier it has with them.
#include <initguid.h>
#include <oleacc.h>

#include <string>

#include "automation/unknown_object.h"

namespace {

// Answers the service's questions about one slider's value.
class SliderValueServer final : public UnknownObject<IAccPropServer, IID_IAccPropServer> {
 public:
  SliderValueServer(HWND slider, std::int32_t value_offset)
      : slider_(slider), value_offset_(value_offset) {}

  HRESULT WINAPI GetPropValue(const BYTE*, DWORD, MSAAPROPID property, VARIANT* value,
                              BOOL* has_property) override {
    if (value == nullptr || has_property == nullptr) {
      return E_POINTER;
    }
    VariantInit(value);
    *has_property = FALSE;
    if (!IsEqualGUID(property, PROPID_ACC_VALUE) || !IsWindow(slider_)) {
      return S_OK;
    }
    const auto position = static_cast<std::int32_t>(SendMessageW(slider_, TBM_GETPOS, 0, 0));
    value->vt = VT_BSTR;
    // Digits and a sign only, so each character widens as it is.
    const std::string digits = std::to_string(position + value_offset_);
    value->bstrVal = SysAllocString(std::wstring(digits.begin(), digits.end()).c_str());
    if (value->bstrVal == nullptr) {
      value->vt = VT_EMPTY;
      return E_OUTOFMEMORY;
    }
    *has_property = TRUE;
    return S_OK;
  }

 private:
  ~SliderValueServer() override = default;

  HWND slider_;
  std::int32_t value_offset_;
};

IAccPropServices* CreatePropertyService() {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return nullptr;
  }
  return services;
}

}  // namespace

void AnnotateAccessibleName(HWND control, const std::wstring& name) {
  IAccPropServices* services = CreatePropertyService();
  if (services == nullptr) {
    return;
  }
  // The annotation stays with the control after the service is released.
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                           static_cast<DWORD>(CHILDID_SELF), PROPID_ACC_NAME, name.c_str());
  services->Release();
}

void AnnotateSliderValue(HWND slider, std::int32_t value_offset) {
  IAccPropServices* services = CreatePropertyService();
  if (services == nullptr) {
    return;
  }
  // The service keeps its own reference to the server for the control.
  auto* server = new SliderValueServer(slider, value_offset);
  services->SetHwndPropServer(slider, static_cast<DWORD>(OBJID_CLIENT),
                              static_cast<DWORD>(CHILDID_SELF), &PROPID_ACC_VALUE, 1, server,
                              ANNO_THIS);
  server->Release();
  services->Release();
}
