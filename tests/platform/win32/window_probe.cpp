// Drives the Windows program from outside, as a user and a screen reader
// would see it: finds its window, reads the controls through their own
// messages, types with SendInput and watches the focus, the captions and the
// calls that reached the recording voice.
//
//   window_probe <scenario> <program> <voice log> <screen width> <screen height> <dpi>
//
// where dpi is the display's scale the program should draw at (96: 100%).
// where the scenario is layout, keys, voice (all three with the recording
// voice), no-voice (a voice that cannot be created), system-voice (the
// system's own voice, whatever it answers) or no-window (run where no window
// can be created).
//
// Prints every failed check and exits with 1 if there was one.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <oleauto.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "speech/voice_interface.h"
#include "ui/main_window.h"
#include "text/utf.h"

namespace {

// Both the window title and the product name in the version block must equal this string.
constexpr wchar_t kTitle[] = L"青栎工坊文字转语音工具";
// The pause button's caption alternates between this and kResumeCaption on each click.
constexpr wchar_t kPauseCaption[] = L"暂停";
constexpr wchar_t kResumeCaption[] = L"恢复";
// The default wait in WaitFor, also used for the program to end.
constexpr DWORD kPatienceMs = 10000;

// Counts failed checks across the whole scenario; wmain turns any non-zero count into exit code 1.
int g_failures = 0;

std::string Narrow(const std::wstring& text) {
  std::optional<std::string> narrow =
      NarrowUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
  // Text that does not convert prints as "?", so a failure message is never lost to a bad
  // conversion.
  return narrow ? *narrow : "?";
}

std::wstring Wide(std::string_view text) {
  std::optional<std::u16string> wide = WidenUtf8(text);
  // Text that is not valid UTF-8 gives an empty string.
  return wide ? std::wstring(wide->begin(), wide->end()) : L"";
}

void Fail(const std::string& what) {
  ++g_failures;
  std::printf("FAIL: %s\n", what.c_str());
  // Flushing at once shows each failure even if a later step hangs and the probe is ended.
  std::fflush(stdout);
}

void Check(bool ok, const std::string& what) {
  if (!ok) {
    Fail(what);
  }
}

void CheckEqual(long long actual, long long expected, const std::string& what) {
  if (actual != expected) {
    Fail(what + ": " + std::to_string(actual) + ", expected " + std::to_string(expected));
  }
}

void CheckText(const std::wstring& actual, const std::wstring& expected, const std::string& what) {
  if (actual != expected) {
    Fail(what + ": \"" + Narrow(actual) + "\", expected \"" + Narrow(expected) + "\"");
  }
}

// Polls every 20 ms until the condition holds or the patience runs out; the condition is always
// tried at least once. The unsigned subtraction of tick counts stays correct across GetTickCount's
// wrap-around.
bool WaitFor(const std::function<bool()>& condition, DWORD patience_ms = kPatienceMs) {
  const DWORD start = GetTickCount();
  while (!condition()) {
    if (GetTickCount() - start > patience_ms) {
      return false;
    }
    Sleep(20);
  }
  return true;
}

// --- Reading the window ------------------------------------------------------

std::wstring TextOf(HWND window) {
  // WM_GETTEXTLENGTH does not count the terminator, so one more unit is allocated; the string is
  // then cut to the count WM_GETTEXT actually copied, which drops the terminator.
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const LRESULT copied =
      SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  // Class names longer than 255 characters are cut short.
  GetClassNameW(window, name, 256);
  return name;
}

// A window's outer rectangle relative to its parent's client area.
RECT RectInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// The children in creation order, which is their z-order from the top.
std::vector<HWND> ChildrenOf(HWND window) {
  // Launch indexes the result with the control constants such as kEditBox1, so this order must
  // match them.
  std::vector<HWND> children;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // GetFocus only sees the calling thread's focus, so the focus is asked of the program's GUI
  // thread; if that fails the result is null.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    return nullptr;
  }
  return info.hwndFocus;
}

int SliderPosition(HWND slider) {
  return static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0));
}

// Reads what the screen actually shows, so the colour is the window's own only where the window is
// visible and uncovered.
COLORREF ScreenPixel(HWND window, int x, int y) {
  POINT point{x, y};
  ClientToScreen(window, &point);
  HDC screen = GetDC(nullptr);
  const COLORREF colour = GetPixel(screen, point.x, point.y);
  ReleaseDC(nullptr, screen);
  return colour;
}

// --- Typing ------------------------------------------------------------------

