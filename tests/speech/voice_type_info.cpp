#include "voice_type_info.h"

HRESULT CreateStandInTypeInfo(ITypeInfo** info) {
  ITypeInfo* created = nullptr;
  const HRESULT hr = CreateVoiceTypeInfo(&created);
  if (FAILED(hr)) {
    return hr;
  }
#ifdef _WIN32
  // The system hands back a class whose one interface holds the members.
  HREFTYPE interface_ref = 0;
  ITypeInfo* interface_info = nullptr;
  HRESULT step = created->GetRefTypeOfImplType(0, &interface_ref);
  if (SUCCEEDED(step)) {
    step = created->GetRefTypeInfo(interface_ref, &interface_info);
  }
  created->Release();
  if (FAILED(step)) {
    return step;
  }
  created = interface_info;
#endif
  *info = created;
  return S_OK;
}
