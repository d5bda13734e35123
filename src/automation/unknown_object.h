// IUnknown for the automation objects we implement ourselves: the runtime's
// type information, the speech engine's voice and its class factory, and the
// tests' stand-ins. Written once against the published API, so it builds
// with our runtime's header and with the Windows SDK's alike.
#pragma once

#include <atomic>

#include "automation/automation_api.h"

// An object offering Interface (identified by kInterfaceId) and IUnknown.
// It starts with one reference, held by its creator, and deletes itself
// when the last one is released.
template <class Interface, const IID& kInterfaceId>
class UnknownObject : public Interface {
 public:
  UnknownObject(const UnknownObject&) = delete;
  UnknownObject& operator=(const UnknownObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, kInterfaceId)) {
      *object = static_cast<Interface*>(this);
      this->AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
    }
    return left;
  }

  // The references held now.
  ULONG references() const { return references_; }

 protected:
  UnknownObject() = default;
  // Release destroys the object; an owner that keeps it elsewhere (a test's
  // object on the stack) must hold a reference of its own to the end.
  virtual ~UnknownObject() = default;

 private:
  std::atomic<ULONG> references_{1};
};