void SendKeys(std::initializer_list<WORD> held, WORD key) {
  // All events go in one SendInput call so no other input can come between them: modifiers down in
  // order, the key down and up, then the modifiers up in reverse. SendKeys({VK_SHIFT}, VK_TAB),
  // for example, sends Shift down, Tab down, Tab up, Shift up.
  std::vector<INPUT> inputs;
  auto add = [&inputs](WORD virtual_key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  for (WORD modifier : held) {
    add(modifier, false);
  }
  add(key, false);
  add(key, true);
  for (auto it = std::rbegin(held); it != std::rend(held); ++it) {
    add(*it, true);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Press(WORD key) {
  SendKeys({}, key);
}

// A rectangle that a control writes into memory it is given: the memory is
// lent from the control's own process.
RECT RemoteRect(HWND control, UINT message) {
  RECT rect{};
  DWORD process_id = 0;
  GetWindowThreadProcessId(control, &process_id);
  HANDLE process =
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
  if (process == nullptr) {
    return rect;
  }
  // A buffer the size of a RECT in the program's address space; the control writes its answer
  // there and it is copied back. If the process cannot be opened or the buffer cannot be
  // allocated, the rectangle stays all zero.
  void* remote = VirtualAllocEx(process, nullptr, sizeof rect, MEM_COMMIT, PAGE_READWRITE);
  if (remote != nullptr) {
    SendMessageW(control, message, 0, reinterpret_cast<LPARAM>(remote));
    ReadProcessMemory(process, remote, &rect, sizeof rect, nullptr);
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  CloseHandle(process);
  return rect;
}

// A button event at the cursor's current place, with no movement.
void SendMouseButton(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
}

// Drags a slider's thumb to the right by distance pixels, a few pixels at a
// time, and lets go.
void DragThumb(HWND slider, int distance) {
  const RECT thumb = RemoteRect(slider, TBM_GETTHUMBRECT);
  // The thumb's centre in the slider's client coordinates, then moved onto the screen.
  POINT point{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  ClientToScreen(slider, &point);
  SetCursorPos(point.x, point.y);
  Sleep(50);
  SendMouseButton(MOUSEEVENTF_LEFTDOWN);
  // With a distance of 40 the cursor moves in eight 5-pixel steps, 50 ms apart, so the trackbar
  // sees separate moves while the button is held; a distance under 5 moves nothing.
  for (int moved = 5; moved <= distance; moved += 5) {
    Sleep(50);
    SetCursorPos(point.x + moved, point.y);
  }
  Sleep(50);
  SendMouseButton(MOUSEEVENTF_LEFTUP);
}

void ClickCentre(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // GetWindowRect is already in screen coordinates, so the centre needs no mapping.
  SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  Sleep(50);
  SendMouseButton(MOUSEEVENTF_LEFTDOWN);
  SendMouseButton(MOUSEEVENTF_LEFTUP);
}

// --- The voice's log -----------------------------------------------------------

class VoiceLog {
 public:
  explicit VoiceLog(std::wstring path) : path_(std::move(path)) {}

  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    // Write sharing lets the program keep the log open and go on writing; a missing file gives no
    // lines.
    HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      return lines;
    }
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      content.append(buffer, got);
    }
    CloseHandle(file);
    std::size_t start = 0;
    // Only lines ended by '\n' are returned, so a line still being written is left out.
    for (std::size_t end; (end = content.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(content.substr(start, end - start));
    }
    return lines;
  }

  // The calls of members, leaving out how the program looked them up.
  std::vector<std::string> Invokes() const {
    std::vector<std::string> invokes;
    for (const std::string& line : Lines()) {
      // An rfind starting at position 0 can match only at the start, so this is a prefix test.
      if (line.rfind("Invoke ", 0) == 0) {
        invokes.push_back(line);
      }
    }
    return invokes;
  }

  // Waits until no call has come for a while.
  void WaitForQuiet() const {
    // Needs ten checks in a row, 50 ms apart, with no new call, so at least half a second of
    // quiet; there is no time limit.
    std::size_t seen = Invokes().size();
    for (int quiet_checks = 0; quiet_checks < 10;) {
      Sleep(50);
      const std::size_t now = Invokes().size();
      quiet_checks = now == seen ? quiet_checks + 1 : 0;
      seen = now;
    }
  }

  // Waits until count calls have been made in all.
  bool WaitForInvokes(std::size_t count) const {
    // Gives up after kPatienceMs and returns false.
    return WaitFor([&] { return Invokes().size() >= count; });
  }

 private:
  std::wstring path_;
};

std::string Locale() {
  char text[16];
  // The user's LCID as at least four hex digits, such as 0x409 as "0409", to match the locale
  // written for each call.
  std::snprintf(text, sizeof text, "%04lx", static_cast<unsigned long>(GetUserDefaultLCID()));
  return text;
}

std::string Get(const char* member) {
  // flags=2 is DISPATCH_PROPERTYGET, with no arguments.
  return std::string("Invoke ") + member + " flags=2 locale=" + Locale() + " args=[] named=[]";
}
std::string Put(const char* member, int value) {
  // flags=4 is DISPATCH_PROPERTYPUT, and the single named argument -3 is DISPID_PROPERTYPUT;
  // Put("Volume", 80), for example, ends "args=[I4:80] named=[-3]".
  return std::string("Invoke ") + member + " flags=4 locale=" + Locale() +
         " args=[I4:" + std::to_string(value) + "] named=[-3]";
}
std::string Method(const char* member) {
  // flags=1 is DISPATCH_METHOD.
  return std::string("Invoke ") + member + " flags=1 locale=" + Locale() + " args=[] named=[]";
}
std::string Speak(const std::wstring& text) {
  std::string units;
  // Each UTF-16 unit of the text becomes four hex digits, separated by spaces: L"A\x4e00" gives
  // "0041 4e00", and a character outside the basic plane gives its two surrogate units.
  for (std::size_t i = 0; i < text.size(); ++i) {
    char unit[8];
    std::snprintf(unit, sizeof unit, i == 0 ? "%04x" : " %04x", static_cast<unsigned>(text[i]));
    units += unit;
  }
  // Arguments arrive last first: the flags, then the text.
  return "Invoke Speak flags=1 locale=" + Locale() + " args=[I4:1,BSTR:" + units + "] named=[]";
}

void CheckCalls(const VoiceLog& log, std::size_t from, const std::vector<std::string>& expected,
                const std::string& what) {
  // Compares the calls from index from onward with expected, exactly and in order; a from past the
  // log's end leaves an empty list. On a mismatch both lists are printed in full.
  const std::vector<std::string> invokes = log.Invokes();
  std::vector<std::string> made(invokes.begin() + static_cast<long>(std::min(from, invokes.size())),
                                invokes.end());
  if (made != expected) {
    std::string text = what + ": the voice received\n";
    for (const std::string& line : made) {
      text += "    " + line + "\n";
    }
    text += "  expected\n";
    for (const std::string& line : expected) {
      text += "    " + line + "\n";
    }
    Fail(text);
  }
}

// --- The program under test ---------------------------------------------------

struct Program {
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  std::vector<HWND> controls;

  HWND edit() const { return controls[kEditBox1]; }
  HWND volume() const { return controls[kVolumeSlider]; }
  HWND speed() const { return controls[kSpeedSlider]; }
  HWND read_aloud() const { return controls[kReadAloudButton]; }
  HWND pause() const { return controls[kPauseResumeButton]; }

  ~Program() {
    if (process.hProcess != nullptr) {
      // A program still running when the probe is done with it is ended with code 99, so no
      // scenario leaves it behind.
      if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 99);
      }
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
  }
};

struct FindContext {
  DWORD process_id;
  HWND found;
};

// Takes the first top-level window of the process that is visible, unowned and titled and is not
// an IME window; returning FALSE stops EnumWindows there.
BOOL CALLBACK FindProgramWindow(HWND window, LPARAM context_pointer) {
  auto* context = reinterpret_cast<FindContext*>(context_pointer);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == context->process_id && IsWindowVisible(window) && ClassOf(window) != L"IME" &&
      GetWindow(window, GW_OWNER) == nullptr && GetWindowTextLengthW(window) > 0) {
    context->found = window;
    return FALSE;
  }
  return TRUE;
}

struct CountContext {
  DWORD process_id;
  int count;
};

// Counts every visible top-level window of the process, whatever its class, owner or title, so a
// message box shown by the program adds one.
BOOL CALLBACK CountVisibleWindow(HWND window, LPARAM context_pointer) {
  auto* context = reinterpret_cast<CountContext*>(context_pointer);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == context->process_id && IsWindowVisible(window)) {
    ++context->count;
  }
  return TRUE;
}

