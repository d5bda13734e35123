/*
 * Implements the recording voice: an IDispatch object that appends each Invoke to a shared
 * RecordingLog, a class factory that creates it, and RecordingVoiceClass, which registers that
 * factory for the process under the speech voice's class identifier. Every voice the factory makes
 * writes to the same log, updating its created, alive and reference counts and running its
 * callbacks on creation, on each call and on destruction. Invoke answers Volume and Rate reads and
 * Speak from VARIANTs stored in the log, duplicating strings so that the caller and the log each
 * free their own. The log owns the stored answers and clears them when they are replaced or when
 * it is destroyed.
 */
#include "recording_voice.h"

#include "automation/unknown_object.h"

namespace {

// Only VT_I4 and VT_BSTR keep a payload; any other type is recorded by its tag alone, with number
// 0 and empty text. Text is copied by SysStringLen, not up to the first null, so an embedded
// U+0000 reaches the log intact.
RecordedArgument Record(const VARIANT& value) {
  RecordedArgument argument{value.vt, 0, {}};
  if (value.vt == VT_I4) {
    argument.number = value.lVal;
  } else if (value.vt == VT_BSTR) {
    const auto* text = reinterpret_cast<const char16_t*>(value.bstrVal);
    argument.text.assign(text, SysStringLen(value.bstrVal));
  }
  return argument;
}

class RecordingVoice final : public UnknownObject<IDispatch, IID_IDispatch> {
 public:
  // Counts the reference the object starts with, which the Release in CreateInstance later
  // balances, so references returns to 0 once the last holder releases.
  explicit RecordingVoice(RecordingLog& log) : log_(log) {
    ++log_.objects_created;
    ++log_.objects_alive;
    ++log_.references;
    if (log_.on_created) {
      log_.on_created();
    }
  }

  // The log counts the references held on all live objects together.
  ULONG STDMETHODCALLTYPE AddRef() override {
    ++log_.references;
    return UnknownObject::AddRef();
  }
  ULONG STDMETHODCALLTYPE Release() override {
    --log_.references;
    return UnknownObject::Release();
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = log_.offers_type_info ? 1 : 0;
    return S_OK;
  }
  // Only index 0 exists. The out pointer is set to null before any failure, so a caller never sees
  // a leftover pointer.
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info == nullptr) {
      return E_POINTER;
    }
    *info = nullptr;
    if (!log_.offers_type_info || index != 0) {
      return DISP_E_BADINDEX;
    }
    return CreateStandInTypeInfo(info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    // Names are found through the type information only.
    return E_NOTIMPL;
  }
  // A failing invoke_result returns before anything is recorded, so failure tests see no logged
  // call. Otherwise the arguments are copied in rgvarg order, last argument first, and named
  // DISPIDs such as DISPID_PROPERTYPUT go into their own list; on_call runs after the append, so
  // it already finds the call in calls.
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID locale, WORD flags,
                                   DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                   UINT*) override {
    if (FAILED(log_.invoke_result)) {
      return log_.invoke_result;
    }
    RecordedCall call{member, flags, locale, {}, {}};
    if (params != nullptr) {
      for (UINT i = 0; i < params->cArgs; ++i) {
        call.arguments.push_back(Record(params->rgvarg[i]));
      }
      for (UINT i = 0; i < params->cNamedArgs; ++i) {
        call.named_arguments.push_back(params->rgdispidNamedArgs[i]);
      }
    }
    log_.calls.push_back(call);
    if (log_.on_call) {
      log_.on_call(call);
    }
    const VARIANT* answer = nullptr;
    // flags must equal DISPATCH_PROPERTYGET exactly, so a combined DISPATCH_METHOD |
    // DISPATCH_PROPERTYGET read gets no answer; Speak answers under any flags, and every other
    // member leaves result untouched.
    if (flags == DISPATCH_PROPERTYGET && member == kDispidVolume) {
      answer = &log_.volume_answer;
    } else if (flags == DISPATCH_PROPERTYGET && member == kDispidRate) {
      answer = &log_.rate_answer;
    } else if (member == kDispidSpeak) {
      answer = &log_.speak_answer;
    }
    if (answer != nullptr && result != nullptr) {
      // A copy, so the program's VariantClear frees only its own.
      VariantInit(result);
      if (answer->vt == VT_BSTR) {
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocStringLen(answer->bstrVal, SysStringLen(answer->bstrVal));
      } else {
        *result = *answer;
      }
    }
    return S_OK;
  }

 private:
  // Private, so the object is destroyed only through Release; on_destroyed runs inside that final
  // Release, which lets a test sample state at exactly that moment.
  ~RecordingVoice() override {
    --log_.objects_alive;
    if (log_.on_destroyed) {
      log_.on_destroyed();
    }
  }

  RecordingLog& log_;
};

