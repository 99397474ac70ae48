// filepresence.h - whether a file is there, asked without waiting for it: a
// file on a network folder that stopped answering never holds up a window.
#pragma once

#include <QString>

#include <functional>

class QObject;

// Tells onAnswer, on pReceiver's thread (never once pReceiver has gone),
// whether strPath names a regular file.
void AskFileThere(QObject* pReceiver, const QString& strPath, std::function<void(bool bThere)> onAnswer);
