#include "ui/window_host.h"

#include <cstddef>
#include <exception>

#include "ui/window_geometry.h"

bool WindowHost::Open(Toolkit& toolkit, const WindowDefinition& definition) {
  // Whatever the controls report while they are being built is lost, not
  // queued: their designed values are not the user's doing.
  delivering_ = false;
  toolkit_ = &toolkit;
  definition_ = &definition;

  // Centred in the display's own pixels, as the toolkit will size the window.
  const ScreenPoint position =
      CentredPosition(toolkit.GetPrimaryScreenSize(),
                      ScaledToDpi(definition.outer_size, toolkit.GetPrimaryScreenDpi()));
  if (!toolkit.CreateMainWindow(definition, position, *this)) {
    return false;
  }
  for (std::size_t index = 0; index < definition.controls.size(); ++index) {
    if (!toolkit.CreateControl(static_cast<int>(index), definition.controls[index])) {
      toolkit.DestroyMainWindow();
      return false;
    }
  }
  toolkit.ShowControls();

  delivering_ = true;
  OnEvent(kWindowItself, WindowEvent::kCreated);
  // The created handler may have closed the window; it is then not shown.
  if (toolkit.WindowExists()) {
    toolkit.ShowMainWindow();
  }
  return true;
}

void WindowHost::OnEvent(EventSource source, WindowEvent event) {
  if (!delivering_ || definition_ == nullptr) {
    return;
  }
  for (const EventBinding& binding : definition_->bindings) {
    if (binding.source == source && binding.event == event) {
      RunHandler(binding.handler);
    }
  }
}

void WindowHost::RunHandler(EventHandler handler) {
  // A handler runs inside the toolkit's processing of a window message or a
  // Qt signal, which no exception may cross. One that fails (only when
  // memory runs out) is abandoned, and the window goes on.
  try {
    handler(*toolkit_);
  } catch (const std::exception&) {
  }
}

void WindowHost::OnWindowDestroyed() {
  if (on_destroyed_ != nullptr) {
    on_destroyed_();
  }
}
