// messagebox.h - the program's warning box and its application name.
#pragma once

#include <QString>

#include <functional>
#include <string_view>

class QWidget;

// The executable's file name without its extension: the settings key and the
// help file's base.
QString ApplicationName();

// A warning box: warning icon, one OK button, the caption "TONDORA".
void ShowWarning(QWidget* pParent, std::string_view text);

// Tests: receive the texts instead of showing a box (nullptr shows boxes again).
void SetWarningHook(std::function<void(const QString&)> hook);
