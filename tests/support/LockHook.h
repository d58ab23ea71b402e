// The file stand-in takes its locks through fcntl(F_OFD_SETLK); a program that uses this module gets
// a wrapper of fcntl through which a test acts at those moments. Every other call passes untouched.
#pragma once

#include <functional>

// The step runs just after the next lock is taken or refused: the moment another process could
// delete or rename the file between the steps of holding.
void LockHookAfterNext(std::function<void()> step);
bool LockHookStepWaits();   // a step is set and no lock has come yet
// The next count locks (every one until LockHookClear when count is negative) are refused with the
// error without being taken, as another holder or a file system without locks refuses them.
void LockHookRefuse(int count, int error);
void LockHookClear();