class RecordingVoiceFactory final : public UnknownObject<IClassFactory, IID_IClassFactory> {
 public:
  explicit RecordingVoiceFactory(RecordingLog& log) : log_(log) {}

  // The new voice holds one reference, QueryInterface adds one for the caller, and Release drops
  // the first. On success the caller holds the only reference; if the interface is not supported,
  // the object is destroyed at once but still counted in objects_created.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
    if (object == nullptr) {
      return E_POINTER;
    }
    *object = nullptr;
    if (outer != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    // Refuses before any object exists, so objects_created is unchanged.
    if (FAILED(log_.create_result)) {
      return log_.create_result;
    }
    auto* voice = new RecordingVoice(log_);
    const HRESULT hr = voice->QueryInterface(riid, object);
    voice->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  ~RecordingVoiceFactory() override = default;

  RecordingLog& log_;
};

// Clears the old content first, which frees a previously stored string. A string is duplicated at
// its full length, so the caller still owns and frees the value it passed.
void SetAnswer(VARIANT& slot, const VARIANT& value) {
  VariantClear(&slot);
  if (value.vt == VT_BSTR) {
    slot.vt = VT_BSTR;
    slot.bstrVal = SysAllocStringLen(value.bstrVal, SysStringLen(value.bstrVal));
  } else {
    slot = value;
  }
}

}  // namespace

// Each answer starts empty, so the VariantClear calls in SetAnswer and in the destructor act on
// initialised VARIANTs.
RecordingLog::RecordingLog() {
  VariantInit(&volume_answer);
  VariantInit(&rate_answer);
  VariantInit(&speak_answer);
}

RecordingLog::~RecordingLog() {
  VariantClear(&volume_answer);
  VariantClear(&rate_answer);
  VariantClear(&speak_answer);
}

void RecordingLog::AnswerVolume(const VARIANT& value) {
  SetAnswer(volume_answer, value);
}
void RecordingLog::AnswerRate(const VARIANT& value) {
  SetAnswer(rate_answer, value);
}
void RecordingLog::AnswerSpeak(const VARIANT& value) {
  SetAnswer(speak_answer, value);
}

// The factory starts with one reference, owned by this object. registered_ is true only if both
// the class identifier lookup and the registration succeed, and cookie_ is kept for revoking.
RecordingVoiceClass::RecordingVoiceClass(RecordingLog& log)
    : factory_(new RecordingVoiceFactory(log)) {
  CLSID clsid{};
  registered_ = SUCCEEDED(GetSpVoiceClassId(&clsid)) &&
                SUCCEEDED(CoRegisterClassObject(clsid, factory_, CLSCTX_INPROC_SERVER,
                                                REGCLS_MULTIPLEUSE, &cookie_));
}

// The registration is revoked before the factory reference is released; the release happens even
// when registration failed, because the constructor created the factory either way.
RecordingVoiceClass::~RecordingVoiceClass() {
  if (registered_) {
    CoRevokeClassObject(cookie_);
  }
  factory_->Release();
}