// The program's visible top-level windows.
int VisibleWindowsOf(DWORD process_id) {
  CountContext context{process_id, 0};
  EnumWindows(CountVisibleWindow, reinterpret_cast<LPARAM>(&context));
  return context.count;
}

bool Launch(const std::wstring& path, Program& program) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The path is quoted in case it holds spaces, and the command line is passed from a modifiable
  // string because CreateProcessW may write into it.
  std::wstring command = L"\"" + path + L"\"";
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &program.process)) {
    Fail("the program could not be started");
    return false;
  }
  FindContext context{program.process.dwProcessId, nullptr};
  // Up to 30 s for the window to appear, longer than kPatienceMs, to allow for a slow start.
  const bool shown = WaitFor(
      [&] {
        EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&context));
        return context.found != nullptr;
      },
      30000);
  if (!shown) {
    Fail("the program's window did not appear");
    return false;
  }
  program.window = context.found;
  program.controls = ChildrenOf(program.window);
  // With a different count the control indices cannot be trusted, so the scenario stops here.
  if (program.controls.size() != kMainWindowControlCount) {
    Fail("the window has " + std::to_string(program.controls.size()) + " controls, expected " +
         std::to_string(kMainWindowControlCount));
    return false;
  }
  // Opening ends with the focus in the edit box.
  WaitFor([&] { return FocusOf(program.window) == program.edit(); });
  return true;
}

// Waits for the program to end and checks that it ended with code 0.
void CheckExitsCleanly(Program& program, const std::string& how) {
  if (WaitForSingleObject(program.process.hProcess, kPatienceMs) != WAIT_OBJECT_0) {
    Fail(how + " did not end the program");
    return;
  }
  // Starts at 1 so that a failed GetExitCodeProcess counts as a failure.
  DWORD code = 1;
  GetExitCodeProcess(program.process.hProcess, &code);
  CheckEqual(static_cast<long long>(code), 0, how + ": exit code");
}

void ExpectFocus(const Program& program, HWND expected, const std::string& what) {
  // On timeout the focus is named by its control index, or by -1 when it is on none of the
  // controls.
  if (!WaitFor([&] { return FocusOf(program.window) == expected; }, 3000)) {
    const HWND actual = FocusOf(program.window);
    int index = -1;
    for (std::size_t i = 0; i < program.controls.size(); ++i) {
      if (program.controls[i] == actual) {
        index = static_cast<int>(i);
      }
    }
    Fail(what + ": the focus is on control " + std::to_string(index));
  }
}

void ExpectCaption(const Program& program, const wchar_t* caption, const std::string& what) {
  // Polls the caption for up to 3 s; CheckText runs only after the wait fails, to print what was
  // shown.
  if (!WaitFor([&] { return TextOf(program.pause()) == caption; }, 3000)) {
    CheckText(TextOf(program.pause()), caption, what);
  }
}

// --- Scenarios -----------------------------------------------------------------

struct ExpectedControl {
  const wchar_t* class_name;
  RECT rect;            // in the window's client area
  const wchar_t* text;  // null: the sample paragraph
  DWORD low_style;      // the class's own style bits
  bool tab_stop;
};

