#include "main_window_widget.h"

#include <QCloseEvent>
#include <QWindow>
#include <utility>

#include "frame_fit.h"

MainWindowWidget::MainWindowWidget(QSize outer_size, QSize controls_extent, Qt::WindowFlags buttons,
                                   bool resizable, std::function<void()> on_closed)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | buttons),
      outer_size_(outer_size),
      controls_extent_(controls_extent),
      resizable_(resizable),
      on_closed_(std::move(on_closed)) {
  // Until a frame is known the client area takes the whole outer size,
  // which is right where no window manager draws one.
  const QSize client = ClientSizeForFrame(outer_size_, QMargins(), controls_extent_);
  if (resizable_) {
    // The user sizes it from here; the frame is not taken off.
    resize(client);
  } else {
    setFixedSize(client);
  }
}

bool MainWindowWidget::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  switch (event->type()) {
    case QEvent::WindowStateChange:
      RefuseMaximized();
      [[fallthrough]];
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
      // A window manager adds its frame after the window is mapped, and
      // says how big only then.
      FitToFrame();
      break;
    default:
      break;
  }
  return handled;
}

void MainWindowWidget::RefuseMaximized() {
  constexpr Qt::WindowStates kRefused = Qt::WindowMaximized | Qt::WindowFullScreen;
  if (maximizable_ || (windowState() & kRefused) == 0) {
    return;
  }
  setWindowState(windowState() & ~kRefused);
  // A window manager gives the window back where it stood before, and
  // knows where that was: its own configurations may reach the window
  // before it learns of the state, and a position asked for meanwhile
  // would be taken against the full screen's frame, which is none. Without
  // one, the window goes back itself.
  if (!framed_) {
    move(normal_position_);
  }
}

void MainWindowWidget::FitToFrame() {
  const QWindow* native = windowHandle();
  if (resizable_ || native == nullptr || !isVisible()) {
    return;
  }
  const QMargins margins = native->frameMargins();
  if (margins.isNull() && framed_) {
    // Once the window manager has drawn a frame, none means full screen,
    // even after the refusal: its own configuration may still be on the way.
    // Sized to it, the window would be given back bigger than designed,
    // its title bar off the screen.
    return;
  }
  framed_ = framed_ || !margins.isNull();
  const QSize client = ClientSizeForFrame(outer_size_, margins, controls_extent_);
  if (client != size()) {
    setFixedSize(client);
  } else if (windowState() == Qt::WindowNoState) {
    // Geometry changes arrive with the new size already in place, so a
    // window stretched to the screen never counts as standing here.
    normal_position_ = pos();
  }
}

void MainWindowWidget::closeEvent(QCloseEvent* event) {
  // Closing never asks anything and never waits for the voice.
  event->accept();
  hide();
  on_closed_();
}
