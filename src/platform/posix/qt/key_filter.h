// Reports the window's key presses to the core's key rules before the
// focused control gets them, and applies what they decide.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "ui/window_definition.h"

class KeyFilter final : public QObject {
  Q_OBJECT

 public:
  // controls: the window's controls in the definition's order; the toolkit
  // keeps them and removes the filter before they go.
  KeyFilter(QWidget* window, const WindowDefinition& definition,
            const std::vector<QPointer<QWidget>>& controls);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int ControlIndex(const QWidget* widget) const;

  QPointer<QWidget> window_;
  const WindowDefinition& definition_;
  const std::vector<QPointer<QWidget>>& controls_;
};
