// How quill speaks: one line per failure, "quill CMD: PATH: reason (hint)", with the reason from
// the kit's one error vocabulary; and every text that comes from a file printed with its
// control characters escaped, so that a stored name cannot add lines of its own.
#pragma once

#include "project/observer.h"
#include "tools/command.h"

#include <string>
#include <string_view>
#include <utility>

namespace quill {

// `text` with every control character written as an escape: \n, \r, \t, \\x01, ... (DEL is \x7F).
// Other bytes, backslashes among them, are kept as they are.
std::string Printable(std::string_view text);

// How a path is named in messages: "-" is standard input or output.
std::string Named(std::string_view path, bool output = false);

// Prints "quill COMMAND: PATH: reason (hint)" on standard error and returns kExitFailed. An empty
// path or hint is left out.
int Fail(std::string_view command, std::string_view path, std::string_view reason,
         std::string_view hint = {});
// The same for the command (and subcommand) of `call`: "quill arcv info: PATH: reason".
int Fail(const CommandCall& call, std::string_view path, std::string_view reason,
         std::string_view hint = {});

// Hands the loader's one message on as the failure line of `command` about `path`.
class FailureMessages : public qs::MessageSink {
public:
    FailureMessages(std::string_view command, std::string path)
        : command_(command), path_(std::move(path)) {}
    void ShowMessage(std::string_view text, qs::MessageIcon /*icon*/) override {
        Fail(command_, path_, text);
        shown = true;
    }
    bool shown = false; // the failure has had its one line

private:
    std::string command_;
    std::string path_;
};

// A wrong call: "quill COMMAND: message (see quill help COMMAND SUB)"; returns kExitUsage.
int WrongCall(const CommandSpec& spec, std::string_view message);

// Prints one line on standard output, escaped.
void PrintLine(std::string_view text);

// The reason for a DOS error code: "file not found", "access denied", "disk full", ...
std::string DosReason(int code);
// The same for a failure about `path`, in the words that say what is wrong with it where the
// code alone would mislead: a folder given for a file is "is a directory" (the host refuses it
// as access denied), an existing file given for a folder "not a directory".
std::string PathReason(std::string_view path, int code);
// The reason for an archive result: DOS codes as PathReason (when a path is given), the
// archive's own codes with their number and registered text ("error 902: Incorrect file
// checksum").
std::string ArcvReason(int code, std::string_view path = {});

} // namespace quill
