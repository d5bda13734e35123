#include "accessible_name.h"

#include <oleacc.h>

void AnnotateAccessibleName(HWND control, const std::wstring& name) {
  IAccPropServices* services = nullptr;
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IAccPropServices, reinterpret_cast<void**>(&services)))) {
    return;
  }
  // The annotation stays with the control after the service is released.
  services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                           static_cast<DWORD>(CHILDID_SELF), PROPID_ACC_NAME, name.c_str());
  services->Release();
}