void CheckResources(const std::wstring& path) {
  // Loaded only as a data file and resource image, so none of the program's code runs.
  HMODULE image = LoadLibraryExW(path.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (image == nullptr) {
    Fail("the program's resources cannot be read");
    return;
  }
  // The icon group and the manifest are both looked up under resource id 1.
  Check(FindResourceW(image, MAKEINTRESOURCEW(1), RT_GROUP_ICON) != nullptr,
        "the program carries its icon");
  HRSRC manifest_resource = FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST);
  if (manifest_resource == nullptr) {
    Fail("the program carries no manifest");
  } else {
    const char* data =
        static_cast<const char*>(LockResource(LoadResource(image, manifest_resource)));
    // The manifest is copied by its resource size rather than read up to a terminator.
    const std::string manifest(data, SizeofResource(image, manifest_resource));
    Check(manifest.find("Microsoft.Windows.Common-Controls") != std::string::npos &&
              manifest.find("version=\"6.0.0.0\"") != std::string::npos,
          "the manifest asks for common controls 6");
    // No '@' may appear anywhere, and the assembly identity must carry a version attribute.
    Check(manifest.find('@') == std::string::npos &&
              manifest.find("name=\"Qingli.TextToSpeech\" version=\"") != std::string::npos,
          "the manifest names the program with its version");
    Check(manifest.find("level=\"asInvoker\"") != std::string::npos,
          "the manifest runs the program as invoker");
    // Both elements must be present: the newer dpiAwareness listing per-monitor v2 and then
    // system, and the older dpiAware set to true.
    Check(manifest.find("<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                        "WindowsSettings\">PerMonitorV2, System</dpiAwareness>") !=
                  std::string::npos &&
              manifest.find("<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                            "WindowsSettings\">true</dpiAware>") != std::string::npos,
          "the manifest declares per-monitor v2 DPI awareness, system-aware before it");
  }
  FreeLibrary(image);

  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<char> version(size);
  wchar_t* product = nullptr;
  UINT length = 0;
  // A size of 0 means no version block; the three steps are chained so that any failure gives the
  // same message.
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, version.data()) ||
      !VerQueryValueW(version.data(), L"\\StringFileInfo\\080404b0\\ProductName",
                      reinterpret_cast<void**>(&product), &length)) {
    Fail("the program carries no version block with its product name");
  } else {
    CheckText(product, kTitle, "the version block's product name");
  }
}

// A length of the design at 96 dots per inch, at the display's scale.
int Scaled(int value, int dpi) {
  // MulDiv rounds to the nearest value: 45 at 120 DPI is 56.25, giving 56.
  return MulDiv(value, dpi, 96);
}

RECT ScaledRect(const RECT& rect, int dpi) {
  // Position and length are scaled separately: for left 10 and right 40 at 120 DPI, left becomes
  // 13 (12.5 rounded) and the width 38 (37.5 rounded), so right is 51, not the 50 that scaling 40
  // would give.
  return {Scaled(rect.left, dpi), Scaled(rect.top, dpi),
          Scaled(rect.left, dpi) + Scaled(rect.right - rect.left, dpi),
          Scaled(rect.top, dpi) + Scaled(rect.bottom - rect.top, dpi)};
}

std::string Describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " to " +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

