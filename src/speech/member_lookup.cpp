/*
 * Finds an automation object's member by name in its first type information, giving its dispatch
 * identifier and declared parameter count. FindMember maps the name to an identifier, then
 * FindEntry searches the function descriptions for one matching both identifier and invoke kind.
 * Each description, attribute block and type information fetched is released before returning.
 */
#include "speech/member_lookup.h"

namespace {

// The entry of the given identifier and kind, if the type information has
// one.
HRESULT FindEntry(ITypeInfo* info, MEMBERID id, INVOKEKIND kind, DispatchMember& member) {
  TYPEATTR* attributes = nullptr;
  if (FAILED(info->GetTypeAttr(&attributes)) || attributes == nullptr) {
    return DISP_E_MEMBERNOTFOUND;
  }
  HRESULT hr = DISP_E_MEMBERNOTFOUND;
  // Stops at the first match; a negative cParams is skipped so the cast to size_t cannot wrap.
  for (UINT index = 0; index < attributes->cFuncs && hr != S_OK; ++index) {
    FUNCDESC* function = nullptr;
    if (FAILED(info->GetFuncDesc(index, &function)) || function == nullptr) {
      continue;
    }
    if (function->memid == id && function->invkind == kind && function->cParams >= 0) {
      member = {id, static_cast<std::size_t>(function->cParams)};
      hr = S_OK;
    }
    info->ReleaseFuncDesc(function);
  }
  info->ReleaseTypeAttr(attributes);
  return hr;
}

}  // namespace

HRESULT FindMember(IDispatch* dispatch, LCID locale, std::u16string& name, INVOKEKIND kind,
                   DispatchMember& member) {
  UINT info_count = 0;
  if (HRESULT hr = dispatch->GetTypeInfoCount(&info_count); FAILED(hr) || info_count == 0) {
    // A failed call passes its own HRESULT on; zero type infos becomes DISP_E_UNKNOWNNAME.
    return FAILED(hr) ? hr : DISP_E_UNKNOWNNAME;
  }
  ITypeInfo* info = nullptr;
  if (HRESULT hr = dispatch->GetTypeInfo(0, locale, &info); FAILED(hr) || info == nullptr) {
    return FAILED(hr) ? hr : E_POINTER;
  }
  LPOLESTR names[] = {reinterpret_cast<OLECHAR*>(name.data())};
  MEMBERID id = DISPID_UNKNOWN;
  HRESULT hr = info->GetIDsOfNames(names, 1, &id);
  if (SUCCEEDED(hr)) {
    hr = FindEntry(info, id, kind, member);
  }
  info->Release();
  return hr;
}
