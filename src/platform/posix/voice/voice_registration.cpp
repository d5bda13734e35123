/*
 * Keeps at most one class factory registered at a time for the speech voice class, under a mutex,
 * and each voice it makes is built from the options given at registration. Revoking clears the
 * cookie, so the class can be registered again later.
 */
#include "voice_registration.h"

#include <mutex>
#include <new>
#include <utility>

#include "automation/unknown_object.h"
#include "speech/voice_interface.h"
#include "voice_factory.h"

namespace {

class VoiceClassFactory final : public UnknownObject<IClassFactory, IID_IClassFactory> {
 public:
  explicit VoiceClassFactory(VoiceOptions options) : options_(std::move(options)) {}

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    // A voice cannot be aggregated into an outer object, so any outer pointer is refused.
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    return CreateSpeechVoice(options_, riid, object);
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  ~VoiceClassFactory() override = default;

  const VoiceOptions options_;
};

std::mutex registration_mutex;
DWORD registration_cookie = 0;

}  // namespace

bool RegisterSpeechVoiceClass(VoiceOptions options) {
  std::lock_guard lock(registration_mutex);
  // A nonzero cookie means a factory is registered already: a second call fails and leaves the
  // first in place.
  if (registration_cookie != 0) {
    return false;
  }
  CLSID clsid{};
  if (FAILED(GetSpVoiceClassId(&clsid))) {
    return false;
  }
  auto* factory = new (std::nothrow) VoiceClassFactory(std::move(options));
  if (factory == nullptr) {
    return false;
  }
  DWORD cookie = 0;
  const HRESULT hr =
      CoRegisterClassObject(clsid, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
  // The registry holds its own reference from here on.
  factory->Release();
  if (FAILED(hr)) {
    return false;
  }
  registration_cookie = cookie;
  return true;
}

bool RegisterSpeechVoiceClass() {
  try {
    // Building the default options may allocate, and running out of memory is reported as a failed
    // registration.
    return RegisterSpeechVoiceClass(DefaultVoiceOptions());
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void RevokeSpeechVoiceClass() {
  std::lock_guard lock(registration_mutex);
  // Revoking when nothing is registered does nothing.
  if (registration_cookie != 0) {
    CoRevokeClassObject(registration_cookie);
    registration_cookie = 0;
  }
}