void Layout(const std::wstring& path, const VoiceLog& log, int screen_width, int screen_height,
            int dpi) {
  CheckResources(path);
  // The probe is DPI-aware, so these metrics are in physical pixels and must match the given
  // screen size.
  CheckEqual(GetSystemMetrics(SM_CXSCREEN), screen_width, "screen width");
  CheckEqual(GetSystemMetrics(SM_CYSCREEN), screen_height, "screen height");

  Program program;
  if (!Launch(path, program)) {
    return;
  }
  HWND window = program.window;
  wchar_t title[64] = {};
  GetWindowTextW(window, title, 64);
  CheckText(title, kTitle, "title");

  RECT outer;
  GetWindowRect(window, &outer);
  std::printf("at %d dpi: the window at %s, %ld x %ld\n", dpi, Describe(outer).c_str(),
              outer.right - outer.left, outer.bottom - outer.top);
  // The window is centred: on a 1920 by 1080 screen at 96 DPI its top-left corner is 772,382.
  CheckEqual(outer.left, (screen_width - Scaled(375, dpi)) / 2, "window left");
  CheckEqual(outer.top, (screen_height - Scaled(315, dpi)) / 2, "window top");
  CheckEqual(outer.right - outer.left, Scaled(375, dpi), "window width");
  CheckEqual(outer.bottom - outer.top, Scaled(315, dpi), "window height");

  const LONG style = GetWindowLongW(window, GWL_STYLE);
  const LONG wanted = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_VISIBLE;
  const LONG unwanted = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_POPUP | WS_CHILD |
                        WS_DISABLED | WS_VSCROLL | WS_HSCROLL;
  // Only the bits in wanted or unwanted are compared: every wanted bit must be set and every
  // unwanted one clear, and other bits are ignored.
  CheckEqual(style & (wanted | unwanted), wanted, "window style");
  // The system adds WS_EX_WINDOWEDGE to every window with a caption; the
  // program asks for no extended style of its own.
  CheckEqual(GetWindowLongW(window, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, 0, "window extended style");
  Check(GetWindow(window, GW_OWNER) == nullptr, "the window has no owner");

  const std::wstring sample = Wide(kSampleParagraph);
  // One entry for each control index, in the order ChildrenOf returns them; the rectangles are the
  // design at 96 DPI.
  const ExpectedControl expected[] = {
      {L"Edit", {10, 10, 360, 205}, nullptr, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, true},
      {L"msctls_trackbar32",
       {45, 215, 255, 245},
       L"",
       TBS_HORZ | TBS_AUTOTICKS | TBS_NOTICKS,
       true},
      {L"msctls_trackbar32",
       {45, 250, 255, 280},
       L"",
       TBS_HORZ | TBS_AUTOTICKS | TBS_NOTICKS,
       true},
      {L"Button",
       {260, 215, 360, 245},
       L"朗读",
       BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE,
       true},
      {L"Button",
       {260, 250, 360, 280},
       L"暂停",
       BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE,
       true},
      {L"QingliLabel", {10, 215, 40, 245}, L"音量", 0, false},
      {L"QingliLabel", {10, 250, 40, 280}, L"速度", 0, false},
  };
  // Wine answers WM_GETFONT from another process with 0, so the fonts are
  // checked by the toolkit's own tests, inside the program's process.
  for (std::size_t i = 0; i < kMainWindowControlCount; ++i) {
    const ExpectedControl& want = expected[i];
    HWND control = program.controls[i];
    const std::string name = "control " + std::to_string(i);
    CheckText(ClassOf(control), want.class_name, name + " class");
    const RECT rect = RectInParent(control);
    const RECT wanted_rect = ScaledRect(want.rect, dpi);
    std::printf("  %s at %s\n", name.c_str(), Describe(rect).c_str());
    Check(EqualRect(&rect, &wanted_rect),
          name + " at " + Describe(rect) + ", expected " + Describe(wanted_rect));
    CheckText(TextOf(control), want.text != nullptr ? want.text : sample, name + " text");
    const LONG control_style = GetWindowLongW(control, GWL_STYLE);
    // The low 16 bits are the class's own style and must match exactly; the general window bits
    // are compared only within the mask below.
    CheckEqual(control_style & 0xFFFF, want.low_style, name + " style");
    CheckEqual(control_style & (WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | WS_DISABLED | WS_TABSTOP |
                                WS_BORDER | WS_HSCROLL),
               WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | (want.tab_stop ? WS_TABSTOP : 0),
               name + " window style");
  }

  HWND edit = program.edit();
  // The length counts UTF-16 units.
  CheckEqual(static_cast<long long>(sample.size()), 87, "sample paragraph length");
  Check(sample.find(L'\n') == std::wstring::npos && sample.find(L'\r') == std::wstring::npos,
        "the sample paragraph is one line of text");
  Check((GetWindowLongW(edit, GWL_STYLE) & WS_VSCROLL) != 0, "the edit box scrolls vertically");
  CheckEqual(GetWindowLongW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE,
             "the edit box is sunken");
  Check(static_cast<unsigned long>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0)) >= 0x7FFFFFFEUL,
        "the edit box has the system's largest limit");
  // Both start at 1 so the check fails if EM_GETSEL writes nothing.
  DWORD start = 1;
  DWORD end = 1;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  Check(start == 0 && end == 0, "the caret is before the first character, nothing selected");
  CheckEqual(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0, "the edit box shows its top");
  Check(SendMessageW(edit, EM_GETLINECOUNT, 0, 0) > 1, "the sample paragraph wraps");
  Check(FocusOf(window) == edit, "the edit box has the focus at opening");

  const struct {
    HWND slider;
    int maximum;
    int position;  // from the recording voice: volume 73, rate -4
  } sliders[] = {{program.volume(), 100, 73}, {program.speed(), 20, 6}};
  for (const auto& slider : sliders) {
    CheckEqual(SendMessageW(slider.slider, TBM_GETRANGEMIN, 0, 0), 0, "slider minimum");
    CheckEqual(SendMessageW(slider.slider, TBM_GETRANGEMAX, 0, 0), slider.maximum,
               "slider maximum");
    CheckEqual(SendMessageW(slider.slider, TBM_GETLINESIZE, 0, 0), 1, "slider line step");
    CheckEqual(SendMessageW(slider.slider, TBM_GETPAGESIZE, 0, 0), 5, "slider page step");
    CheckEqual(SliderPosition(slider.slider), slider.position, "slider position at opening");
  }
  // Opening reads the volume and then the rate, and makes no other call.
  CheckCalls(log, 0, {Get("Volume"), Get("Rate")}, "at opening");

  // Colours: the window and the labels in button face, the edit box white
  // behind its text, the labels' text in black. The screen shows them only
  // when the whole window is on it.
  if (outer.left >= 0 && outer.top >= 0 && outer.right <= screen_width &&
      outer.bottom <= screen_height) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    CheckEqual(ScreenPixel(window, Scaled(5, dpi), Scaled(5, dpi)), face, "window background");
    CheckEqual(ScreenPixel(window, Scaled(11, dpi), Scaled(216, dpi)), face, "label background");
    CheckEqual(ScreenPixel(window, Scaled(300, dpi), Scaled(195, dpi)), RGB(255, 255, 255),
               "edit box background");
    bool black_text = false;
    // Scans the label's area at the display's scale, stopping at the first black pixel.
    for (int y = Scaled(216, dpi); y < Scaled(244, dpi) && !black_text; ++y) {
      for (int x = Scaled(10, dpi); x < Scaled(40, dpi) && !black_text; ++x) {
        black_text = ScreenPixel(window, x, y) == RGB(0, 0, 0);
      }
    }
    Check(black_text, "the label's text is black");
  }

  // Alt+F4 goes through real input; afterwards the log's last line must be "destroyed".
  SendKeys({VK_MENU}, VK_F4);
  CheckExitsCleanly(program, "Alt+F4");
  const std::vector<std::string> lines = log.Lines();
  Check(!lines.empty() && lines.back() == "destroyed", "closing releases the voice");
}

