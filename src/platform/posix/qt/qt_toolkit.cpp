#include "qt_toolkit.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "accessibility.h"
#include "key_filter.h"
#include "main_window_widget.h"
#include "push_button.h"
#include "text_contrast.h"
#include "trackbar_slider.h"
#include "ui/window_geometry.h"

namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void AddIconSize(QIcon& icon, int size) {
  icon.addFile(QStringLiteral(":/icons/qingli-%1.png").arg(size), QSize(size, size));
}

// The sizes a title bar, a taskbar and a task switcher draw. Decoding them
// takes as long as a tenth of the window's start-up, so the icon is set
// once the window is shown; the window manager picks up the change.
void SetProgramIcon(QWidget* window) {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 256}) {
    AddIconSize(icon, size);
  }
  window->setWindowIcon(icon);
}

// The system's button face, which the window and its labels are filled
// with, as Windows fills a dialog.
QColor ButtonFace() {
  return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

// The frame's buttons as the definition has them; the close button always.
Qt::WindowFlags FrameButtons(const WindowDefinition& definition) {
  Qt::WindowFlags buttons = Qt::WindowCloseButtonHint;
  if (definition.minimize_box) {
    buttons |= Qt::WindowMinimizeButtonHint;
  }
  if (definition.maximize_box) {
    buttons |= Qt::WindowMaximizeButtonHint;
  }
  return buttons;
}

}  // namespace

QtToolkit::QtToolkit() = default;

QtToolkit::~QtToolkit() {
  QWidget* window = window_;
  ReleaseWindow();
  delete window;
  // A closed window is deleted by the event loop; one left over from a loop
  // that ended first goes here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QWidget* QtToolkit::window() const {
  return window_;
}

QWidget* QtToolkit::control(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= controls_.size()) {
    return nullptr;
  }
  return controls_[static_cast<std::size_t>(index)];
}

template <class Widget>
Widget* QtToolkit::ControlAs(int index, ControlKind kind) const {
  if (definition_ == nullptr || !IsControlOfKind(*definition_, index, kind)) {
    return nullptr;
  }
  return qobject_cast<Widget*>(control(index));
}

std::int32_t QtToolkit::GetSliderPosition(int control) {
  const auto* slider = ControlAs<QSlider>(control, ControlKind::kSlider);
  return slider != nullptr ? slider->sliderPosition() : 0;
}

void QtToolkit::SetSliderPosition(int control, std::int32_t position) {
  // QSlider holds the value within its range; only the user's actions
  // report a position, so this raises nothing.
  if (auto* slider = ControlAs<QSlider>(control, ControlKind::kSlider)) {
    slider->setValue(position);
  }
}

std::string QtToolkit::GetEditText(int control) {
  const auto* edit = ControlAs<QPlainTextEdit>(control, ControlKind::kEditBox);
  return edit != nullptr ? edit->toPlainText().toStdString() : std::string();
}

std::string QtToolkit::GetCaption(int control) {
  const auto* button = ControlAs<QPushButton>(control, ControlKind::kPushButton);
  return button != nullptr ? button->text().toStdString() : std::string();
}

void QtToolkit::SetCaption(int control, std::string_view caption) {
  if (auto* button = ControlAs<QPushButton>(control, ControlKind::kPushButton)) {
    button->setText(FromUtf8(caption));
    button->repaint();
  }
}

WindowSize QtToolkit::GetPrimaryScreenSize() {
  const QSize size = QGuiApplication::primaryScreen()->geometry().size();
  return {size.width(), size.height()};
}

std::int32_t QtToolkit::GetPrimaryScreenDpi() {
  // Qt scales geometry to the display by itself, the screen's size included.
  return kDesignDpi;
}

bool QtToolkit::CreateMainWindow(const WindowDefinition& definition, ScreenPoint position,
                                 ToolkitEvents& events) {
  definition_ = &definition;
  events_ = &events;
  InstallAccessibility();
  const WindowSize extent = ControlsExtent(definition);
  window_ = new MainWindowWidget(QSize(definition.outer_size.width, definition.outer_size.height),
                                 QSize(extent.width, extent.height), FrameButtons(definition),
                                 definition.resizable, [this] { OnWindowClosed(); });
  window_->setMaximizable(definition.maximize_box);
  window_->setWindowTitle(FromUtf8(definition.title));
  QPalette palette = window_->palette();
  palette.setColor(QPalette::Window, ButtonFace());
  window_->setPalette(palette);
  window_->setAutoFillBackground(true);
  // The position is relative to the primary screen, which need not be at
  // the origin of the desktop.
  const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
  window_->move(origin + QPoint(position.x, position.y));
  controls_.assign(definition.controls.size(), nullptr);
  return true;
}

