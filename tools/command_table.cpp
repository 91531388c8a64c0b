// Every command of quill, its operands and options, and its help text. Parsing and `quill help`
// come from this one table; a test holds the manual page to what `quill help` prints.
#include "tools/command.h"
#include "tools/commands.h"

namespace quill {

const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"lzhuf",
         "encode",
         "[IN [OUT]]",
         0,
         2,
         "Compresses IN into a raw LZHUF stream (no header) written to OUT.\n"
         "IN and OUT absent or - are standard input and output.",
         {},
         RunLzhufEncode},
        {"lzhuf",
         "decode",
         "[IN [OUT]]",
         0,
         2,
         "Decompresses the raw LZHUF stream IN into OUT. The input must end with the stream's end\n"
         "mark; a cut or damaged stream fails, and so do bytes after the end mark unless\n"
         "--ignore-trailing is given. A file OUT is written only when the whole stream decoded.\n"
         "IN and OUT absent or - are standard input and output.",
         {{"ignore-trailing", 0, nullptr, "accept (and ignore) bytes after the end of the stream"}},
         RunLzhufDecode},
        {"inf2",
         "pack",
         "TEXT OUT.INF",
         2,
         2,
         "Stores the plain-text script TEXT as a compressed INF2 script, keeping every section\n"
         "and line. TEXT must be text: a zero byte in it fails, naming its offset.",
         {},
         RunInf2Pack},
        {"inf2",
         "unpack",
         "IN.INF OUT.TXT",
         2,
         2,
         "Writes the compressed INF2 script IN.INF out as plain text, keeping every section and\n"
         "line.",
         {},
         RunInf2Unpack},
        {"export",
         nullptr,
         "IN.INF OUT.TXT",
         2,
         2,
         "Loads the compressed script IN.INF as the editor's Open does and saves it as a\n"
         "plain-text script (the editor's Export).",
         {},
         RunExport},
        {"import",
         nullptr,
         "IN.TXT OUT.INF",
         2,
         2,
         "Loads the plain-text script IN.TXT as the editor's Import does and saves it as a\n"
         "compressed script (the editor's Save As).",
         {},
         RunImport},
        {"check",
         nullptr,
         "SCRIPT",
         1,
         1,
         "Loads SCRIPT and lists, one line each on standard output, what the loader cannot take\n"
         "as written: a wrong version, more than 31 components or 50 Program Manager items,\n"
         "skipped entries, component, disk or directory numbers that name nothing, source names\n"
         "that are not 8.3, duplicate FILES keys, directory texts that the next save changes,\n"
         "texts cut to 255 characters, numbers that are not numbers or do not fit their field,\n"
         "entries a save would refuse (names that cannot be keys, line ends). Exit status 1\n"
         "when it found any.",
         {{"text", 0, nullptr, "SCRIPT is a plain-text script (without it: a compressed one)"}},
         RunCheck},
        {"arcv",
         "info",
         "ARCHIVE",
         1,
         1,
         "Prints the header fields of ARCHIVE, one \"key: value\" line each: name, size, flags,\n"
         "compressed, attributes, datetime, checksum.",
         {},
         RunArcvInfo},
        {"arcv",
         "extract",
         "ARCHIVE OUT",
         2,
         2,
         "Extracts the file stored in ARCHIVE to OUT and gives it the stored date, time and\n"
         "attributes. A split archive continues in ARCHIVE.2, ARCHIVE.3, ... unless --next names\n"
         "its further volumes. OUT is written only when the whole file was extracted and its\n"
         "checksum matched.",
         {{"next", 0, "VOLUME", "the next volume of a split archive; give one for each, in order",
           false, true}},
         RunArcvExtract},
        {"arcv",
         "pack",
         "FILE ARCHIVE",
         2,
         2,
         "Stores FILE in the archive ARCHIVE, with its name, size, date, time and attributes;\n"
         "writes ARCHIVE, ARCHIVE.2, ... when it is split into volumes.",
         {{"compress", 0, nullptr, "compress the contents (LZHUF)"},
          {"chunk-size", 0, "N", "store at most N bytes in one chunk (default: as many as fit)"},
          {"volume-size", 0, "N", "split into volume files of at most N bytes each"}},
         RunArcvPack},
        {"scan",
         nullptr,
         "",
         0,
         0,
         "Builds the disk, directory and file lists of a script from the distribution disks, as\n"
         "the editor's Scan Disks does, and writes the script to OUT.INF. The output is written\n"
         "only when every disk was scanned completely (unless --keep-partial). On a terminal a\n"
         "progress line names each file.",
         {{"disk", 0, "LABEL=PATH",
           "a disk to scan, its label and the folder that holds it; one for "
           "each disk, in order (a drive or mount point alone goes by its volume label)",
           true, true},
          {"from", 0, "SCRIPT",
           "start from this script (compressed or plain text) and keep the "
           "settings of the files it lists"},
          {"rebuild", 0, nullptr, "drop the script's directory and file lists and list every file"},
          {"update-only", 0, nullptr, "keep only the files the script lists; add no new ones"},
          {"include-own-files", 0, nullptr,
           "also list the installer's own files (INSTALL.EXE, INSTALL.INF, ...)"},
          {"output", 'o', "OUT.INF", "the script to write", true},
          {"text", 0, nullptr, "write OUT.INF as a plain-text script instead of a compressed one"},
          {"keep-partial", 0, nullptr,
           "write the output even when a disk could not be scanned completely"},
          {"skip-bad-names", 0, nullptr,
           "leave out files the scan cannot record (names that would not survive in a script, "
           "sizes of 2 GiB or more, unreadable files; each is named) without counting their "
           "disk as incomplete"}},
         RunScan},
        {"layout",
         nullptr,
         "SCRIPT SOURCE OUTPUT",
         3,
         3,
         "Lays the product's files below SOURCE out over distribution disks in OUTPUT (disk1,\n"
         "disk2, ...). Disk 1 first receives the installer's own files: the launcher INSTALL.EXE,\n"
         "the script INSTALL.INF, INSTALL.BIN and ORV3D.BIN, and the script's BITMAP FILE and\n"
         "INSTALL DLL, taken plain from SOURCE. Then the files follow in the order of SCRIPT's\n"
         "components, then by directory and name, each compressed into an ARCV archive where\n"
         "that pays (its name ends in _); a file that does not fit in the space left on a disk is\n"
         "split into archive volumes that continue on the next disk. SCRIPT's disks, directories\n"
         "and files are then rebuilt by scanning the new disks as Scan Disks does, keeping the\n"
         "settings of the files it lists; the result is disk 1's script (compressed) and is saved\n"
         "to SCRIPT in its own form. The new release is built beside OUTPUT and takes its place\n"
         "whole in one step; one layout at a time may write an OUTPUT.",
         {{"disk-size", 0, "SIZE",
           "360K, 720K, 1.2M, 1.44M (the default), 2.88M (also 1440K, 1.44MB), or the usable "
           "bytes of a disk (at least 512)"},
          {"compress", 0, "auto|always|never",
           "auto (the default) compresses a file when that saves at least 5%"},
          {"launcher", 0, "FILE", "the launcher for disk 1, copied as NAME.EXE (INSTALL.EXE)"},
          {"installer", 0, "FILE", "the installer program, packed as INSTALL.BIN on disk 1"},
          {"look", 0, "FILE", "the 3-D look library, packed as ORV3D.BIN on disk 1"},
          {"script-name", 0, "NAME",
           "the 8.3 name of the launcher and the script on disk 1, NAME.EXE and NAME.INF "
           "(INSTALL)"},
          {"label-prefix", 0, "TEXT",
           "disk labels (and volume labels) are TEXT and the disk's number in capitals, at "
           "most 11 characters (DISK)"},
          {"images", 0, nullptr, "also write diskN.img, FAT12 floppy images made with mtools"},
          {"dry-run", 0, nullptr, "print the plan disk by disk and write nothing"},
          {"rename", 0, nullptr,
           "give names that are not DOS 8.3 names unique 8.3 names (listed in "
           "OUTPUT/RENAMED.TXT)"},
          {"skip-links", 0, nullptr,
           "pass over links in SOURCE that lead outside it or to no file, instead of refusing "
           "them"},
          {"jobs", 0, "N",
           "pack files on N threads (one per processor); the disks are the same bytes "
           "whatever N"},
          {"force", 0, nullptr, "replace an OUTPUT that holds an earlier release"}},
         RunLayout},
        {"verify",
         nullptr,
         "SCRIPT DISK...",
         2,
         255,
         "Checks a finished disk set against SCRIPT, reading the disks alone: every file FILES\n"
         "lists lies on its disk and in its directory with its size; every archive reads whole,\n"
         "through its volumes on the next disks, with the right checksum and unpacked size; the\n"
         "disks, labels and directories are those the script names; disk 1 holds the launcher,\n"
         "its script (the same as SCRIPT) and, when present, whole INSTALL.BIN and ORV3D.BIN\n"
         "archives, the background bitmap and the custom DLL; and no disk holds a file the\n"
         "script does not account for. Each DISK is a folder, in disk order. Prints one line per\n"
         "problem, DISK:PATH: reason, DISK counting from 1 (problems of the script itself name\n"
         "SCRIPT alone), and exits with status 1 when it found any. On a terminal a progress\n"
         "line names each file.",
         {{"images", 0, nullptr,
           "each DISK is a FAT12 floppy image (360K to 2.88M), whose structure and volume label "
           "are checked too"},
          {"with-images", 0, nullptr,
           "each DISK is a folder with its FAT12 image DISK.img beside it, which must hold "
           "exactly the folder's files and be a sound volume labelled as DISKS says"},
          {"script-name", 0, "NAME",
           "the launcher and script on disk 1 are NAME.EXE and NAME.INF "
           "(INSTALL)"}},
         RunVerify},
        {"help",
         nullptr,
         "[COMMAND [SUB]]",
         0,
         2,
         "Prints the usage and options of COMMAND (or SUB of it), or a list of every command.",
         {},
         RunHelp},
    };
    return commands;
}

} // namespace quill
