/*
 * Keeps per-thread COM and OLE initialisation counts, a process-wide registry that maps CLSIDs to
 * class factories under one mutex, object creation through those factories, and a locale lookup
 * from the environment. Registering and revoking need no initialisation. CoCreateInstance needs
 * the calling thread's COM count above zero and an in-process context.
 */
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "automation_runtime.h"
#include "runtime_stats.h"

namespace {

// Initialisation counts of the calling thread.
thread_local int com_initialisations = 0;
// Raised only after CoInitialize succeeds, and lowered together with the COM count, so every
// OleInitialize adds one to each count.
thread_local int ole_initialisations = 0;

struct Registration {
  DWORD cookie;
  CLSID clsid;
  IClassFactory* factory;
};

// The classes served in this process. Registration does not need an
// apartment, so a platform layer can register its classes before the
// program starts.
std::mutex registry_mutex;
std::vector<Registration> registry;
// Cookies start at 1 and only go up, so a revoked cookie is never handed out again in this
// process.
DWORD next_cookie = 1;

}  // namespace

HRESULT CoInitialize(void* /*reserved*/) {
  return ++com_initialisations == 1 ? S_OK : S_FALSE;
}

// Extra uninitialise calls at zero are ignored rather than driving the count negative.
void CoUninitialize() {
  if (com_initialisations > 0) {
    --com_initialisations;
  }
}

HRESULT OleInitialize(void* reserved) {
  const HRESULT hr = CoInitialize(reserved);
  if (FAILED(hr)) {
    return hr;
  }
  return ++ole_initialisations == 1 ? S_OK : S_FALSE;
}

void OleUninitialize() {
  if (ole_initialisations > 0) {
    --ole_initialisations;
    CoUninitialize();
  }
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD /*context*/, DWORD /*flags*/,
                              DWORD* cookie) {
  if (factory == nullptr || cookie == nullptr) {
    return E_INVALIDARG;
  }
  IClassFactory* class_factory = nullptr;
  if (FAILED(
          factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(&class_factory))) ||
      class_factory == nullptr) {
    return E_NOINTERFACE;
  }
  std::lock_guard lock(registry_mutex);
  try {
    // The registry keeps the reference that QueryInterface returned; it is released on revocation,
    // or here if the entry cannot be stored.
    registry.push_back({next_cookie, clsid, class_factory});
  } catch (const std::bad_alloc&) {
    class_factory->Release();
    return E_OUTOFMEMORY;
  }
  *cookie = next_cookie++;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IClassFactory* revoked = nullptr;
  {
    std::lock_guard lock(registry_mutex);
    for (auto it = registry.begin(); it != registry.end(); ++it) {
      if (it->cookie == cookie) {
        revoked = it->factory;
        registry.erase(it);
        break;
      }
    }
  }
  // An unknown or already revoked cookie finds no entry.
  if (revoked == nullptr) {
    return E_INVALIDARG;
  }
  // Released after the lock is dropped, since the last release may run the factory's destructor.
  revoked->Release();
  return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid,
                         void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  if (com_initialisations == 0) {
    return CO_E_NOTINITIALIZED;
  }
  if ((context & CLSCTX_INPROC_SERVER) == 0) {
    return REGDB_E_CLASSNOTREG;
  }
  IClassFactory* factory = nullptr;
  {
    std::lock_guard lock(registry_mutex);
    // If a CLSID is registered twice, the earliest registration wins.
    for (const Registration& registration : registry) {
      if (IsEqualGUID(registration.clsid, clsid)) {
        factory = registration.factory;
        // The added reference keeps the factory alive if another thread revokes it before
        // CreateInstance returns.
        factory->AddRef();
        break;
      }
    }
  }
  if (factory == nullptr) {
    return REGDB_E_CLASSNOTREG;
  }
  // The factory is called outside the lock: creating an object may take a
  // while and may itself create objects.
  const HRESULT hr = factory->CreateInstance(outer, riid, object);
  factory->Release();
  return hr;
}

LCID GetUserDefaultLCID() {
  struct Locale {
    const char* prefix;
    LCID lcid;
  };
  static constexpr Locale kLocales[] = {
      {"zh_CN", 0x0804}, {"zh_SG", 0x1004}, {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"en_GB", 0x0809},
      {"en_US", 0x0409}, {"ja_JP", 0x0411}, {"de_DE", 0x0407}, {"fr_FR", 0x040C},
  };
  const char* name = nullptr;
  // The first variable set to a non-empty value wins. For example, LANG=zh_CN.UTF-8 matches the
  // prefix "zh_CN".
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') {
      break;
    }
  }
  if (name != nullptr) {
    for (const Locale& locale : kLocales) {
      if (std::strncmp(name, locale.prefix, std::strlen(locale.prefix)) == 0) {
        return locale.lcid;
      }
    }
  }
  // Unset or unmatched locales fall back to the en_US entry's value.
  return 0x0409;
}

namespace automation_runtime {

int ThreadInitialisationCount() {
  return com_initialisations;
}

}  // namespace automation_runtime
