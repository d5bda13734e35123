// The program's top-level window on Qt: a frame with the buttons the window
// definition asks for; unless it is resizable, its outer size stays as
// designed once the window manager's frame is known. It is destroyed as soon
// as it is closed.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

class MainWindowWidget final : public QWidget {
  Q_OBJECT

 public:
  // outer_size includes the frame; controls_extent is the smallest client
  // area that shows every control whole; buttons are the frame's buttons
  // (Qt window hints).
  MainWindowWidget(QSize outer_size, QSize controls_extent, Qt::WindowFlags buttons, bool resizable,
                   std::function<void()> on_closed);

  // Without a maximise box the window refuses to be maximised or made full
  // screen: a window manager that does it anyway finds the window back in
  // its designed frame where it was.
  void setMaximizable(bool maximizable) { maximizable_ = maximizable; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FitToFrame();
  void RefuseMaximized();

  QSize outer_size_;
  QSize controls_extent_;
  bool resizable_;
  std::function<void()> on_closed_;
  bool maximizable_ = true;
  // Where the window last stood in its fixed frame.
  QPoint normal_position_;
  // Whether a window manager has drawn a frame around the window.
  bool framed_ = false;
};
