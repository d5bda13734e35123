// The speech voice automation object: Volume, Rate, Pause, Resume and Speak
// through IDispatch, described by type information built at creation.
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "automation/unknown_object.h"
#include "speech/voice_interface.h"
#include "voice_data.h"
#include "voice_engine.h"
#include "voice_factory.h"

namespace {

// A whole number argument, converted as automation converts. A value too
// large for 32 bits reports DISP_E_OVERFLOW.
HRESULT ToLong(const VARIANT& argument, LONG& value) {
  // VariantChangeType writes into a separate, initialised VARIANT, so the caller's argument is
  // left as it was.
  VARIANT converted;
  VariantInit(&converted);
  const HRESULT hr = VariantChangeType(&converted, &argument, 0, VT_I4);
  // Overflow is passed through as it is, so a property put can tell a number too large for 32 bits
  // from a value that is not a number at all; every other failure becomes a type mismatch.
  if (hr == DISP_E_OVERFLOW) {
    return hr;
  }
  if (FAILED(hr)) {
    return DISP_E_TYPEMISMATCH;
  }
  value = converted.lVal;
  return S_OK;
}

// A caller that wants no result passes null, and then nothing is written.
void SetResult(VARIANT* result, LONG value) {
  if (result != nullptr) {
    VariantInit(result);
    result->vt = VT_I4;
    result->lVal = value;
  }
}

// Dispatches the five members by DISPID to the engine it owns, holding one reference to the type
// information for GetTypeInfo and GetIDsOfNames.
class SpeechVoiceObject final : public UnknownObject<IDispatch, IID_IDispatch> {
 public:
  SpeechVoiceObject(ITypeInfo* type_info, std::unique_ptr<VoiceEngine> engine)
      : type_info_(type_info), engine_(std::move(engine)) {}

