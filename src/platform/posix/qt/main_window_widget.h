// The program's top-level window on Qt: a fixed frame without minimise and
// maximise buttons, whose outer size stays as designed once the window
// manager's frame is known, and which is destroyed as soon as it is closed.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>

class MainWindowWidget final : public QWidget {
  Q_OBJECT

 public:
  // outer_size includes the frame; controls_extent is the smallest client
  // area that shows every control whole.
  MainWindowWidget(QSize outer_size, QSize controls_extent, std::function<void()> on_closed);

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
  std::function<void()> on_closed_;
  bool maximizable_ = true;
  // Where the window last stood in its fixed frame.
  QPoint normal_position_;
};
