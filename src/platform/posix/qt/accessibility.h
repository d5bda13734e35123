// What screen readers are told about the window beyond what Qt tells them
// by itself: the top-level window is a frame, and a slider announces the
// value its position stands for.
#pragma once

// Makes Qt describe the program's window and sliders through this file's
// interfaces; once per process is enough, later calls do nothing.
void InstallAccessibility();
