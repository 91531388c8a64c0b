// The writers of the kit and the fixtures their replacement tests share.
#pragma once

#include "archive/arcv.h"
#include "archive/arcv_writer.h"
#include "common/temp_dir.h"
#include "netlauncher/relaypad_store.h"
#include "script/document.h"
#include "util/replace.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace qs {

inline const std::string kOld = "the old contents\n";

// Names in a directory that look like left-over scratch files.
inline std::vector<std::string> ScratchFiles(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".qs-") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// What one writer does to a target: its result code (0 success) and the bytes it means to
// leave there.
struct Writer {
    const char* name;
    std::function<int(const std::string& target)> write;
    std::string expected;
};

// The writers of the kit, each with a fixture of its own in `dir`.
inline std::vector<Writer> MakeWriters(const test::TempDir& dir) {
    std::vector<Writer> writers;

    ScriptDocument document;
    document.AddEntry("APPLICATION", "VERSION", "2.8");
    document.AddEntry("APPLICATION", "NAME", "Replace Test");
    writers.push_back(
        {"script save, plain",
         [document](const std::string& target) { return document.Save(target, false).code; },
         document.Serialise()});
    (void)document.Save(dir / "reference.inf", true);
    writers.push_back(
        {"script save, compressed",
         [document](const std::string& target) { return document.Save(target, true).code; },
         test::ReadFile(dir / "reference.inf")});

    const std::vector<std::uint8_t> payload = {'a', 'b', 'c'};
    ArcvHeader header = MakeArcvHeader();
    header.StoredName = "ABC.TXT";
    header.Attributes = 0x20;
    header.DateTime = 0x2B2C6000; // 2001-09-12 12:00:00
    const std::string archive = dir / "abc.arv";
    (void)WriteArcvFromMemory(payload, header, archive, {});
    writers.push_back({"archive extraction",
                       [archive](const std::string& target) {
                           // As quill extracts: a failure gives the old output back. A chunk
                           // that could not be written keeps the result -1; its reason says
                           // why, and a full disk counts as the 39 the other writers give.
                           const Status extracted = ExtractArcv(archive.c_str(), target.c_str(), {},
                                                                0, ArcvFailedOutput::kRestore);
                           return extracted.code == kArcvStopped &&
                                          extracted.reason == DescribeDosError(DosError::kDiskFull)
                                      ? DosError::kDiskFull
                                      : extracted.code;
                       },
                       "abc"});

    const std::string input = dir / "input.bin";
    test::WriteFile(input, "contents to pack");
    (void)WriteArcv(input, dir / "reference.arv", {});
    writers.push_back(
        {"archive pack",
         [input](const std::string& target) { return WriteArcv(input, target, {}).code; },
         test::ReadFile(dir / "reference.arv")});

    writers.push_back(
        {"ReplaceFileWith",
         [](const std::string& target) { return ReplaceFileWith(target, "replaced\n").code; },
         "replaced\n"});
    // A reference the writer did not make would let a writer that leaves an empty file pass.
    for (const Writer& writer : writers) {
        if (writer.expected.empty()) {
            ADD_FAILURE() << writer.name << ": no reference output to compare with";
        }
    }
    return writers;
}

// A small stand-in for relaypad's program file: text, the marker block, the command block.
inline constexpr const char* kMarker = "MARK";
inline std::string ProgramImage(const std::string& command) {
    std::string block(relaypad::kCommandSize, '\0');
    block.replace(0, command.size(), command);
    return "#!program\n" + std::string(kMarker) + std::string(relaypad::kMarkerSize - 4, '\0') +
           block + "\ntail\n";
}

// Stores the command "new command" into the stand-in program at `target`.
inline Status StoreNewCommand(const std::string& target) {
    return relaypad::StoreCommandBlock(
        target, kMarker, relaypad::PutCommand(relaypad::CommandBlock{}, "new command"));
}

} // namespace qs