  HRESULT GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) {
      return E_POINTER;
    }
    *count = 1;
    return S_OK;
  }

  // Only index 0 exists; the pointer handed out carries its own reference, and *info is null on
  // every failure.
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    if (info == nullptr) {
      return E_POINTER;
    }
    *info = nullptr;
    if (index != 0) {
      return DISP_E_BADINDEX;
    }
    type_info_->AddRef();
    *info = type_info_;
    return S_OK;
  }

  // Name lookup is left wholly to the type information; the interface and locale arguments are not
  // used.
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return type_info_->GetIDsOfNames(names, count, ids);
  }

  HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* argument_error) override {
    // Checked once here, so the helpers below can index rgvarg and rgdispidNamedArgs without
    // testing them for null.
    if (params == nullptr || (params->cArgs > 0 && params->rgvarg == nullptr) ||
        (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr)) {
      return E_INVALIDARG;
    }
    switch (member) {
      case kDispidVolume:
        return InvokeProperty(
            flags, *params, result, argument_error, [this] { return engine_->Volume(); },
            [this](LONG value) { return engine_->SetVolume(value); });
      case kDispidRate:
        return InvokeProperty(
            flags, *params, result, argument_error, [this] { return engine_->Rate(); },
            [this](LONG value) { return engine_->SetRate(value); });
      case kDispidPause:
        return InvokeMethodWithoutParameters(flags, *params, [this] { engine_->Pause(); });
      case kDispidResume:
        return InvokeMethodWithoutParameters(flags, *params, [this] { engine_->Resume(); });
      case kDispidSpeak:
        return InvokeSpeak(flags, *params, result, argument_error);
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  }

 private:
  ~SpeechVoiceObject() override {
    // The engine stops speaking and joins its threads here.
    engine_.reset();
    type_info_->Release();
  }

  template <class Get, class Put>
  static HRESULT InvokeProperty(WORD flags, const DISPPARAMS& params, VARIANT* result,
                                UINT* argument_error, Get get, Put put) {
    // Automation passes a put's new value as one argument named DISPID_PROPERTYPUT; put is tested
    // before get, so flags with both bits set are treated as a put.
    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
      if (params.cNamedArgs != 1 || params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
        return DISP_E_PARAMNOTFOUND;
      }
      if (params.cArgs != 1) {
        return DISP_E_BADPARAMCOUNT;
      }
      LONG value = 0;
      const HRESULT hr = ToLong(params.rgvarg[0], value);
      if (hr == DISP_E_OVERFLOW) {
        return E_INVALIDARG;  // far outside the range, but a number all the same
      }
      // A value that is not a number points the caller at argument 0, the only one.
      if (FAILED(hr)) {
        SetArgumentError(argument_error, 0);
        return hr;
      }
      // The engine decides what range it accepts: a setter returning false becomes E_INVALIDARG.
      return put(value) ? S_OK : E_INVALIDARG;
    }
    if ((flags & DISPATCH_PROPERTYGET) != 0) {
      if (params.cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
      }
      if (params.cArgs != 0) {
        return DISP_E_BADPARAMCOUNT;
      }
      // A get with a null result still calls the getter; SetResult then writes nothing.
      SetResult(result, get());
      return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
  }

  template <class Action>
  static HRESULT InvokeMethodWithoutParameters(WORD flags, const DISPPARAMS& params,
                                               Action action) {
    // Pause and Resume take no arguments, and any named or positional argument is refused before
    // the engine is touched.
    if ((flags & DISPATCH_METHOD) == 0) {
      return DISP_E_MEMBERNOTFOUND;
    }
    if (params.cNamedArgs != 0) {
      return DISP_E_NONAMEDARGS;
    }
    if (params.cArgs != 0) {
      return DISP_E_BADPARAMCOUNT;
    }
    action();
    return S_OK;
  }

  HRESULT InvokeSpeak(WORD flags, const DISPPARAMS& params, VARIANT* result, UINT* argument_error) {
    if ((flags & DISPATCH_METHOD) == 0) {
      return DISP_E_MEMBERNOTFOUND;
    }
    if (params.cNamedArgs != 0) {
      return DISP_E_NONAMEDARGS;
    }
    // Speak takes Text and an optional Flags, so one or two arguments.
    if (params.cArgs < 1 || params.cArgs > 2) {
      return DISP_E_BADPARAMCOUNT;
    }
    // Arguments arrive last to first: Text is the last one in rgvarg.
    const UINT text_index = params.cArgs - 1;
    // With cArgs 2, text_index is 1 and Flags sits at rgvarg[0]; with cArgs 1, Text is rgvarg[0].
    const VARIANT& text = params.rgvarg[text_index];
    // Text must already be a BSTR; unlike the numbers, it is not converted.
    if (text.vt != VT_BSTR) {
      SetArgumentError(argument_error, text_index);
      return DISP_E_TYPEMISMATCH;
    }
    LONG speak_flags = 0;
    // Flags left out stays 0, meaning synchronous with no purge; here any conversion failure,
    // overflow included, is reported as a type mismatch at argument 0.
    if (params.cArgs == 2 && !IsMissing(params.rgvarg[0]) &&
        FAILED(ToLong(params.rgvarg[0], speak_flags))) {
      SetArgumentError(argument_error, 0);
      return DISP_E_TYPEMISMATCH;
    }
    std::int32_t stream = 0;
    try {
      // The only work done on the caller's thread is this copy.
      stream = engine_->Speak(std::u16string(text.bstrVal, SysStringLen(text.bstrVal)),
                              (speak_flags & kSpeakPurgeBeforeSpeak) != 0);
    } catch (const std::bad_alloc&) {
      // A bad_alloc from the copy or from Speak is reported before anything waits on the stream.
      return E_OUTOFMEMORY;
    }
    // Without kSpeakAsync the caller's thread blocks until the engine is done with this stream;
    // either way the stream number is returned.
    if ((speak_flags & kSpeakAsync) == 0) {
      engine_->WaitUntilDone(stream);
    }
    SetResult(result, stream);
    return S_OK;
  }

  // An optional argument left out is passed as VT_ERROR DISP_E_PARAMNOTFOUND.
  static bool IsMissing(const VARIANT& argument) {
    return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND;
  }

  static void SetArgumentError(UINT* argument_error, UINT index) {
    if (argument_error != nullptr) {
      *argument_error = index;
    }
  }

  // One reference, taken over from CreateSpeechVoice and released in the destructor after the
  // engine is gone.
  ITypeInfo* type_info_;
  std::unique_ptr<VoiceEngine> engine_;
};

}  // namespace

// No sink, so CreateSpeechVoice plays to the sound card, and an empty synthesis tap.
VoiceOptions DefaultVoiceOptions() {
  return {DefaultDataPath(), nullptr, {}};
}

// Every early return leaves *object null.
HRESULT CreateSpeechVoice(const VoiceOptions& options, REFIID riid, void** object) {
  if (object == nullptr) {
    return E_POINTER;
  }
  *object = nullptr;
  // Only a look at the data's headers here: espeak-ng loads it on the
  // voice's own thread, so creating the voice costs the window nothing.
  const int sample_rate = CheckMandarinData(options.data_path);
  // A rate of zero or less means the data could not be used; no type information is built then.
  if (sample_rate <= 0) {
    return E_FAIL;
  }
  ITypeInfo* type_info = nullptr;
  if (const HRESULT hr = CreateVoiceTypeInfo(&type_info); FAILED(hr)) {
    return hr;
  }
  SpeechVoiceObject* voice = nullptr;
  try {
    // A sink given in the options wins; otherwise a device sink is made for this voice.
    auto engine = std::make_unique<VoiceEngine>(options.data_path, sample_rate,
                                                options.sink ? options.sink : MakeDeviceSink(),
                                                options.synthesis_tap);
    voice = new SpeechVoiceObject(type_info, std::move(engine));
  } catch (const std::bad_alloc&) {
    type_info->Release();
    return E_OUTOFMEMORY;
  } catch (const std::system_error&) {
    type_info->Release();
    return E_FAIL;
  }
  // QueryInterface gives the caller its own reference and Release drops the one from new, so a
  // failed query leaves no voice behind.
  const HRESULT hr = voice->QueryInterface(riid, object);
  voice->Release();
  return hr;
}
