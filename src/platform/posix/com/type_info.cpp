/*
 * Builds an ITypeInfo for a dispatch interface from an INTERFACEDATA description.
 * CreateDispTypeInfo copies each method's name, ID, flags and argument count into a list of
 * FUNCDESCs, and DispTypeInfo answers count, per-function and name-lookup queries from that list.
 * The descriptions it hands out are heap copies, which the caller gives back through
 * ReleaseTypeAttr and ReleaseFuncDesc.
 */
#include <new>
#include <string>
#include <vector>

#include "automation/unknown_object.h"
#include "automation_runtime.h"

namespace {

// Only ASCII letters are folded, so "speak" and "SPEAK" match but other characters must be equal.
char16_t UpperAscii(char16_t c) {
  return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c;
}

// Automation names compare without regard to case.
bool SameName(const std::u16string& a, const OLECHAR* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == 0 || UpperAscii(a[i]) != UpperAscii(b[i])) {
      return false;
    }
  }
  // b must end where a ends, so "Speak" does not match "Speaker".
  return b[i] == 0;
}

// Type information for a dispatch interface built from an INTERFACEDATA.
class DispTypeInfo final : public UnknownObject<ITypeInfo, IID_ITypeInfo> {
 public:
  struct Function {
    std::u16string name;
    FUNCDESC desc;
  };

  DispTypeInfo(std::vector<Function> functions, LCID lcid)
      : functions_(std::move(functions)), lcid_(lcid) {}

  HRESULT GetTypeAttr(TYPEATTR** attr) override {
    if (attr == nullptr) {
      return E_INVALIDARG;
    }
    *attr = new (std::nothrow)
        TYPEATTR{IID_NULL, lcid_, TKIND_DISPATCH, static_cast<WORD>(functions_.size())};
    return *attr != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) override {
    if (desc == nullptr) {
      return E_INVALIDARG;
    }
    if (index >= functions_.size()) {
      *desc = nullptr;
      return TYPE_E_ELEMENTNOTFOUND;
    }
    *desc = new (std::nothrow) FUNCDESC(functions_[index].desc);
    return *desc != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override {
    if (names == nullptr || ids == nullptr || count == 0) {
      return E_INVALIDARG;
    }
    // Every slot starts as DISPID_UNKNOWN, so unresolved names are marked even when the call
    // fails.
    for (UINT i = 0; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
    }
    // The search is linear and looks up only names[0]; with duplicate names, the first function
    // listed wins.
    for (const Function& function : functions_) {
      if (names[0] != nullptr && SameName(function.name, names[0])) {
        ids[0] = function.desc.memid;
        // Parameter names are not recorded, so none of them can be found.
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
      }
    }
    return DISP_E_UNKNOWNNAME;
  }

  void ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }
  void ReleaseFuncDesc(FUNCDESC* desc) override { delete desc; }

 private:
  // The destructor is private so users cannot delete the object directly.
  ~DispTypeInfo() override = default;

  std::vector<Function> functions_;
  LCID lcid_;
};

}  // namespace

HRESULT CreateDispTypeInfo(INTERFACEDATA* data, LCID lcid, ITypeInfo** info) {
  if (data == nullptr || info == nullptr || (data->cMembers > 0 && data->pmethdata == nullptr)) {
    return E_INVALIDARG;
  }
  *info = nullptr;
  try {
    std::vector<DispTypeInfo::Function> functions;
    for (UINT i = 0; i < data->cMembers; ++i) {
      const METHODDATA& method = data->pmethdata[i];
      // cParams is a SHORT, so counts beyond 0x7FFF are refused rather than truncated.
      if (method.szName == nullptr || method.cArgs > 0x7FFF) {
        return E_INVALIDARG;
      }
      FUNCDESC desc{};
      desc.memid = method.dispid;
      desc.funckind = FUNC_VIRTUAL;
      desc.invkind = static_cast<INVOKEKIND>(method.wFlags);
      desc.callconv = method.cc;
      desc.cParams = static_cast<SHORT>(method.cArgs);
      desc.cParamsOpt = 0;
      functions.push_back({std::u16string(method.szName), desc});
    }
    *info = new DispTypeInfo(std::move(functions), lcid);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}
