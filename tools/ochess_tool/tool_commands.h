// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The headless tool's commands. Each command lives in its own source file of this folder and adds
// itself to the table with register_tool_command at start-up, so that the commands are written and
// built independently of one another.

// Runs one command; argv holds the words after the command's name. Returns the exit status.
using tool_command = int (*)(int argc, char** argv);

// Adds a command to the table. Returns true, so that a file can register from a namespace-scope
// initializer: `const bool registered = register_tool_command(...);`.
bool register_tool_command(const char* name, tool_command run, const char* usage);