void Keys(const std::wstring& path, const VoiceLog& log) {
  Program program;
  if (!Launch(path, program)) {
    return;
  }
  const std::wstring sample = Wide(kSampleParagraph);
  // Later call checks start from here, past the calls made at opening.
  const std::size_t opening_calls = log.Invokes().size();

  // The tab order from the edit box runs volume, speed, 朗读, 暂停 and back to the edit box; Shift+Tab
  // walks it in reverse.
  const HWND forwards[] = {program.volume(), program.speed(), program.read_aloud(), program.pause(),
                           program.edit()};
  for (HWND next : forwards) {
    Press(VK_TAB);
    ExpectFocus(program, next, "Tab");
  }
  const HWND backwards[] = {program.pause(), program.read_aloud(), program.speed(),
                            program.volume(), program.edit()};
  for (HWND next : backwards) {
    SendKeys({VK_SHIFT}, VK_TAB);
    ExpectFocus(program, next, "Shift+Tab");
  }
  CheckText(TextOf(program.edit()), sample, "the edit box after tabbing round");

  // Enter in the edit box starts a new line where the caret is.
  Press(VK_RETURN);
  // The caret is at the start after opening, so the line break lands before the sample.
  if (!WaitFor([&] { return TextOf(program.edit()) == L"\r\n" + sample; }, 3000)) {
    CheckText(TextOf(program.edit()), L"\r\n" + sample, "Enter in the edit box");
  }

  // Ctrl+Tab, Shift+Esc and Alt+Esc belong to the focused control: the
  // focus stays and the window stays open. The typed letter shows when they
  // are done.
  SendKeys({VK_CONTROL}, VK_TAB);
  SendKeys({VK_SHIFT}, VK_ESCAPE);
  SendKeys({VK_MENU}, VK_ESCAPE);
  // Typed last, so its appearance shows the three key combinations before it have been handled;
  // either case of the letter counts.
  Press('X');
  if (!WaitFor([&] { return TextOf(program.edit()).find_first_of(L"xX") != std::wstring::npos; },
               3000)) {
    Fail("typing into the edit box");
  }
  Check(FocusOf(program.window) == program.edit(), "Ctrl+Tab leaves the focus in the edit box");
  Check(WaitForSingleObject(program.process.hProcess, 0) == WAIT_TIMEOUT,
        "Shift+Esc and Alt+Esc leave the window open");
  // Puts the sample back so that 朗读 speaks a known text below.
  SendMessageW(program.edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(sample.c_str()));

  // Enter on a button does nothing; Space clicks it. The pause button's
  // caption shows how many clicks it took.
  Press(VK_TAB);
  Press(VK_TAB);
  Press(VK_TAB);
  ExpectFocus(program, program.read_aloud(), "Tab to 朗读");
  Press(VK_RETURN);
  Press(VK_SPACE);
  Press(VK_TAB);
  ExpectFocus(program, program.pause(), "Tab to 暂停");
  Press(VK_RETURN);
  Press(VK_SPACE);
  ExpectCaption(program, kResumeCaption, "Space on 暂停");
  Press(VK_SPACE);
  ExpectCaption(program, kPauseCaption, "Space on 恢复");
  // Two calls at opening, so this waits for five in all. Because CheckCalls compares the whole
  // list, exactly three calls means Enter on either button made none.
  log.WaitForInvokes(opening_calls + 3);
  CheckCalls(log, opening_calls, {Speak(sample), Method("Pause"), Method("Resume")},
             "Enter and Space on the buttons");

  // A click on a label leaves the focus where it was.
  Press(VK_TAB);
  ExpectFocus(program, program.edit(), "Tab back to the edit box");
  // Reaching the volume slider with the next Tab shows the focus stayed in the edit box through
  // the click.
  ClickCentre(program.controls[kLabel1]);
  Press(VK_TAB);
  ExpectFocus(program, program.volume(), "Tab after a click on a label");

  // Esc closes the window from any control, the edit box included.
  SendKeys({VK_SHIFT}, VK_TAB);
  ExpectFocus(program, program.edit(), "Shift+Tab back to the edit box");
  // Esc must close the window even with the focus in the edit box, which takes other keys as
  // typing.
  Press(VK_ESCAPE);
  CheckExitsCleanly(program, "Esc");
  const std::vector<std::string> lines = log.Lines();
  Check(!lines.empty() && lines.back() == "destroyed", "closing releases the voice");
}

