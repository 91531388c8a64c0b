// Running another program: start it and wait for its end (the installer launcher), or start it
// and go on (the network launcher).
#pragma once

#include "platform/command_line.h"

#include <string>
#include <string_view>
#include <vector>

namespace qs {

// Splits a command line into arguments with the argument tokenizer (ArgWalker): blank-separated,
// a double quote makes the rest of the argument up to the next quote one argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

// Starts the program and waits until it has ended. Returns 0 when it ended, the start code
// (below 32: 2 file not found, 3 path not found, 5 access denied, 8 out of memory, 11 not an
// executable) when it could not be started, or -1 when SIGINT, SIGTERM or SIGHUP arrived
// while waiting (the quit request; the program may still be running). A program that ends
// within a moment of the quit request (a Ctrl+C reaches the whole process group) has ended:
// 0. The program's own exit
// status is stored in `exitStatus` when given and the program ended.
// A host whose programs receive one command line gets `commandLine` exactly as written;
// elsewhere it is split with SplitCommandLine.
int RunAndWait(std::string_view commandLine, int* exitStatus = nullptr);
// The same with the command line in both forms (see platform::CommandLine).
int RunAndWait(const platform::CommandLine& command, int* exitStatus = nullptr);
// The same with the arguments given one by one (arguments[0] is the program), so that paths
// with blanks need no quoting.
int RunAndWaitArgv(const std::vector<std::string>& arguments, int* exitStatus = nullptr);

// Starts the program without waiting for it: 0, or the start code below 32. The command line
// reaches the host as RunAndWait's does.
int StartWithoutWaiting(std::string_view commandLine);
int StartWithoutWaitingArgv(const std::vector<std::string>& arguments);

} // namespace qs
