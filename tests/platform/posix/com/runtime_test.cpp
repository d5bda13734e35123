/*
 * Exercises the COM-style automation runtime used on POSIX: parsing class identifiers, converting
 * VARIANTs to double and to a 32-bit integer, BSTR length and allocation, per-thread apartment
 * nesting, class registration with CoCreateInstance, and type information built from a method
 * table. Each test calls the runtime's functions directly and checks their HRESULTs and outputs.
 * Counters in the automation_runtime namespace let tests see string allocations and initialisation
 * depth that the calls themselves do not return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "automation/unknown_object.h"
#include "automation_runtime.h"
#include "runtime_stats.h"

namespace {

TEST(CLSIDFromString, ParsesRegistryFormatOnly) {
  // The identifier every accepted spelling must parse to; upper- and lower-case hex both reach it.
  const CLSID voice = {
      0x96749377, 0x3391, 0x11D2, {0x9E, 0xE3, 0x00, 0xC0, 0x4F, 0x79, 0x73, 0x96}};
  // Only the braced 8-4-4-4-12 hex form parses. A missing brace, trailing text, a non-hex digit, a
  // wrong separator, misplaced group lengths, empty text and a ProgID all give CO_E_CLASSSTRING.
  const struct {
    const char16_t* text;
    HRESULT expected;
  } cases[] = {
      {u"{96749377-3391-11D2-9EE3-00C04F797396}", S_OK},
      {u"{96749377-3391-11d2-9ee3-00c04f797396}", S_OK},
      {u"96749377-3391-11D2-9EE3-00C04F797396", CO_E_CLASSSTRING},
      {u"{96749377-3391-11D2-9EE3-00C04F797396", CO_E_CLASSSTRING},
      {u"{96749377-3391-11D2-9EE3-00C04F797396}x", CO_E_CLASSSTRING},
      {u"{96749377-3391-11D2-9EE3-00C04F79739G}", CO_E_CLASSSTRING},
      {u"{96749377+3391-11D2-9EE3-00C04F797396}", CO_E_CLASSSTRING},
      {u"{9674937-73391-11D2-9EE3-00C04F797396}", CO_E_CLASSSTRING},
      {u"", CO_E_CLASSSTRING},
      {u"Speech.Voice", CO_E_CLASSSTRING},
  };
  for (const auto& c : cases) {
    // Narrows each UTF-16 unit to char for the trace; every case here is ASCII, so nothing is
    // lost.
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.expected);
    if (c.expected == S_OK) {
      EXPECT_TRUE(IsEqualGUID(parsed, voice));
    }
  }
  // A null output pointer is refused even when the text itself is valid.
  EXPECT_EQ(CLSIDFromString(u"{96749377-3391-11D2-9EE3-00C04F797396}", nullptr), E_INVALIDARG);
}

// Returns a VARIANT that has only its type set; the caller fills the matching member. Of(VT_BSTR)
// left without a string is the null-text case below.
VARIANT Of(VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  return v;
}

TEST(VariantChangeType, ConvertsToDouble) {
  struct Case {
    const char* name;
    VARIANT source;
    HRESULT expected;
    double value;
  };
  auto text = [](const char16_t* s) {
    VARIANT v = Of(VT_BSTR);
    v.bstrVal = SysAllocString(s);
    return v;
  };
  VARIANT i1 = Of(VT_I1), i2 = Of(VT_I2), i4 = Of(VT_I4), i8 = Of(VT_I8), ui1 = Of(VT_UI1),
          ui4 = Of(VT_UI4), r4 = Of(VT_R4), r8 = Of(VT_R8), yes = Of(VT_BOOL), no = Of(VT_BOOL),
          cy = Of(VT_CY);
  i1.cVal = -5;
  i2.iVal = -300;
  i4.lVal = -70000;
  // 2 to the 40th is 1099511627776, which the I8 case expects exactly.
  i8.llVal = 1LL << 40;
  ui1.bVal = 200;
  ui4.ulVal = 4000000000u;
  r4.fltVal = 1.5f;
  r8.dblVal = -3.7;
  yes.boolVal = VARIANT_TRUE;
  no.boolVal = VARIANT_FALSE;
  cy.llVal = 123456;  // 12.3456 in units of 1/10000
  // Booleans convert as stored, and VARIANT_TRUE is -1, so true gives -1. Text must hold exactly
  // one number. Surrounding spaces, a sign and an exponent are allowed, so "  -12.5e1 " gives
  // -125. Words, spelled infinity, empty or null text, two numbers and full-width digits are
  // refused, as are VT_NULL and interfaces.
  Case cases[] = {
      {"empty", Of(VT_EMPTY), S_OK, 0},
      {"I1", i1, S_OK, -5},
      {"I2", i2, S_OK, -300},
      {"I4", i4, S_OK, -70000},
      {"I8", i8, S_OK, 1099511627776.0},
      {"UI1", ui1, S_OK, 200},
      {"UI4", ui4, S_OK, 4000000000.0},
      {"R4", r4, S_OK, 1.5},
      {"R8", r8, S_OK, -3.7},
      {"true", yes, S_OK, -1},
      {"false", no, S_OK, 0},
      {"currency", cy, S_OK, 12.3456},
      {"numeric text", text(u"  -12.5e1 "), S_OK, -125},
      {"text with a plus", text(u"+7"), S_OK, 7},
      {"word", text(u"seven"), DISP_E_TYPEMISMATCH, 0},
      {"spelled infinity", text(u"inf"), DISP_E_TYPEMISMATCH, 0},
      {"empty text", text(u""), DISP_E_TYPEMISMATCH, 0},
      {"null text", Of(VT_BSTR), DISP_E_TYPEMISMATCH, 0},
      {"two numbers", text(u"1 2"), DISP_E_TYPEMISMATCH, 0},
      {"full-width digits", text(u"１２"), DISP_E_TYPEMISMATCH, 0},
      {"null", Of(VT_NULL), DISP_E_TYPEMISMATCH, 0},
      {"interface", Of(VT_UNKNOWN), DISP_E_TYPEMISMATCH, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    VARIANT result;
    VariantInit(&result);
    // A failed conversion must leave the result VT_EMPTY, which the else branch checks.
    EXPECT_EQ(VariantChangeType(&result, &c.source, 0, VT_R8), c.expected);
    if (c.expected == S_OK) {
      EXPECT_EQ(result.vt, VT_R8);
      EXPECT_DOUBLE_EQ(result.dblVal, c.value);
    } else {
      EXPECT_EQ(result.vt, VT_EMPTY);
    }
    // Clearing each source releases the strings that text() allocated.
    VariantClear(&c.source);
  }
}

TEST(VariantChangeType, ConvertsInPlaceAndFreesTheSource) {
  // Counts are read before and after, so only this test's string is seen. Converting in place must
  // free the original BSTR exactly once.
  const auto before = automation_runtime::GetBstrCounts();
  VARIANT v = Of(VT_BSTR);
  v.bstrVal = SysAllocString(u"99.99");
  ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_R8), S_OK);
  EXPECT_EQ(v.vt, VT_R8);
  EXPECT_DOUBLE_EQ(v.dblVal, 99.99);
  const auto after = automation_runtime::GetBstrCounts();
  EXPECT_EQ(after.allocated - before.allocated, 1);
  EXPECT_EQ(after.freed - before.freed, 1);
}

TEST(VariantChangeType, ToI4RoundsHalfToEvenAndReportsOverflow) {
  const struct {
    double value;
    HRESULT expected;
    LONG result;
  } cases[] = {
      {2.5, S_OK, 2},
      {3.5, S_OK, 4},
      {-2.5, S_OK, -2},
      {2147483647.0, S_OK, 2147483647},
      {2147483647.5, DISP_E_OVERFLOW, 0},
      {-2147483648.0, S_OK, -2147483647 - 1},
      {NAN, DISP_E_OVERFLOW, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    VARIANT source = Of(VT_R8);
    source.dblVal = c.value;
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(VariantChangeType(&result, &source, 0, VT_I4), c.expected);
    if (c.expected == S_OK) {
      EXPECT_EQ(result.lVal, c.result);
    }
  }
}

TEST(Bstr, CarriesItsLengthAndEmbeddedZeros) {
  // Three characters with a zero in the middle, plus the literal's own terminator.
  const char16_t text[] = u"a\0b";
  BSTR s = SysAllocStringLen(text, 3);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 3u);
  EXPECT_EQ(std::u16string(s, 3), std::u16string(text, 3));
  // A terminating zero follows the counted characters, though the length excludes it.
  EXPECT_EQ(s[3], 0);
  SysFreeString(s);

  // A null source still allocates the requested length and copies nothing.
  BSTR blank = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(SysStringLen(blank), 4u);
  SysFreeString(blank);

  // A null BSTR has length 0, null text allocates nothing, and freeing null is accepted.
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);
  // A length near 2^31 units is refused with null rather than allocated.
  EXPECT_EQ(SysAllocStringLen(u"", 0x7FFFFFFFu), nullptr);
}

// The first OleInitialize or CoInitialize on a thread returns S_OK and later ones return S_FALSE.
// Each call of either kind adds one to the count, and each uninitialise of either kind removes
// one.
TEST(Apartment, CountsNestedInitialisationsPerThread) {
  using automation_runtime::ThreadInitialisationCount;
  ASSERT_EQ(ThreadInitialisationCount(), 0);
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  EXPECT_EQ(ThreadInitialisationCount(), 3);
  OleUninitialize();
  CoUninitialize();
  EXPECT_EQ(ThreadInitialisationCount(), 1);
  OleUninitialize();
  EXPECT_EQ(ThreadInitialisationCount(), 0);
  // More uninitialisations than initialisations change nothing.
  CoUninitialize();
  OleUninitialize();
  EXPECT_EQ(ThreadInitialisationCount(), 0);
  // Once the count is back at zero, the next initialisation counts as the first again.
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  CoUninitialize();
}

// A class whose objects are plain IUnknowns.
// Held on the stack, it keeps its creator's reference to the end.
class CountingFactory final : public UnknownObject<IClassFactory, IID_IClassFactory> {
 public:
  // Hands out the factory itself through QueryInterface. The counter rises even when the interface
  // asked for is refused.
  HRESULT CreateInstance(IUnknown*, REFIID riid, void** object) override {
    ++created;
    return QueryInterface(riid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

  int created = 0;
};

// Registration works outside an apartment, but creation needs one: before CoInitialize,
// CoCreateInstance gives CO_E_NOTINITIALIZED.
TEST(CoCreateInstance, FindsRegisteredClassesOnlyInAnApartment) {
  const CLSID clsid = {0x1234, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}};
  CountingFactory factory;
  void* object = nullptr;

  DWORD cookie = 0;
  ASSERT_EQ(
      CoRegisterClassObject(clsid, &factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
      S_OK);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, &object),
            CO_E_NOTINITIALIZED);

  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, &factory);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // Both calls made inside the apartment reached CreateInstance, including the refused IDispatch
  // one; the call made before CoInitialize did not.
  EXPECT_EQ(factory.created, 2);

  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
  // A cookie can be revoked only once, and the class is no longer found afterwards.
  EXPECT_EQ(CoRevokeClassObject(cookie), E_INVALIDARG);
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  // A null output pointer is refused with E_POINTER.
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IUnknown, nullptr), E_POINTER);
  CoUninitialize();
  // The registry held one reference, the created object another; both are back.
  EXPECT_EQ(factory.references(), 2u);
}

TEST(CreateDispTypeInfo, DescribesEachMemberByKind) {
  PARAMDATA value[] = {{u"Value", VT_I4}};
  // Two entries share the name Level and dispatch id 7: a getter with no parameters and a setter
  // with one.
  METHODDATA methods[] = {
      {u"Level", nullptr, 7, 0, CC_STDCALL, 0, DISPATCH_PROPERTYGET, VT_I4},
      {u"Level", value, 7, 1, CC_STDCALL, 1, DISPATCH_PROPERTYPUT, VT_EMPTY},
  };
  INTERFACEDATA data = {methods, 2};
  ITypeInfo* info = nullptr;
  ASSERT_EQ(CreateDispTypeInfo(&data, 0x0804, &info), S_OK);

  OLECHAR name[] = u"level";
  LPOLESTR names[] = {name};
  MEMBERID id = 0;
  // Lookup ignores case, since "level" finds id 7, but the whole name must match, so "Levels" is
  // unknown.
  EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
  EXPECT_EQ(id, 7);
  OLECHAR other[] = u"Levels";
  names[0] = other;
  EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), DISP_E_UNKNOWNNAME);

  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  // The getter and the setter count as two separate functions.
  EXPECT_EQ(attributes->cFuncs, 2);
  info->ReleaseTypeAttr(attributes);
  FUNCDESC* put = nullptr;
  ASSERT_EQ(info->GetFuncDesc(1, &put), S_OK);
  EXPECT_EQ(put->invkind, INVOKE_PROPERTYPUT);
  EXPECT_EQ(put->cParams, 1);
  info->ReleaseFuncDesc(put);
  FUNCDESC* missing = nullptr;
  // Function indexes run from 0 to cFuncs - 1, so index 2 is past the end.
  EXPECT_EQ(info->GetFuncDesc(2, &missing), TYPE_E_ELEMENTNOTFOUND);
  info->Release();
}

}  // namespace