void Voice(const std::wstring& path, const VoiceLog& log) {
  Program program;
  if (!Launch(path, program)) {
    return;
  }
  CheckCalls(log, 0, {Get("Volume"), Get("Rate")}, "at opening");

  // Dragging the thumb sets the volume at every step of the drag and once
  // more on letting go, with the position the drag ended at; the end of the
  // scroll sets nothing.
  DragThumb(program.volume(), 40);
  // The drag is over when there are at least four calls (two from opening, at least two from the
  // drag) and the last two are the same, the repeat made on letting go.
  Check(WaitFor(
            [&] {
              const std::vector<std::string> calls = log.Invokes();
              return calls.size() >= 4 && calls[calls.size() - 1] == calls[calls.size() - 2];
            },
            5000),
        "letting go of the thumb repeats the last volume");
  log.WaitForQuiet();
  const int dragged_to = SliderPosition(program.volume());
  Check(dragged_to > 73, "the drag moved the volume slider");
  std::vector<std::string> dragged = log.Invokes();
  // Drops the two opening reads, leaving only the drag's calls.
  dragged.erase(dragged.begin(), dragged.begin() + 2);
  int last = 73;
  for (const std::string& call : dragged) {
    const std::size_t value_at = call.find("args=[I4:");
    // 9 is the length of "args=[I4:", and atoi stops at the closing bracket; a call without it
    // gets -1, which no Put call can match.
    const int value = value_at == std::string::npos ? -1 : std::atoi(call.c_str() + value_at + 9);
    // Values never go back and never pass where the drag ended; last holds the previous value,
    // starting from the opening 73.
    Check(call == Put("Volume", value) && value >= last && value <= dragged_to,
          "a call while dragging: " + call);
    last = value;
  }
  CheckEqual(last, dragged_to, "the volume set on letting go");
  ExpectFocus(program, program.volume(), "a click on the volume slider");

  // Each key a slider answers moves it and sets the voice at once.
  const struct {
    WORD key;
    // Line keys move the slider by 1 and page keys by 5, and Home and End go to 0 and 100; with
    // dragged_to at 90, for example, Left gives 89 and then Page Down gives 94.
    int volume;
  } volume_steps[] = {{VK_LEFT, dragged_to - 1},
                      {VK_NEXT, dragged_to + 4},
                      {VK_HOME, 0},
                      {VK_RIGHT, 1},
                      {VK_END, 100},
                      {VK_PRIOR, 95}};
  // Starts from the drag's calls, since CheckCalls compares everything after the two opening
  // reads.
  std::vector<std::string> expected = dragged;
  for (const auto& step : volume_steps) {
    const std::size_t before = log.Invokes().size();
    Press(step.key);
    // Each key's call must arrive before the slider's position is read.
    log.WaitForInvokes(before + 1);
    CheckEqual(SliderPosition(program.volume()), step.volume, "volume slider position");
    expected.push_back(Put("Volume", step.volume));
  }
  CheckCalls(log, 2, expected, "volume slider steps");

  const struct {
    WORD key;
    int position;
  } speed_steps[] = {{VK_LEFT, 5}, {VK_HOME, 0}, {VK_END, 20}, {VK_PRIOR, 15}, {VK_RIGHT, 16}};
  Press(VK_TAB);
  ExpectFocus(program, program.speed(), "Tab to the speed slider");
  for (const auto& step : speed_steps) {
    const std::size_t before = log.Invokes().size();
    Press(step.key);
    log.WaitForInvokes(before + 1);
    CheckEqual(SliderPosition(program.speed()), step.position, "speed slider position");
    expected.push_back(Put("Rate", step.position - 10));
  }
  CheckCalls(log, 2, expected, "speed slider steps");

  // 朗读 hands over the box's text exactly, characters outside GBK and the
  // line break included.
  const std::wstring text = L"读这一段：\U00020BB7、한국어、ภาษาไทย、\U0001F600\r\n第二行 end";
  SendMessageW(program.edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  Press(VK_TAB);
  ExpectFocus(program, program.read_aloud(), "Tab to 朗读");
  Press(VK_SPACE);
  // The two opening calls, the calls expected so far, and the one this press makes.
  log.WaitForInvokes(2 + expected.size() + 1);
  expected.push_back(Speak(text));
  CheckCalls(log, 2, expected, "朗读");

  Press(VK_TAB);
  ExpectFocus(program, program.pause(), "Tab to 暂停");
  Press(VK_SPACE);
  ExpectCaption(program, kResumeCaption, "暂停 pressed");
  Press(VK_SPACE);
  ExpectCaption(program, kPauseCaption, "恢复 pressed");
  // Two more this time: the pause and the resume.
  log.WaitForInvokes(2 + expected.size() + 2);
  expected.push_back(Method("Pause"));
  expected.push_back(Method("Resume"));
  CheckCalls(log, 2, expected, "暂停 and 恢复");

  // Closing while paused ends the program all the same.
  Press(VK_SPACE);
  ExpectCaption(program, kResumeCaption, "暂停 pressed again");
  log.WaitForInvokes(2 + expected.size() + 1);
  expected.push_back(Method("Pause"));
  // Posted rather than sent, so the probe is not held up while the program shuts down.
  PostMessageW(program.window, WM_CLOSE, 0, 0);
  CheckExitsCleanly(program, "closing the window while paused");
  CheckCalls(log, 2, expected, "after closing");
  int created = 0;
  for (const std::string& line : log.Lines()) {
    created += line == "created" ? 1 : 0;
  }
  // One voice object for the whole run: pausing, resuming and closing create no other.
  CheckEqual(created, 1, "voice objects created");
  const std::vector<std::string> lines = log.Lines();
  Check(!lines.empty() && lines.back() == "destroyed", "closing releases the voice");
}

// The system's own voice asked for its volume and rate, each by name as a
// property; nothing for a value the voice cannot be created for or does not
// give.
struct SystemVoiceAnswers {
  std::optional<long> volume;
  std::optional<long> rate;
};

// The member is looked up by name, read as a property and converted in place to a 32-bit integer;
// a failed lookup, read or conversion gives nothing.
std::optional<long> AskProperty(IDispatch* voice, const wchar_t* member) {
  LPOLESTR name = const_cast<LPOLESTR>(member);
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(voice->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id))) {
    return std::nullopt;
  }
  DISPPARAMS no_arguments{};
  VARIANT answer;
  VariantInit(&answer);
  std::optional<long> value;
  if (SUCCEEDED(voice->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                              &no_arguments, &answer, nullptr, nullptr)) &&
      SUCCEEDED(VariantChangeType(&answer, &answer, 0, VT_I4))) {
    value = answer.lVal;
  }
  // Releases whatever the answer holds, whether or not the read succeeded.
  VariantClear(&answer);
  return value;
}