bool QtToolkit::CreateControl(int index, const ControlDefinition& control) {
  if (window_ == nullptr || index < 0 || static_cast<std::size_t>(index) >= controls_.size()) {
    return false;
  }
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::kEditBox:
      widget = CreateEditBox(control);
      break;
    case ControlKind::kSlider:
      widget = CreateSlider(index, control);
      break;
    case ControlKind::kPushButton:
      widget = CreatePushButton(index, control);
      break;
    case ControlKind::kLabel:
      widget = CreateLabel(control);
      break;
  }
  widget->setObjectName(FromUtf8(control.name));
  // Without a name of its own a control is announced by its text.
  if (!control.accessible_name.empty()) {
    widget->setAccessibleName(FromUtf8(control.accessible_name));
  }
  widget->setGeometry(control.bounds.left, control.bounds.top, control.bounds.width,
                      control.bounds.height);
  if (!control.tab_stop) {
    widget->setFocusPolicy(Qt::NoFocus);
  }
  widget->hide();
  controls_[static_cast<std::size_t>(index)] = widget;
  return true;
}

QWidget* QtToolkit::CreateEditBox(const ControlDefinition& control) {
  auto* edit = new QPlainTextEdit(window_);
  edit->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QPalette palette = edit->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, Qt::white);
    palette.setColor(group, QPalette::Text, Qt::black);
  }
  // Without the focus the selection is drawn in the inactive colours: made
  // the box's own, it is hidden until the focus comes back.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  edit->setPalette(palette);
  edit->setPlainText(FromUtf8(control.text));
  // The caret before the first character, nothing selected, the top shown.
  edit->moveCursor(QTextCursor::Start);
  edit->verticalScrollBar()->setValue(0);
  return edit;
}

QWidget* QtToolkit::CreateSlider(int index, const ControlDefinition& control) {
  auto* slider = new TrackbarSlider(window_);
  // The range first, so the designed position is held within it.
  slider->setRange(control.range.minimum, control.range.maximum);
  slider->setSingleStep(control.range.line_step);
  slider->setPageStep(control.range.page_step);
  slider->setValue(control.range.position);
  slider->setValueOffset(control.range.value_offset);
  QObject::connect(slider, &TrackbarSlider::positionReported, slider,
                   [this, index] { events_->OnEvent(index, WindowEvent::kPositionChanged); });
  return slider;
}

QWidget* QtToolkit::CreatePushButton(int index, const ControlDefinition& control) {
  auto* button = new PushButton(window_);
  button->setText(FromUtf8(control.text));
  QObject::connect(button, &QPushButton::clicked, button,
                   [this, index] { events_->OnEvent(index, WindowEvent::kClicked); });
  return button;
}

QWidget* QtToolkit::NextOnRow(const ControlDefinition& label) const {
  QWidget* nearest = nullptr;
  std::int32_t nearest_left = 0;
  for (std::size_t index = 0; index < controls_.size(); ++index) {
    const ControlBounds& bounds = definition_->controls[index].bounds;
    if (controls_[index] != nullptr && bounds.top == label.bounds.top &&
        bounds.left > label.bounds.left && (nearest == nullptr || bounds.left < nearest_left)) {
      nearest = controls_[index];
      nearest_left = bounds.left;
    }
  }
  return nearest;
}

QWidget* QtToolkit::CreateLabel(const ControlDefinition& control) {
  auto* label = new QLabel(FromUtf8(control.text), window_);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setWordWrap(false);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, ButtonFace());
  palette.setColor(QPalette::WindowText,
                   LabelTextColor(ButtonFace(), QApplication::palette().color(
                                                    QPalette::Active, QPalette::WindowText)));
  label->setPalette(palette);
  label->setAutoFillBackground(true);
  // The label names the control that follows it on its row, for screen
  // readers; that control was created before it.
  if (QWidget* named = NextOnRow(control)) {
    label->setBuddy(named);
  }
  return label;
}

void QtToolkit::ShowControls() {
  for (QWidget* widget : controls_) {
    widget->show();
  }
  key_filter_ = new KeyFilter(window_, *definition_, controls_);
  qApp->installEventFilter(key_filter_);
  // The focus waits in the first tab stop for the window's activation.
  for (std::size_t index = 0; index < controls_.size(); ++index) {
    if (definition_->controls[index].tab_stop) {
      controls_[index]->setFocus(Qt::OtherFocusReason);
      break;
    }
  }
}

void QtToolkit::ShowMainWindow() {
  window_->show();
  window_->raise();
  window_->activateWindow();
  QWidget* window = window_;
  QTimer::singleShot(0, window, [window] { SetProgramIcon(window); });
}

void QtToolkit::DestroyMainWindow() {
  QWidget* window = window_;
  ReleaseWindow();
  delete window;
}

bool QtToolkit::WindowExists() {
  return window_ != nullptr;
}

void QtToolkit::RunMessageLoop() {
  QApplication::exec();
}

void QtToolkit::PostQuit(std::int32_t exit_code) {
  QCoreApplication::exit(exit_code);
}

void QtToolkit::ShowErrorBox(std::string_view title, std::string_view text) {
  QMessageBox::critical(nullptr, FromUtf8(title), FromUtf8(text));
}

void QtToolkit::OnWindowClosed() {
  // The window goes at once for the program; Qt deletes the widget once the
  // event that closed it has been handled.
  QWidget* closed = window_;
  ReleaseWindow();
  closed->deleteLater();
  events_->OnWindowDestroyed();
}

void QtToolkit::ReleaseWindow() {
  if (key_filter_ != nullptr) {
    qApp->removeEventFilter(key_filter_);
    key_filter_ = nullptr;
  }
  controls_.clear();
  window_ = nullptr;
}