SystemVoiceAnswers AskSystemVoice() {
  SystemVoiceAnswers answers;
  // If COM cannot be initialised, both answers stay empty.
  if (FAILED(CoInitialize(nullptr))) {
    return answers;
  }
  CLSID clsid{};
  IDispatch* voice = nullptr;
  // Created in process from the class id that GetSpVoiceClassId gives, and asked through
  // IDispatch.
  if (SUCCEEDED(GetSpVoiceClassId(&clsid)) &&
      SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                 reinterpret_cast<void**>(&voice)))) {
    answers.volume = AskProperty(voice, L"Volume");
    answers.rate = AskProperty(voice, L"Rate");
    voice->Release();
  }
  CoUninitialize();
  return answers;
}

// The window opens with the sliders at the volume and rate + 10 the voice
// gave, each 0 and 10 where it gave none, and every control still works.
void WithoutARecordingVoice(const std::wstring& path, SystemVoiceAnswers answers) {
  // Worked: a voice that answers volume 100 and rate 2 puts the sliders at 100 and 12; with no
  // answers they open at 0 and 10.
  const long volume = answers.volume.value_or(0);
  const long speed = answers.rate.value_or(0) + 10;
  std::printf("the voice answers volume %s and rate %s: the sliders should open at %ld and %ld\n",
              answers.volume ? std::to_string(*answers.volume).c_str() : "nothing",
              answers.rate ? std::to_string(*answers.rate).c_str() : "nothing", volume, speed);
  Program program;
  if (!Launch(path, program)) {
    return;
  }
  CheckEqual(SliderPosition(program.volume()), volume, "volume slider at opening");
  CheckEqual(SliderPosition(program.speed()), speed, "speed slider at opening");

  // Keys move the sliders from where they opened: Home first, so the
  // volume moves even from 100.
  Press(VK_TAB);
  ExpectFocus(program, program.volume(), "Tab to the volume slider");
  // Home first makes Right land on 1 from any opening position.
  Press(VK_HOME);
  Press(VK_RIGHT);
  Check(WaitFor([&] { return SliderPosition(program.volume()) == 1; }, 3000),
        "the volume slider moves");
  Press(VK_TAB);
  // End then Left lands the speed slider on 19, wherever it opened.
  Press(VK_END);
  Press(VK_LEFT);
  Check(WaitFor([&] { return SliderPosition(program.speed()) == 19; }, 3000),
        "the speed slider moves");
  Press(VK_TAB);
  ExpectFocus(program, program.read_aloud(), "Tab to 朗读");
  Press(VK_SPACE);
  Press(VK_TAB);
  ExpectFocus(program, program.pause(), "Tab to 暂停");
  Press(VK_SPACE);
  ExpectCaption(program, kResumeCaption, "暂停 pressed");
  Press(VK_SPACE);
  ExpectCaption(program, kPauseCaption, "恢复 pressed");
  // Exactly one visible top-level window means reading aloud, pausing and resuming with this voice
  // showed no message box.
  CheckEqual(VisibleWindowsOf(program.process.dwProcessId), 1,
             "visible windows of the program (no message shown)");

  Press(VK_ESCAPE);
  CheckExitsCleanly(program, "Esc");
}

// Where no window can be made, the program ends at once with -1, all 32 bits
// set, without having touched the voice.
void NoWindow(const std::wstring& path, const VoiceLog& log) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + path + L"\"";
  if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    Fail("the program could not be started");
    return;
  }
  // The same 30 s that Launch allows for the window to appear.
  if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
    Fail("the program did not end");
    TerminateProcess(process.hProcess, 99);
  } else {
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // The program's -1 reads as 0xFFFFFFFF in the DWORD, and CheckEqual compares long long values,
    // so the expected value is written as that positive 32-bit pattern.
    CheckEqual(code, 0xFFFFFFFFLL, "exit code");
  }
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  // An empty log, without even a "created" line, shows the voice was never made.
  Check(log.Lines().empty(), "the voice was not created");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // The probe reads the program's windows in the display's own pixels.
  SetProcessDPIAware();
  // The probe's name plus six arguments; every scenario needs all six, though only layout reads
  // the last three.
  if (argc != 7) {
    std::printf(
        "usage: window_probe layout|keys|voice|no-voice|system-voice|no-window <program> "
        "<voice log> <width> <height> <dpi>\n");
    // Usage errors exit with 2, apart from the 1 that means failed checks.
    return 2;
  }
  const std::wstring scenario = argv[1];
  const std::wstring program = argv[2];
  const VoiceLog log(argv[3]);
  if (scenario == L"layout") {
    Layout(program, log, std::wcstol(argv[4], nullptr, 10), std::wcstol(argv[5], nullptr, 10),
           std::wcstol(argv[6], nullptr, 10));
  } else if (scenario == L"keys") {
    Keys(program, log);
  } else if (scenario == L"voice") {
    Voice(program, log);
  } else if (scenario == L"no-voice") {
    WithoutARecordingVoice(program, {});
  } else if (scenario == L"system-voice") {
    WithoutARecordingVoice(program, AskSystemVoice());
  } else if (scenario == L"no-window") {
    NoWindow(program, log);
  } else {
    std::printf("unknown scenario\n");
    return 2;
  }
  std::printf("%s: %d failed check(s)\n", Narrow(scenario).c_str(), g_failures);
  return g_failures == 0 ? 0 : 1;
}
